/*
 * Holds one store connection for a run. Load must come first: it opens the store, reads the stored
 * Web Access into m_stored and fills m_folders from the node tree below folder 1. Export and Apply
 * both work from that state. Apply collects the file's own problems and, for the Web Views read
 * without errors, the rule problems. It reports them sorted by place and saves only when none is
 * an error. The destructor closes the store and releases the loaded tree.
 */
#include "tools/kvcfg/KvcfgWebAccess.h"

#include "common/ErrorText.h"
#include "model/KvNode.h"
#include "model/KvWebAccessRules.h"
#include "store/KvCfg.h"
#include "store/KvWebAccessChanges.h"
#include "tools/kvcfg/KvcfgWebAccessFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr LONG kRootFolderId = 1;
constexpr int kExitRefused = 1;
// Another save came between this run's load and its save: scripts may export and try again.
constexpr int kExitOvertaken = 3;

int Refuse(LONG code, const char* what)
{
    CVhcString message;
    std::fprintf(stderr, "kvcfg: %s: error %ld: %s\n", what, static_cast<long>(code),
                 FormatError(code, message).GetText());
    return kExitRefused;
}
} // namespace

// CKvCfg is only declared in the header, so the connection is created here.
CKvcfgWebAccess::CKvcfgWebAccess() : m_cfg(std::make_unique<CKvCfg>()) {}

CKvcfgWebAccess::~CKvcfgWebAccess()
{
    m_cfg->Close();
    CKvNode::ReleaseTree(m_tree, 0);
}

LONG CKvcfgWebAccess::Load()
{
    LONG code = m_cfg->Open();
    if (code == 0)
        code = m_cfg->LoadWebViews(m_stored);
    // The codes are chained, so the first failing step stops the rest.
    if (code == 0)
        code = m_cfg->LoadNodeTree(m_tree, kRootFolderId, 1);
    if (code != 0)
    {
        Refuse(code, "the store cannot be read");
        return code;
    }
    // The folder list is built only after all three loads have succeeded.
    m_folders.AddFolders(m_tree, "", 0);
    return 0;
}

std::string CKvcfgWebAccess::Export()
{
    return CKvcfgWebAccessFile::Write(m_stored, m_folders);
}

int CKvcfgWebAccess::Apply(const std::string& fileName, const std::string& text, bool dryRun)
{
    CKvWebView20Settings settings;
    CKvcfgWebAccessFile file;
    std::vector<SKvcfgFileProblem> problems;
    // A syntax error makes Read return false; the rule check is then skipped, and only the syntax
    // problem is reported.
    if (file.Read(text, m_folders, settings, problems))
    {
        std::vector<SKvWebAccessProblem> broken;
        // The rules see both the new settings and m_stored, so Load must have run first.
        CKvWebAccessRules(m_folders).Check(settings, m_stored, broken);
        for (const SKvWebAccessProblem& problem : broken)
        {
            // Web Views that had file errors are left out, so no rule problems are reported for
            // fields that were not read.
            if (file.WasRead(problem.webView))
                problems.push_back(file.PlaceOf(problem));
        }
    }
    // stable_sort keeps problems at the same line and column in the order they were found.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const SKvcfgFileProblem& a, const SKvcfgFileProblem& b)
                     { return std::tie(a.line, a.column) < std::tie(b.line, b.column); });
    int errors = 0;
    for (const SKvcfgFileProblem& problem : problems)
    {
        // Warnings are printed but do not block the save.
        errors += problem.warning ? 0 : 1;
        std::fprintf(stderr, "%s:%d:%d: %s: %s\n", fileName.c_str(), problem.line, problem.column,
                     problem.warning ? "warning" : "error", problem.message.c_str());
    }
    if (errors != 0)
    {
        std::fprintf(stderr, "kvcfg: %s: %d error%s, nothing written\n", fileName.c_str(), errors,
                     errors == 1 ? "" : "s");
        return kExitRefused;
    }
    // The changes are worked out from the stored settings to the file's settings before anything
    // is saved.
    const std::vector<std::string> changes = CKvWebAccessChanges::Describe(m_stored, settings);
    const char* verb = dryRun ? "would change" : "changed";
    for (const std::string& change : changes)
        std::printf("%s: %s\n", verb, change.c_str());
    if (changes.empty())
        std::printf("no changes\n");
    // A dry run stops here with exit 0 after listing what would change.
    if (dryRun)
        return 0;
    const LONG code = m_cfg->SaveWebViews(settings);
    // This code gets its own exit code, 3, so a script can tell that another save came first.
    if (code == KV_CODE_WEB_ACCESS_CHANGED)
    {
        Refuse(code, "nothing written");
        std::fprintf(stderr, "kvcfg: export the Web Access again to see what was saved, then "
                             "make the changes in that file\n");
        return kExitOvertaken;
    }
    if (code != 0)
        return Refuse(code, "nothing written");
    // The settings are already saved, so a failed audit write only warns and the exit code stays
    // 0.
    if (const int error = m_cfg->GetAuditError())
    {
        CVhcString path;
        std::fprintf(stderr, "kvcfg: warning: saved, but the audit trail %s was not written: %s\n",
                     m_cfg->GetAuditLogPath(path).GetText(), std::strerror(error));
    }
    return 0;
}
