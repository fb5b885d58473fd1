#pragma once
// The program's resource tables: the framework finds dialog templates and icons through them.
// The program hands them over at start-up, before its first dialog.

#include "platform/ui/UiTemplate.h"

struct SUiResourceTables
{
    const UiDialogTemplate* (*findDialogTemplate)(int id) = nullptr;
    const UiIconResource* (*findIcon)(int id) = nullptr;
};

void SetUiResourceTables(const SUiResourceTables& tables);
// The template or icon with this id; null when there is none or no tables were handed over.
const UiDialogTemplate* FindUiDialogTemplate(int id);
const UiIconResource* FindUiIcon(int id);
