/*
 * Runs the IIS control program as a separate process and reads its answer from a result file. The
 * constructor fixes the program path and a result path stamped with the tick count, deletes
 * left-over result files and ends running copies of the program. ListSites and CreateSite start
 * the program through RunControlProgram with host, command, argument and result path joined by
 * "||". WaitForResult then polls ReadResult once a second for about ten seconds. A result file
 * holds "code||text"; a nonzero code turns the text into the error, reworded by DescribeError when
 * a known marker appears in it.
 */
#include "iis/KvIisCtrlApp.h"

#include "common/ProductLocations.h"
#include "common/SysHelpers.h"
#include "iis/VhcIISCfgSite.h"
#include "platform/Clock.h"
#include "platform/Process.h"

#include <cstring>

namespace
{
const char kProgramName[] = "VhIisControl.exe";
const char kResultStem[] = "VhIisControl";
constexpr int kHideWindow = 0;
constexpr LONG_PTR kHighestFailedStart = 32;
constexpr DWORD kPollInterval = 1000;
constexpr int64_t kMaxWaitSeconds = 10;
// Extra room, beyond the host and the error text, for the marker message that is formatted around
// them.
constexpr int kDescribeRoom = 2047;
constexpr int kRecordRoom = 64; // four separators and two ports

struct ErrorMarker
{
    const char* marker;
    const char* message;
};

// Checked in order: the first marker found in the program's text picks the message, which is then
// filled with the host and the full text.
const ErrorMarker kErrorMarkers[] = {
    {"0x800706BA", "Unable to connect to server '%s'.\r\nMost probably, the server does not exists "
                   "or is offline.\r\n\r\nError:\r\n%s"},
    {"0x80070005", "Unable to connect to server '%s'.\r\nMost probably, you have insufficient "
                   "permissions.\r\n\r\nError:\r\n%s"},
    {"0x80040154",
     "Unable to connect to the Microsoft Internet Services on server '%s'.\r\nMost probably, "
     "Microsoft Internet Information Server is not installed. Please make sure you have the 'Web "
     "Server (IIS)' Role installed on the server.\r\n\r\nError:\r\n%s"},
    {"GetAdminSection",
     "Unable to connect to the Microsoft Internet Services on server '%s'.\r\nMost probably, you "
     "do not have the permissions to connect to the IIS server. Please 'Run As Administrator' and "
     "retry to connect.\r\n\r\nError:\r\n%s"},
};

CVhcString& TmpFolder(CVhcString& folder)
{
    GetDataFolder(folder);
    folder.EnsureTrailingBackslash();
    return folder.Append("Ipc\\Tmp\\");
}
} // namespace

CKvIisCtrlApp::CKvIisCtrlApp() : CVhcBase("CKvIisCtrlApp", 0)
{
    GetProgramFolder(m_programPath);
    m_programPath.EnsureTrailingBackslash();
    m_programPath.Append("Program\\");
    m_programPath.Append(kProgramName);

    CVhcString folder;
    TmpFolder(folder);
    // The tick count is written as eight hex digits; for example, 0x1A2B gives
    // "VhIisControl.00001A2B.res".
    m_resultPath.Format("%s%s.%08lX.res", folder.GetText(), kResultStem,
                        static_cast<unsigned long>(GetTickCount()));

    CVhcString pattern;
    pattern.Format("%s%s*.res", folder.GetText(), kResultStem);
    // Every VhIisControl*.res file is removed here, including files that belong to another
    // CKvIisCtrlApp.
    DeleteFiles(pattern);
    KillProcesses(kProgramName);
}

CKvIisCtrlApp::~CKvIisCtrlApp() = default;

int CKvIisCtrlApp::ListSites(const char* host, CVhcList& sites, CVhcString& error)
{
    sites.RemoveAll();
    error.Assign("");
    if (RunControlProgram(host, CommandList, "", error) != 1)
        return -1;
    CVhcString listing;
    if (WaitForResult(host, "Failed to connect, timeout occured.",
                      "Failed to connect, unknown error.", listing, error) != 0)
        return -1;
    CVhcString record;
    // Records are split on ";;" and their fields on "##". The first empty record ends the loop.
    for (int index = 0;; ++index)
    {
        listing.GetField(";;", "", record, index);
        if (record.IsEmpty())
            break;
        auto* site = new CVhcIISCfgSite(record, "##");
        // A site the list refuses is deleted here; a site it accepts belongs to the owning list.
        if (!sites.Add(site, 0))
            delete site;
    }
    return 0;
}

int CKvIisCtrlApp::CreateSite(const char* host, const char* siteName, const char* physicalPath,
                              int https, LONG port, CVhcString& error)
{
    error.Assign("");
    // Sized to its parts: a long web root must not cut the ports off the record.
    const int size = static_cast<int>(std::strlen(host) + std::strlen(siteName) +
                                      std::strlen(physicalPath) + kRecordRoom);
    CVhcString record;
    // The port goes into the HTTP or HTTPS slot by the flag, and the other slot is 0. For example,
    // https with 443 gives "host##name##path####0##443".
    record.FormatSized(size, "%s##%s##%s##%s##%ld##%ld", host, siteName, physicalPath, "",
                       static_cast<long>(https ? 0 : port), static_cast<long>(https ? port : 0));
    if (RunControlProgram(host, CommandCreate, record, error) != 1)
        return -1;
    CVhcString resultText;
    return WaitForResult(host, "Failed to add, timeout occured.", "Failed to add, unknown error.",
                         resultText, error);
}

int CKvIisCtrlApp::RunControlProgram(const char* host, int command, const char* argument,
                                     CVhcString& error)
{
    error.Assign("");
    // Sized to its parts: a site record may exceed the 2046 characters of Format.
    const int size =
        static_cast<int>(std::strlen(host) + std::strlen(argument) + m_resultPath.GetLength() + 32);
    CVhcString parameters;
    parameters.FormatSized(size, " %s%s%s%s%s%s%s", host, "||",
                           command == CommandCreate ? "create" : "list", "||", argument, "||",
                           m_resultPath.GetText());
    const LONG_PTR started =
        ShellExecuteA(nullptr, "open", m_programPath, parameters, nullptr, kHideWindow);
    // ShellExecute reports failure with values up to 32, so only a larger value means the program
    // was started.
    if (started <= kHighestFailedStart)
    {
        error.Format("Failed to launch [%s]", m_programPath.GetText());
        return -1;
    }
    return 1;
}

int CKvIisCtrlApp::ReadResult(LONG& resultCode, CVhcString& resultText)
{
    resultCode = 0;
    resultText.Assign("");
    // A missing file while the program is still running means "wait". Once the program has ended,
    // the file is checked again before giving up.
    if (!FileExists(m_resultPath))
    {
        if (IsControlProgramRunning())
            return 1;
        // The answer may have been written just before the program ended.
        if (!FileExists(m_resultPath))
            return -1;
    }
    CVhcString content;
    ReadTextFile(m_resultPath, content);
    CVhcString code;
    content.GetField("||", "", code, 0);
    code.Trim();
    content.GetField("||", "", resultText, 1);
    const LONG number = ParseDecimal(code);
    // A code that is not a number counts as a failure: a 0 from ParseDecimal is accepted only when
    // the text is exactly "0". For example, "abc" becomes -1 with "Unknown result".
    if (code.IsEmpty() || (number == 0 && !code.Equals("0")))
    {
        resultCode = -1;
        resultText.Assign("Unknown result");
    }
    else
        resultCode = number;
    // The answer file is deleted after reading.
    DeleteFiles(m_resultPath);
    return 0;
}

int CKvIisCtrlApp::IsControlProgramRunning()
{
    return IsProcessRunning(kProgramName);
}

CVhcString& CKvIisCtrlApp::DescribeError(const char* host, const char* text, CVhcString& message)
{
    const CVhcString fullText(text);
    for (const ErrorMarker& entry : kErrorMarkers)
        if (fullText.Contains(entry.marker, 0))
        {
            const int room =
                static_cast<int>(std::strlen(host) + fullText.GetLength()) + kDescribeRoom;
            return message.FormatSized(room, entry.message, host, fullText.GetText());
        }
    return message.Assign(fullText);
}

int CKvIisCtrlApp::WaitForResult(const char* host, const char* timeoutText, const char* unknownText,
                                 CVhcString& resultText, CVhcString& error)
{
    LONG resultCode = 0;
    const int64_t start = GetTimeNow();
    int state = ReadResult(resultCode, resultText);
    while (state == 1)
    {
        Sleep(kPollInterval);
        // Checked after each sleep, so the first read has no delay and a timeout comes after
        // roughly ten seconds plus one poll interval.
        if (GetTimeNow() - start > kMaxWaitSeconds)
        {
            error.Assign(timeoutText);
            return -1;
        }
        state = ReadResult(resultCode, resultText);
    }
    // -1 from ReadResult means the program ended without writing a result file.
    if (state == -1)
    {
        error.Assign(unknownText);
        return -1;
    }
    if (resultCode != 0)
    {
        DescribeError(host, resultText, error);
        return -1;
    }
    return 0;
}
