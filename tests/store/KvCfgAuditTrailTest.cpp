// The audit trail of one connection's saves: each save is described against what the store held
// after the connection's last load or save, whatever the caller does with its own record later.

#include "store/KvWebView20.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20Settings.h"
#include "tests/store/KvCfgStoreFixture.h"

#include <string>
#include <vector>

namespace
{
class KvCfgAuditTrailTest : public CKvCfgStoreTest
{
protected:
    void SetUp() override { MakeStoreAndOpen(); }

    static CKvWebView20* AddView(CKvWebView20Settings& settings, LONG folderId, const char* name)
    {
        auto* view = new CKvWebView20;
        view->FolderId = folderId;
        view->Name.Assign(name);
        view->Enabled = 1;
        auto* filter = new CKvWebView20Filter;
        filter->Name.Assign("All");
        filter->Results.Add(2, 0);
        view->Filters.Add(filter, 1);
        settings.WebViews.Add(view, 1);
        return view;
    }
    static CKvWebView20* ViewAt(CKvWebView20Settings& settings, int position)
    {
        CVhcBase* item = settings.WebViews.GetFirst();
        for (int at = 0; at < position && item != nullptr; ++at)
            item = settings.WebViews.GetNext();
        return static_cast<CKvWebView20*>(item);
    }

    // The lines the save added to the audit trail, without their time and program.
    std::vector<std::string> SaveAndReadNewLines(const CKvWebView20Settings& settings)
    {
        const size_t before = AuditLog().size();
        EXPECT_EQ(0, m_Cfg.SaveWebViews(settings));
        const std::string added = AuditLog().substr(before);
        std::vector<std::string> lines;
        for (size_t start = 0; start < added.size();)
        {
            size_t end = added.find('\n', start);
            end = end == std::string::npos ? added.size() : end;
            const std::string line = added.substr(start, end - start);
            const size_t text = line.find("Web ");
            lines.push_back(text == std::string::npos ? line : line.substr(text));
            start = end + 1;
        }
        return lines;
    }
};
} // namespace

TEST_F(KvCfgAuditTrailTest, EachSaveIsDescribedAgainstWhatTheLastOneStored)
{
    CKvWebView20Settings settings;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(settings));
    settings.Enabled = 1;
    settings.RefreshSecs = 60;
    for (LONG folder = 1; folder <= 5; ++folder)
        AddView(settings, folder, ("View " + std::to_string(folder)).c_str());
    SaveAndReadNewLines(settings);

    EXPECT_EQ(SaveAndReadNewLines(settings), std::vector<std::string>{}) << "nothing changed";

    // A change made to the caller's record after a save is one for the next save.
    ViewAt(settings, 2)->Name.Assign("Renamed");
    static_cast<CKvWebView20Filter*>(ViewAt(settings, 4)->Filters.GetFirst())->Results.Add(3, 0);
    EXPECT_EQ(SaveAndReadNewLines(settings),
              (std::vector<std::string>{
                  "Web View of folder 3 \"Renamed\" name: \"View 3\" -> \"Renamed\"",
                  "Web View of folder 5 \"View 5\" filters: \"All\" (check types all, results 2) "
                  "-> \"All\" (check types all, results 2,3)"}));

    // Every Web View one place further down, and one changed: described as before.
    CKvWebView20Settings next;
    next.Enabled = 1;
    next.RefreshSecs = 60;
    AddView(next, 9, "First");
    for (int position = 0; position < 5; ++position)
        next.WebViews.Add(ViewAt(settings, position)->Clone(), 1);
    ViewAt(next, 1)->ClientRefreshSecs = 30;
    EXPECT_EQ(SaveAndReadNewLines(next),
              (std::vector<std::string>{"Web View of folder 9 \"First\" added at position 1",
                                        "Web View of folder 1 \"View 1\" clientRefreshSeconds: "
                                        "0 -> 30"}));
    EXPECT_EQ(SaveAndReadNewLines(next), std::vector<std::string>{}) << "nothing changed";
}
