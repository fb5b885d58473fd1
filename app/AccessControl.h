#pragma once
// Who may use the tool: the role code override of the current user and the lookup in the
// administrators list.

#include "platform/WinTypes.h"

class CKvAdvAdminSettings;

// The current user's "ClientRID" (0 when missing); the value exists afterwards.
LONG ReadClientRid();
// 700 when the list is not in force; else the role of the first entry whose account name
// equals accountName ignoring case, 0 when none does (an empty name matches nothing).
LONG FindRole(CKvAdvAdminSettings& adminSettings, const char* accountName);
