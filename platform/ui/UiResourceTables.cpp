/*
 * Forwards template and icon lookups to the function pointers the program hands over. A pointer
 * left unset makes its lookups return null.
 */
#include "platform/ui/UiResourceTables.h"

namespace
{
SUiResourceTables g_tables;
} // namespace

void SetUiResourceTables(const SUiResourceTables& tables)
{
    g_tables = tables;
}

const UiDialogTemplate* FindUiDialogTemplate(int id)
{
    return g_tables.findDialogTemplate ? g_tables.findDialogTemplate(id) : nullptr;
}

const UiIconResource* FindUiIcon(int id)
{
    return g_tables.findIcon ? g_tables.findIcon(id) : nullptr;
}
