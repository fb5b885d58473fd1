#pragma once
// Dialog templates: the controls of a dialog with their rectangles in dialog units, as the
// resources describe them. The framework builds its windows from these records.

#include "platform/ui/UiDefs.h"

#include <span>

enum class UiControlKind
{
    Static,         // text; SS_LEFT/SS_CENTER/SS_RIGHT, SS_NOTIFY, SS_CENTERIMAGE
    HorizontalLine, // etched line
    Icon,           // image of an icon resource (iconId)
    Button,         // push button
    DefaultButton,  // push button pressed by Enter
    CheckBox,       // automatic check box
    RadioButton,    // automatic radio button; WS_GROUP starts a new group
    Edit,           // one-line edit; ES_READONLY
    GroupBox,       // frame around other controls, with an optional title
    ListView,       // report list; LVS_SINGLESEL, LVS_SHOWSELALWAYS, LVS_NOSORTHEADER
    ComboBox,       // CBS_DROPDOWN (with edit field) or CBS_DROPDOWNLIST; cy is the dropped height
};

struct UiControlTemplate
{
    int id = IDC_STATIC;
    UiControlKind kind = UiControlKind::Static;
    const char* caption = "";
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;
    int iconId = 0;
};

struct UiDialogTemplate
{
    int id = 0;
    const char* caption = "";
    int cx = 0; // client size in dialog units
    int cy = 0;
    DWORD style = DS_MODALFRAME | WS_CAPTION | WS_SYSMENU;
    std::span<const UiControlTemplate> controls;
};

// The images that icon resources name; the framework draws them with the system's standard icons.
enum class UiStockIcon
{
    Application,
    Computer,
    Folder,
    DetailedList,
    Information,
    ContentsList,
    File,
    Reload,
    Network,
};

struct UiIconResource
{
    int id = 0;
    UiStockIcon image = UiStockIcon::Application;
};

struct UiStringResource
{
    int id = 0;
    const char* text = "";
};
