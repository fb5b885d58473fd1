/*
 * Turns a role code into the six permission flags through a fixed table, and answers flag queries
 * by their 1-based number.
 */
#include "app/AccessRights.h"

namespace
{
struct RoleRow
{
    LONG roleCode;
    LONG flags[KV_ACCESS_FLAG_COUNT];
};

// Roles missing here have no flag set.
constexpr RoleRow kRoleTable[] = {
    {700, {1, 1, 1, 1, 1, 1}},
    {701, {0, 1, 1, 1, 1, 1}},
    {702, {0, 1, 0, 1, 0, 0}},
    {703, {0, 1, 0, 0, 0, 0}},
};
} // namespace

void AccessRights::SetRole(LONG roleCode)
{
    // Clearing first keeps the flags of an earlier role from lingering. Example: 702 sets the
    // flags 0,1,0,1,0,0, so flag 3, which MayEdit reads, is 0.
    Clear();
    RoleCode = roleCode;
    for (const RoleRow& row : kRoleTable)
    {
        if (row.roleCode != roleCode)
            continue;
        for (int i = 0; i < KV_ACCESS_FLAG_COUNT; ++i)
            Flags[i] = row.flags[i];
    }
}

void AccessRights::Clear()
{
    RoleCode = 0;
    for (LONG& flag : Flags)
        flag = 0;
}

LONG AccessRights::GetFlag(int number) const
{
    if (number < 1 || number > KV_ACCESS_FLAG_COUNT)
        return 0;
    return Flags[number - 1];
}
