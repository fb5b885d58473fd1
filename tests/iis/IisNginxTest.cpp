// The real VhIisControl.exe against a private nginx, driven through the tool's protocol.

#include "iis/KvIisCtrlApp.h"
#include "tests/iis/IisNginxFixture.h"

#include <filesystem>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

using IisNginxTest = CIisNginxFixture;

// Listing shows the fixture's single 'default' site. Creating a second site must make nginx serve
// the same page on the new port, link the site into sites-enabled under its own name, and list it
// with the host as Server.
TEST_F(IisNginxTest, ListThenCreateASiteThatServesTheWebRoot)
{
    int result = 0;
    CVhcString error;
    std::vector<CVhcIISCfgSite> sites = List("localhost", result, error);
    ASSERT_EQ(result, 0) << error.GetText();
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_STREQ(sites[0].SiteName, "default");
    EXPECT_EQ(std::string(sites[0].PhysicalPath), m_webRoot);
    EXPECT_EQ(sites[0].HttpPort, m_defaultPort);
    EXPECT_EQ(sites[0].HttpsPort, 0);

    // The new site's port is taken afresh so it cannot clash with m_defaultPort.
    const int port = FindFreePort();
    // The tool hands over the web root in its own form, with a trailing backslash.
    ASSERT_EQ(Create("localhost", "Kestravue Web Access", m_webRoot + "\\", 0, port, error), 0)
        << error.GetText();
    // The request goes to the new port, so the page can only come from the new site's
    // configuration.
    const std::string response = HttpGet(port, "/");
    EXPECT_NE(response.find("200 OK"), std::string::npos) << response;
    EXPECT_NE(response.find(kPage), std::string::npos) << response;
    EXPECT_TRUE(fs::is_symlink(m_nginx.GetSitesEnabled() + "/Kestravue Web Access"));

    sites = List("localhost", result, error);
    ASSERT_EQ(result, 0) << error.GetText();
    ASSERT_EQ(sites.size(), 2u);
    // The new site comes first: the expected order matches the byte order of the file names, where
    // 'K' sorts before 'd'.
    EXPECT_STREQ(sites[0].SiteName, "Kestravue Web Access");
    EXPECT_STREQ(sites[0].Server, "localhost");
    // The trailing backslash given to Create does not appear in the listed path.
    EXPECT_EQ(std::string(sites[0].PhysicalPath), m_webRoot);
    EXPECT_EQ(sites[0].HttpPort, port);
}

// One file per parsing rule sits beside 'default'; the expected list states which ones survive
// into the answer.
TEST_F(IisNginxTest, ListReportsEveryServerBlockTheAnswerCanCarry)
{
    const std::string sites = m_nginx.GetSitesEnabled() + "/";
    // Three server blocks in one file. The first gives HTTP 8081 from the IPv6 listen and HTTPS
    // 8443 from the ssl listen, with the quotes stripped from its root. The second has no listen,
    // so its port is 80, and its root comes from the 'location /' block, not '/x'. The third
    // ignores the unix socket, and 'ssl on' turns *:8082 into an HTTPS port.
    ASSERT_TRUE(WriteWholeFile(sites + "a-listen-forms",
                               "server { listen [::]:8081 default_server;\n"
                               "  listen 127.0.0.1:8443 ssl http2; root \"/srv/quoted path\"; }\n"
                               "server { # no listen: port 80\n"
                               "  location /x { root /srv/other; }\n"
                               "  location / { root /srv/from-location; } }\n"
                               "server { listen unix:/run/x.sock; listen *:8082; ssl on;\n"
                               "  root /srv/ssl-on; }\n"));
    // The names with '#' and ';;' are expected to be absent, since the answer uses '##' and ';;'
    // as separators.
    ASSERT_TRUE(WriteWholeFile(sites + "b#hash#", "server { listen 1; root /b; }\n"));
    ASSERT_TRUE(WriteWholeFile(sites + "c;;semi", "server { listen 2; root /c; }\n"));
    // The remaining files cover a commented-out block, a block wrapped in http, a server line
    // inside upstream, a hidden file and a root with '#'. Only g-http-wrapped is expected in the
    // list.
    ASSERT_TRUE(WriteWholeFile(sites + "f-comment", "# server { listen 3; root /f; }\n"));
    ASSERT_TRUE(
        WriteWholeFile(sites + "g-http-wrapped", "http { server { listen 9000; root /g; } }"));
    ASSERT_TRUE(WriteWholeFile(sites + "h-upstream", "upstream u { server 127.0.0.1:1; }\n"));
    ASSERT_TRUE(WriteWholeFile(sites + ".hidden", "server { listen 4; root /h; }\n"));
    ASSERT_TRUE(WriteWholeFile(sites + "i-root-hash", "server { listen 5; root /i#; }\n"));
    // A subfolder and a link to a missing file are expected to be skipped without failing the
    // listing.
    fs::create_directories(sites + "d-subfolder");
    fs::create_symlink(sites + "nowhere", sites + "e-dangling");

    int result = 0;
    CVhcString error;
    // The host "." comes back unchanged as each site's Server field.
    const std::vector<CVhcIISCfgSite> listed = List(".", result, error);
    ASSERT_EQ(result, 0) << error.GetText();
    std::vector<std::string> texts;
    for (const CVhcIISCfgSite& site : listed)
        texts.push_back(std::string(site.Server) + "|" + site.SiteName.GetText() + "|" +
                        site.PhysicalPath.GetText() + "|" + std::to_string(site.HttpPort) + "|" +
                        std::to_string(site.HttpsPort));
    const std::vector<std::string> expected = {
        ".|a-listen-forms|/srv/quoted path|8081|8443",
        ".|a-listen-forms (2)|/srv/from-location|80|0",
        ".|a-listen-forms (3)|/srv/ssl-on|0|8082",
        ".|default|" + m_webRoot + "|" + std::to_string(m_defaultPort) + "|0",
        ".|g-http-wrapped|/g|9000|0",
    };
    EXPECT_EQ(texts, expected);
}

struct RefusedCase
{
    const char* name;
    // As traced below, "" means m_webRoot itself, a leading '/' is appended to m_webRoot (so
    // "/$HOME" becomes m_webRoot + "/$HOME"), and anything else is passed unchanged as a relative
    // path.
    const char* path; // relative to the web root's folder; "" = the web root
    int port;         // 0 = a free port, -1 = the port of the present site
    const char* expected;
};

TEST_F(IisNginxTest, RefusedRequestsLeaveNothingBehind)
{
    // Names are refused for path separators, dot names, nginx syntax characters, quotes, line
    // breaks and emptiness. "two##fields" breaks the '##' field layout and is reported as
    // malformed rather than as a bad name.
    const RefusedCase cases[] = {
        {"a/b", "", 0, "The site name 'a/b' cannot be used"},
        {"..", "", 0, "The site name '..' cannot be used"},
        {".hidden", "", 0, "The site name '.hidden' cannot be used"},
        {"semi;colon", "", 0, "The site name 'semi;colon' cannot be used"},
        {"brace{", "", 0, "The site name 'brace{' cannot be used"},
        {"quote\"d", "", 0, "The site name 'quote\"d' cannot be used"},
        {"it's", "", 0, "The site name 'it's' cannot be used"},
        {"line\nbreak", "", 0, "The site name 'line\nbreak' cannot be used"},
        {"back\\slash", "", 0, "The site name 'back\\slash' cannot be used"},
        {"", "", 0, "The site name '' cannot be used"},
        {"two##fields", "", 0, "is malformed"},
        {"default", "", 0, "A web site named 'default' already exists."},
        {"Dollar", "/$HOME", 0, "cannot be served"},
        {"Quote", "/a\"b", 0, "cannot be served"},
        {"Brace", "/a;}b", 0, "cannot be served"},
        {"Missing", "/no such folder", 0, "No such file or directory"},
        {"Relative", "relative/path", 0, "cannot be served"},
        {"Taken", "", -1, "is already used by the web site 'default'"},
    };
    const std::set<std::string> before = SiteFiles();
    for (const RefusedCase& c : cases)
    {
        const std::string path = *c.path == 0     ? m_webRoot
                                 : *c.path == '/' ? m_webRoot + c.path
                                                  : std::string(c.path);
        const int port = c.port == 0 ? FindFreePort() : c.port < 0 ? m_defaultPort : c.port;
        CVhcString error;
        EXPECT_EQ(Create("localhost", c.name, path, 0, port, error), -1) << c.name;
        EXPECT_NE(std::string(error).find(c.expected), std::string::npos)
            << c.name << ": " << error.GetText();
        // The file set is compared after every case, so a refused request that left a file behind
        // is pinned to that case's name.
        EXPECT_EQ(SiteFiles(), before) << c.name;
    }
    // The running nginx must still serve the default page after all the refusals.
    EXPECT_NE(HttpGet(m_defaultPort, "/").find(kPage), std::string::npos);
}

// The broken file is added before Create, so the configuration already fails nginx's test. The
// error must say so, quote nginx's complaint about the unknown directive, and leave every file as
// it was.
TEST_F(IisNginxTest, AConfigurationBrokenBeforeTheCreateIsNotBlamedOnTheNewSite)
{
    const int brokenPort = FindFreePort();
    ASSERT_TRUE(WriteWholeFile(m_nginx.GetSitesEnabled() + "/broken",
                               "server { listen 127.0.0.1:" + std::to_string(brokenPort) +
                                   "; no_such_directive on; }\n"));
    const auto before = ConfigSnapshot();
    CVhcString error;
    EXPECT_EQ(Create("localhost", "New Site", m_webRoot, 0, FindFreePort(), error), -1);
    // rfind with start 0 only matches at the beginning, so comparing with 0 checks that the error
    // starts with this text.
    EXPECT_EQ(std::string(error).rfind("The web server's configuration fails nginx's test before "
                                       "any change; repair it first (nothing was changed):",
                                       0),
              0u)
        << error.GetText();
    EXPECT_NE(std::string(error).find("no_such_directive"), std::string::npos) << error.GetText();
    EXPECT_EQ(ConfigSnapshot(), before);
}

// For the host otherhost.invalid, both listing and creating fail with an error carrying
// 0x800706BA, which the expected text shows is turned into the offline-server message.
TEST_F(IisNginxTest, ARemoteHostOrAMissingNginxIsRecognised)
{
    int result = 0;
    CVhcString error;
    List("otherhost.invalid", result, error);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(std::string(error).rfind("Unable to connect to server 'otherhost.invalid'.\r\nMost "
                                       "probably, the server does not exists or is offline.",
                                       0),
              0u)
        << error.GetText();
    EXPECT_NE(std::string(error).find("0x800706BA"), std::string::npos);
    EXPECT_EQ(Create("otherhost.invalid", "Site", m_webRoot, 0, FindFreePort(), error), -1);
    EXPECT_NE(std::string(error).find("0x800706BA"), std::string::npos) << error.GetText();

    // A registry setting that names a nonexistent nginx binary makes listing fail with the
    // not-installed message, and the error still names the path.
    ASSERT_TRUE(WriteSettings({{"NginxBinary", "/nonexistent/sbin/nginx"}}));
    List("localhost", result, error);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(std::string(error).rfind("Unable to connect to the Microsoft Internet Services on "
                                       "server 'localhost'.\r\nMost probably, Microsoft Internet "
                                       "Information Server is not installed.",
                                       0),
              0u)
        << error.GetText();
    EXPECT_NE(std::string(error).find("/nonexistent/sbin/nginx"), std::string::npos);
}

// HTTPS is tried three times on one port: without certificate settings, with a certificate file
// that cannot be read, and with the stored test pair. Only the last succeeds, and the refused
// attempts leave the port free.
TEST_F(IisNginxTest, HttpsSitesUseTheConfiguredCertificate)
{
    const int port = FindFreePort();
    CVhcString error;
    EXPECT_EQ(Create("localhost", "Secure", m_webRoot, 1, port, error), -1);
    EXPECT_NE(std::string(error).find("HTTPS sites need a certificate: set the registry values "
                                      "CertificateFile and CertificateKeyFile"),
              std::string::npos)
        << error.GetText();

    // Both values are passed each time because WriteSettings keeps no values from earlier calls.
    ASSERT_TRUE(WriteSettings({{"CertificateFile", TestData("missing.pem")},
                               {"CertificateKeyFile", TestData("test-key.pem")}}));
    EXPECT_EQ(Create("localhost", "Secure", m_webRoot, 1, port, error), -1);
    EXPECT_NE(std::string(error).find("missing.pem' cannot be read"), std::string::npos)
        << error.GetText();

    // A self-signed test certificate for localhost, kept with the tests.
    ASSERT_TRUE(WriteSettings({{"CertificateFile", TestData("test-cert.pem")},
                               {"CertificateKeyFile", TestData("test-key.pem")}}));
    ASSERT_EQ(Create("localhost", "Secure", m_webRoot, 1, port, error), 0) << error.GetText();
    int result = 0;
    const std::vector<CVhcIISCfgSite> sites = List("localhost", result, error);
    ASSERT_EQ(sites.size(), 2u);
    // Ports of an HTTPS site are listed with HttpPort 0 and the port in HttpsPort.
    EXPECT_STREQ(sites[0].SiteName, "Secure");
    EXPECT_EQ(sites[0].HttpPort, 0);
    EXPECT_EQ(sites[0].HttpsPort, port);
}

// Runs the program as an account without write rights on the site folders. The program must report
// access denied in its answer, not through its exit code, and create nothing.
TEST_F(IisNginxTest, NoPermissionOnTheNginxFoldersIsRecognised)
{
    // The unprivileged account must reach the program, the registry and the result folder:
    // the system root and the temporary folder holding it become readable for others.
    for (const fs::path& folder : {fs::path(TestRoot()), fs::path(TestRoot()).parent_path()})
        fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
    // With the default replace option, perms::all gives every account full rights on the data, Ipc
    // and Tmp folders, so the other account can write its result file there.
    for (const std::string& sub :
         {std::string("/data"), std::string("/data/Ipc"), std::string("/data/Ipc/Tmp")})
        fs::permissions(TestRoot() + sub, fs::perms::all);
    fs::permissions(m_setup.GetRoots().GetHivePath("HKLM"), fs::perms::others_read,
                    fs::perm_options::add);
    // Write permission is removed for every class of account, so creating a site file in either
    // folder is refused.
    for (const std::string& folder : {m_nginx.GetSitesAvailable(), m_nginx.GetSitesEnabled()})
        fs::permissions(folder,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);

    const std::string result = m_setup.GetTmpFolder() + "/VhIisControl.unprivileged.res";
    // The same text CreateParameters("Denied", m_webRoot, port, result) would build.
    const std::string create = " localhost||create||localhost##Denied##" + m_webRoot + "####" +
                               std::to_string(FindFreePort()) + "##0||" + result;
    const ControlRun created = RunUnprivileged(create, result);
    // Exit code 0 while the answer starts with "1||": the failure travels only in the answer.
    EXPECT_EQ(created.exitCode, 0) << created.output;
    const std::string answer = created.answer;
    EXPECT_EQ(answer.rfind("1||Error 0x80070005: Access is denied.", 0), 0u) << answer;
    EXPECT_FALSE(fs::exists(m_nginx.GetSitesAvailable() + "/Denied"));

    // Removing read on sites-enabled as well makes listing fail in the same way.
    fs::permissions(m_nginx.GetSitesEnabled(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::remove);
    const std::string listed = RunUnprivileged(" localhost||list||||" + result, result).answer;
    EXPECT_EQ(listed.rfind("1||Error 0x80070005: Access is denied.", 0), 0u) << listed;
    // Gives the owner back full rights on both folders before the test ends.
    for (const std::string& folder : {m_nginx.GetSitesAvailable(), m_nginx.GetSitesEnabled()})
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);

    CKvIisCtrlApp app;
    CVhcString message;
    // substr(3) drops the "1||" before the text, and the expected message shows that DescribeError
    // maps the access-denied marker to the permissions message.
    app.DescribeError("localhost", answer.substr(3).c_str(), message);
    EXPECT_EQ(std::string(message).rfind("Unable to connect to server 'localhost'.\r\nMost "
                                         "probably, you have insufficient permissions.",
                                         0),
              0u);
}
} // namespace
