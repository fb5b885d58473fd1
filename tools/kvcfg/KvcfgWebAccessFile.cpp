/*
 * Turns Web Access settings into YAML and back. Write emits a webAccess map and a webViews list,
 * and adds each Web View's folder path and page address for readers. Read parses the text with
 * yaml-cpp and walks the same shape through SReader. SReader collects problems with a 1-based line
 * and column, and records in m_places where each Web View, filter and field stood. Reading goes on
 * past problems so that one run reports as many as it can. m_unread gathers the Web Views that had
 * an error, and PlaceOf maps a later rule problem back to the nearest recorded place.
 */
#include "tools/kvcfg/KvcfgWebAccessFile.h"

#include "model/FolderList.h"
#include "model/KvCatalogueNames.h"
#include "store/KvWebView20.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20Settings.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <strings.h>

namespace
{
// "all" stands for an empty set, both when writing and when reading.
constexpr const char* kAll = "all";

// Writing ---------------------------------------------------------------------------------------

void WriteText(YAML::Emitter& out, const char* key, const char* text)
{
    // Double quotes keep texts such as true or 123 as text when the file is read back.
    out << YAML::Key << key << YAML::Value << YAML::DoubleQuoted << text;
}

// Fits GetResultName to the TLabel signature, with 0 as its second argument.
CVhcString& GetResultLabel(LONG code, CVhcString& result)
{
    return GetResultName(code, 0, result);
}

// A set as "all" when empty, else its numbers with their catalogue names.
void WriteNamedSet(YAML::Emitter& out, const char* key, const CVhcListNum& set,
                   CVhcString& (*label)(LONG, CVhcString&))
{
    out << YAML::Key << key << YAML::Value;
    // An empty set is written as all, and ReadNamedSet leaves the set empty for all, so the set
    // reads back the same.
    if (set.GetCount() == 0)
    {
        out << kAll;
        return;
    }
    CVhcString name;
    out << YAML::BeginSeq;
    set.ForEach(
        [&](LONG number)
        {
            // Each entry is written as a one-line map {number: N, name: "..."}; ReadEntry accepts
            // either key or both.
            out << YAML::Flow << YAML::BeginMap << YAML::Key << "number" << YAML::Value << number;
            WriteText(out, "name", label(number, name));
            out << YAML::EndMap;
        });
    out << YAML::EndSeq;
}

void WriteFilter(YAML::Emitter& out, const CKvWebView20Filter& filter)
{
    out << YAML::BeginMap;
    WriteText(out, "name", filter.Name);
    WriteNamedSet(out, "checkTypes", filter.CheckTypes, GetCheckTypeName);
    WriteNamedSet(out, "results", filter.Results, GetResultLabel);
    // otherSet is written only when it is not empty, as bare numbers without names; when it is
    // absent, reading leaves the set empty.
    if (filter.OtherSet.GetCount() > 0)
    {
        out << YAML::Key << "otherSet" << YAML::Value << YAML::Flow << YAML::BeginSeq;
        filter.OtherSet.ForEach([&out](LONG number) { out << number; });
        out << YAML::EndSeq;
    }
    out << YAML::EndMap;
}

// The page's address as the dialogs show it, from the settings' hosted URL.
CVhcString& GetPageUrl(const CKvWebView20Settings& settings, LONG folderId, CVhcString& result)
{
    // Without a hosted URL, the address is built from the unhosted base.
    return MakeWebViewUrl(settings.URL.IsEmpty() ? KV_UNHOSTED_BASE_URL : settings.URL.GetText(),
                          folderId, result);
}

void WriteWebView(YAML::Emitter& out, const CKvWebView20& webView,
                  const CKvWebView20Settings& settings, CFolderList& folders)
{
    out << YAML::BeginMap;
    WriteText(out, "name", webView.Name);
    out << YAML::Key << "folderId" << YAML::Value << webView.FolderId;
    const CFolderListItem* folder = folders.FindById(webView.FolderId);
    // A folder missing from the list is written with an empty path; reading compares the path only
    // for folders it finds.
    WriteText(out, "folderPath", folder ? folder->GetPath().GetText() : "");
    CVhcString url;
    WriteText(out, "url", GetPageUrl(settings, webView.FolderId, url));
    // Flags are written as true or false, the only two words ReadFlag accepts.
    out << YAML::Key << "enabled" << YAML::Value << (webView.Enabled != 0);
    out << YAML::Key << "showInIndex" << YAML::Value << (webView.ShowInIndex != 0);
    out << YAML::Key << "clientRefreshSeconds" << YAML::Value << webView.ClientRefreshSecs;
    if (!webView.AuxText1.IsEmpty())
        WriteText(out, "auxText1", webView.AuxText1);
    if (!webView.AuxText2.IsEmpty())
        WriteText(out, "auxText2", webView.AuxText2);
    out << YAML::Key << "filters" << YAML::Value;
    // An empty filter list is written in flow style.
    if (webView.Filters.GetCount() == 0)
        out << YAML::Flow;
    out << YAML::BeginSeq;
    webView.Filters.ForEachAs<CKvWebView20Filter>([&out](const CKvWebView20Filter& filter)
                                                  { WriteFilter(out, filter); });
    out << YAML::EndSeq << YAML::EndMap;
}

// Reading ---------------------------------------------------------------------------------------

struct SReader
{
    // Maps (Web View, filter, field) to (line, column); -1 stands for "none" and "" for the item
    // itself.
    CKvcfgWebAccessFile::TPlaces& places;
    std::vector<SKvcfgFileProblem>& problems;
    std::set<int>& unread;
    int webView = -1; // the Web View being read, -1 for the settings

    // yaml-cpp marks count from 0, hence the +1. Only errors (warning 0) add the current Web View
    // to unread, or -1 while the settings are being read.
    void Problem(const YAML::Node& node, const std::string& message, int warning = 0)
    {
        const YAML::Mark mark = node.Mark();
        problems.push_back({mark.line + 1, mark.column + 1, warning, message});
        if (!warning)
            unread.insert(webView);
    }
    void Remember(int webView, int filter, const std::string& field, const YAML::Node& node)
    {
        const YAML::Mark mark = node.Mark();
        // A later Remember for the same key replaces the earlier place.
        places[{webView, filter, field}] = {mark.line + 1, mark.column + 1};
    }
};

// The entries of a map by key, each key once and every key one of the known ones.
bool ReadMap(SReader& reader, const YAML::Node& node, const char* what,
             const std::vector<std::string>& known, const std::vector<std::string>& required,
             std::map<std::string, YAML::Node>& entries)
{
    // Only a value that is not a map returns false, and the caller then reads nothing inside it.
    // Unknown, repeated and missing keys are reported, but the known keys are still read.
    if (!node.IsMap())
    {
        reader.Problem(node, std::string(what) + " must be a mapping of keys to values");
        return false;
    }
    for (auto entry = node.begin(); entry != node.end(); ++entry)
    {
        const std::string key = entry->first.Scalar();
        if (std::find(known.begin(), known.end(), key) == known.end())
            reader.Problem(entry->first, "unknown key \"" + key + "\" in " + what);
        else if (entries.count(key) != 0)
            reader.Problem(entry->first, "the key \"" + key + "\" is given twice");
        else
            entries.emplace(key, entry->second);
    }
    for (const std::string& key : required)
    {
        // A missing key is reported at the place of the map itself.
        if (entries.count(key) == 0)
            reader.Problem(node, std::string(what) + " needs the key \"" + key + "\"");
    }
    return true;
}

bool ParseNumber(const std::string& text, LONG& value)
{
    // Digits with an optional leading minus sign, nothing else.
    const size_t digits = text.size() > 0 && text[0] == '-' ? 1 : 0;
    // Refuses "", "-", "+5", "1.5" and leading blanks, which strtoll would otherwise skip.
    if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // Numbers outside int32 are refused: for example 2147483648; errno catches numbers beyond long
    // long.
    if (errno != 0 || *end != '\0' || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<LONG>(number);
    return true;
}

// False when the key holds something else than a whole number.
bool ReadNumber(SReader& reader, const std::map<std::string, YAML::Node>& entries, const char* key,
                LONG& value)
{
    auto found = entries.find(key);
    // An absent key is not an error here and leaves the value unchanged; ReadMap's required-key
    // check reports the absence.
    if (found == entries.end())
        return true;
    if (found->second.IsScalar() && ParseNumber(found->second.Scalar(), value))
        return true;
    reader.Problem(found->second, std::string(key) + " must be a whole number");
    return false;
}

void ReadFlag(SReader& reader, const std::map<std::string, YAML::Node>& entries, const char* key,
              int& value)
{
    auto found = entries.find(key);
    if (found == entries.end())
        return;
    // A value that is not a scalar is treated as "" and gets the same message. Only lower-case
    // true and false are accepted, so True or yes are refused.
    const std::string text = found->second.IsScalar() ? found->second.Scalar() : "";
    if (text == "true" || text == "false")
        value = text == "true" ? 1 : 0;
    else
        reader.Problem(found->second, std::string(key) + " must be true or false");
}

void ReadText(SReader& reader, const std::map<std::string, YAML::Node>& entries, const char* key,
              CVhcString& value)
{
    auto found = entries.find(key);
    if (found == entries.end())
        return;
    // Any scalar is accepted as text, including one that looks like a number.
    if (found->second.IsScalar())
        value = found->second.Scalar().c_str();
    else
        reader.Problem(found->second, std::string(key) + " must be a text");
}

void RememberFields(SReader& reader, int webView, int filter,
                    const std::map<std::string, YAML::Node>& entries)
{
    // Each field's value node is recorded under its key, for PlaceOf.
    for (const auto& [key, node] : entries)
        reader.Remember(webView, filter, key, node);
}

// A catalogue entry by number, by name, or by both (which must agree).
typedef int (*TFindName)(const std::string& name, LONG& number);
typedef CVhcString& (*TLabel)(LONG number, CVhcString& result);

int FindCheckType(const std::string& name, LONG& number)
{
    // A case-insensitive linear search of the catalogue; the first match wins.
    int count = 0;
    const SKvCheckTypeEntry* catalogue = GetCheckTypeCatalogue(count);
    for (int at = 0; at < count; ++at)
    {
        if (strcasecmp(catalogue[at].name, name.c_str()) == 0)
        {
            number = catalogue[at].type;
            return 1;
        }
    }
    return 0;
}

int FindResult(const std::string& name, LONG& number)
{
    CVhcString label;
    // Codes are tried upward from 0 while IsSelectableResult holds, so only that first run of
    // selectable codes can be found by name.
    for (LONG code = 0; CKvWebAccessRules::IsSelectableResult(code); ++code)
    {
        if (strcasecmp(GetResultName(code, 0, label).GetText(), name.c_str()) == 0)
        {
            number = code;
            return 1;
        }
    }
    return 0;
}

bool ReadEntry(SReader& reader, const YAML::Node& node, const char* what, TFindName find,
               TLabel label, LONG& number)
{
    std::string name;
    bool numbered = false;
    // A scalar that parses as a number is taken as a number, so "12" means number 12 and is not
    // looked up as a name; any other scalar is a name.
    if (node.IsScalar() && ParseNumber(node.Scalar(), number))
        numbered = true;
    else if (node.IsScalar())
        name = node.Scalar();
    else
    {
        std::map<std::string, YAML::Node> entries;
        // The map form allows number, name or both; neither is required by ReadMap, but an empty
        // map is refused just below.
        if (!ReadMap(reader, node, what, {"number", "name"}, {}, entries))
            return false;
        if (entries.empty())
        {
            reader.Problem(node, std::string(what) + " needs a number or a name");
            return false;
        }
        if (!ReadNumber(reader, entries, "number", number))
            return false;
        // The entry counts as numbered only when the number key is present.
        numbered = entries.count("number") != 0;
        if (entries.count("name") != 0)
            name = entries["name"].Scalar();
    }
    // A number given alone is not looked up in the catalogue here.
    if (!name.empty())
    {
        LONG named = 0;
        if (!find(name, named))
        {
            reader.Problem(node, "unknown " + std::string(what) + " name \"" + name + "\"");
            return false;
        }
        // When both are given they must agree: {number: 10, name: X}, where X names another entry,
        // is refused, and the message quotes number 10's own label.
        if (numbered && named != number)
        {
            CVhcString text;
            reader.Problem(node, std::string(what) + " " + std::to_string(number) + " is named \"" +
                                     label(number, text).GetText() + "\", not \"" + name + "\"");
            return false;
        }
        number = named;
    }
    return true;
}

void ReadNamedSet(SReader& reader, const std::map<std::string, YAML::Node>& entries,
                  const char* key, const char* what, TFindName find, TLabel label, CVhcListNum& set)
{
    auto found = entries.find(key);
    if (found == entries.end())
        return;
    const YAML::Node& node = found->second;
    // all leaves the set empty, matching what WriteNamedSet writes for an empty set.
    if (node.IsScalar() && node.Scalar() == kAll)
        return;
    // An empty list is refused, so an empty set can only be written as all.
    if (!node.IsSequence() || node.size() == 0)
    {
        reader.Problem(node, std::string(key) + " must be all or a list of " + what + "s");
        return;
    }
    for (const YAML::Node& item : node)
    {
        LONG number = 0;
        // An entry that ReadEntry refuses is skipped and the rest are still read; a false Add is
        // reported as a repeat.
        if (ReadEntry(reader, item, what, find, label, number) && !set.Add(number, 0))
            reader.Problem(item,
                           std::string(what) + " " + std::to_string(number) + " is listed twice");
    }
}

void ReadOtherSet(SReader& reader, const std::map<std::string, YAML::Node>& entries,
                  CVhcListNum& set)
{
    auto found = entries.find("otherSet");
    if (found == entries.end())
        return;
    if (!found->second.IsSequence())
    {
        reader.Problem(found->second, "otherSet must be a list of whole numbers");
        return;
    }
    for (const YAML::Node& item : found->second)
    {
        LONG number = 0;
        // otherSet takes bare numbers only, no names, and unlike the named sets an empty list is
        // accepted.
        if (!item.IsScalar() || !ParseNumber(item.Scalar(), number))
            reader.Problem(item, "otherSet must be a list of whole numbers");
        else if (!set.Add(number, 0))
            reader.Problem(item, "the number " + std::to_string(number) + " is listed twice");
    }
}

void ReadFilter(SReader& reader, const YAML::Node& node, int webView, int index,
                CKvWebView20& target)
{
    std::map<std::string, YAML::Node> entries;
    // The filter's place is recorded before the map check, so a problem with it can still be
    // placed when it is not a map.
    reader.Remember(webView, index, "", node);
    if (!ReadMap(reader, node, "a filter", {"name", "checkTypes", "results", "otherSet"},
                 {"name", "checkTypes", "results"}, entries))
        return;
    RememberFields(reader, webView, index, entries);
    auto filter = std::make_unique<CKvWebView20Filter>();
    // The filters keep the file's order.
    filter->Index = index;
    ReadText(reader, entries, "name", filter->Name);
    ReadNamedSet(reader, entries, "checkTypes", "check type", FindCheckType, GetCheckTypeName,
                 filter->CheckTypes);
    ReadNamedSet(reader, entries, "results", "result", FindResult, GetResultLabel, filter->Results);
    ReadOtherSet(reader, entries, filter->OtherSet);
    // The list takes ownership only when Add accepts the filter; otherwise the unique_ptr deletes
    // it.
    if (target.Filters.Add(filter.get(), 1))
        filter.release();
}

void ReadWebView(SReader& reader, const YAML::Node& node, int position, CFolderList& folders,
                 CKvWebView20Settings& settings)
{
    std::map<std::string, YAML::Node> entries;
    // Set first, so that every error found inside this item marks this Web View as unread.
    reader.webView = position;
    reader.Remember(position, -1, "", node);
    // Created before the map check, so that even an item that is not a map is added as a Web View.
    auto webView = std::make_unique<CKvWebView20>();
    if (ReadMap(reader, node, "a Web View",
                {"name", "folderId", "folderPath", "url", "enabled", "showInIndex",
                 "clientRefreshSeconds", "auxText1", "auxText2", "filters"},
                {"name", "folderId", "enabled", "showInIndex", "clientRefreshSeconds", "filters"},
                entries))
    {
        RememberFields(reader, position, -1, entries);
        ReadText(reader, entries, "name", webView->Name);
        // The result is not needed here: a bad number has already added a problem and marked the
        // Web View as unread.
        ReadNumber(reader, entries, "folderId", webView->FolderId);
        ReadFlag(reader, entries, "enabled", webView->Enabled);
        ReadFlag(reader, entries, "showInIndex", webView->ShowInIndex);
        ReadNumber(reader, entries, "clientRefreshSeconds", webView->ClientRefreshSecs);
        ReadText(reader, entries, "auxText1", webView->AuxText1);
        ReadText(reader, entries, "auxText2", webView->AuxText2);
        // The path and the address are there for people; a different path says the ids are of
        // another tree, a different address that the page is elsewhere.
        CVhcString path;
        ReadText(reader, entries, "folderPath", path);
        const CFolderListItem* folder = folders.FindById(webView->FolderId);
        // The path is compared only when the key is given and the folder is known here; a
        // different path is only a warning (1).
        if (entries.count("folderPath") != 0 && folder && !folder->GetPath().Equals(path))
            reader.Problem(entries["folderPath"],
                           "folder " + std::to_string(webView->FolderId) + " is \"" +
                               folder->GetPath().GetText() + "\" here",
                           1);
        CVhcString url;
        CVhcString pageUrl;
        ReadText(reader, entries, "url", url);
        // The address comes from the settings as read so far, which already hold the file's url,
        // because Read reads webAccess before webViews.
        if (entries.count("url") != 0 &&
            !GetPageUrl(settings, webView->FolderId, pageUrl).Equals(url))
            reader.Problem(entries["url"],
                           "the page's address is " + std::string(pageUrl.GetText()), 1);
        auto filters = entries.find("filters");
        // When filters is not a list it is reported as an error and no filters are read.
        if (filters != entries.end() && !filters->second.IsSequence())
            reader.Problem(filters->second, "filters must be a list of filters");
        else if (filters != entries.end())
        {
            // index counts every item, refused ones included, so filter indexes and places keep
            // their list positions.
            int index = 0;
            for (const YAML::Node& filter : filters->second)
                ReadFilter(reader, filter, position, index++, *webView);
        }
    }
    // Kept even when it repeats another, so that positions match the file's.
    if (settings.WebViews.Add(webView.get(), 1))
        webView.release();
}

void ReadSettings(SReader& reader, const YAML::Node& node, CKvWebView20Settings& settings)
{
    std::map<std::string, YAML::Node> entries;
    const std::vector<std::string> keys = {"enabled", "updateSeconds", "url", "defaultPage"};
    // All four keys are both allowed and required.
    if (!ReadMap(reader, node, "webAccess", keys, keys, entries))
        return;
    // The settings fields are recorded with no Web View and no filter (-1, -1).
    RememberFields(reader, -1, -1, entries);
    ReadFlag(reader, entries, "enabled", settings.Enabled);
    ReadNumber(reader, entries, "updateSeconds", settings.RefreshSecs);
    ReadText(reader, entries, "url", settings.URL);
    ReadText(reader, entries, "defaultPage", settings.DefHtmlFile);
}

// The library reports a syntax error by exception; here it becomes a problem with its place.
bool Parse(const std::string& text, YAML::Node& root, std::vector<SKvcfgFileProblem>& problems)
{
    try
    {
        root = YAML::Load(text);
        return true;
    }
    catch (const YAML::Exception& error)
    {
        // The exception's mark counts from 0; the problem is added as an error (0) with the
        // library's message.
        problems.push_back({error.mark.line + 1, error.mark.column + 1, 0, error.msg});
        return false;
    }
}
} // namespace

std::string CKvcfgWebAccessFile::Write(const CKvWebView20Settings& settings, CFolderList& folders)
{
    YAML::Emitter out;
    // The comment becomes the first line of the exported file.
    out << YAML::Comment("Web Access settings and Web Views (kvcfg export-webaccess); change "
                         "them with kvcfg apply-webaccess FILE")
        << YAML::Newline;
    out << YAML::BeginMap << YAML::Key << "webAccess" << YAML::Value << YAML::BeginMap;
    out << YAML::Key << "enabled" << YAML::Value << (settings.Enabled != 0);
    out << YAML::Key << "updateSeconds" << YAML::Value << settings.RefreshSecs;
    WriteText(out, "url", settings.URL);
    WriteText(out, "defaultPage", settings.DefHtmlFile);
    out << YAML::EndMap << YAML::Key << "webViews" << YAML::Value;
    // An empty Web View list is written in flow style, as for filters.
    if (settings.WebViews.GetCount() == 0)
        out << YAML::Flow;
    out << YAML::BeginSeq;
    settings.WebViews.ForEachAs<CKvWebView20>([&](const CKvWebView20& webView)
                                              { WriteWebView(out, webView, settings, folders); });
    out << YAML::EndSeq << YAML::EndMap;
    // The emitter's text does not end with a newline, so one is added.
    return std::string(out.c_str()) + "\n";
}

bool CKvcfgWebAccessFile::Read(const std::string& text, CFolderList& folders,
                               CKvWebView20Settings& settings,
                               std::vector<SKvcfgFileProblem>& problems)
{
    // The per-read state is cleared, so a second Read does not mix in places or unread marks from
    // the first.
    m_places.clear();
    m_unread.clear();
    YAML::Node root;
    // Only a syntax error returns false. Every later problem returns true, and the problems list
    // tells whether the settings can be used.
    if (!Parse(text, root, problems))
        return false;
    SReader reader{m_places, problems, m_unread};
    std::map<std::string, YAML::Node> entries;
    // The place of the whole file is recorded as PlaceOf's last fallback.
    reader.Remember(-1, -1, "", root);
    if (!ReadMap(reader, root, "the file", {"webAccess", "webViews"}, {"webAccess", "webViews"},
                 entries))
        return true;
    if (entries.count("webAccess") != 0)
    {
        // Replaces the root's place for (-1, -1, ""), so settings problems without a place of
        // their own point at the webAccess map.
        reader.Remember(-1, -1, "", entries["webAccess"]);
        ReadSettings(reader, entries["webAccess"], settings);
    }
    auto webViews = entries.find("webViews");
    // A missing webViews key has already been reported as required; settings.WebViews is then left
    // as it came in.
    if (webViews == entries.end())
        return true;
    if (!webViews->second.IsSequence())
    {
        reader.Problem(webViews->second, "webViews must be a list of Web Views");
        return true;
    }
    int position = 0;
    // position advances for every item, so Web View numbers match their places in the list.
    for (const YAML::Node& webView : webViews->second)
        ReadWebView(reader, webView, position++, folders, settings);
    return true;
}

int CKvcfgWebAccessFile::WasRead(int webView) const
{
    // Returns 1 when no error was recorded for that position; -1 asks about the settings.
    return m_unread.count(webView) == 0 ? 1 : 0;
}

SKvcfgFileProblem CKvcfgWebAccessFile::PlaceOf(const SKvWebAccessProblem& problem) const
{
    // The field's own place, else its item's, else the Web View's, else the file's start.
    const std::tuple<int, int, std::string> keys[] = {
        {problem.webView, problem.filter, problem.field},
        {problem.webView, problem.filter, ""},
        {problem.webView, -1, ""},
        {-1, -1, ""}};
    for (const auto& key : keys)
    {
        auto found = m_places.find(key);
        if (found != m_places.end())
            return {found->second.first, found->second.second, problem.warning, problem.message};
    }
    // Reached only when nothing at all was recorded, for example before any Read; the problem is
    // then placed at 1:1.
    return {1, 1, problem.warning, problem.message};
}
