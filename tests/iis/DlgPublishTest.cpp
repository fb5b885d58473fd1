/*
 * Drives the IIS publish dialog end to end through scripted UI steps, checking its start values,
 * which controls it enables, how it validates input and how it talks to the IIS control program.
 * Each test builds a CDlgPublish and hands Run a lambda, which CUiTestDriver applies to the
 * running modal dialog; Run cancels whatever the lambda leaves open, so DoModal always returns.
 * Connect and Add run the control program through m_fake, whose scripted answer decides what each
 * run reports and which records the command of every run for later checks. Expected message boxes
 * are queued on a CUiMessageBoxScript with their text, style and button.
 */
#include "iis/DlgPublish.h"

#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiMessageBoxScript.h"
#include "platform/ui/UiTestDriver.h"
#include "resources/resource.h"
#include "tests/iis/IisTestSetup.h"
#include "tests/iis/MachineLock.h"

#include <functional>

namespace
{
// The web root handed to every dialog; it comes back as the physical path in each create request.
const char kWebRoot[] = "C:\\Data\\WebRoot\\";
// What the URL field shows when the given URL is blank after trimming. An OK in that state quotes
// this text in its refusal.
const char kPlaceholder[] = "http(s)://<your-url>";
// Box styles the dialog uses: warning for refused input, stop for a failed connect or add, and
// information for a site added.
constexpr UINT kWarning = MB_OK | MB_ICONWARNING;
constexpr UINT kStop = MB_OK | MB_ICONSTOP;
constexpr UINT kInformation = MB_OK | MB_ICONINFORMATION;

// Every control whose enabled state the dialog decides.
const int kControls[] = {IDC_PUBLISH_URL,   IDC_PUBLISH_DEFPAGE,
                         IDC_IIS_HOST,      IDC_CONNECT,
                         IDC_DISCONNECT,    IDC_SITE_LIST,
                         IDC_NEW_SITE_NAME, IDC_HTTP,
                         IDC_HTTPS,         IDC_PORT,
                         IDC_ADD_SITE,      IDOK};

class DlgPublishTest : public ::testing::Test
{
protected:
    // Members are built in declaration order. The lock is taken first, then the setup is built,
    // and m_fake is created in the setup's data folder, so m_setup must stay declared before
    // m_fake.
    DlgPublishTest()
        : m_lock("VhIisControl"), m_setup(CFakeControlProgram::GetProgramFolder()),
          m_fake(m_setup.GetDataFolder())
    {
        GetTestUiRuntime();
    }

    // Runs the dialog; the steps act on it, and a dialog they leave open is cancelled.
    int Run(CDlgPublish& dialog, const std::function<void(CUiDrivenDialog&)>& steps)
    {
        // The driver exists for the whole DoModal call, so the reference capture of steps stays
        // valid while the dialog runs.
        CUiTestDriver driver(
            [&steps](CUiDrivenDialog& running)
            {
                steps(running);
                // A step that fails an ASSERT returns early and may leave the dialog open.
                // Cancelling here keeps DoModal from waiting forever and makes its result
                // IDCANCEL.
                if (!running.IsEnded())
                    running.Click(IDCANCEL);
            });
        return dialog.DoModal();
    }

    // The answer must be set before the click, because the click starts the program run that
    // replies with it. As the tests show, the answer keeps serving later runs, such as the create
    // and list after Add, until it is replaced. A reply reads 'status||payload': 0 for success, or
    // 1 followed by the reason for failure.
    void Connect(CUiDrivenDialog& dialog, const std::string& answer)
    {
        m_fake.Answer(answer);
        dialog.Click(IDC_CONNECT);
    }

    // Ids come back in kControls order, so expected vectors must list them in that order or the
    // comparison fails.
    static std::vector<int> EnabledControls(CUiDrivenDialog& dialog)
    {
        std::vector<int> enabled;
        for (int id : kControls)
            if (dialog.IsEnabled(id))
                enabled.push_back(id);
        return enabled;
    }

    // Each row as 'name | port | path', with the three columns joined in order.
    static std::vector<std::string> Rows(CUiDrivenDialog& dialog)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < dialog.GetRowCount(IDC_SITE_LIST); ++row)
            rows.push_back(dialog.GetRowText(IDC_SITE_LIST, row, 0) + " | " +
                           dialog.GetRowText(IDC_SITE_LIST, row, 1) + " | " +
                           dialog.GetRowText(IDC_SITE_LIST, row, 2));
        return rows;
    }

    // Declared first, so the lock is held across setup and released only after the fake program
    // and the setup are torn down.
    CMachineLock m_lock;
    CIisTestSetup m_setup;
    CFakeControlProgram m_fake;
    // A quarter second of real time per poll leaves the program time to answer on a busy machine.
    CTestClock m_clock{250};
    // Fixture-wide box script for tests whose expected boxes span a whole run. The loop tests make
    // their own script per case, so each case's expectations are checked alone.
    CUiMessageBoxScript m_boxes;
};

// A blank start URL ('   ') trims to empty and shows the placeholder. The defaults are assisted
// mode, HTTP on port 8080 and the preset site name, and the result is IDCANCEL because the driver
// cancels the open dialog.
TEST_F(DlgPublishTest, StartValues)
{
    CDlgPublish dialog("WEBSRV", kWebRoot, "   ", "index.html", nullptr);
    EXPECT_EQ(Run(dialog,
                  [](CUiDrivenDialog& d)
                  {
                      EXPECT_EQ(d.GetCaption(), "Host Varnholt Kestravue Web Access on IIS");
                      EXPECT_EQ(d.GetText(IDC_WEBROOT_FOLDER), kWebRoot);
                      EXPECT_EQ(d.GetText(IDC_PUBLISH_URL), kPlaceholder);
                      EXPECT_EQ(d.GetText(IDC_PUBLISH_DEFPAGE), "index.html");
                      EXPECT_EQ(d.GetText(IDC_IIS_HOST), "WEBSRV");
                      EXPECT_FALSE(d.IsChecked(IDC_HOST_MANUAL));
                      EXPECT_TRUE(d.IsChecked(IDC_HOST_ASSISTED));
                      EXPECT_EQ(d.GetText(IDC_NEW_SITE_NAME), "Varnholt Web Access");
                      EXPECT_TRUE(d.IsChecked(IDC_HTTP));
                      EXPECT_FALSE(d.IsChecked(IDC_HTTPS));
                      EXPECT_EQ(d.GetText(IDC_PORT), "8080");
                      EXPECT_EQ(d.GetRowCount(IDC_SITE_LIST), 0);
                      ASSERT_EQ(d.GetColumnCount(IDC_SITE_LIST), 3);
                      EXPECT_EQ(d.GetColumnHeading(IDC_SITE_LIST, 0), "Web Site Name");
                      EXPECT_EQ(d.GetColumnHeading(IDC_SITE_LIST, 1), "Http(s) port");
                      EXPECT_EQ(d.GetColumnHeading(IDC_SITE_LIST, 2), "Physical Path");
                  }),
              IDCANCEL);
    EXPECT_STREQ(dialog.GetName(), "CDlgPublish");

    // A given URL is shown without its surrounding spaces.
    CDlgPublish given("WEBSRV", kWebRoot, "  https://web01/kv  ", "index.html", nullptr);
    Run(given,
        [](CUiDrivenDialog& d) { EXPECT_EQ(d.GetText(IDC_PUBLISH_URL), "https://web01/kv"); });
}

// Traces the enabled set. Assisted mode enables only the host and Connect, and manual mode only
// the URL, page and OK. A connection adds the site controls but not OK. Switching to manual and
// back keeps the connection, since Add then works without reconnecting. After Add, the name,
// protocol, port and Add controls go dark while OK is enabled, and OK stays enabled after
// Disconnect.
TEST_F(DlgPublishTest, EnabledControlsFollowModeConnectionAndAddedSite)
{
    const std::vector<int> manual = {IDC_PUBLISH_URL, IDC_PUBLISH_DEFPAGE, IDOK};
    const std::vector<int> assisted = {IDC_IIS_HOST, IDC_CONNECT};
    const std::vector<int> connected = {IDC_DISCONNECT, IDC_SITE_LIST, IDC_NEW_SITE_NAME, IDC_HTTP,
                                        IDC_HTTPS,      IDC_PORT,      IDC_ADD_SITE};
    const std::vector<int> added = {IDC_DISCONNECT, IDC_SITE_LIST, IDOK};
    m_boxes.Expect("Web Site 'Varnholt Web Access' successfully added.", kInformation, IDOK);
    CDlgPublish dialog("WEBSRV", kWebRoot, "", "index.html", nullptr);
    Run(dialog,
        [&](CUiDrivenDialog& d)
        {
            EXPECT_EQ(EnabledControls(d), assisted) << "assisted";
            d.Click(IDC_HOST_MANUAL);
            EXPECT_EQ(EnabledControls(d), manual) << "manual";
            d.Click(IDC_HOST_ASSISTED);
            EXPECT_EQ(EnabledControls(d), assisted) << "assisted again";
            // '0||' is a success with an empty site list.
            Connect(d, "0||");
            EXPECT_EQ(EnabledControls(d), connected) << "connected";
            d.Click(IDC_HOST_MANUAL);
            EXPECT_EQ(EnabledControls(d), manual) << "manual while connected";
            d.Click(IDC_HOST_ASSISTED);
            d.Click(IDC_ADD_SITE);
            EXPECT_EQ(EnabledControls(d), added) << "site added";
            d.Click(IDC_DISCONNECT);
            EXPECT_EQ(EnabledControls(d), (std::vector<int>{IDC_IIS_HOST, IDC_CONNECT, IDOK}))
                << "disconnected after adding";
        });
}

// The port typed, the protocol radio then clicked, and the port the field should hold afterwards.
struct PortSwapCase
{
    const char* port;
    int radio;
    const char* expected;
};

// Only the exact text 8080 becomes 443 on a switch to HTTPS, and only 443 becomes 8080 on a switch
// to HTTP. Any other port is kept, even one that differs only by an added space.
TEST_F(DlgPublishTest, ProtocolSwitchSwapsTheStandardPorts)
{
    const PortSwapCase cases[] = {
        {"8080", IDC_HTTPS, "443"}, {"8081", IDC_HTTPS, "8081"}, {" 8080", IDC_HTTPS, " 8080"},
        {"443", IDC_HTTP, "8080"},  {"444", IDC_HTTP, "444"},    {"443 ", IDC_HTTP, "443 "},
    };
    CDlgPublish dialog("WEBSRV", kWebRoot, "", "index.html", nullptr);
    Run(dialog,
        [&](CUiDrivenDialog& d)
        {
            // The protocol radios and the port field are enabled only while connected.
            Connect(d, "0||");
            for (const PortSwapCase& c : cases)
            {
                // Selects the opposite protocol first, so that the click below is a real switch.
                d.Click(c.radio == IDC_HTTP ? IDC_HTTPS : IDC_HTTP);
                d.SetText(IDC_PORT, c.port);
                d.Click(c.radio);
                EXPECT_EQ(d.GetText(IDC_PORT), c.expected) << c.port;
            }
        });
}

// record is searched for in the second run of the case, which is the create request.
struct AddInputCase
{
    const char* name;
    const char* port;
    const char* message; // the refusal, or null when the site is created
    const char* record;  // the tail of the create request
};

// Traced from the cases: ports from 1 to 65534 pass, while 0, 65535, negatives and blanks are
// refused. Leading spaces are skipped and parsing stops at the first non-digit, so '80x' creates
// port 80 and ' 1' creates port 1. The name is trimmed, so ' Web ' is created as 'Web' and a blank
// name is refused. The name is checked first, so '' with 'abc' reports the name.
TEST_F(DlgPublishTest, AddChecksNameAndPort)
{
    const AddInputCase cases[] = {
        {"Web", "0", "Invalid port: '0'.", nullptr},
        {"Web", "65535", "Invalid port: '65535'.", nullptr},
        {"Web", "abc", "Invalid port: 'abc'.", nullptr},
        {"Web", "-80", "Invalid port: '-80'.", nullptr},
        {"Web", "", "Invalid port: ''.", nullptr},
        {"  ", "8080", "Invalid site name: ''.", nullptr},
        {"", "abc", "Invalid site name: ''.", nullptr},
        {" Web ", "65534", nullptr, "##Web##C:\\Data\\WebRoot\\####65534##0||"},
        {"Web", "80x", nullptr, "##Web##C:\\Data\\WebRoot\\####80##0||"},
        {"Web", " 1", nullptr, "##Web##C:\\Data\\WebRoot\\####1##0||"},
    };
    for (const AddInputCase& c : cases)
    {
        CUiMessageBoxScript boxes;
        if (c.message)
            boxes.Expect(c.message, kWarning, IDOK);
        else
            boxes.Expect("Web Site 'Web' successfully added.", kInformation, IDOK);
        CDlgPublish dialog("WEBSRV", kWebRoot, "", "index.html", nullptr);
        // m_fake outlives the loop, so runs are counted from the start of this case.
        const size_t runsBefore = m_fake.GetRuns().size();
        Run(dialog,
            [&](CUiDrivenDialog& d)
            {
                Connect(d, "0||");
                d.SetText(IDC_NEW_SITE_NAME, c.name);
                d.SetText(IDC_PORT, c.port);
                d.Click(IDC_ADD_SITE);
                // Add stays enabled after a refusal and goes dark once a site is added.
                EXPECT_EQ(d.IsEnabled(IDC_ADD_SITE), c.message != nullptr) << c.port;
            });
        const auto runs = m_fake.GetRuns();
        // A refusal leaves only the connect's list run. A created site adds the create run and a
        // second list run.
        ASSERT_EQ(runs.size(), runsBefore + (c.message ? 1 : 3)) << c.name << c.port;
        if (c.record)
        {
            // runsBefore + 1 is the create request, which sits between the two list runs.
            EXPECT_NE(runs[runsBefore + 1].second.find(c.record), std::string::npos)
                << runs[runsBefore + 1].second;
        }
        EXPECT_EQ(boxes.GetPendingCount(), 0) << c.name << c.port;
    }
}

struct OkCase
{
    const char* url;
    const char* page;
    const char* message; // null: accepted
};

TEST_F(DlgPublishTest, OkChecksUrlAndPage)
{
    const OkCase cases[] = {
        {"", "index.html", "Invalid URL: 'http(s)://<your-url>'."},
        {"https://", "index.html", "Invalid URL: 'https://'."},
        {" HTTP:// ", "index.html", "Invalid URL: 'HTTP://'."},
        {"ftp://x", "index.html", "Invalid URL: 'ftp://x'."},
        {"web01", "index.html", "Invalid URL: 'web01'."},
        {"http://a", "  ", "Invalid HTML page: ''."},
        {"HTTPS://Web01/", "index.html", nullptr},
        {"  http://host:81/kv  ", " main.htm ", nullptr},
        // What the stored Web Access settings could not carry back.
        {"http://srv/page;", "index.html",
         "Invalid URL: 'http://srv/page;'. It cannot end with ';'."},
        {"http://srv/a;;b", "index.html", "Invalid URL: 'http://srv/a;;b'. It cannot hold ';;'."},
        {"http://srv/", "a;;b.htm", "Invalid HTML page: 'a;;b.htm'. It cannot hold ';;'."},
        {"http://srv/a;b", "page;", nullptr},
    };
    for (const OkCase& c : cases)
    {
        CUiMessageBoxScript boxes;
        if (c.message)
            boxes.Expect(c.message, kWarning, IDOK);
        CDlgPublish dialog("WEBSRV", kWebRoot, "", "index.html", nullptr);
        const int result = Run(dialog,
                               [&](CUiDrivenDialog& d)
                               {
                                   d.Click(IDC_HOST_MANUAL);
                                   // An empty case leaves the field alone, so the placeholder
                                   // itself is what OK checks.
                                   if (*c.url != 0)
                                       d.SetText(IDC_PUBLISH_URL, c.url);
                                   d.SetText(IDC_PUBLISH_DEFPAGE, c.page);
                                   d.Click(IDOK);
                                   // A refusal keeps the dialog open, so Run cancels it and the
                                   // result is IDCANCEL.
                                   EXPECT_EQ(d.IsEnded(), c.message == nullptr) << c.url;
                               });
        EXPECT_EQ(result, c.message ? IDCANCEL : IDOK) << c.url;
        EXPECT_EQ(boxes.GetPendingCount(), 0) << c.url;
        if (!c.message)
        {
            // The URL is kept trimmed, but the page is kept as typed, spaces included.
            EXPECT_EQ(std::string(dialog.GetURL()), CVhcString(c.url).Trim().GetText());
            EXPECT_STREQ(dialog.GetDefaultPage(), c.page);
        }
    }
}

TEST_F(DlgPublishTest, ConnectFillsAndSortsTheSiteList)
{
    CDlgPublish dialog("WEBSRV", kWebRoot, "http://old", "index.html", nullptr);
    Run(dialog,
        [&](CUiDrivenDialog& d)
        {
            // The host text typed here, space included, is what the list request and the built
            // URLs use.
            d.SetText(IDC_IIS_HOST, "WebSrv 2");
            // Each row reads 'first##name##path####http##https'. The port column shows the HTTPS
            // port whenever it is nonzero, else the HTTP port, else n/a; so Delta, with 80 and
            // 8443, shows 8443 (https).
            Connect(d, "0||S##beta##/b####57004##0;;S##Alpha##/a####0##443;;S##gamma##/g####0##0;;"
                       "S##Delta##/d####80##8443");
            // Sorted by name without regard to case: Alpha, beta, Delta, gamma.
            const std::vector<std::string> expected = {
                "Alpha | 443 (https) | /a", "beta | 57004 (http) | /b", "Delta | 8443 (https) | /d",
                "gamma | n/a | /g"};
            EXPECT_EQ(Rows(d), expected);
            EXPECT_TRUE(d.GetSelectedRows(IDC_SITE_LIST).empty());
            // No cell text is cut in the dialog's size.
            for (int row = 0; row < d.GetRowCount(IDC_SITE_LIST); ++row)
            {
                for (int column = 0; column < d.GetColumnCount(IDC_SITE_LIST); ++column)
                    EXPECT_GE(d.GetColumnWidth(IDC_SITE_LIST, column),
                              d.GetCellContentWidth(IDC_SITE_LIST, row, column))
                        << row << "," << column;
            }
            EXPECT_EQ(d.GetText(IDC_PUBLISH_URL), "http://old");

            d.SelectRows(IDC_SITE_LIST, {3});
            EXPECT_EQ(d.GetText(IDC_PUBLISH_URL), "http://old") << "no port";
            d.SelectRows(IDC_SITE_LIST, {2});
            EXPECT_EQ(d.GetText(IDC_PUBLISH_URL), "https://WebSrv 2:8443");
            d.SelectRows(IDC_SITE_LIST, {1});
            EXPECT_EQ(d.GetText(IDC_PUBLISH_URL), "http://WebSrv 2:57004");
        });
    const auto runs = m_fake.GetRuns();
    // Selecting rows runs nothing, so only the connect's list request was made, and it starts with
    // the host as typed.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].second.rfind(" WebSrv 2||list||||", 0), 0u) << runs[0].second;
}

// A reply with status 1 shows its text inside the connect failure box. A program that exits
// without replying shows the generic box instead. Connect stays available after each.
TEST_F(DlgPublishTest, AFailedConnectShowsTheReasonAndStaysDisconnected)
{
    CVhcString message;
    message.Format("Unable to connect to server '%s'.\r\nMost probably, the server does not "
                   "exists or is offline.\r\n\r\nError:\r\n%s",
                   "far", "Error 0x800706BA: far is not this machine");
    // The two boxes are queued in the order in which the two connects raise them.
    m_boxes.Expect(message.GetText(), kStop, IDOK);
    m_boxes.Expect("Failed to connect, unknown error.", kStop, IDOK);
    CDlgPublish dialog("far", kWebRoot, "", "index.html", nullptr);
    Run(dialog,
        [&](CUiDrivenDialog& d)
        {
            Connect(d, "1||Error 0x800706BA: far is not this machine");
            EXPECT_TRUE(d.IsEnabled(IDC_CONNECT));
            EXPECT_FALSE(d.IsEnabled(IDC_SITE_LIST));
            m_fake.ExitSilently();
            d.Click(IDC_CONNECT);
            EXPECT_TRUE(d.IsEnabled(IDC_CONNECT));
        });
}

// After the create and a fresh list, the new site is found by name without regard to case, so the
// lower-case row counts. Sorted, it is row 2 (after A site and Other), and the URL is built from
// its HTTP port.
TEST_F(DlgPublishTest, AddCreatesTheSiteSelectsItAndSetsTheUrl)
{
    m_boxes.Expect("Web Site 'Varnholt Web Access' successfully added.", kInformation, IDOK);
    CDlgPublish dialog("WEBSRV", kWebRoot, "", "default.htm", nullptr);
    const int result =
        Run(dialog,
            [&](CUiDrivenDialog& d)
            {
                Connect(d, "0||WEBSRV##Other##/o####81##0;;"
                           "WEBSRV##varnholt web access##C:\\Data\\WebRoot\\####8080##0;;"
                           "WEBSRV##A site##/s####82##0");
                EXPECT_TRUE(d.GetSelectedRows(IDC_SITE_LIST).empty());
                d.Click(IDC_ADD_SITE);
                EXPECT_EQ(d.GetSelectedRows(IDC_SITE_LIST), std::vector<int>{2});
                EXPECT_EQ(d.GetText(IDC_PUBLISH_URL), "http://WEBSRV:8080");
                EXPECT_TRUE(d.IsEnabled(IDOK));
                d.Click(IDOK);
            });
    EXPECT_EQ(result, IDOK);
    EXPECT_STREQ(dialog.GetURL(), "http://WEBSRV:8080");
    // The default page passes through unchanged from the constructor.
    EXPECT_STREQ(dialog.GetDefaultPage(), "default.htm");
    const auto runs = m_fake.GetRuns();
    // One scripted answer served all three runs: list, create, list.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_NE(runs[0].second.find("||list||"), std::string::npos);
    EXPECT_EQ(runs[1].second.rfind(" WEBSRV||create||WEBSRV##Varnholt Web Access##"
                                   "C:\\Data\\WebRoot\\####8080##0||",
                                   0),
              0u)
        << runs[1].second;
    EXPECT_NE(runs[2].second.find("||list||"), std::string::npos);
}

// Switching to HTTPS turns the default 8080 into 443. The create request therefore carries HTTP
// port 0 and HTTPS port 443, and the URL uses https.
TEST_F(DlgPublishTest, AddOverHttpsAsksForTheHttpsPort)
{
    m_boxes.Expect("Web Site 'Secure' successfully added.", kInformation, IDOK);
    CDlgPublish dialog("WEBSRV", kWebRoot, "", "index.html", nullptr);
    Run(dialog,
        [&](CUiDrivenDialog& d)
        {
            Connect(d, "0||WEBSRV##Secure##/w####0##443");
            d.SetText(IDC_NEW_SITE_NAME, "Secure");
            d.Click(IDC_HTTPS);
            d.Click(IDC_ADD_SITE);
            EXPECT_EQ(d.GetText(IDC_PUBLISH_URL), "https://WEBSRV:443");
        });
    const auto runs = m_fake.GetRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_NE(runs[1].second.find("##Secure##C:\\Data\\WebRoot\\####0##443||"), std::string::npos)
        << runs[1].second;
}

// The create reply carries the reason, which is shown in a stop box. Add stays enabled, OK stays
// disabled, and the site list keeps the rows from the connect.
TEST_F(DlgPublishTest, AFailedAddShowsTheReasonAndKeepsTheDialogUsable)
{
    m_boxes.Expect("Port 8080 is already used by the web site 'Other'.", kStop, IDOK);
    CDlgPublish dialog("WEBSRV", kWebRoot, "", "index.html", nullptr);
    Run(dialog,
        [&](CUiDrivenDialog& d)
        {
            Connect(d, "0||WEBSRV##Other##/o####8080##0");
            // Replaces the connect's answer so that only the create run fails.
            m_fake.Answer("1||Port 8080 is already used by the web site 'Other'.");
            d.Click(IDC_ADD_SITE);
            EXPECT_TRUE(d.IsEnabled(IDC_ADD_SITE));
            EXPECT_FALSE(d.IsEnabled(IDOK));
            EXPECT_EQ(Rows(d), std::vector<std::string>{"Other | 8080 (http) | /o"});
        });
}

// Disconnect keeps the rows but disables the list. A new connect replaces the rows instead of
// adding to them.
TEST_F(DlgPublishTest, DisconnectKeepsTheRows)
{
    CDlgPublish dialog("WEBSRV", kWebRoot, "", "index.html", nullptr);
    Run(dialog,
        [&](CUiDrivenDialog& d)
        {
            Connect(d, "0||S##One##/1####80##0;;S##Two##/2####81##0");
            d.Click(IDC_DISCONNECT);
            EXPECT_EQ(d.GetRowCount(IDC_SITE_LIST), 2);
            EXPECT_FALSE(d.IsEnabled(IDC_SITE_LIST));
            EXPECT_TRUE(d.IsEnabled(IDC_CONNECT));
            EXPECT_FALSE(d.IsEnabled(IDC_DISCONNECT));
            Connect(d, "0||S##Three##/3####83##0");
            EXPECT_EQ(Rows(d), std::vector<std::string>{"Three | 83 (http) | /3"});
        });
}
} // namespace
