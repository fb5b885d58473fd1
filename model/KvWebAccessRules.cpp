/*
 * Checks Web Access settings and their Web Views against the rules for storing them. The static
 * helpers check one field each, and Check checks a whole configuration. Check runs the settings
 * checks first, then walks the Web Views in list order. It compares each one with the stored list
 * to decide whether it counts as edited. Only edited Web Views get the full checks of name,
 * folder, refresh, filters and each filter's name, check types and results. Every broken rule is
 * appended to the caller's vector as an SKvWebAccessProblem, so checking never stops at the first
 * problem.
 */
#include "model/KvWebAccessRules.h"

#include "model/FolderList.h"
#include "model/KvCatalogueNames.h"
#include "resources/Resources.h"
#include "resources/resource.h"
#include "store/KvCfg.h"
#include "store/KvSettingsText.h"
#include "store/KvWebAccessChanges.h"
#include "store/KvWebView20.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20FilterText.h"
#include "store/KvWebView20Settings.h"

#include <algorithm>

namespace
{
// Result states run from 0 up to this value inclusive; IsSelectableResult rejects anything
// outside, such as -1 or 9.
constexpr LONG kHighestResult = 8;

// Builds a problem in the member order of SKvWebAccessProblem; the message is copied into a
// std::string, so callers can reuse one CVhcString buffer for several problems.
SKvWebAccessProblem MakeProblem(int webView, int filter, const char* field, const char* message,
                                int warning = 0)
{
    return {webView, filter, field, warning, message};
}
} // namespace

CKvWebAccessRules::CKvWebAccessRules(CFolderList& folders) : m_folders(folders) {}

int CKvWebAccessRules::IsValidFilterName(const char* name)
{
    // The && stops early: CanCarryFilterName is asked only about names that are already valid file
    // names.
    return IsValidFileName(name) && CanCarryFilterName(name);
}

int CKvWebAccessRules::HasWebViewName(const char* name)
{
    CVhcString trimmed(name);
    // Trims a copy, so a name of only blanks counts as missing while the caller's text stays as
    // given.
    return trimmed.Trim().IsEmpty() ? 0 : 1;
}

int CKvWebAccessRules::IsSelectableCheckType(LONG type)
{
    int count = 0;
    const SKvCheckTypeEntry* catalogue = GetCheckTypeCatalogue(count);
    // Linear search of the catalogue that GetCheckTypeCatalogue returns with its length in count;
    // a count of 0 makes every type unselectable.
    return std::any_of(catalogue, catalogue + count,
                       [type](const SKvCheckTypeEntry& entry) { return entry.type == type; })
               ? 1
               : 0;
}

int CKvWebAccessRules::IsSelectableResult(LONG code)
{
    return code >= 0 && code <= kHighestResult ? 1 : 0;
}

int CKvWebAccessRules::FormatRefreshHint(LONG clientRefreshSecs, LONG engineRefreshSecs,
                                         CVhcString& result)
{
    // Cleared first so that a 0 return always leaves result empty. Example: client 30 and engine
    // 60 give the hint naming 60 seconds; a client refresh of 60 or more gives none.
    result = "";
    if (clientRefreshSecs >= engineRefreshSecs)
        return 0;
    result.Format("Browsers will reload more often than the data changes (every %ld seconds).",
                  static_cast<long>(engineRefreshSecs));
    return 1;
}

void CKvWebAccessRules::Check(const CKvWebView20Settings& settings,
                              const CKvWebView20Settings& stored,
                              std::vector<SKvWebAccessProblem>& problems) const
{
    // Settings problems come first, all with webView -1, before any Web View's.
    CheckSettings(settings, problems);
    const std::vector<const CKvWebView20*> storedWebViews =
        stored.WebViews.GetItemsAs<CKvWebView20>();
    const std::vector<const CKvWebView20*> webViews = settings.WebViews.GetItemsAs<CKvWebView20>();
    // Folder ids of every Web View in the list, the checked one included, so a count above 1 means
    // another one shares its folder: folders {5, 7, 5} flag positions 0 and 2, if edited.
    std::vector<LONG> folders;
    for (const CKvWebView20* webView : webViews)
        folders.push_back(webView->FolderId);
    for (int position = 0; position < static_cast<int>(webViews.size()); ++position)
    {
        const CKvWebView20& webView = *webViews[static_cast<size_t>(position)];
        // Positions start at 0, so this is the first Web View past KV_WEB_VIEW_RECORDS of them;
        // the problem is reported once, on it, not on each extra one.
        if (position == KV_WEB_VIEW_RECORDS)
            problems.push_back(MakeProblem(position, -1, "",
                                           "No more Web Views can be added: the configuration "
                                           "holds at most 128 Web Views."));
        // A Web View equal in contents to any stored one, wherever that one stands, counts as
        // unedited; edited is 1 only when no stored Web View matches.
        const int edited =
            std::none_of(storedWebViews.begin(), storedWebViews.end(),
                         [&webView](const CKvWebView20* storedWebView)
                         { return CKvWebAccessChanges::HasSameContents(*storedWebView, webView); });
        // Web Views that already shared a folder may stay; a new or changed one may not.
        if (edited && std::count(folders.begin(), folders.end(), webView.FolderId) > 1)
            problems.push_back(MakeProblem(position, -1, "folderId", KV_FOLDER_USED_TEXT));
        // Unedited Web Views still go through CheckWebView for the refresh warning.
        CheckWebView(webView, position, settings.RefreshSecs, edited, problems);
    }
}

void CKvWebAccessRules::CheckSettings(const CKvWebView20Settings& settings,
                                      std::vector<SKvWebAccessProblem>& problems) const
{
    CVhcString message;
    // Too short an engine refresh is reported against the updateSeconds field of the settings.
    if (settings.RefreshSecs < KV_MIN_REFRESH_SECS)
        problems.push_back(
            MakeProblem(-1, -1, "updateSeconds",
                        message.Format("The engine updates the web data at most every %ld seconds.",
                                       static_cast<long>(KV_MIN_REFRESH_SECS))));
    // Refers to the settings' own texts without copying them; lastItem is passed on to
    // FindUncarriableSettingText and is true only for the default page.
    const struct
    {
        const char* field;
        const CVhcString& value;
        bool lastItem;
    } texts[] = {{"url", settings.URL, false}, {"defaultPage", settings.DefHtmlFile, true}};
    for (const auto& text : texts)
    {
        // A non-null result is the piece of text that the stored settings cannot hold, quoted in
        // the message.
        if (const char* uncarriable = FindUncarriableSettingText(text.value, text.lastItem))
            problems.push_back(MakeProblem(
                -1, -1, text.field,
                message.Format("The settings cannot hold \"%s\" in this value.", uncarriable)));
    }
}

void CKvWebAccessRules::CheckWebView(const CKvWebView20& webView, int position,
                                     LONG engineRefreshSecs, int edited,
                                     std::vector<SKvWebAccessProblem>& problems) const
{
    CVhcString message;
    // The hint is a warning (last argument 1) and is only given when the client refresh itself is
    // allowed; a too short one gets the error below instead, and only when edited.
    if (webView.ClientRefreshSecs >= KV_MIN_REFRESH_SECS &&
        FormatRefreshHint(webView.ClientRefreshSecs, engineRefreshSecs, message))
        problems.push_back(MakeProblem(position, -1, "clientRefreshSeconds", message, 1));
    // Everything below applies to new or changed Web Views only.
    if (!edited)
        return;
    if (!HasWebViewName(webView.Name))
        problems.push_back(MakeProblem(position, -1, "name", GetResourceString(IDS_REQUIRED_NAME)));
    // The folder id must be found among the folders given at construction.
    if (!m_folders.FindById(webView.FolderId))
        problems.push_back(
            MakeProblem(position, -1, "folderId",
                        message.Format("There is no Folder %ld in the tree (or it is a check).",
                                       static_cast<long>(webView.FolderId))));
    if (webView.ClientRefreshSecs < KV_MIN_REFRESH_SECS)
        problems.push_back(MakeProblem(
            position, -1, "clientRefreshSeconds",
            message.Format("Browsers cannot reload a Web View more often than every %ld seconds.",
                           static_cast<long>(KV_MIN_REFRESH_SECS))));
    // An empty filter list is reported here; CheckFilters still runs and finds nothing to check.
    if (webView.Filters.GetCount() == 0)
        problems.push_back(MakeProblem(position, -1, "filters", KV_NO_FILTER_TEXT));
    CheckFilters(webView, position, problems);
}

void CKvWebAccessRules::CheckFilters(const CKvWebView20& webView, int position,
                                     std::vector<SKvWebAccessProblem>& problems) const
{
    CVhcString message;
    int index = 0;
    webView.Filters.ForEachAs<CKvWebView20Filter>(
        [&](const CKvWebView20Filter& filter)
        {
            // A trimmed copy is checked, while the message quotes the name untrimmed.
            CVhcString name(filter.Name);
            if (!IsValidFilterName(name.Trim()))
                problems.push_back(MakeProblem(
                    position, index, "name",
                    message.Format("Invalid Filter Name: '%s'.", filter.Name.GetText())));
            // Each check type and each result is judged on its own, so one filter can give several
            // problems at the same index.
            filter.CheckTypes.ForEach(
                [&](LONG type)
                {
                    if (!IsSelectableCheckType(type))
                        problems.push_back(MakeProblem(
                            position, index, "checkTypes",
                            message.Format("Check type %ld cannot be chosen in a filter.",
                                           static_cast<long>(type))));
                });
            filter.Results.ForEach(
                [&](LONG code)
                {
                    if (!IsSelectableResult(code))
                        problems.push_back(
                            MakeProblem(position, index, "results",
                                        message.Format("Result state %ld does not exist.",
                                                       static_cast<long>(code))));
                });
            // Counted after all checks, so the filters' problems carry 0-based positions in
            // ForEachAs order.
            ++index;
        });
}
