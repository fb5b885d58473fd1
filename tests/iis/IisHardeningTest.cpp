// The control program runs with the rights to change nginx's configuration, usually as root,
// while the product's group may write the data folder, its Ipc\Tmp and the web root. Each test
// here is one way a member of that group (or a fault) could try to turn it against the machine.

#include "iis/KvIisCtrlApp.h"
#include "tests/iis/IisNginxFixture.h"

#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr uid_t kOtherAccount = 65534; // nobody: a link of "somebody else"

// Extends the nginx fixture with helpers. Each test below branches on geteuid(), because planting
// links of another account, remounting and changing ownership need root.
class IisHardeningTest : public CIisNginxFixture
{
protected:
    // A symbolic link as another account would plant it (only root can give it away; otherwise
    // it belongs to the account running the tests).
    static void PlantLink(const std::string& target, const std::string& link)
    {
        // Without root the link stays the test account's own, and the control program treats such
        // links differently; the tests check both outcomes.
        fs::create_symlink(target, link);
        if (geteuid() == 0)
        {
            ASSERT_EQ(lchown(link.c_str(), kOtherAccount, kOtherAccount), 0);
        }
    }

    // Any reply at all counts as served; an empty HttpGet result means nothing answered on the
    // port.
    static bool IsServed(int port) { return !HttpGet(port, "/").empty(); }

    // Waits until nginx has read its configuration again after a reload signal.
    static void LetNginxReload() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

    // Turns the control interface's string type into std::string, for find and compare in the
    // checks.
    static std::string Text(const CVhcString& text) { return text.GetText(); }
};

TEST_F(IisHardeningTest, TheResultFileIsNeverWrittenThroughALinkOrOutsideItsName)
{
    // A file with known content and an empty folder serve as targets; the test requires that
    // neither ever changes.
    const std::string outside = TestRoot() + "/outside.txt";
    const std::string outsideFolder = TestRoot() + "/outside-folder";
    ASSERT_TRUE(WriteWholeFile(outside, "precious\n"));
    fs::create_directories(outsideFolder);

    // A link at the result file's own name is replaced, never followed.
    const std::string result = ResultFile("linked");
    PlantLink(outside, result);
    // Even though a link to the outside file sits at the result's name, the run succeeds with a
    // "0||" answer, and the outside file keeps "precious".
    ControlRun run = Run(" localhost||list||||" + result, result);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.answer.rfind("0||", 0), 0u) << run.answer;
    EXPECT_EQ(ReadWholeFile(outside), "precious\n");

    // A result file that is not the control program's own answer file.
    run = Run(" localhost||list||||" + outside, outside);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("it must be an absolute path to a file named VhIisControl*.res"),
              std::string::npos)
        << run.output;
    ASSERT_TRUE(WriteWholeFile(outside, "precious\n")); // Run removed what it read back

    // Ipc\Tmp swapped for a link to another folder.
    const std::string tmp = m_setup.GetTmpFolder();
    // The real Tmp folder is moved aside, and a link to the outside folder takes its name.
    fs::rename(tmp, tmp + ".old");
    PlantLink(outsideFolder, tmp);
    run = Run(" localhost||list||||" + ResultFile("swapped"), ResultFile("swapped"));
    // As root the link belongs to account 65534 and is refused. The outside folder staying empty
    // shows that nothing was written through the link.
    if (geteuid() == 0)
    {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find("is a symbolic link of another account (uid 65534)"),
                  std::string::npos)
            << run.output;
        EXPECT_TRUE(fs::is_empty(outsideFolder));
    }
    else // the running account's own links are its own business
        EXPECT_EQ(run.answer.rfind("0||", 0), 0u) << run.output;
}

// label names the case in failure messages, path goes to Create, and expected is a fragment the
// error must contain.
struct ServedPathCase
{
    const char* label;
    std::string path;
    const char* expected;
};

TEST_F(IisHardeningTest, OnlyTheWebRootOrAFolderBelowItIsServed)
{
    const std::string data = m_setup.GetDataFolder();
    fs::create_directories(data + "/Configuration");
    fs::create_directories(m_webRoot + "/pages");
    // A link below the web root that leads to /etc.
    PlantLink("/etc", m_webRoot + "/escape");
    const std::string notBelow = "' or a folder below it.";
    // As root the link's foreign owner is reported. Otherwise the link resolves outside the web
    // root and is refused like the other paths.
    const ServedPathCase cases[] = {
        {"the machine's root", "/", "is not the product's web root '"},
        {"/etc", "/etc", "is not the product's web root '"},
        {"a path leaving by '..'", m_webRoot + "/pages/../..", "is not the product's web root '"},
        {"a sibling of the web root", data + "/Configuration", "is not the product's web root '"},
        {"a link below the web root", m_webRoot + "/escape",
         geteuid() == 0 ? "is a symbolic link of another account"
                        : "is not the product's web root"},
    };
    // Every refused Create must leave the nginx configuration exactly as it was before the loop.
    const auto before = ConfigSnapshot();
    for (const ServedPathCase& c : cases)
    {
        CVhcString error;
        // -1 means refused. Each case gets a fresh free port, so a refusal cannot come from a port
        // conflict.
        EXPECT_EQ(Create("localhost", "Escape", c.path, 0, FindFreePort(), error), -1) << c.label;
        EXPECT_NE(Text(error).find("The physical path '" + c.path + "' cannot be served: "),
                  std::string::npos)
            << c.label << ": " << Text(error);
        EXPECT_NE(Text(error).find(c.expected), std::string::npos)
            << c.label << ": " << Text(error);
        EXPECT_EQ(ConfigSnapshot(), before) << c.label;
    }

    // The web root itself swapped for a link before the create.
    fs::rename(m_webRoot, m_webRoot + ".real");
    // The web root itself now links to "/". The check rejects the link and writes no
    // configuration.
    PlantLink("/", m_webRoot);
    CVhcString error;
    EXPECT_EQ(Create("localhost", "Swapped", m_webRoot, 0, FindFreePort(), error), -1);
    EXPECT_NE(Text(error).find("is not a folder (a symbolic link is not accepted); it cannot be "
                               "published."),
              std::string::npos)
        << Text(error);
    EXPECT_EQ(ConfigSnapshot(), before);
}

TEST_F(IisHardeningTest, AWebRootSwappedForALinkAfterTheCreatePublishesNothingOutside)
{
    const int port = FindFreePort();
    CVhcString error;
    ASSERT_EQ(Create("localhost", "Published", m_webRoot, 0, port, error), 0) << Text(error);
    ASSERT_NE(HttpGet(port, "/").find(kPage), std::string::npos);

    // Once the site is live, the web root is replaced by a link to /etc. Asking for /passwd must
    // neither succeed nor return the file's content.
    fs::rename(m_webRoot, m_webRoot + ".real");
    PlantLink("/etc", m_webRoot);
    const std::string response = HttpGet(port, "/passwd");
    EXPECT_EQ(response.find("200 OK"), std::string::npos) << response;
    EXPECT_EQ(response.find("root:"), std::string::npos) << response;
}

TEST_F(IisHardeningTest, TwoCreatesAtOnceOnOnePortGiveOneServedSite)
{
    const int port = FindFreePort();
    ControlRun runs[2];
    // Both threads create a site on the same port with the same web root, each with its own result
    // file.
    std::thread first(
        [&] {
            runs[0] =
                Run(CreateParameters("First", m_webRoot, port, ResultFile("a")), ResultFile("a"));
        });
    std::thread second(
        [&] {
            runs[1] =
                Run(CreateParameters("Second", m_webRoot, port, ResultFile("b")), ResultFile("b"));
        });
    first.join();
    second.join();
    int successes = 0;
    for (const ControlRun& run : runs)
    {
        // Both runs exit 0. The loser reports the conflict in its answer, and exactly one site
        // ends up serving the page.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (run.answer == "0||")
            ++successes;
        else
            EXPECT_NE(run.answer.find("is already used by the web site"), std::string::npos)
                << run.answer;
    }
    EXPECT_EQ(successes, 1);
    EXPECT_NE(HttpGet(port, "/").find(kPage), std::string::npos);
}

TEST_F(IisHardeningTest, SiteNamesCompareIgnoringCase)
{
    CVhcString error;
    ASSERT_EQ(Create("localhost", "Portal", m_webRoot, 0, FindFreePort(), error), 0) << Text(error);
    const auto before = ConfigSnapshot();
    const int port = FindFreePort();
    // "portal" clashes with the existing "Portal". The error names the existing spelling, the
    // configuration stays unchanged and the new port stays silent.
    EXPECT_EQ(Create("localhost", "portal", m_webRoot, 0, port, error), -1);
    EXPECT_EQ(Text(error), "A web site named 'Portal' already exists (site names are compared "
                           "ignoring case).");
    EXPECT_EQ(ConfigSnapshot(), before);
    EXPECT_FALSE(IsServed(port));
}

TEST_F(IisHardeningTest, AWebRootTheWorkersCannotReadIsNoSuccess)
{
    // As root the nginx workers run as nobody, and the data folder is opened to owner and group
    // only. Without root, the test account loses the right to read index.html instead. Either way
    // the workers get 403.
    if (geteuid() == 0)
    {
        // nginx's workers under an account of their own, the data folder as the store tool
        // makes it: owner and group only.
        m_nginx.Stop();
        m_nginx.SetWorkerAccount("nobody nogroup");
        std::string output;
        ASSERT_TRUE(m_nginx.Start(output)) << output;
        fs::permissions(m_setup.GetDataFolder(), static_cast<fs::perms>(0770));
    }
    else
        fs::permissions(m_webRoot + "/index.html", fs::perms::none);
    const auto before = ConfigSnapshot();
    const int port = FindFreePort();
    CVhcString error;
    EXPECT_EQ(Create("localhost", "Unreadable", m_webRoot, 0, port, error), -1);
    // The control program probes the new site on its port, reports the 403 with that port, and
    // removes the site again, as the unchanged snapshot shows.
    EXPECT_NE(Text(error).find("nginx answers 403 Forbidden for the new site on port " +
                               std::to_string(port) +
                               ": the web server's account cannot read "
                               "the web root '"),
              std::string::npos)
        << Text(error);
    EXPECT_NE(Text(error).find("Add that account to the product's group, or make the folder "
                               "readable to it. The site was removed again."),
              std::string::npos)
        << Text(error);
    EXPECT_EQ(ConfigSnapshot(), before);
    EXPECT_FALSE(IsServed(port));
}

struct InterruptCase
{
    const char* label;
    // The marker name is checked as a file directly below the sites-available folder.
    const char* killWhenExists; // in the sites-available folder
    // True when the kill point lies after the site was enabled, so no reload check is needed
    // before the next run.
    bool enabledBeforeTheKill;
};

TEST_F(IisHardeningTest, AnInterruptedCreateLeavesNoEnabledSite)
{
    const InterruptCase cases[] = {
        {"killed after its server block was written", ".VhIisControl.Interrupted.pending", false},
        {"killed after the site was enabled", "Interrupted", true},
    };
    // An nginx that ends the control program at a chosen step, as a kill from outside would.
    const std::string wrapper = TestRoot() + "/nginx-killing";
    const auto before = ConfigSnapshot();
    for (const InterruptCase& c : cases)
    {
        // The script kills its parent, the control program that started nginx, with SIGKILL once
        // the marker exists; otherwise it runs the real nginx with the same arguments.
        ASSERT_TRUE(WriteWholeFile(
            wrapper, "#!/bin/sh\n[ -e '" + m_nginx.GetSitesAvailable() + "/" + c.killWhenExists +
                         "' ] && kill -9 $PPID\nexec /usr/sbin/nginx \"$@\"\n"));
        fs::permissions(wrapper, fs::perms::owner_all);
        // The control program now calls the script in place of nginx.
        ASSERT_TRUE(WriteSettings({{"NginxBinary", wrapper}}));
        const int port = FindFreePort();
        const ControlRun killed =
            Run(CreateParameters("Interrupted", m_webRoot, port, ResultFile("k")), ResultFile("k"));
        // A killed run exits nonzero and never writes its answer, so the answer read back is
        // empty.
        EXPECT_NE(killed.exitCode, 0) << c.label;
        EXPECT_EQ(killed.answer, "") << c.label;
        if (!c.enabledBeforeTheKill)
        {
            // An administrator's reload before any other run of the control program.
            ASSERT_TRUE(m_nginx.Reload());
            // A reload is followed by a fixed wait, because the reload signal returns before nginx
            // has read its configuration.
            LetNginxReload();
            EXPECT_FALSE(IsServed(port)) << c.label;
        }
        // The next run finds the half-made site and removes it.
        const ControlRun next = Run(" localhost||list||||" + ResultFile("n"), ResultFile("n"));
        EXPECT_EQ(next.answer.find("Interrupted"), std::string::npos) << c.label << next.answer;
        EXPECT_EQ(ConfigSnapshot(), before) << c.label;
        ASSERT_TRUE(m_nginx.Reload());
        LetNginxReload();
        EXPECT_FALSE(IsServed(port)) << c.label;
    }
}

// A tmpfs with no room left, mounted over a folder for the object's lifetime (root only).
class CFullFolder
{
public:
    explicit CFullFolder(const std::string& folder) : m_folder(folder)
    {
        // An 8 KiB tmpfs; the 64 KiB filler leaves it with no room for the answer file.
        m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8k") == 0;
        WriteWholeFile(folder + "/filler", std::string(64 * 1024, 'x'));
    }
    ~CFullFolder()
    {
        // Only a successful mount is undone.
        if (m_mounted)
            umount(m_folder.c_str());
    }
    // Not copyable, so each mount is undone exactly once.
    CFullFolder(const CFullFolder&) = delete;
    CFullFolder& operator=(const CFullFolder&) = delete;
    bool IsMounted() const { return m_mounted; }

private:
    std::string m_folder;
    bool m_mounted = false;
};

TEST_F(IisHardeningTest, ACreateWhoseAnswerCannotBeWrittenLeavesNoSite)
{
    const auto before = ConfigSnapshot();
    const int port = FindFreePort();
    const std::string result = ResultFile("full");
    ControlRun run;
    // As root the Tmp folder is full; otherwise a folder takes the answer's name. Either way the
    // answer cannot be written, the run exits 1, and the site must be gone.
    if (geteuid() == 0)
    {
        const CFullFolder full(m_setup.GetTmpFolder());
        ASSERT_TRUE(full.IsMounted());
        run = Run(CreateParameters("Unreported", m_webRoot, port, result), result);
        EXPECT_NE(run.output.find("No space left on device"), std::string::npos) << run.output;
    }
    else
    {
        fs::create_directories(result); // the answer's own name is taken by a folder
        run = Run(CreateParameters("Unreported", m_webRoot, port, result), result);
        EXPECT_NE(run.output.find("Is a directory"), std::string::npos) << run.output;
    }
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Cannot write the result file"), std::string::npos) << run.output;
    EXPECT_EQ(ConfigSnapshot(), before);
    EXPECT_FALSE(IsServed(port));
}

TEST_F(IisHardeningTest, ListSkipsWhatIsNoSiteFileAndEndsInTime)
{
    const std::string sites = m_nginx.GetSitesEnabled() + "/";
    // One entry for each skip rule: a FIFO, a link to an endless device, a file one byte over 1
    // MiB, 100000 opening braces, and a NUL inside a root path.
    ASSERT_EQ(mkfifo((sites + "a-fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", sites + "b-zero");
    ASSERT_TRUE(WriteWholeFile(sites + "c-big", std::string(1024 * 1024 + 1, '#')));
    ASSERT_TRUE(WriteWholeFile(sites + "d-deep", "server " + std::string(100000, '{')));
    // The explicit length 36 keeps the embedded NUL and everything after it up to the closing
    // brace; the newline is left out.
    ASSERT_TRUE(WriteWholeFile(sites + "e-nul",
                               std::string("server { listen 1234; root \"/a\0b\"; }\n", 36)));
    const std::string result = ResultFile("list");
    std::string output;
    // timeout ends the run after 20 seconds and then exits nonzero, so an open or read that never
    // ends fails the test.
    const int exitCode = RunAndWait(
        {"/usr/bin/timeout", "20", ProgramPath(), " localhost||list||||" + result}, output);
    const std::string answer = ReadWholeFile(result);
    EXPECT_EQ(exitCode, 0) << output;
    // Status, then the one real site in "##"-separated fields, then "||" and one note per entry in
    // file-name order a to e.
    const std::string expected =
        "0||localhost##default##" + m_webRoot + "####" + std::to_string(m_defaultPort) +
        "##0||File 'a-fifo' skipped: not a regular file. File 'b-zero' skipped: not a regular "
        "file. File 'c-big' skipped: larger than 1 MiB. File 'd-deep' skipped: its braces do not "
        "balance. Site 'e-nul' left out: its name or root folder cannot be carried by the answer.";
    EXPECT_EQ(answer, expected);

    // The tool reads the sites and ignores the log.
    int listed = 0;
    CVhcString error;
    // The tool's List returns only the real site; the skip notes do not count as an error.
    const std::vector<CVhcIISCfgSite> found = List("localhost", listed, error);
    EXPECT_EQ(listed, 0) << Text(error);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].SiteName, "default");
}

TEST_F(IisHardeningTest, ALongWebRootKeepsThePortOfItsRecord)
{
    std::string root = m_webRoot;
    // Each step adds "/" and at most 200 'w', and the last piece fills exactly to 2026. The first
    // step adds 200 characters when the root is at least 201 shorter than 2026.
    while (root.size() < 2026)
        root += "/" + std::string(std::min<size_t>(200, 2026 - root.size() - 1), 'w');
    ASSERT_EQ(root.size(), 2026u);
    fs::create_directories(root);
    ASSERT_TRUE(WriteWholeFile(root + "/index.html", kPage));
    const int port = FindFreePort();
    CVhcString error;
    ASSERT_EQ(Create("localhost", "Long", root, 0, port, error), 0) << Text(error);
    int listed = 0;
    const std::vector<CVhcIISCfgSite> sites = List("localhost", listed, error);
    // The long path and the port must both come back unchanged in the new site's record, which is
    // the first of the two listed.
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_STREQ(sites[0].SiteName, "Long");
    EXPECT_EQ(std::string(sites[0].PhysicalPath), root);
    EXPECT_EQ(sites[0].HttpPort, port);
}

TEST_F(IisHardeningTest, ANewSiteListensOnEveryConfiguredAddress)
{
    // Two listen addresses separated by a blank; the block must get one listen line for each, with
    // the IPv6 address in brackets.
    ASSERT_TRUE(WriteSettings({{"ListenAddress", "127.0.0.1 ::1"}}));
    const int port = FindFreePort();
    CVhcString error;
    ASSERT_EQ(Create("localhost", "Both", m_webRoot, 0, port, error), 0) << Text(error);
    const std::string site = ReadWholeFile(m_nginx.GetSitesAvailable() + "/Both");
    EXPECT_NE(site.find("listen 127.0.0.1:" + std::to_string(port) +
                        ";\n    listen [::1]:" + std::to_string(port) + ";\n"),
              std::string::npos)
        << site;
    EXPECT_EQ(site.find("create not finished"), std::string::npos) << site;
    // -g stops curl from reading the brackets of [::1] as a glob pattern.
    for (const std::string host : {"127.0.0.1", "[::1]"})
    {
        std::string status;
        EXPECT_EQ(RunAndWait({"/usr/bin/curl", "-g", "-s", "-o", "/dev/null", "-w", "%{http_code}",
                              "http://" + host + ":" + std::to_string(port) + "/"},
                             status),
                  0);
        EXPECT_EQ(status, "200") << host;
    }
}

TEST_F(IisHardeningTest, FailureTextsArriveWholeAndNameTheirCause)
{
    const auto before = ConfigSnapshot();
    CVhcString error;
    EXPECT_EQ(Create("localhost", "a||b", m_webRoot, 0, FindFreePort(), error), -1);
    // The bars of the rejected name come back with U+2060 between them, so the text never holds
    // the "||" that separates the parts of the answer.
    EXPECT_EQ(Text(error), "The site name 'a|\u2060|b' cannot be used: use letters, digits, "
                           "blanks, '.', '-', '_' and parentheses (at most 100 characters, not "
                           "beginning with '.').");

    // A reload command that fails without output; the create fails, reports exit status 1, and
    // undoes its change.
    ASSERT_TRUE(WriteSettings({{"ReloadCommand", "/bin/false"}}));
    const int port = FindFreePort();
    EXPECT_EQ(Create("localhost", "Unreloaded", m_webRoot, 0, port, error), -1);
    EXPECT_EQ(Text(error), "nginx could not be reloaded:\n(no output; exit status 1)")
        << Text(error);
    EXPECT_EQ(ConfigSnapshot(), before);
    EXPECT_FALSE(IsServed(port));
}
} // namespace

// Whoever may change a hive that root reads could name the programs root runs: run as root,
// the control program reads settings only from hives that root alone may change.
struct HiveTrustCase
{
    const char* label;
    // Permission bits given to the hive file.
    mode_t mode;
    // Owner given to the file, with group 0; applied only when the tests run as root.
    uid_t owner;
    // When true, the content goes to another file and the hive's name becomes a link to it.
    bool link;
    const char* refusal; // nullptr: accepted
};

TEST_F(IisHardeningTest, AsRootSettingsComeOnlyFromHivesRootAloneMayChange)
{
    const std::string hive = m_setup.GetRoots().GetHivePath("HKLM");
    // The hive's content is kept, so each case rewrites the same settings with a different mode,
    // owner or link.
    const std::string content = ReadWholeFile(hive);
    const std::string elsewhere = TestRoot() + "/HKLM.elsewhere.reg";
    const HiveTrustCase cases[] = {
        {"root's, 0644", 0644, 0, false, nullptr},
        {"group-writable", 0664, 0, false, "its group may write it"},
        {"world-writable", 0646, 0, false, "others may write it"},
        {"another account's", 0644, kOtherAccount, false, "owned by user id 65534, not by root"},
        {"a symbolic link", 0644, 0, true, "it is a symbolic link"},
    };
    for (const HiveTrustCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        fs::remove(hive);
        const std::string file = c.link ? elsewhere : hive;
        ASSERT_TRUE(WriteWholeFile(file, content));
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        if (geteuid() == 0)
        {
            // chown needs root; without it the file stays the test account's, and every case must
            // be accepted.
            ASSERT_EQ(chown(file.c_str(), c.owner, 0), 0);
        }
        if (c.link)
            fs::create_symlink(elsewhere, hive);

        const std::string result = ResultFile("trust");
        ControlRun run = Run(" localhost||list||||" + result, result);
        // Even a refused hive gives exit code 0; the refusal arrives in the answer as "1||" plus
        // the reason.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (geteuid() != 0 || c.refusal == nullptr)
        {
            EXPECT_EQ(run.answer.rfind("0||", 0), 0u) << run.answer;
            continue;
        }
        EXPECT_EQ(run.answer.rfind("1||The control program runs as root and reads its settings "
                                   "only from registry files that root alone may change; " +
                                       hive + " is refused: ",
                                   0),
                  0u)
            << run.answer;
        EXPECT_NE(run.answer.find(c.refusal), std::string::npos) << run.answer;
    }
    fs::remove(hive);
    fs::remove(elsewhere);
    ASSERT_TRUE(WriteWholeFile(hive, content));

    // A folder above the hive that others may change lets them swap the file.
    struct stat folder;
    // The folder's mode is saved, and the folder is made group-writable for one run; it is
    // restored before any check, so a failing check cannot leave it open.
    ASSERT_EQ(stat(TestRoot().c_str(), &folder), 0);
    ASSERT_EQ(chmod(TestRoot().c_str(), 0775), 0);
    const std::string result = ResultFile("trust-folder");
    ControlRun run = Run(" localhost||list||||" + result, result);
    ASSERT_EQ(chmod(TestRoot().c_str(), folder.st_mode & 07777), 0);
    if (geteuid() == 0)
    {
        EXPECT_NE(run.answer.find(TestRoot() + " is refused: a folder above the registry file: "
                                               "its group may write it"),
                  std::string::npos)
            << run.answer;
    }
    else
    {
        EXPECT_EQ(run.answer.rfind("0||", 0), 0u) << run.answer;
    }
}
