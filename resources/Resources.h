#pragma once
// The program's resources as data: dialog templates, the string table and the icons.

#include "platform/ui/UiTemplate.h"

#include <span>

std::span<const UiDialogTemplate> GetDialogTemplates();
// The template with this id, or null.
const UiDialogTemplate* FindDialogTemplate(int id);
// The string table entry with this id, or "" when there is none.
const char* GetResourceString(int id);
// The icon resource with this id, or null.
const UiIconResource* FindIconResource(int id);
// Hands the tables to the dialog framework; the program does it at start-up.
void RegisterResourceTables();
