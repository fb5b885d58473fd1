#pragma once
// One exchange with the IIS control program: start it with a command line, then poll for its
// result file in "Ipc\Tmp" below the data folder.

#include "common/VhcBase.h"
#include "common/VhcList.h"
#include "common/VhcString.h"

class CKvIisCtrlApp : public CVhcBase
{
public:
    enum
    {
        CommandList = 0,
        CommandCreate = 1
    };

    // Fixes the file names, deletes left-over answers and ends running control programs.
    CKvIisCtrlApp();
    ~CKvIisCtrlApp() override;
    CKvIisCtrlApp(const CKvIisCtrlApp&) = delete;
    CKvIisCtrlApp& operator=(const CKvIisCtrlApp&) = delete;

    // Fills the owning list with the host's sites; 0, or -1 with the error text set.
    int ListSites(const char* host, CVhcList& sites, CVhcString& error);
    // 0, or -1 with the error text set.
    int CreateSite(const char* host, const char* siteName, const char* physicalPath, int https,
                   LONG port, CVhcString& error);
    // 1 when started, -1 with the error text set.
    int RunControlProgram(const char* host, int command, const char* argument, CVhcString& error);
    // 0 answer read (and deleted), 1 no answer yet, -1 the program ended without answering.
    int ReadResult(LONG& resultCode, CVhcString& resultText);
    int IsControlProgramRunning();
    CVhcString& DescribeError(const char* host, const char* text, CVhcString& message);

    const CVhcString& GetProgramPath() const { return m_programPath; }
    const CVhcString& GetResultPath() const { return m_resultPath; }

private:
    int WaitForResult(const char* host, const char* timeoutText, const char* unknownText,
                      CVhcString& resultText, CVhcString& error);

    CVhcString m_programPath;
    CVhcString m_resultPath;
};
