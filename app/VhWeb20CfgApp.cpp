/*
 * Runs the start of the tool. The constructor makes the connection object; RunStartup then opens
 * the store, reads the advanced settings and checks the user's role, and finally shows either the
 * Web Views dialog or one error box. CheckAccess fills the access rights that the dialogs later
 * read through MayEdit. The two summary methods hand the dialogs' requests on to the catalogue
 * summaries.
 */
#include "app/VhWeb20CfgApp.h"

#include "app/AccessControl.h"
#include "app/KvSecWrapper.h"
#include "common/ErrorText.h"
#include "model/KvCatalogueSummaries.h"
#include "platform/ui/FailAllocation.h"
#include "platform/ui/UiMessageBox.h"
#include "resources/Resources.h"
#include "resources/resource.h"
#include "store/KvAdvancedSettings.h"
#include "store/KvCfg.h"
#include "store/KvStartFault.h"
#include "webaccess/DlgWebViews.h"

#include <cstdio>
#include <new>
#include <string>

namespace
{
// The library takes the size without the terminating zero.
constexpr int ACCOUNT_NAME_BUFFER = 512;
constexpr int ACCOUNT_NAME_SIZE = 511;
} // namespace

CVhWeb20CfgApp::CVhWeb20CfgApp()
{
    RegisterResourceTables();
    // m_Cfg stays null when IsAllocationFailing answers true or the nothrow new gives null.
    // PrepareStart then shows the memory message instead of using it.
    if (!IsAllocationFailing("CKvCfg"))
        m_Cfg.reset(new (std::nothrow) CKvCfg("CKvCfg"));
}

CVhWeb20CfgApp::~CVhWeb20CfgApp()
{
    if (m_Cfg)
        m_Cfg->Close();
    m_Cfg.reset();
}

bool CVhWeb20CfgApp::RunStartup()
{
    CVhcString message;
    CDlgWebViews dialog(nullptr);
    CKvAdvancedSettings settings;
    EnableControlContainer();
    SetAppName(VH_APP_NAME);
    if (PrepareStart(settings, message) == 0)
        dialog.DoModal();
    else
        ShowMessageBox(message, MB_OK | MB_ICONSTOP);
    return false;
}

LONG CVhWeb20CfgApp::PrepareStart(CKvAdvancedSettings& settings, CVhcString& message)
{
    if (!m_Cfg)
    {
        message.Assign(GetResourceString(IDS_MEMORY_ALLOCATION_FAILED));
        return -1;
    }
    LONG code = m_Cfg->Open();
    // The settings are read only after a successful open. A failure code from either step fills
    // the message and is also reported on standard error.
    if (code == 0)
        code = m_Cfg->ReadAdvancedSettings(settings);
    if (code != 0)
    {
        FormatStartError(code, message);
        ReportStartFault(code);
        return code;
    }
    return CheckAccess(settings, message);
}

void CVhWeb20CfgApp::ReportStartFault(LONG code)
{
    const std::string fault = DescribeStartFault(code);
    if (!fault.empty())
        std::fprintf(stderr, "VhWeb20Cfg: %s\n", fault.c_str());
}

LONG CVhWeb20CfgApp::CheckAccess(CKvAdvancedSettings& settings, CVhcString& message)
{
    message.Assign("");
    CVhcString accountName;
    ReadAccountName(accountName);
    // A nonzero ClientRID overrides the list: 701 there gives that role even to a user who is not
    // listed. Roles 0 and 709 are refused, but SetRole has already run, so the rights still hold
    // that role.
    LONG role = ReadClientRid();
    if (role == KV_ROLE_NOT_LISTED)
        role = FindRole(settings.AdminSettings, accountName);
    m_AccessRights.SetRole(role);
    if (role == KV_ROLE_NOT_LISTED || role == KV_ROLE_NO_ACCESS)
    {
        message.Assign(VH_NO_ACCESS_MESSAGE);
        return -1;
    }
    return 0;
}

CVhcString& CVhWeb20CfgApp::ReadAccountName(CVhcString& result)
{
    char buffer[ACCOUNT_NAME_BUFFER] = {};
    CKvSecWrapper library;
    if (library.Load() == 0)
    {
        library.GetSamUserName(buffer, ACCOUNT_NAME_SIZE);
        library.Unload();
    }
    // This keeps the buffer terminated even when the library fills all 511 bytes without a zero.
    // When the library does not load, the buffer stays all zero and the name is empty.
    buffer[ACCOUNT_NAME_BUFFER - 1] = '\0';
    return result.Assign(buffer);
}

CVhcString& CVhWeb20CfgApp::SummarizeCheckTypes(CVhcListNum& checkTypes, LONG maxNames,
                                                CVhcString& result)
{
    return SummarizeCheckTypeNames(checkTypes, maxNames, result);
}

CVhcString& CVhWeb20CfgApp::SummarizeResults(CVhcListNum& results, LONG maxNames,
                                             CVhcString& result)
{
    return SummarizeResultNames(results, maxNames, result);
}

CVhWeb20CfgApp* GetVhWeb20CfgApp()
{
    return dynamic_cast<CVhWeb20CfgApp*>(GetUiApp());
}
