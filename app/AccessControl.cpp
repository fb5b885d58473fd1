/*
 * Works out the current user's role code from two sources: the per-user "ClientRID" number under
 * the product key, and the administrators list in the advanced settings. The application calls
 * ReadClientRid first and calls FindRole only when that gives 0.
 */
#include "app/AccessControl.h"

#include "app/AccessRights.h"
#include "common/ProductLocations.h"
#include "common/SysHelpers.h"
#include "store/KvAdvAdminSettings.h"
#include "store/KvCfgSingleAdministrator.h"

namespace
{
constexpr const char* CLIENT_RID_VALUE = "ClientRID";
} // namespace

LONG ReadClientRid()
{
    EnsureRegKey(HKEY_CURRENT_USER, kProductKey);
    LONG role = RegReadNumber(HKEY_CURRENT_USER, kProductKey, CLIENT_RID_VALUE, 0);
    RegWriteNumber(HKEY_CURRENT_USER, kProductKey, CLIENT_RID_VALUE, role);
    return role;
}

LONG FindRole(CKvAdvAdminSettings& adminSettings, const char* accountName)
{
    if (!adminSettings.Enabled)
        return KV_ROLE_FULL_ADMIN;
    if (accountName == nullptr || *accountName == '\0')
        return KV_ROLE_NOT_LISTED;
    // Entries compare by account name ignoring case; Find gives the first in list order.
    CKvCfgSingleAdministrator probe;
    probe.AccountName.Assign(accountName);
    const CVhcBase* found = adminSettings.Administrators.Find(probe);
    if (found == nullptr)
        return KV_ROLE_NOT_LISTED;
    return static_cast<const CKvCfgSingleAdministrator*>(found)->RoleCode;
}
