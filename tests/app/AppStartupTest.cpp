// The start of the program through the framework's seams: every failure shows exactly one
// stop box with the application's name as caption and no dialog; an admitted user gets the
// main dialog and no box.

#include "app/VhWeb20CfgApp.h"
#include "common/ErrorText.h"
#include "common/ProductLocations.h"
#include "common/SysHelpers.h"
#include "components/vhkvcfg/KvErrorCodes.h"
#include "platform/ComPtr.h"
#include "platform/ProductKeys.h"
#include "platform/ui/FailAllocation.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiMessageBoxScript.h"
#include "platform/ui/UiTestDriver.h"
#include "resources/resource.h"
#include "store/KvCfg.h"
#include "tests/app/AppTestInstall.h"
#include "tests/support/FakeKvCfgStore.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
// Gives the text that FormatError makes for an error code, so the expected box texts follow
// FormatError instead of copied strings.
std::string ErrorMessage(LONG code)
{
    CVhcString text;
    return FormatError(code, text).GetText();
}

// What a start leaves behind: the ids of the dialogs that opened and the rights that the access
// check set.
struct SStartRun
{
    std::vector<int> dialogIds;
    AccessRights rights;
};

// Runs the program's start as main() does; every dialog that opens is cancelled.
SStartRun RunProgramStart()
{
    SStartRun run;
    // Each dialog is cancelled with Escape so that the run can return; the driver keeps the ids of
    // the dialogs that opened.
    CUiTestDriver driver([](CUiDrivenDialog& dialog) { dialog.PressEscape(); });
    CVhWeb20CfgApp app;
    // Run returns 0 in every case shown here, the failing starts included. Failures show up only
    // as boxes and on standard error.
    EXPECT_EQ(GetTestUiRuntime().Run(app), 0);
    EXPECT_STREQ(app.GetAppName(), VH_APP_NAME);
    run.dialogIds = driver.GetDialogIds();
    // The rights are copied out while app is still alive.
    run.rights = app.GetAccessRights();
    return run;
}

struct FailureCase
{
    const char* label;
    std::function<void(CAppTestInstall&)> prepare;
    // The exact text expected in the one stop box.
    std::string message;
    // What the program writes on standard error: the file or folder at fault, given the
    // installation ("" where the message says it all).
    std::function<std::string(const CAppTestInstall&)> fault;
};

// Standard error of this process into a file while the object lives.
class CCapturedErrors
{
public:
    // Flushes first, so output already buffered goes to the real standard error. Then it saves
    // descriptor 2 with dup and points it at the temporary file.
    CCapturedErrors() : m_file(std::tmpfile())
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(fileno(m_file), STDERR_FILENO);
    }
    // Restores before closing, so later output of the process goes to the real standard error
    // again.
    ~CCapturedErrors()
    {
        Restore();
        std::fclose(m_file);
    }
    CCapturedErrors(const CCapturedErrors&) = delete;
    CCapturedErrors& operator=(const CCapturedErrors&) = delete;

    // Restore flushes stderr, so everything written during the capture is in the file before it is
    // read back from its start.
    std::string Take()
    {
        Restore();
        std::string text;
        std::rewind(m_file);
        for (int c = std::fgetc(m_file); c != EOF; c = std::fgetc(m_file))
            text += static_cast<char>(c);
        return text;
    }

private:
    void Restore()
    {
        // An m_saved of -1 means the descriptor is already restored, so calling Take and then the
        // destructor restores only once.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    std::FILE* m_file;
    int m_saved = -1;
};

// For rows whose box says it all; the program must then write nothing on standard error.
std::string NoFault(const CAppTestInstall&)
{
    return "";
}

// Reports the stream state right after the write, before the file is closed.
bool WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    return static_cast<bool>(file);
}
} // namespace

TEST(AppStartupTest, EveryFailureShowsOneStopBoxAndNoDialog)
{
    std::string account = CAppTestInstall::GetOsAccountName();
    // Each row prepares one failure in a new installation. The expected message is the stop box
    // text, and fault gives the standard-error line without its "VhWeb20Cfg: " prefix and newline.
    const FailureCase cases[] = {
        {"no connection object", [](CAppTestInstall&) { FailNextAllocation("CKvCfg"); },
         "Memory allocation failed.", NoFault},
        {"no data folder",
         [](CAppTestInstall& install) { ASSERT_TRUE(install.SetDataFolderValue("")); },
         ErrorMessage(KV_CODE_NO_DATA_FOLDER),
         [](const CAppTestInstall& install)
         {
             // Both hives are named, because ProgDataFolder is looked for in each of them.
             return "no data folder: \"ProgDataFolder\" is set neither in " +
                    install.GetRoots().GetHivePath("HKCU") + " nor in " +
                    install.GetRoots().GetHivePath("HKLM");
         }},
        {"component not registered",
         [](CAppTestInstall& install) { ASSERT_TRUE(install.UnregisterComponent()); },
         ErrorMessage(KV_CODE_NOT_REGISTERED),
         [](const CAppTestInstall& install)
         {
             // The fault names the HKCR hive file and the key that the component server is read
             // from.
             return install.GetRoots().GetHivePath("HKCR") + ": HKEY_CLASSES_ROOT\\" +
                    kComponentServerKey + " does not name the configuration component";
         }},
        {"component file missing",
         [](CAppTestInstall& install)
         { ASSERT_TRUE(install.RegisterComponent(install.GetDataFolder() + "/none.dll")); },
         ErrorMessage(KV_CODE_NOT_REGISTERED),
         [](const CAppTestInstall& install)
         { return install.GetDataFolder() + "/none.dll: No such file or directory"; }},
        {"store missing",
         [](CAppTestInstall& install) { std::remove(install.GetStorePath().c_str()); },
         ErrorMessage(KV_ERR_FILE_MISSING),
         [](const CAppTestInstall& install)
         { return install.GetStorePath() + ": No such file or directory"; }},
        {"data folder that is a file",
         [](CAppTestInstall& install)
         {
             // A plain file is set as the data folder. The fault names its path with a slash
             // added, as it is opened as a folder.
             const std::string file = install.GetDataFolder() + "/plain-file";
             ASSERT_TRUE(WriteFile(file, "x"));
             ASSERT_TRUE(install.SetDataFolderValue(file));
         },
         ErrorMessage(KV_ERR_NO_ACCESS),
         [](const CAppTestInstall& install)
         { return install.GetDataFolder() + "/plain-file/: Not a directory"; }},
        {"store damaged",
         [](CAppTestInstall& install)
         { ASSERT_TRUE(WriteFile(install.GetStorePath(), std::string(4096, 'x'))); },
         ErrorMessage(KV_ERR_CANNOT_OPEN), NoFault},
        {"older store version",
         [](CAppTestInstall& install)
         {
             // The store is removed first so that CreateStore writes one with version "860", which
             // this row expects to be reported as older; the next row's "862" as newer.
             std::remove(install.GetStorePath().c_str());
             ASSERT_TRUE(install.CreateStore("860"));
         },
         ErrorMessage(KV_CODE_OLDER_VERSION), NoFault},
        {"newer store version",
         [](CAppTestInstall& install)
         {
             std::remove(install.GetStorePath().c_str());
             ASSERT_TRUE(install.CreateStore("862"));
         },
         ErrorMessage(KV_CODE_NEWER_VERSION), NoFault},
        {"user not listed",
         [](CAppTestInstall& install) {
             // The list is in force but does not name the current account, so the no-access box
             // follows.
             ASSERT_TRUE(install.SetAdministrators(true, {{"someone else", 700}}));
         },
         VH_NO_ACCESS_MESSAGE, NoFault},
        {"user listed without access",
         [&account](CAppTestInstall& install) {
             // The current account is listed, but with 709, which admits no one.
             ASSERT_TRUE(install.SetAdministrators(true, {{account, 709}}));
         },
         VH_NO_ACCESS_MESSAGE, NoFault},
        {"ClientRID without access",
         [](CAppTestInstall& install) { ASSERT_TRUE(install.SetClientRid(709)); },
         VH_NO_ACCESS_MESSAGE, NoFault},
    };
    for (const FailureCase& c : cases)
    {
        // SCOPED_TRACE adds the label to each failure in this iteration, the assertions inside
        // prepare included.
        SCOPED_TRACE(c.label);
        CAppTestInstall install;
        ASSERT_TRUE(install.CreateStore());
        c.prepare(install);
        // The script expects exactly this text with the stop icon and answers OK.
        CUiMessageBoxScript boxes;
        boxes.Expect(c.message, MB_OK | MB_ICONSTOP, IDOK);
        // The capture starts after prepare, so only what the program writes during its start is
        // compared.
        CCapturedErrors errors;
        SStartRun run = RunProgramStart();
        const std::string fault = c.fault(install);
        // An empty fault means standard error must stay empty, not just lack the prefix.
        EXPECT_EQ(errors.Take(), fault.empty() ? "" : "VhWeb20Cfg: " + fault + "\n");
        EXPECT_TRUE(run.dialogIds.empty());
        // Exactly one box, which rules out a second box after the first failure.
        ASSERT_EQ(boxes.GetLog().size(), 1u);
        EXPECT_EQ(boxes.GetLog()[0].caption, VH_APP_NAME);
        // Clears the allocation failure armed by the first row, so it does not carry into later
        // rows or tests.
        ClearFailNextAllocation();
    }
}

// Role 702 is admitted with flag 3 off, so the main dialog opens but MayEdit is 0.
TEST(AppStartupTest, AdmittedUserGetsTheMainDialog)
{
    CAppTestInstall install;
    ASSERT_TRUE(install.CreateStore());
    ASSERT_TRUE(install.SetAdministrators(true, {{CAppTestInstall::GetOsAccountName(), 702}}));
    CUiMessageBoxScript boxes;
    SStartRun run = RunProgramStart();
    EXPECT_EQ(run.dialogIds, std::vector<int>{IDD_WEBVIEWS});
    EXPECT_TRUE(boxes.GetLog().empty());
    EXPECT_EQ(run.rights.RoleCode, 702);
    EXPECT_EQ(run.rights.MayEdit(), 0);
}

// A start writes back what it read (the program folder, the trace file setting, the user's role
// code). Once those are stored, a start with nothing changed leaves every hive file as it is.
TEST(AppStartupTest, AStartWithNothingChangedRewritesNoHive)
{
    CAppTestInstall install;
    ASSERT_TRUE(install.CreateStore());
    ASSERT_TRUE(install.SetAdministrators(true, {{CAppTestInstall::GetOsAccountName(), 702}}));
    CUiMessageBoxScript boxes;
    // The first start stores what it read, which sets up the state that the second start must
    // leave alone.
    RunProgramStart();
    const char* const hives[] = {"HKLM", "HKCU", "HKCR"};
    // Each hive's name maps to its inode and its modification time in nanoseconds. Writing a new
    // file changes the inode, and writing in place changes the time.
    std::map<std::string, std::pair<ino_t, std::int64_t>> before;
    for (const char* hive : hives)
    {
        struct stat info = {};
        ASSERT_EQ(0, stat(install.GetRoots().GetHivePath(hive).c_str(), &info)) << hive;
        before[hive] = {info.st_ino, info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
    }
    const std::string userHive = install.ReadUserHive();
    // The first start has stored ClientRID as 0, the value the second start will read.
    EXPECT_NE(std::string::npos, userHive.find("\"ClientRID\"=dword:00000000")) << userHive;

    // The second start must still open the main dialog and show no box.
    SStartRun run = RunProgramStart();
    EXPECT_EQ(run.dialogIds, std::vector<int>{IDD_WEBVIEWS});
    EXPECT_TRUE(boxes.GetLog().empty());
    for (const char* hive : hives)
    {
        struct stat info = {};
        ASSERT_EQ(0, stat(install.GetRoots().GetHivePath(hive).c_str(), &info)) << hive;
        const std::pair<ino_t, std::int64_t> now = {
            info.st_ino, info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
        // Any difference means this start wrote the hive again even though nothing changed.
        EXPECT_EQ(before[hive], now) << hive << " was written again";
    }
}

TEST(AppStartupTest, SettingsThatCannotBeReadShowTheirCode)
{
    // Only a data folder with its Ipc/Ctrl folder and the ProgDataFolder value are set up; the
    // store is the fake one installed next.
    CTempRoots roots;
    std::string dataFolder = roots.GetSystemRoot() + "/data";
    std::filesystem::create_directories(dataFolder + "/Ipc/Ctrl");
    EnsureRegKey(HKEY_CURRENT_USER, kProductKey);
    RegWriteText(HKEY_CURRENT_USER, kProductKey, "ProgDataFolder", dataFolder.c_str());
    CComPtr<CFakeKvCfgStore> fake(new CFakeKvCfgStore);
    CFakeKvCfgStoreInstaller installer(fake.Get());
    // Makes the fake fail GetAdvancedSetting with KV_ADVANCED_CODES.query; the box must show that
    // code's text.
    fake->FailAt("GetAdvancedSetting", 3, KV_ADVANCED_CODES.query);
    CUiMessageBoxScript boxes;
    boxes.Expect(ErrorMessage(KV_ADVANCED_CODES.query), MB_OK | MB_ICONSTOP, IDOK);
    SStartRun run = RunProgramStart();
    EXPECT_TRUE(run.dialogIds.empty());
    EXPECT_EQ(boxes.GetLog().size(), 1u);
    // The access check is not made on defaults.
    EXPECT_EQ(run.rights.RoleCode, 0);
    // Since the settings were never read in full, no ClientRID is written to the user hive.
    EXPECT_EQ(roots.ReadHive("HKCU").find("ClientRID"), std::string::npos);
}

TEST(AppStartupTest, AMachineHiveThatCannotBeReadIsNamedWithTheMissingDataFolder)
{
    CAppTestInstall install;
    ASSERT_TRUE(install.CreateStore());
    // The data folder value is emptied, so the data folder must come from the machine hive.
    ASSERT_TRUE(install.SetDataFolderValue(""));
    const std::string hive = install.GetRoots().GetHivePath("HKLM");
    ASSERT_TRUE(WriteFile(hive, "Windows Registry Editor Version 5.00\r\n\r\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue]\r\n"
                                "\"ProgDataFolder\"=\"" +
                                    install.GetDataFolder() +
                                    "\"\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
                                    "\"Broken\"=dword:xyz\r\n"));
    CUiMessageBoxScript boxes;
    // The box joins the no-data-folder text, a blank line and the parse error, which names the
    // hive path and the line.
    boxes.Expect(ErrorMessage(KV_CODE_NO_DATA_FOLDER) +
                     "\r\n\r\nThe registry file cannot be read: " + hive +
                     ": line 7: a dword that is not 1 to 8 hex digits",
                 MB_OK | MB_ICONSTOP, IDOK);
    SStartRun run = RunProgramStart();
    EXPECT_TRUE(run.dialogIds.empty());
    // No expected box is still pending, so the joined message was shown.
    EXPECT_EQ(boxes.GetPendingCount(), 0);
}
