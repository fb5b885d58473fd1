#pragma once
// What the tests of the Web View and filter dialogs share: temporary roots with a program
// folder, the application object (its summaries), a small folder tree, and a driver that plays
// one scripted step per dialog run, in the order the dialogs open.

#include "tests/support/TempRoots.h"

#include "app/VhWeb20CfgApp.h"
#include "common/ProductLocations.h"
#include "model/FolderList.h"
#include "model/KvNode.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiMessageBoxScript.h"
#include "platform/ui/UiTestDriver.h"
#include "resources/resource.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Plays the steps given for each dialog template in order, one step per run of that dialog. A
// dialog without a step left fails the test and is cancelled; a step that leaves its dialog
// open gets it cancelled too (the framework reports it).
class CDialogScript
{
public:
    using Step = std::function<void(CUiDrivenDialog& dialog)>;

    CDialogScript()
        : m_driver(
              [this](CUiDrivenDialog& dialog)
              {
                  std::deque<Step>& steps = m_steps[dialog.GetTemplateId()];
                  if (steps.empty())
                  {
                      ADD_FAILURE() << "Dialog " << dialog.GetTemplateId() << " was not expected";
                      dialog.End(IDCANCEL);
                      return;
                  }
                  Step step = std::move(steps.front());
                  steps.pop_front();
                  step(dialog);
              })
    {
    }
    ~CDialogScript()
    {
        for (const auto& [id, steps] : m_steps)
            EXPECT_TRUE(steps.empty()) << "Dialog " << id << " did not open as often as expected";
    }

    CDialogScript& On(int templateId, Step step)
    {
        m_steps[templateId].push_back(std::move(step));
        return *this;
    }
    const std::vector<int>& GetDialogIds() const { return m_driver.GetDialogIds(); }

private:
    std::map<int, std::deque<Step>> m_steps;
    CUiTestDriver m_driver;
};

// A node of the test tree; kind 1 is a folder, any other kind a check.
struct STestNode
{
    LONG id;
    const char* name;
    LONG kind;
    std::vector<STestNode> children;
};

class DialogTest : public ::testing::Test
{
protected:
    static constexpr const char* kSelectFolder = "<Select Folder...>";

    void SetUp() override
    {
        GetTestUiRuntime();
        m_roots.WriteHive("HKLM", "Windows Registry Editor Version 5.00\n\n"
                                  "[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue]\n"
                                  "\"ProgFilesFolder\"=\"/opt/kestravue\\\\\"\n");
        m_app.SetAppName(VH_APP_NAME);
    }

    // Root (1) with the folders Servers (12) holding Mail (14) and Network (5), and a check Disk
    // (30) holding a folder Logs (31); in tree order Servers comes before Network.
    CKvNode* GetTree()
    {
        if (m_nodes.empty())
            Link(STestNode{1,
                           "Root",
                           1,
                           {{12, "Servers", 1, {{14, "Mail", 1, {}}}},
                            {5, "Network", 1, {}},
                            {30, "Disk", 20, {{31, "Logs", 1, {}}}}}});
        return m_nodes.front().get();
    }

    // The folders of the tree sorted by path, made as the main dialog makes them for the Web
    // View dialog.
    const CFolderList& GetFolders()
    {
        if (m_sortedFolders.GetCount() == 0)
        {
            m_treeFolders.AddFolders(GetTree(), "", 0);
            m_sortedFolders.CopySortedFrom(m_treeFolders);
        }
        return m_sortedFolders;
    }

    // The manual at anchor as a help link's tool tip shows it (one kind of separator).
    std::string HelpPath(const char* anchor)
    {
        return std::string("/opt/kestravue/Help/manual.htm") + anchor;
    }

    CTempRoots m_roots;
    CVhWeb20CfgApp m_app;

private:
    CKvNode* Link(const STestNode& shape)
    {
        m_nodes.push_back(std::make_unique<CKvNode>());
        CKvNode* node = m_nodes.back().get();
        node->Cfg.Id = shape.id;
        node->Cfg.Name = shape.name;
        node->Cfg.Function.Kind = shape.kind;
        CKvNode* previous = nullptr;
        for (const STestNode& child : shape.children)
        {
            CKvNode* linked = Link(child);
            (previous ? previous->Cfg.Next.Node : node->Cfg.Child.Node) = linked;
            previous = linked;
        }
        return node;
    }

    std::vector<std::unique_ptr<CKvNode>> m_nodes;
    CFolderList m_treeFolders;
    CFolderList m_sortedFolders;
};
