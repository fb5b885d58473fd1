// The dialog templates of the program: rectangles in dialog units, captions and styles.
#include "resources/Resources.h"
#include "resources/resource.h"

namespace
{
using K = UiControlKind;
// Report-view lists that keep their selection visible after losing the focus and whose headers
// don't sort; without LVS_SINGLESEL several rows can be selected, which the web view and filter
// lists use for their Remove View(s) and Remove Filter(s) buttons.
constexpr DWORD kReportList = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
// Adds single selection, for lists where one row is chosen: the result and check-type pickers and
// the site list of the hosting dialog.
constexpr DWORD kSingleList = kReportList | LVS_SINGLESEL;
// Edits scroll sideways once the text passes their width, so a long value is not cut off at cx.
constexpr DWORD kEdit = ES_AUTOHSCROLL;
// The read-only variant shows values the user can't type into, such as the web view URL and the
// two filter summaries.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;

// Controls of the main configuration dialog, each given as id, kind, caption, x, y, cx, cy and,
// where needed, style and icon id; fields left out keep the defaults of UiControlTemplate (style
// 0, icon id 0). IDC_STATIC entries are never looked up, so that id repeats freely. The layout
// ends at x = 499 (43 + 456 for the list, 122 + 377 for the first line), 5 units inside the
// 504-wide client area. Each "click here." static follows its "For help, " text: 362 + 28 = 390,
// then a 2-unit gap to x = 392.
constexpr UiControlTemplate kWebViews[] = {
    {IDC_ENABLE_WEBACCESS, K::CheckBox, "&Enable Varnholt Web Access", 7, 7, 123, 10},
    {IDC_STATIC, K::Static, "Varnholt Web Access Hosting", 7, 24, 110, 8},
    {IDC_STATIC, K::HorizontalLine, "", 122, 29, 377, 1},
    {IDC_ICON_HOSTING, K::Icon, "", 16, 37, 20, 20, 0, IDI_HOSTING},
    {IDC_STATIC, K::Static, "Folder Location:", 44, 39, 52, 8},
    {IDC_FOLDER_LOCATION, K::Static, "", 126, 38, 256, 11, SS_NOPREFIX},
    {IDC_HOST_ON_IIS, K::Button, "&Host on IIS...", 390, 37, 90, 13},
    {IDC_STATIC, K::Static, "Hosted as:", 44, 53, 43, 8},
    {IDC_HOSTED_AS, K::Static, "", 126, 52, 256, 11, SS_NOPREFIX},
    {IDC_REMOVE_HOSTING, K::Button, "&Remove Hosting...", 390, 51, 90, 13},
    {IDC_STATIC, K::Static, "Default HTML page:", 44, 66, 66, 8},
    {IDC_DEFAULT_PAGE, K::Static, "", 126, 65, 113, 11, SS_NOPREFIX},
    {IDC_STATIC, K::Static, "Varnholt Web Access Update Frequency", 7, 88, 144, 8},
    {IDC_STATIC, K::HorizontalLine, "", 156, 93, 343, 1},
    {IDC_ICON_UPDATE, K::Icon, "", 16, 104, 20, 20, 0, IDI_UPDATE_FREQUENCY},
    {IDC_STATIC, K::Static, "&Engine updates web data every: ", 44, 105, 105, 8},
    {IDC_REFRESH_SECS, K::Edit, "", 152, 104, 26, 12, kEdit},
    {IDC_STATIC, K::Static, "seconds", 182, 105, 28, 8},
    {IDC_STATIC, K::Static,
     "This specifies how frequent Web View data is updated by the Varnholt Kestravue Service. ", 43,
     118, 319, 8},
    {IDC_STATIC, K::Static, "For help, ", 362, 118, 28, 8},
    {IDC_HELP_REFRESH, K::Static, "click here.", 392, 118, 34, 8},
    {IDC_STATIC, K::Static, "Installed Web Views", 7, 137, 65, 8},
    {IDC_STATIC, K::HorizontalLine, "", 76, 142, 423, 1},
    {IDC_ICON_VIEWS, K::Icon, "", 16, 153, 20, 20, 0, IDI_WEBVIEWS},
    {IDC_WEBVIEW_LIST, K::ListView, "", 43, 155, 456, 99, kReportList},
    {IDC_ADD_VIEW, K::Button, "&Add View...", 44, 257, 91, 14},
    {IDC_CONFIGURE_VIEW, K::Button, "&Configure View...", 141, 257, 90, 14},
    {IDC_REMOVE_VIEWS, K::Button, "&Remove View(s)...", 237, 257, 90, 14},
    {IDC_MOVE_UP, K::Button, "Move &Up", 393, 257, 50, 14},
    {IDC_MOVE_DOWN, K::Button, "Move &Down", 449, 257, 50, 14},
    {IDC_STATIC, K::GroupBox, "", 7, 282, 492, 50},
    {IDC_ICON_INFO, K::Icon, "", 9, 288, 20, 20, 0, IDI_INFO},
    {IDC_STATIC, K::Static,
     "To use Varnholt Kestravue Web Access, you must host it on Microsoft Internet Information "
     "Services (IIS).",
     31, 291, 361, 10},
    {IDC_STATIC, K::Static, "For help, ", 395, 291, 28, 8},
    {IDC_HELP_HOSTING, K::Static, "click here.", 425, 291, 34, 8},
    {IDC_STATIC, K::Static,
     "Create a 'Web View' to allow users to see one particular Folder, and set permissions "
     "accordingly.",
     31, 304, 301, 9},
    {IDC_STATIC, K::Static, "For help, ", 336, 304, 28, 8},
    {IDC_HELP_WEBVIEWS, K::Static, "click here.", 366, 304, 34, 8},
    {IDC_STATIC, K::Static, "To learn more about Varnholt Kestravue Web Access,", 31, 317, 206, 8},
    {IDC_HELP_WEBACCESS, K::Static, "click here.", 238, 317, 34, 8},
    {IDOK, K::DefaultButton, "Close", 449, 339, 50, 14},
};

// Web view properties, 480 units wide with controls ending at x = 474 (34 + 440 for the Filters
// line, 423 + 50 for Move Down). The folder combo box has an edit field (CBS_DROPDOWN) and its cy
// of 90 is the height of the opened list, not of the closed box. IDC_REFRESH_HINT starts with an
// empty caption. The filter description spans two lines, so its cy is 16, twice the 8 of a
// one-line static. Like the main dialog, the value statics use SS_NOPREFIX nowhere here; the URL
// is a read-only edit instead.
constexpr UiControlTemplate kWebViewProps[] = {
    {IDC_STATIC, K::Static, "Web View", 7, 7, 34, 8},
    {IDC_STATIC, K::HorizontalLine, "", 49, 11, 425, 1},
    {IDC_ICON_WEBVIEW, K::Icon, "", 16, 23, 20, 20, 0, IDI_WEBVIEWS},
    {IDC_STATIC, K::Static, "&Select Folder:", 44, 25, 44, 8},
    {IDC_FOLDER_COMBO, K::ComboBox, "", 95, 22, 378, 90, CBS_DROPDOWN | WS_VSCROLL},
    {IDC_STATIC, K::Static, "URL:", 44, 40, 18, 8},
    {IDC_WEBVIEW_URL, K::Edit, "", 95, 37, 310, 12, kReadOnly},
    {IDC_STATIC, K::Static, "&Name:", 44, 57, 22, 8},
    {IDC_WEBVIEW_NAME, K::Edit, "", 95, 55, 310, 12, kEdit},
    {IDC_WEBVIEW_ENABLED, K::CheckBox, "&Enabled", 44, 74, 41, 10},
    {IDC_SHOW_IN_INDEX, K::CheckBox, "Show this Web View in the main index page", 95, 74, 173, 10},
    {IDC_STATIC, K::Static, "Client Browser Refresh", 7, 94, 72, 8},
    {IDC_STATIC, K::HorizontalLine, "", 87, 98, 387, 1},
    {IDC_STATIC, K::Icon, "", 16, 107, 20, 20, 0, IDI_CLIENT_REFRESH},
    {IDC_STATIC, K::Static, "&Client Browser Refresh Interval:", 44, 111, 100, 8},
    {IDC_CLIENT_REFRESH, K::Edit, "", 148, 109, 38, 12, kEdit},
    {IDC_STATIC, K::Static, "seconds", 193, 111, 28, 8},
    {IDC_STATIC, K::Static,
     "Specifies how frequent Web View data is refreshed by the Client Device. ", 44, 123, 228, 8},
    {IDC_STATIC, K::Static, "For help, ", 275, 123, 28, 8},
    {IDC_HELP_CLIENT_REFRESH, K::Static, "click here.", 305, 123, 34, 8},
    {IDC_REFRESH_HINT, K::Static, "", 44, 134, 429, 8},
    {IDC_STATIC, K::Static, "Filters", 7, 148, 19, 8},
    {IDC_STATIC, K::HorizontalLine, "", 34, 152, 440, 1},
    {IDC_STATIC, K::Icon, "", 16, 164, 20, 20, 0, IDI_FILTER},
    {IDC_STATIC, K::Static,
     "A Filter allows you to show only specific results, checks, or check types. When you open "
     "the Web View in your Browser, you can select the Filters from a drop down box.",
     44, 165, 362, 16},
    {IDC_FILTER_LIST, K::ListView, "", 44, 186, 429, 66, kReportList},
    {IDC_ADD_FILTER, K::Button, "&Add Filter..", 44, 255, 70, 13},
    {IDC_REMOVE_FILTERS, K::Button, "&Remove Filter(s)...", 120, 255, 70, 13},
    {IDC_CONFIGURE_FILTER, K::Button, "&Configure Filter...", 196, 255, 70, 13},
    {IDC_MOVE_UP, K::Button, "Move &Up", 367, 255, 50, 13},
    {IDC_MOVE_DOWN, K::Button, "Move &Down", 423, 255, 50, 13},
    {IDC_STATIC, K::GroupBox, "", 7, 284, 466, 35},
    {IDC_ICON_INFO, K::Icon, "", 9, 290, 20, 20, 0, IDI_INFO},
    {IDC_STATIC, K::Static,
     "A Web View is a Varnholt Web Access Page representing one single Folder.", 32, 294, 253, 8},
    {IDC_STATIC, K::Static, "For help, ", 288, 294, 28, 8},
    {IDC_HELP_WEBVIEWS, K::Static, "click here.", 318, 294, 34, 8},
    {IDC_STATIC, K::Static, "To learn more about Varnholt Kestravue Web Access,", 31, 305, 206, 8},
    {IDC_HELP_WEBACCESS, K::Static, "click here.", 238, 305, 34, 8},
    {IDOK, K::DefaultButton, "OK", 364, 327, 50, 14},
    {IDCANCEL, K::Button, "Cancel", 423, 327, 50, 14},
};

// Filter properties: two read-only summary edits, each paired on its row with a Select... button
// one unit higher and one unit taller (edit at y 82 with cy 12, button at y 81 with cy 13). Only
// the name edit takes typing. The right edge is x = 418 for the name edit (112 + 306), the
// separator (48 + 370) and Cancel (368 + 50), 6 units inside the 424-wide client area.
constexpr UiControlTemplate kFilterProps[] = {
    {IDC_STATIC, K::Static, "Filter Name", 7, 7, 36, 8},
    {IDC_STATIC, K::HorizontalLine, "", 50, 11, 366, 1},
    {IDC_STATIC, K::Icon, "", 16, 23, 20, 20, 0, IDI_FILTER_NAME},
    {IDC_STATIC, K::Static, "Web View:", 46, 24, 36, 8},
    {IDC_FILTER_WEBVIEW, K::Edit, "", 112, 22, 253, 12, kReadOnly},
    {IDC_STATIC, K::Static, "Filter Name:", 45, 37, 38, 8},
    {IDC_FILTER_NAME, K::Edit, "", 112, 35, 306, 12, kEdit},
    {IDC_STATIC, K::Static, "Filter What", 7, 66, 35, 8},
    {IDC_STATIC, K::HorizontalLine, "", 48, 70, 370, 1},
    {IDC_STATIC, K::Icon, "", 16, 83, 20, 20, 0, IDI_FILTER},
    {IDC_STATIC, K::Static, "Filter Results:", 46, 84, 46, 8},
    {IDC_RESULTS_SUMMARY, K::Edit, "", 112, 82, 254, 12, kReadOnly},
    {IDC_SELECT_RESULTS, K::Button, "&Select...", 373, 81, 45, 13},
    {IDC_STATIC, K::Static, "Filter Check Types:", 46, 99, 61, 8},
    {IDC_CHECKTYPES_SUMMARY, K::Edit, "", 112, 97, 254, 12, kReadOnly},
    {IDC_SELECT_CHECKTYPES, K::Button, "&Select...", 373, 96, 45, 13},
    {IDC_STATIC, K::GroupBox, "", 7, 129, 411, 30},
    {IDC_ICON_INFO, K::Icon, "", 9, 136, 20, 20, 0, IDI_INFO},
    {IDC_STATIC, K::Static, "To learn more about Varnholt Kestravue Web Access,", 31, 142, 204, 8},
    {IDC_FILTER_HELP, K::Static, "click here.", 237, 142, 34, 8},
    {IDOK, K::DefaultButton, "OK", 313, 171, 50, 14},
    {IDCANCEL, K::Button, "Cancel", 368, 171, 50, 14},
};

// The result picker. WS_GROUP on the first radio button starts the group that the second joins, so
// choosing one clears the other. The list takes one row at a time (kSingleList).
constexpr UiControlTemplate kSelectResults[] = {
    {IDC_SELECT_ALL, K::RadioButton, "&All Results", 7, 7, 71, 10, WS_GROUP},
    {IDC_SELECT_ONLY, K::RadioButton, "&Only the selected Results:", 7, 21, 98, 10},
    {IDC_SELECT_LIST, K::ListView, "", 20, 37, 197, 136, kSingleList},
    {IDOK, K::DefaultButton, "OK", 108, 179, 50, 14},
    {IDCANCEL, K::Button, "Cancel", 167, 180, 50, 14},
};

// The check-type picker has the result picker's ids and layout with a wider, taller list (229 by
// 152), so code written against one works with the other.
constexpr UiControlTemplate kSelectCheckTypes[] = {
    {IDC_SELECT_ALL, K::RadioButton, "&All Check Types", 7, 7, 71, 10, WS_GROUP},
    {IDC_SELECT_ONLY, K::RadioButton, "&Only the selected Check Types:", 7, 21, 117, 10},
    {IDC_SELECT_LIST, K::ListView, "", 21, 36, 229, 152, kSingleList},
    {IDOK, K::DefaultButton, "OK", 143, 196, 50, 14},
    {IDCANCEL, K::Button, "Cancel", 201, 197, 50, 14},
};

// The hosting dialog holds two radio groups: WS_GROUP on IDC_HOST_MANUAL starts the first, which
// IDC_HOST_ASSISTED joins, and WS_GROUP on IDC_HTTP starts the second with IDC_HTTPS, so picking a
// protocol doesn't clear the hosting choice. Unlike the other dialogs its labels have their own
// ids (IDC_WEBROOT_LABEL, IDC_URL_LABEL, IDC_PORT_LABEL and more), so code can address each of
// them. The web root folder static uses SS_NOPREFIX so that an '&' in a path shows as typed; the
// two multi-line statics are 17 and 16 units high.
constexpr UiControlTemplate kPublish[] = {
    {IDC_STATIC, K::Static, "Host on Microsoft IIS", 6, 7, 91, 8},
    {IDC_STATIC, K::HorizontalLine, "", 102, 11, 301, 1},
    {IDC_ICON_VIEWS, K::Icon, "", 14, 24, 20, 20, 0, IDI_WEBVIEWS},
    {IDC_WEBROOT_LABEL, K::Static, "Web Root Folder:", 44, 30, 57, 8},
    {IDC_WEBROOT_FOLDER, K::Static, "", 108, 29, 311, 11, SS_NOPREFIX},
    {IDC_URL_LABEL, K::Static, "URL:", 45, 46, 18, 8},
    {IDC_PUBLISH_URL, K::Edit, "", 108, 44, 173, 12, kEdit},
    {IDC_DEFPAGE_LABEL, K::Static, "Default Page:", 308, 46, 44, 8},
    {IDC_PUBLISH_DEFPAGE, K::Edit, "", 359, 44, 60, 12, kEdit},
    {IDC_HOST_MANUAL, K::RadioButton,
     "Add a Web Site &manualy using the 'Internet Information Services (IIS) Manager'", 44, 67, 321,
     10, WS_GROUP},
    {IDC_MANUAL_NOTE, K::Static,
     "Pointing to the above Web Root Folder. If you Add the Web Site on a remote IIS server, make "
     "sure that the above Folder is shared, and point the site to the  the share (UNC path).",
     56, 78, 358, 17},
    {IDC_HOST_ASSISTED, K::RadioButton, "&Let Varnholt assist adding the new website", 44, 100, 228,
     10},
    {IDC_IIS_HOST_LABEL, K::Static, "Local IIS Host:", 57, 117, 48, 8},
    {IDC_IIS_HOST, K::Edit, "", 108, 115, 173, 12, kEdit},
    {IDC_CONNECT, K::Button, "&Connect", 292, 115, 60, 13},
    {IDC_DISCONNECT, K::Button, "Disconnect&", 358, 115, 60, 13},
    {IDC_SITE_LIST, K::ListView, "", 57, 135, 361, 66, kSingleList},
    {IDC_SITE_NAME_LABEL, K::Static, "New Site Name:", 59, 208, 52, 8},
    {IDC_NEW_SITE_NAME, K::Edit, "", 115, 206, 150, 12, kEdit},
    {IDC_HTTP, K::RadioButton, "HTTP", 275, 208, 38, 10, WS_GROUP},
    {IDC_HTTPS, K::RadioButton, "HTTPs", 314, 208, 39, 10},
    {IDC_PORT_LABEL, K::Static, "Port:", 363, 208, 16, 8},
    {IDC_PORT, K::Edit, "", 379, 206, 39, 12, kEdit},
    {IDC_ADD_SITE, K::Button, "&Add New Site Now", 59, 224, 359, 13},
    {IDC_STATIC, K::HorizontalLine, "", 8, 248, 412, 1},
    {IDC_ICON_INFO, K::Icon, "", 10, 254, 20, 20, 0, IDI_INFO},
    {IDC_STATIC, K::Static,
     "Varnholt Kestravue Web Access must be hosted on Microsoft IIS (Internet Information "
     "Services) in order to use it. The IIS server can be the local Varnholt server, or a remote "
     "Windows server with IIS installed.",
     32, 257, 385, 16},
    {IDOK, K::DefaultButton, "OK", 312, 282, 50, 14},
    {IDCANCEL, K::Button, "Cancel", 371, 282, 50, 14},
};

// Every dialog of the program with template id, caption, client size in dialog units, style and
// controls; each style equals the UiDialogTemplate default. Each control array becomes the
// std::span member, which views the array without owning it, so the arrays must outlive kDialogs,
// which they do as namespace-scope constants.
const UiDialogTemplate kDialogs[] = {
    {IDD_WEBVIEWS, "Varnholt Web Access Configuration Tool", 504, 359,
     DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, kWebViews},
    {IDD_PUBLISH, "Host Varnholt Kestravue Web Access on IIS", 426, 305,
     DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, kPublish},
    {IDD_WEBVIEW_PROPS, "Varnholt Kestravue Web View Properties", 480, 348,
     DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, kWebViewProps},
    {IDD_SELECT_RESULTS, "Select Result(s)", 224, 199, DS_MODALFRAME | WS_CAPTION | WS_SYSMENU,
     kSelectResults},
    {IDD_SELECT_CHECKTYPES, "Select Check Types", 258, 218, DS_MODALFRAME | WS_CAPTION | WS_SYSMENU,
     kSelectCheckTypes},
    {IDD_FILTER_PROPS, "Filter Properties", 424, 191, DS_MODALFRAME | WS_CAPTION | WS_SYSMENU,
     kFilterProps},
};
} // namespace

// A view over all six templates in the order of kDialogs, valid for the whole run because the
// array is static.
std::span<const UiDialogTemplate> GetDialogTemplates()
{
    return kDialogs;
}

// Linear search; the first template with the id wins, and an id not in kDialogs gives null.
const UiDialogTemplate* FindDialogTemplate(int id)
{
    for (const UiDialogTemplate& dialog : kDialogs)
    {
        if (dialog.id == id)
            return &dialog;
    }
    return nullptr;
}
