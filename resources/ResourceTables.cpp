// The program's tables handed to the dialog framework.

#include "platform/ui/UiResourceTables.h"
#include "resources/Resources.h"

void RegisterResourceTables()
{
    SUiResourceTables tables;
    tables.findDialogTemplate = FindDialogTemplate;
    tables.findIcon = FindIconResource;
    SetUiResourceTables(tables);
}
