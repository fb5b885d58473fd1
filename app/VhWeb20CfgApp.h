#pragma once
// The application object: opens the configuration store, reads the advanced settings, checks
// who the user is and runs the main dialog. Every failure of the start shows one message box
// and ends the program.

#include "app/AccessRights.h"
#include "platform/ui/UiApp.h"
#include "webaccess/IWebAccessHost.h"

#include <memory>

class CKvAdvancedSettings;
class CKvCfg;
class CVhcListNum;
class CVhcString;

constexpr const char* VH_APP_NAME = "Varnholt Web Access Configuration";
constexpr const char* VH_NO_ACCESS_MESSAGE =
    "You do not have access to the Varnholt Kestravue configuration.";

class CVhWeb20CfgApp : public CUiApp, public IWebAccessHost
{
public:
    // The connection object is named "CKvCfg"; it is null when its allocation failed.
    CVhWeb20CfgApp();
    ~CVhWeb20CfgApp() override;

    // The start-up; always false, so that the program ends after it.
    bool RunStartup() override;

    // 0 when the user may use the tool, -1 with message filled when not. Fills the rights.
    LONG CheckAccess(CKvAdvancedSettings& settings, CVhcString& message);

    const AccessRights& GetAccessRights() const { return m_AccessRights; }
    // For the dialogs' tests, which run without the start-up.
    AccessRights& GetAccessRights() { return m_AccessRights; }
    CKvCfg* GetConfiguration() const { return m_Cfg.get(); }

    // What the dialogs ask of the application:
    int MayEdit() const override { return m_AccessRights.MayEdit(); }
    CVhcString& SummarizeCheckTypes(CVhcListNum& checkTypes, LONG maxNames,
                                    CVhcString& result) override;
    CVhcString& SummarizeResults(CVhcListNum& results, LONG maxNames, CVhcString& result) override;

private:
    // Steps 4 to 7 of the start: 0 when the main dialog may run, else the message to show.
    LONG PrepareStart(CKvAdvancedSettings& settings, CVhcString& message);
    // Names on standard error the file or folder that made the connection fail, where it can.
    static void ReportStartFault(LONG code);
    // The current user's account name from the security library; empty when it cannot be had.
    static CVhcString& ReadAccountName(CVhcString& result);

    std::unique_ptr<CKvCfg> m_Cfg;
    AccessRights m_AccessRights;
};

// The current application object, or null when there is none.
CVhWeb20CfgApp* GetVhWeb20CfgApp();
