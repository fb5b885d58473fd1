#pragma once
// The access rights of the current user: the role code and the six permission flags that follow
// from it. All zero until the access check has run.

#include "platform/WinTypes.h"

// Role codes of the administrators list and of "ClientRID".
constexpr LONG KV_ROLE_NOT_LISTED = 0;
constexpr LONG KV_ROLE_FULL_ADMIN = 700;
constexpr LONG KV_ROLE_NO_ACCESS = 709;
constexpr int KV_ACCESS_FLAG_COUNT = 6;

struct AccessRights
{
    LONG RoleCode = 0;
    LONG Flags[KV_ACCESS_FLAG_COUNT] = {}; // flag n is Flags[n - 1]

    // The role code and the flags of its row of the role table.
    void SetRole(LONG roleCode);
    void Clear();
    // Flag number 1 to 6; 0 for any other number.
    LONG GetFlag(int number) const;
    // Flag 3: the settings may be changed in the main dialog.
    int MayEdit() const { return GetFlag(3) != 0 ? 1 : 0; }
};
