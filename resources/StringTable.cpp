// The string table and the icon resources.
#include "resources/Resources.h"
#include "resources/resource.h"

namespace
{
// Messages that GetResourceString finds by id; the scan returns the first match, so each id should
// appear once.
constexpr UiStringResource kStrings[] = {
    {IDS_CANNOT_EDIT_MULTIPLE, "You cannot edit multiple views."},
    {IDS_SELECT_VIEW_TO_EDIT, "Select the Web View you want to edit."},
    {IDS_SELECT_VIEW_TO_DELETE, "Select the Web View you want to delete."},
    {IDS_SELECT_FILTER_TO_DELETE, "Select the Web Filter you want to delete."},
    {IDS_REQUIRED_NAME, "Required field: Name."},
    {IDS_ENGINE_MACHINE_ONLY, "You can only perform this operation on the machine that has the "
                              "Kestravue Engine (Varnholt Kestravue service) running."},
    {IDS_MEMORY_ALLOCATION_FAILED, "Memory allocation failed."},
};

// Maps each icon id to the stock image the framework draws; IDI_CLIENT_REFRESH and
// IDI_UPDATE_FREQUENCY share Reload. Every icon id used in the dialog templates has an entry here.
constexpr UiIconResource kIcons[] = {
    {IDR_MAINFRAME, UiStockIcon::Computer},    {IDI_HOSTING, UiStockIcon::Network},
    {IDI_WEBVIEWS, UiStockIcon::DetailedList}, {IDI_INFO, UiStockIcon::Information},
    {IDI_FILTER, UiStockIcon::ContentsList},   {IDI_FILTER_NAME, UiStockIcon::File},
    {IDI_CLIENT_REFRESH, UiStockIcon::Reload}, {IDI_UPDATE_FREQUENCY, UiStockIcon::Reload},
};
} // namespace

// Never returns null: an unknown id gives "", which callers can't tell from an empty message.
const char* GetResourceString(int id)
{
    for (const UiStringResource& entry : kStrings)
    {
        if (entry.id == id)
            return entry.text;
    }
    return "";
}

// Returns a pointer into kIcons, valid for the whole run, or null for an id not listed.
const UiIconResource* FindIconResource(int id)
{
    for (const UiIconResource& icon : kIcons)
    {
        if (icon.id == id)
            return &icon;
    }
    return nullptr;
}
