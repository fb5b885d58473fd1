#pragma once
// The rules that Web Access settings and Web Views must keep before they are stored: the dialogs
// apply them one field at a time as they are edited, and Check applies all of them to a whole
// configuration (kvcfg apply-webaccess), collecting every problem.

#include "common/VhcString.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CFolderList;
class CKvWebView20;
class CKvWebView20Settings;

// What the dialogs say, and Check too, when a folder is taken or a Web View has no filter.
constexpr const char* KV_FOLDER_USED_TEXT =
    "This Folder is already used in another web view. A Folder can only be used once.";
constexpr const char* KV_NO_FILTER_TEXT = "You must define at least one Filter.";

// One broken rule: where it is and why. A warning does not stop a save.
struct SKvWebAccessProblem
{
    int webView = -1;  // the Web View's position in the list, -1 for the settings
    int filter = -1;   // the filter's position in its Web View, -1 for the Web View itself
    std::string field; // the member at fault ("" for the whole item)
    int warning = 0;
    std::string message;
};

class CKvWebAccessRules
{
public:
    // The folders the Web Views may show; the list must outlive the rules.
    explicit CKvWebAccessRules(CFolderList& folders);

    // 1 when a filter may have this name (already trimmed): a valid file name that the stored
    // filter text can hold ("##" separates a filter's fields and "||" the filters).
    static int IsValidFilterName(const char* name);
    // 1 when the name is not empty once trimmed.
    static int HasWebViewName(const char* name);
    // 1 when the check type can be chosen in a filter.
    static int IsSelectableCheckType(LONG type);
    // 1 for the result states 0 to 8.
    static int IsSelectableResult(LONG code);
    // 1, with the hint in result, when browsers would reload a Web View more often than the
    // engine updates its data; else 0 and result empty.
    static int FormatRefreshHint(LONG clientRefreshSecs, LONG engineRefreshSecs,
                                 CVhcString& result);

    // Appends every broken rule of the settings and their Web Views, in list order. As in the
    // dialogs, a Web View is checked when it is new or changed against stored; one kept as it
    // is only gets the refresh warning.
    void Check(const CKvWebView20Settings& settings, const CKvWebView20Settings& stored,
               std::vector<SKvWebAccessProblem>& problems) const;

private:
    void CheckSettings(const CKvWebView20Settings& settings,
                       std::vector<SKvWebAccessProblem>& problems) const;
    void CheckWebView(const CKvWebView20& webView, int position, LONG engineRefreshSecs, int edited,
                      std::vector<SKvWebAccessProblem>& problems) const;
    void CheckFilters(const CKvWebView20& webView, int position,
                      std::vector<SKvWebAccessProblem>& problems) const;

    CFolderList& m_folders;
};
