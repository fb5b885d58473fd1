/*
 * Tests CKvIisCtrlApp against the scripted control program: the command lines it builds, how it
 * reads answer files, how it waits, times out or reports launch failures, and how DescribeError
 * words errors. Each test gets a registry naming the fake program's folder, a fake whose script
 * sits in the data folder, and a test clock. Members are built in declaration order: the setup
 * first, since the fake needs its data folder, and the clock last. Answers are queued with
 * m_fake.Answer before the call that runs the program, and GetRuns afterwards shows what each run
 * received.
 */
#include "iis/KvIisCtrlApp.h"

#include "common/SysHelpers.h"
#include "iis/VhcIISCfgSite.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "tests/iis/IisTestSetup.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Two records separated by ';;'. The first is an HTTP site on 80 with an empty reserved field; the
// second has HTTP 0 and HTTPS 443.
const char kTwoSites[] = "0||WEBSRV##Default Web Site##C:\\inetpub\\wwwroot####80##0;;"
                         "WEBSRV##Portal##D:\\Web####0##443";

class KvIisCtrlAppTest : public ::testing::Test
{
protected:
    KvIisCtrlAppTest()
        : m_setup(CFakeControlProgram::GetProgramFolder()), m_fake(m_setup.GetDataFolder())
    {
    }

    std::vector<const CVhcIISCfgSite*> Items(CVhcList& list)
    {
        std::vector<const CVhcIISCfgSite*> items;
        for (CVhcBase* item = list.GetFirst(); item != nullptr; item = list.GetNext())
            items.push_back(static_cast<const CVhcIISCfgSite*>(item));
        return items;
    }

    std::string ResultFileName(const CKvIisCtrlApp& app)
    {
        const std::string path = app.GetResultPath().GetText();
        // App paths use backslashes, so the name is the part after the last one. Without a
        // backslash, npos + 1 wraps to 0 and the whole path is kept.
        return path.substr(path.rfind('\\') + 1);
    }

    std::string ResultFilePosix(const CKvIisCtrlApp& app)
    {
        return m_setup.GetTmpFolder() + "/" + ResultFileName(app);
    }

    CIisTestSetup m_setup;
    CFakeControlProgram m_fake;
    // A quarter second of real time per poll leaves the program time to answer on a busy machine.
    CTestClock m_clock{250};
};

TEST_F(KvIisCtrlAppTest, FileNamesComeFromTheFoldersAndTheTickCount)
{
    // The tick source is reset right after construction, yet the expected name still carries
    // 0x12ABCD, so the name is fixed when the object is built.
    SetTickCountSource([] { return DWORD{0x12ABCD}; });
    const CKvIisCtrlApp app;
    SetTickCountSource({});
    // The name is the tick count as eight upper-case hex digits, 0x12ABCD giving 0012ABCD,
    // appended to the data folder with backslash separators.
    EXPECT_EQ(std::string(app.GetResultPath()),
              m_setup.GetDataFolder() + "\\Ipc\\Tmp\\VhIisControl.0012ABCD.res");
    EXPECT_EQ(std::string(app.GetProgramPath()),
              CFakeControlProgram::GetProgramFolder() + "\\Program\\VhIisControl.exe");
}

TEST_F(KvIisCtrlAppTest, CommandLinesOfListAndCreate)
{
    m_fake.Answer("0||");
    CKvIisCtrlApp app;
    CVhcList sites(1, "sites");
    CVhcString error;
    ASSERT_EQ(app.ListSites("WEBSRV", sites, error), 0) << error.GetText();
    ASSERT_EQ(app.CreateSite("WEBSRV", "Portal", "D:\\Data\\WebRoot\\", 0, 8080, error), 0);
    ASSERT_EQ(app.CreateSite("WEBSRV", "Secure", "D:\\Web", 1, 443, error), 0);
    const std::string path = app.GetResultPath().GetText();
    // Each run gets one argument starting with a space. list leaves its data field empty ("||||").
    // create puts the port after the reserved field, as "8080##0" for HTTP or "0##443" for HTTPS,
    // and keeps a trailing backslash on the path.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, " WEBSRV||list||||" + path},
        {1, " WEBSRV||create||WEBSRV##Portal##D:\\Data\\WebRoot\\####8080##0||" + path},
        {1, " WEBSRV||create||WEBSRV##Secure##D:\\Web####0##443||" + path},
    };
    EXPECT_EQ(m_fake.GetRuns(), expected);
}

TEST_F(KvIisCtrlAppTest, TextsWithShellCharactersArriveUnchangedAsOneArgument)
{
    m_fake.Answer("0||");
    CKvIisCtrlApp app;
    CVhcString error;
    const char host[] = "web 01'\"$(touch x);`id`|&>";
    const char name[] = "Site *; rm -rf ~ \"quoted\"";
    ASSERT_EQ(app.CreateSite(host, name, "C:\\a b\\$HOME", 0, 81, error), 0) << error.GetText();
    const auto runs = m_fake.GetRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 1);
    // Quotes, $(...), backquotes, pipes and redirections all arrive literally inside the single
    // argument.
    EXPECT_EQ(runs[0].second, std::string(" ") + host + "||create||" + host + "##" + name +
                                  "##C:\\a b\\$HOME####81##0||" + app.GetResultPath().GetText());
}

struct ListCase
{
    const char* answer;
    int result;
    const char* error;
    size_t siteCount;
};

TEST_F(KvIisCtrlAppTest, ListReadsTheResultFile)
{
    // Rows show that "0" without a separator is success and that spaces around the number are
    // accepted. Only the text up to the next "||" becomes the error. A non-number, "00" and an
    // empty answer all give "Unknown result". The ";;;;" row yields one site, not two.
    const ListCase cases[] = {
        {"0||", 0, "", 0},
        {"0", 0, "", 0},
        {kTwoSites, 0, "", 2},
        {"0||A##One##/a####80##0;;;;A##Two##/b####81##0", 0, "", 1},
        {" 3 ||x", -1, "x", 0},
        {"-7||negative||ignored", -1, "negative", 0},
        {"abc||x", -1, "Unknown result", 0},
        {"00||x", -1, "Unknown result", 0},
        {"||x", -1, "Unknown result", 0},
        {"", -1, "Unknown result", 0},
    };
    for (const ListCase& c : cases)
    {
        m_fake.Answer(c.answer);
        CKvIisCtrlApp app;
        CVhcList sites(1, "sites");
        // A leftover item and a "stale" error are planted so each row shows that the list is
        // emptied and the error replaced, even on success.
        sites.Add(new CVhcIISCfgSite("old##left##over", "##"), 1);
        CVhcString error("stale");
        EXPECT_EQ(app.ListSites("WEBSRV", sites, error), c.result) << c.answer;
        EXPECT_STREQ(error.GetText(), c.error) << c.answer;
        EXPECT_EQ(static_cast<size_t>(sites.GetCount()), c.siteCount) << c.answer;
        // After every answer, whether success or failure, the result file is gone.
        EXPECT_FALSE(std::filesystem::exists(ResultFilePosix(app))) << c.answer;
    }
}

TEST_F(KvIisCtrlAppTest, ListedSitesKeepEveryField)
{
    m_fake.Answer(kTwoSites);
    CKvIisCtrlApp app;
    CVhcList sites(1, "sites");
    CVhcString error;
    ASSERT_EQ(app.ListSites("WEBSRV", sites, error), 0);
    const auto items = Items(sites);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_STREQ(items[0]->Server, "WEBSRV");
    EXPECT_STREQ(items[0]->SiteName, "Default Web Site");
    EXPECT_STREQ(items[0]->PhysicalPath, "C:\\inetpub\\wwwroot");
    EXPECT_STREQ(items[0]->Reserved, "");
    EXPECT_EQ(items[0]->HttpPort, 80);
    EXPECT_EQ(items[0]->HttpsPort, 0);
    EXPECT_STREQ(items[1]->SiteName, "Portal");
    EXPECT_EQ(items[1]->HttpPort, 0);
    EXPECT_EQ(items[1]->HttpsPort, 443);
}

TEST_F(KvIisCtrlAppTest, SiteRecordsWithMissingFields)
{
    // Missing fields leave their values empty or 0. "12abc" reads as 12 from its leading digits,
    // "x" reads as 0, and Reset clears every field.
    const CVhcIISCfgSite shortRecord("S##Name##/path", "##");
    EXPECT_STREQ(shortRecord.SiteName, "Name");
    EXPECT_STREQ(shortRecord.PhysicalPath, "/path");
    EXPECT_EQ(shortRecord.HttpPort, 0);
    EXPECT_EQ(shortRecord.HttpsPort, 0);
    CVhcIISCfgSite copy(CVhcIISCfgSite("S##N##P##R##12abc##x", "##"));
    EXPECT_STREQ(copy.Reserved, "R");
    EXPECT_EQ(copy.HttpPort, 12);
    EXPECT_EQ(copy.HttpsPort, 0);
    copy.Reset();
    EXPECT_STREQ(copy.Server, "");
    EXPECT_STREQ(copy.SiteName, "");
    EXPECT_EQ(copy.HttpPort, 0);
}

TEST_F(KvIisCtrlAppTest, CreateReportsTheProgramsAnswer)
{
    CKvIisCtrlApp app;
    CVhcString error;
    m_fake.Answer("0||");
    EXPECT_EQ(app.CreateSite("WEBSRV", "Portal", "D:\\Web", 0, 8080, error), 0);
    EXPECT_STREQ(error.GetText(), "");
    m_fake.Answer(" 3 ||Port taken");
    EXPECT_EQ(app.CreateSite("WEBSRV", "Portal", "D:\\Web", 0, 8080, error), -1);
    EXPECT_STREQ(error.GetText(), "Port taken");
    // Without "||" the whole text is not a valid number, so the marker inside it is not described.
    m_fake.Answer("0X80070005");
    EXPECT_EQ(app.CreateSite("WEBSRV", "Portal", "D:\\Web", 0, 8080, error), -1);
    EXPECT_STREQ(error.GetText(), "Unknown result");
}

TEST_F(KvIisCtrlAppTest, AnAnswerAfterADelayIsAwaited)
{
    // The 600 ms answer delay is real time, while every sleep of the app costs 250 ms of real time
    // and advances the test clock by the asked time. The app must wait over at least one test
    // second, yet well short of its timeout.
    m_fake.Answer(kTwoSites, 600);
    CKvIisCtrlApp app;
    CVhcList sites(1, "sites");
    CVhcString error;
    ASSERT_EQ(app.ListSites("WEBSRV", sites, error), 0) << error.GetText();
    EXPECT_EQ(sites.GetCount(), 2);
    EXPECT_GE(m_clock.GetElapsedSeconds(), 1);
    EXPECT_LE(m_clock.GetElapsedSeconds(), 10);
}

TEST_F(KvIisCtrlAppTest, AProgramThatNeverAnswersTimesOut)
{
    m_fake.Hang();
    CKvIisCtrlApp app;
    CVhcList sites(1, "sites");
    CVhcString error;
    EXPECT_EQ(app.ListSites("WEBSRV", sites, error), -1);
    EXPECT_STREQ(error.GetText(), "Failed to connect, timeout occured.");
    // The timeout falls between 10 and 12 test seconds.
    EXPECT_GT(m_clock.GetElapsedSeconds(), 10);
    EXPECT_LE(m_clock.GetElapsedSeconds(), 12);
    // The hanging program is still running after the timeout, and the second object is built while
    // it runs.
    EXPECT_TRUE(app.IsControlProgramRunning()); // left running; the next object ends it

    const int64_t before = m_clock.GetElapsedSeconds();
    CKvIisCtrlApp next;
    EXPECT_EQ(next.CreateSite("WEBSRV", "Portal", "D:\\Web", 0, 8080, error), -1);
    // The same timeout holds for create, but the message says "add" instead of "connect".
    EXPECT_STREQ(error.GetText(), "Failed to add, timeout occured.");
    EXPECT_GT(m_clock.GetElapsedSeconds() - before, 10);
    EXPECT_LE(m_clock.GetElapsedSeconds() - before, 12);
}

TEST_F(KvIisCtrlAppTest, AProgramThatEndsWithoutAnswering)
{
    m_fake.ExitSilently();
    CKvIisCtrlApp app;
    CVhcList sites(1, "sites");
    CVhcString error;
    EXPECT_EQ(app.ListSites("WEBSRV", sites, error), -1);
    EXPECT_STREQ(error.GetText(), "Failed to connect, unknown error.");
    EXPECT_EQ(app.CreateSite("WEBSRV", "Portal", "D:\\Web", 0, 8080, error), -1);
    EXPECT_STREQ(error.GetText(), "Failed to add, unknown error.");
    // A program that ends without a result file fails without waiting out the timeout.
    EXPECT_LE(m_clock.GetElapsedSeconds(), 10);
}

TEST_F(KvIisCtrlAppTest, AMissingProgramIsNamedInTheLaunchFailure)
{
    const std::string empty = m_setup.GetDataFolder() + "/noprogram";
    ASSERT_TRUE(m_setup.WriteRegistry(empty, {}));
    CKvIisCtrlApp app;
    CVhcList sites(1, "sites");
    CVhcString error;
    EXPECT_EQ(app.ListSites("WEBSRV", sites, error), -1);
    // The registry names a folder with no program, and the message names the full backslash path
    // that failed to start.
    EXPECT_EQ(std::string(error), "Failed to launch [" + empty + "\\Program\\VhIisControl.exe]");
    EXPECT_EQ(app.CreateSite("WEBSRV", "Portal", "D:\\Web", 0, 8080, error), -1);
    EXPECT_EQ(std::string(error), "Failed to launch [" + empty + "\\Program\\VhIisControl.exe]");
}

struct MarkerCase
{
    const char* text;
    const char* expected; // %s: host, then the text
};

TEST_F(KvIisCtrlAppTest, DescribeErrorRecognisesTheMarkers)
{
    const char remote[] = "Unable to connect to server '%s'.\r\nMost probably, the server does not "
                          "exists or is offline.\r\n\r\nError:\r\n%s";
    const char access[] = "Unable to connect to server '%s'.\r\nMost probably, you have "
                          "insufficient permissions.\r\n\r\nError:\r\n%s";
    const char noServer[] =
        "Unable to connect to the Microsoft Internet Services on server '%s'.\r\nMost probably, "
        "Microsoft Internet Information Server is not installed. Please make sure you have the "
        "'Web Server (IIS)' Role installed on the server.\r\n\r\nError:\r\n%s";
    const char admin[] =
        "Unable to connect to the Microsoft Internet Services on server '%s'.\r\nMost probably, "
        "you do not have the permissions to connect to the IIS server. Please 'Run As "
        "Administrator' and retry to connect.\r\n\r\nError:\r\n%s";
    // The rows show the order of precedence. 0x800706BA wins over 0x80070005, and 0x80070005 over
    // 0x80040154, whatever their order in the text. Hex digits match in either case,
    // "getadminsection failed" selects the admin text, and any other text, empty included, comes
    // back unchanged.
    const MarkerCase cases[] = {
        {"RPC failed 0x800706BA", remote},
        {"Error 0X800706ba here", remote},
        {"Access 0X80070005 denied", access},
        {"0x80070005 and 0x800706BA", remote},
        {"class 0x80040154 not registered", noServer},
        {"0x80040154 then 0x80070005", access},
        {"in getadminsection failed", admin},
        {"plain failure", "%s%s"},
        {"", "%s%s"},
    };
    CKvIisCtrlApp app;
    for (const MarkerCase& c : cases)
    {
        CVhcString message;
        CVhcString expected;
        // "%s%s" marks the rows whose text must come back as it is.
        if (std::string(c.expected) == "%s%s")
            expected.Assign(c.text);
        else
            expected.Format(c.expected, "WEBSRV", c.text);
        EXPECT_STREQ(app.DescribeError("WEBSRV", c.text, message).GetText(), expected.GetText())
            << c.text;
    }
}

TEST_F(KvIisCtrlAppTest, DescribeErrorKeepsLongTexts)
{
    // A 300-character host and a 3000-character text must both appear whole in the message.
    const std::string host(300, 'h');
    const std::string text = "0x80070005 " + std::string(3000, 't');
    CKvIisCtrlApp app;
    CVhcString message;
    app.DescribeError(host.c_str(), text.c_str(), message);
    const std::string result = message.GetText();
    EXPECT_NE(result.find("'" + host + "'"), std::string::npos);
    EXPECT_EQ(result.substr(result.size() - text.size()), text);
}

TEST_F(KvIisCtrlAppTest, AnErrorAnswerIsDescribed)
{
    // A nonzero answer's text goes through DescribeError before it reaches the caller.
    m_fake.Answer("5||Access failed (0X80070005)");
    CKvIisCtrlApp app;
    CVhcList sites(1, "sites");
    CVhcString error;
    EXPECT_EQ(app.ListSites("WEBSRV", sites, error), -1);
    CVhcString expected;
    expected.Format("Unable to connect to server '%s'.\r\nMost probably, you have insufficient "
                    "permissions.\r\n\r\nError:\r\n%s",
                    "WEBSRV", "Access failed (0X80070005)");
    EXPECT_STREQ(error.GetText(), expected.GetText());
}

TEST_F(KvIisCtrlAppTest, ConstructionDeletesLeftOverAnswers)
{
    const std::string tmp = m_setup.GetTmpFolder() + "/";
    // The expected sets match names that start with "VhIisControl" and end in ".res", including
    // one without a dot after the prefix. A different extension or prefix survives.
    const char* removed[] = {"VhIisControl.00000001.res", "VhIisControl.late.res",
                             "VhIisControlX.res"};
    const char* kept[] = {"other.res", "VhIisControl.00000001.txt", "Vh.res"};
    for (const char* name : removed)
        ASSERT_TRUE(WriteWholeFile(tmp + name, "0||"));
    for (const char* name : kept)
        ASSERT_TRUE(WriteWholeFile(tmp + name, "0||"));
    const CKvIisCtrlApp app;
    for (const char* name : removed)
        EXPECT_FALSE(std::filesystem::exists(tmp + name)) << name;
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(tmp + name)) << name;
}

TEST_F(KvIisCtrlAppTest, ConstructionEndsRunningControlPrograms)
{
    m_fake.Hang();
    const std::string program =
        CFakeControlProgram::GetProgramFolder() + "/Program/VhIisControl.exe";
    // Two hanging copies are started outside any CKvIisCtrlApp so that only the construction below
    // can end them.
    for (int i = 0; i < 2; ++i)
        ASSERT_GT(
            StartProgram({program, " x||list||||" + m_setup.GetTmpFolder() + "/a.res"}, nullptr),
            32);
    ASSERT_TRUE(WaitUntil([] { return IsProcessRunning("VhIisControl.exe") != 0; }, 5000));
    CKvIisCtrlApp app;
    // The copies end within 5000 ms of real time after construction.
    EXPECT_TRUE(WaitUntil([&app] { return app.IsControlProgramRunning() == 0; }, 5000));
}
} // namespace
