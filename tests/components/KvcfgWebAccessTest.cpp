// kvcfg export-webaccess and apply-webaccess on real stores: the round trip, every refused
// file with its place, the dry run, and the save as the program's own.

#include "tests/components/ComponentTestBase.h"

#include <algorithm>
#include <cstdlib>
#include <future>
#include <regex>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
std::string SourceFile(const std::string& relative)
{
    const char* root = std::getenv("VH_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/" + relative;
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The line (from 1) on which the text first appears from the offset on.
int LineOf(const std::string& text, const std::string& part, size_t from = 0)
{
    const size_t at = text.find(part, from);
    return at == std::string::npos
               ? 0
               : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}
// A store of a root folder with 129 folders below it (ids 2 to 130) and one check (id 200).
std::string ManyFoldersTree()
{
    std::string nodes = "id=1 kind=1 name=Root parent=0\n";
    for (int id = 2; id <= 130; ++id)
        nodes += "id=" + std::to_string(id) + " kind=1 name=F" + std::to_string(id) + " parent=1\n";
    return nodes + "id=200 kind=10 name=Ping parent=1\n";
}

// A Web Access file with Web Views on the folders 2, 3, ... (from the first given) as a person
// might write it: check types and results by name, by number or by both.
std::string ManyWebViewsFile(int count, int firstFolder = 2)
{
    std::string text = "webAccess:\n  enabled: true\n  updateSeconds: 30\n"
                       "  url: \"https://web.example/kv\"\n  defaultPage: index.html\n"
                       "webViews:\n";
    for (int at = 0; at < count; ++at)
    {
        const std::string folder = std::to_string(at + firstFolder);
        text += "  - name: View " + folder + "\n    folderId: " + folder +
                "\n    enabled: " + (at % 2 ? "true" : "false") +
                "\n    showInIndex: true\n    clientRefreshSeconds: " + std::to_string(30 + at) +
                "\n    filters:\n      - name: All\n        checkTypes: all\n        results: all\n"
                "      - name: Web problems\n        checkTypes: [HTTP/HTTPs, 10, "
                "{number: 77, name: MS SQL Server}]\n        results: [Error, 3]\n";
    }
    return text;
}
constexpr int kWebViews = 128;
} // namespace

class KvcfgWebAccess : public CComponentTest
{
protected:
    void SetUp() override
    {
        CComponentTest::SetUp();
        ASSERT_TRUE(m_Fixture.CreateStore());
    }
    SProgramRun Run(const std::vector<std::string>& arguments)
    {
        return m_Fixture.RunKvcfg(arguments);
    }
    std::string TempFile(const std::string& name, const std::string& text)
    {
        const std::string path = m_Fixture.GetRoots().GetSystemRoot() + "/" + name;
        WriteFile(path, text);
        return path;
    }
    void MakeDemoStore()
    {
        ASSERT_EQ(0, Run({"import", SourceFile("scripts/demo-tree.txt")}).exitCode);
        SProgramRun views = CStoreFixture::RunProgram(
            {CStoreFixture::GetBinDir() + "/demoviews", SourceFile("scripts/demo-webviews.txt")});
        ASSERT_EQ(0, views.exitCode) << views.err;
    }
    std::string Export()
    {
        SProgramRun run = Run({"export-webaccess"});
        EXPECT_EQ(0, run.exitCode) << run.err;
        return run.out;
    }
    SProgramRun Apply(const std::string& text, bool dryRun = false)
    {
        std::vector<std::string> arguments = {"apply-webaccess", TempFile("webaccess.yaml", text)};
        if (dryRun)
            arguments.push_back("--dry-run");
        return Run(arguments);
    }
    // The store as files: its database and its write-ahead log.
    std::string StoreBytes()
    {
        return ReadFile(m_Fixture.GetStorePath()) + "|" +
               ReadFile(m_Fixture.GetStorePath() + "-wal");
    }
    std::string AuditLog()
    {
        return ReadFile(m_Fixture.GetDataFolder() + "/Logs/webaccess-audit.log");
    }
    // The audit lines without their "<time> <account>@<host> <program>: " prefix, which every
    // line must have (the demo's Web Views come from demoviews, the rest from kvcfg).
    std::vector<std::string> AuditChanges()
    {
        const std::regex prefix("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z "
                                "[^ @]+@[^ ]+ (kvcfg|demoviews): ");
        std::vector<std::string> changes;
        std::istringstream log(AuditLog());
        for (std::string line; std::getline(log, line);)
        {
            std::smatch found;
            if (std::regex_search(line, found, prefix))
                changes.push_back(found.suffix());
            else
                ADD_FAILURE() << "not an audit line: " << line;
        }
        return changes;
    }
};

// A system log socket of the test's own, named to the programs it starts.
class CTestSyslog
{
public:
    explicit CTestSyslog(const std::string& path) : m_path(path)
    {
        const char* old = std::getenv("VH_SYSLOG_SOCKET");
        m_old = old != nullptr ? old : "";
        m_fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        EXPECT_EQ(0, bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
        setenv("VH_SYSLOG_SOCKET", path.c_str(), 1);
    }
    ~CTestSyslog()
    {
        setenv("VH_SYSLOG_SOCKET", m_old.c_str(), 1);
        close(m_fd);
        unlink(m_path.c_str());
    }
    // The messages that have arrived (the senders have ended, so nothing is on its way).
    std::vector<std::string> Received()
    {
        std::vector<std::string> messages;
        char buffer[4096];
        for (ssize_t size; (size = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
            messages.emplace_back(buffer, static_cast<size_t>(size));
        return messages;
    }

private:
    std::string m_path;
    std::string m_old;
    int m_fd = -1;
};

TEST_F(KvcfgWebAccess, TheDemoStoreExportsAndAppliesBackUnchanged)
{
    MakeDemoStore();
    const std::string exported = Export();
    // Stable, readable, and with the catalogue names beside the numbers.
    EXPECT_EQ(0u, exported.find("# Web Access settings and Web Views")) << exported;
    EXPECT_NE(std::string::npos,
              exported.find("webAccess:\n  enabled: false\n  updateSeconds: 5\n"));
    EXPECT_NE(std::string::npos,
              exported.find("  - name: \"Data Centre databases\"\n    folderId: 19\n"
                            "    folderPath: \"All checks\\\\Data Centre\\\\Databases\"\n"
                            "    url: \"<website>/19/\"\n"));
    EXPECT_NE(std::string::npos, exported.find("- {number: 77, name: \"MS SQL Server\"}"));
    EXPECT_NE(std::string::npos, exported.find("- {number: 8, name: \"Uncertain\"}"));
    EXPECT_EQ(5, CountOf(exported, "\n  - name: "));

    const std::string before = StoreBytes();
    const std::string audit = AuditLog();
    SProgramRun dryRun = Apply(exported, true);
    EXPECT_EQ(0, dryRun.exitCode) << dryRun.err;
    EXPECT_EQ("no changes\n", dryRun.out);
    EXPECT_EQ(before, StoreBytes());

    SProgramRun apply = Apply(exported);
    EXPECT_EQ(0, apply.exitCode) << apply.err;
    EXPECT_EQ("no changes\n", apply.out);
    EXPECT_EQ(exported, Export());
    EXPECT_EQ(audit, AuditLog());
}

TEST_F(KvcfgWebAccess, OneHundredTwentyEightWebViewsGoInAndComeBackUnchanged)
{
    ASSERT_EQ(0, Run({"import", TempFile("tree.txt", ManyFoldersTree())}).exitCode);
    SProgramRun apply = Apply(ManyWebViewsFile(kWebViews));
    ASSERT_EQ(0, apply.exitCode) << apply.err;
    EXPECT_EQ(kWebViews, CountOf(apply.out, " added at position "));
    EXPECT_EQ(0, CountOf(apply.err, "error"));

    SProgramRun list = Run({"list-webviews"});
    EXPECT_EQ(kWebViews, CountOf(list.out, "Name=\"View "));
    EXPECT_NE(std::string::npos,
              list.out.find("number=127 Enabled=-1 ShowInIndex=-1 Name=\"View 129\" AuxText1=\"\" "
                            "FolderId=129 FiltersText=\"0##All######||1##Web problems##33;;10;;"
                            "77####2;;3\" ClientRefreshSecs=157"));
    const std::string exported = Export();
    EXPECT_NE(std::string::npos, exported.find("  url: \"https://web.example/kv\"\n"));
    EXPECT_NE(std::string::npos, exported.find("    url: \"https://web.example/kv/129/\"\n"));
    EXPECT_NE(std::string::npos, exported.find("- {number: 33, name: \"HTTP/HTTPs\"}"));
    SProgramRun again = Apply(exported);
    EXPECT_EQ(0, again.exitCode) << again.err;
    EXPECT_EQ("no changes\n", again.out);
    EXPECT_EQ(exported, Export());
}

TEST_F(KvcfgWebAccess, A129thWebViewIsRefusedAtItsPlace)
{
    ASSERT_EQ(0, Run({"import", TempFile("tree.txt", ManyFoldersTree())}).exitCode);
    const std::string before = StoreBytes();
    const std::string text = ManyWebViewsFile(kWebViews + 1);
    SProgramRun apply = Apply(text);
    EXPECT_EQ(1, apply.exitCode);
    EXPECT_NE(std::string::npos,
              apply.err.find("webaccess.yaml:" + std::to_string(LineOf(text, "- name: View 130")) +
                             ":5: error: No more Web Views can be added"))
        << apply.err;
    EXPECT_NE(std::string::npos, apply.err.find("1 error, nothing written"));
    EXPECT_EQ(before, StoreBytes());
}

// Each rule broken once in an otherwise valid file: reported at its line, nothing written.
TEST_F(KvcfgWebAccess, EveryBrokenRuleIsReportedAtItsPlaceAndNothingIsWritten)
{
    MakeDemoStore();
    const std::string valid = Export();
    const std::string berlinFilters =
        "    filters:\n      - name: \"Network checks\"\n        checkTypes:\n"
        "          - {number: 10, name: \"Ping (ICMP)\"}\n          - {number: 12, name: \"Ping "
        "(TCP)\"}\n          - {number: 30, name: \"TCP/IP\"}\n        results: all\n";
    const struct
    {
        const char* rule;
        std::string from;
        std::string to;
        std::string at; // the text of the reported line; "" for any line
        const char* message;
    } cases[] = {
        {"no such folder", "folderId: 19", "folderId: 999", "folderId: 999",
         "error: There is no Folder 999 in the tree"},
        {"a check, not a folder", "folderId: 19", "folderId: 4", "folderId: 4",
         "error: There is no Folder 4 in the tree"},
        {"a folder used twice", "folderId: 19", "folderId: 15", "folderId: 15",
         "error: This Folder is already used in another web view."},
        {"no filter", berlinFilters, "    filters: []\n", "    filters: []",
         "error: You must define at least one Filter."},
        {"invalid filter name", "name: \"Uncertain\"", "name: \"Un||certain\"", "Un||certain",
         "error: Invalid Filter Name: 'Un||certain'."},
        {"no Web View name", "name: \"Branch Berlin\"", "name: \" \"", "name: \" \"",
         "error: Required field: Name."},
        {"refresh below the minimum", "clientRefreshSeconds: 120", "clientRefreshSeconds: 4",
         "clientRefreshSeconds: 4",
         "error: Browsers cannot reload a Web View more often than "
         "every 5 seconds."},
        {"engine update below the minimum", "updateSeconds: 5", "updateSeconds: 3",
         "updateSeconds: 3", "error: The engine updates the web data at most every 5 seconds."},
        {"unknown check type name", "{number: 77, name: \"MS SQL Server\"}",
         "{name: \"MS SQL Servers\"}", "MS SQL Servers",
         "error: unknown check type name \"MS SQL Servers\""},
        {"check type without a catalogue entry", "{number: 77, name: \"MS SQL Server\"}", "370",
         "- 370", "error: Check type 370 cannot be chosen in a filter."},
        {"number and name disagree", "{number: 77, name: \"MS SQL Server\"}",
         "{number: 77, name: TCP/IP}", "name: TCP/IP",
         "error: check type 77 is named \"MS SQL Server\", not \"TCP/IP\""},
        {"unknown result", "{number: 8, name: \"Uncertain\"}", "{number: 9}", "{number: 9}",
         "error: Result state 9 does not exist."},
        {"a URL the settings cannot hold", "url: \"\"", "url: \"http://a;;b/\"", "http://a;;b/",
         "error: The settings cannot hold \";;\""},
        {"unknown key", "    enabled: false\n", "    enabled: false\n    colour: red\n",
         "colour: red", "error: unknown key \"colour\" in a Web View"},
        {"a flag that is not true or false", "showInIndex: false", "showInIndex: no",
         "showInIndex: no", "error: showInIndex must be true or false"},
        {"a missing key", "    clientRefreshSeconds: 300\n", "", "",
         "error: a Web View needs the key \"clientRefreshSeconds\""},
        {"a syntax error", "results: all", "results: [all", "", "error: "},
    };
    const std::string before = StoreBytes();
    const std::string audit = AuditLog();
    for (const auto& c : cases)
    {
        std::string text = valid;
        const size_t at = text.find(c.from);
        ASSERT_NE(std::string::npos, at) << c.rule;
        text.replace(at, c.from.size(), c.to);
        SProgramRun apply = Apply(text);
        EXPECT_EQ(1, apply.exitCode) << c.rule;
        EXPECT_EQ("", apply.out) << c.rule;
        const std::string place =
            c.at.empty()
                ? "webaccess.yaml:"
                : "webaccess.yaml:" + std::to_string(LineOf(text, c.at, text.rfind('\n', at) + 1)) +
                      ":";
        const size_t reported = apply.err.find(place);
        EXPECT_NE(std::string::npos, reported) << c.rule << "\n" << apply.err;
        EXPECT_NE(std::string::npos, apply.err.find(c.message, reported)) << c.rule << "\n"
                                                                          << apply.err;
        EXPECT_EQ(1, CountOf(apply.err, ": error: ")) << c.rule << ": one problem, told once\n"
                                                      << apply.err;
        EXPECT_NE(std::string::npos, apply.err.find("1 error, nothing written")) << c.rule;
    }
    EXPECT_EQ(before, StoreBytes());
    EXPECT_EQ(audit, AuditLog());
}

TEST_F(KvcfgWebAccess, EveryProblemOfAFileIsReported)
{
    MakeDemoStore();
    std::string text = Export();
    for (const auto& [from, to] :
         std::vector<std::pair<std::string, std::string>>{{"folderId: 19", "folderId: 999"},
                                                          {"name: \"Uncertain\"", "name: \"a##b\""},
                                                          {"updateSeconds: 5", "updateSeconds: 1"}})
        text.replace(text.find(from), from.size(), to);
    SProgramRun apply = Apply(text);
    EXPECT_EQ(1, apply.exitCode);
    EXPECT_EQ(3, CountOf(apply.err, ": error: ")) << apply.err;
    // In the order of the file.
    EXPECT_LT(apply.err.find("The engine updates"), apply.err.find("Folder 999"));
    EXPECT_LT(apply.err.find("Folder 999"), apply.err.find("a##b"));
    EXPECT_NE(std::string::npos, apply.err.find("3 errors, nothing written"));
}

TEST_F(KvcfgWebAccess, ARefreshBelowTheEngineUpdateIsAWarningAndTheFileIsSaved)
{
    MakeDemoStore();
    std::string text = Export();
    text.replace(text.find("updateSeconds: 5"), 16, "updateSeconds: 90");
    // The page addresses and folder paths are for people: a different one is only a warning.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"url: \"<website>/15/\"", "url: \"<website>/16/\""},
             {"folderPath: \"All checks\\\\Branch Berlin\"", "folderPath: \"Berlin\""}})
        text.replace(text.find(from), from.size(), to);
    SProgramRun apply = Apply(text);
    EXPECT_EQ(0, apply.exitCode) << apply.err;
    const std::string hint =
        ": warning: Browsers will reload more often than the data changes (every 90 seconds).";
    // Head Office (60), Head Office problems (30), Data Centre databases (60).
    EXPECT_EQ(3, CountOf(apply.err, hint)) << apply.err;
    EXPECT_NE(std::string::npos,
              apply.err.find(
                  "webaccess.yaml:" + std::to_string(LineOf(text, "clientRefreshSeconds: 30")) +
                  ":27" + hint))
        << apply.err;
    EXPECT_NE(std::string::npos,
              apply.err.find(":" + std::to_string(LineOf(text, "url: \"<website>/16/\"")) +
                             ":10: warning: the page's address is <website>/15/\n"))
        << apply.err;
    EXPECT_NE(std::string::npos,
              apply.err.find(":" + std::to_string(LineOf(text, "folderPath: \"Berlin\"")) +
                             ":17: warning: folder 15 is \"All checks\\Branch Berlin\" here\n"))
        << apply.err;
    EXPECT_EQ(0, CountOf(apply.err, ": error: "));
    EXPECT_EQ("changed: Web Access updateSeconds: 5 -> 90\n", apply.out);
    EXPECT_NE(std::string::npos, Export().find("updateSeconds: 90\n"));
}

TEST_F(KvcfgWebAccess, ADryRunPrintsTheChangesAndLeavesTheStoreAsItWas)
{
    MakeDemoStore();
    std::string text = Export();
    text.replace(text.find("clientRefreshSeconds: 120"), 25, "clientRefreshSeconds: 150");
    const std::string before = StoreBytes();
    const std::string control = ReadFile(m_Fixture.GetDataFolder() + "/Ipc/Ctrl/control.log");
    const std::string audit = AuditLog();
    SProgramRun dryRun = Apply(text, true);
    EXPECT_EQ(0, dryRun.exitCode) << dryRun.err;
    EXPECT_EQ("would change: Web View of folder 15 \"Branch Berlin\" clientRefreshSeconds: 120 -> "
              "150\n",
              dryRun.out);
    EXPECT_EQ(before, StoreBytes());
    EXPECT_EQ(control, ReadFile(m_Fixture.GetDataFolder() + "/Ipc/Ctrl/control.log"));
    EXPECT_EQ(audit, AuditLog());
}

TEST_F(KvcfgWebAccess, AnApplyWritesItsChangesToTheAuditTrailAndTheSystemLog)
{
    MakeDemoStore();
    const std::string before = AuditLog();
    std::string text = Export();
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"clientRefreshSeconds: 120", "clientRefreshSeconds: 150"},
             {"url: \"\"", "url: \"https://admin:s3cret@web.example/kv/\""}})
        text.replace(text.find(from), from.size(), to);
    CTestSyslog syslog(m_Fixture.GetRoots().GetSystemRoot() + "/log.socket");
    SProgramRun apply = Apply(text);
    ASSERT_EQ(0, apply.exitCode) << apply.err;
    const std::vector<std::string> expected = {
        "Web Access url: \"\" -> \"https://admin:***@web.example/kv/\"",
        "Web View of folder 15 \"Branch Berlin\" clientRefreshSeconds: 120 -> 150"};
    EXPECT_EQ("changed: " + expected[0] + "\nchanged: " + expected[1] + "\n", apply.out);
    std::vector<std::string> changes = AuditChanges();
    ASSERT_GE(changes.size(), expected.size());
    EXPECT_EQ(expected, std::vector<std::string>(changes.end() - 2, changes.end()));
    EXPECT_EQ(before, AuditLog().substr(0, before.size())) << "appended, never rewritten";
    EXPECT_EQ(std::string::npos, AuditLog().find("s3cret"));

    const std::vector<std::string> messages = syslog.Received();
    ASSERT_EQ(2u, messages.size());
    const std::string audit = AuditLog();
    for (size_t at = 0; at < messages.size(); ++at)
    {
        const std::regex header("^<13>[A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} kvcfg\\[[0-9]+\\]: ");
        std::smatch found;
        ASSERT_TRUE(std::regex_search(messages[at], found, header)) << messages[at];
        const std::string line = found.suffix();
        EXPECT_NE(std::string::npos, audit.find(line + "\n")) << "the same as the file's line";
        EXPECT_TRUE(line.ends_with(expected[at])) << line;
    }
}

TEST_F(KvcfgWebAccess, TheAuditTrailIsMadeWithTheDataFoldersGroupAndMode)
{
    MakeDemoStore();
    struct stat folder = {}, logs = {}, file = {};
    ASSERT_EQ(0, stat(m_Fixture.GetDataFolder().c_str(), &folder));
    ASSERT_EQ(0, stat((m_Fixture.GetDataFolder() + "/Logs").c_str(), &logs));
    ASSERT_EQ(0, stat((m_Fixture.GetDataFolder() + "/Logs/webaccess-audit.log").c_str(), &file));
    EXPECT_EQ(folder.st_mode & 07777, logs.st_mode & 07777);
    EXPECT_EQ(folder.st_mode & 0666, file.st_mode & 07777);
    EXPECT_EQ(folder.st_gid, logs.st_gid);
    EXPECT_EQ(folder.st_gid, file.st_gid);
}

// Two programs saving at the same moment: each save lands whole with its audit lines, or (when
// the other saved after it loaded) is refused with nothing written (exit 3); none is lost
// unnoticed. Pairs run until one refusal was seen.
TEST_F(KvcfgWebAccess, TwoSavesAtOnceLandWholeOrAreRefused)
{
    ASSERT_EQ(0, Run({"import", TempFile("tree.txt", ManyFoldersTree())}).exitCode);
    const std::string first = TempFile("first.yaml", ManyWebViewsFile(64, 2));
    const std::string second = TempFile("second.yaml", ManyWebViewsFile(64, 66));
    auto apply = [this](const std::string& file) {
        return std::async(std::launch::async,
                          [this, file] {
                              return Run({"apply-webaccess", file});
                          });
    };
    const std::string changed = "changed: ";
    std::multiset<std::string> expected;
    int refused = 0;
    for (int pair = 0; pair < 10 && refused == 0; ++pair)
    {
        auto one = apply(first);
        auto other = apply(second);
        const SProgramRun runs[] = {one.get(), other.get()};
        int landed = 0;
        for (const SProgramRun& run : runs)
        {
            if (run.exitCode != 0)
            {
                ++refused;
                EXPECT_EQ(3, run.exitCode) << run.err;
                EXPECT_NE(std::string::npos,
                          run.err.find("Error #25213: Another administrator saved the Web Access "
                                       "since it was loaded here"))
                    << run.err;
                continue;
            }
            ++landed;
            std::istringstream out(run.out);
            for (std::string line; std::getline(out, line);)
            {
                if (line.rfind(changed, 0) == 0)
                    expected.insert(line.substr(changed.size()));
            }
        }
        ASSERT_GE(landed, 1);
    }
    EXPECT_EQ(1, refused) << "no two applies overlapped in ten pairs";
    EXPECT_GE(expected.size(), 64u);
    const std::vector<std::string> changes = AuditChanges();
    EXPECT_EQ(expected, std::multiset<std::string>(changes.begin(), changes.end()));
}
