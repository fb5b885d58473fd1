#pragma once
// One entry of the administrators list of the settings slots.

#include "common/VhcBase.h"
#include "common/VhcString.h"

class CKvCfgSingleAdministrator : public CVhcBase
{
public:
    CKvCfgSingleAdministrator();
    ~CKvCfgSingleAdministrator() override;

    // Entries are equal when their account names are equal ignoring ASCII case.
    int IsEqual(const CVhcBase& other) const override;

    CVhcString AccountName;
    CVhcString SecondText; // carried unchanged
    LONG RoleCode;
};
