/*
 * One entry of the administrators list; two entries compare equal when their account names match,
 * whatever their other fields hold.
 */
#include "store/KvCfgSingleAdministrator.h"

CKvCfgSingleAdministrator::CKvCfgSingleAdministrator() : CVhcBase(nullptr, 0), RoleCode(0) {}

CKvCfgSingleAdministrator::~CKvCfgSingleAdministrator() = default;

int CKvCfgSingleAdministrator::IsEqual(const CVhcBase& other) const
{
    // other must be a CKvCfgSingleAdministrator, since the cast is not checked.
    const CVhcString& otherName = static_cast<const CKvCfgSingleAdministrator&>(other).AccountName;
    return AccountName.GetLength() == otherName.GetLength() && AccountName.StartsWith(otherName, 0);
}
