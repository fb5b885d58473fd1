/*
 * Builds audit lines that tell how the Web Access settings and Web Views changed between two
 * states. The settings fields are compared first. When HasSameItemsAs with IsIdentical finds the
 * Web View lists differ, Web Views are matched old to new by folder and name, then by folder
 * alone. Lines then follow in this order: removals, additions, moves, and the field changes of
 * matched Web Views. Moves are the kept Web Views outside the longest run whose old positions
 * rise. Texts are quoted with escapes, and URL passwords are masked.
 */
#include "store/KvWebAccessChanges.h"

#include "store/KvWebView20.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20Settings.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace
{
// The key that CompareNumberAndName compares: the folder, then the name's lower-cased bytes.
std::string MatchKey(const CKvWebView20& webView, bool withName)
{
    // Example: folder 7 and name "Inbox" give "7/inbox" with the name and "7" without it.
    std::string key = std::to_string(webView.FolderId);
    if (withName)
        key.append("/").append(CVhcString(webView.Name).MakeLower().GetText());
    return key;
}

// For each Web View of now, the position of the same one in old, or -1 when it is new: the
// same folder and name first, then the same folder (a renamed one). Each takes the first of
// old's positions with its key that no Web View before it took.
std::vector<int> Match(const std::vector<const CKvWebView20*>& old,
                       const std::vector<const CKvWebView20*>& now)
{
    std::vector<int> match(now.size(), -1);
    std::vector<bool> taken(old.size(), false);
    // The first pass matches by folder and name; the second retries only the Web Views still
    // unmatched, against old ones not yet taken, by folder alone.
    for (bool withName : {true, false})
    {
        std::unordered_map<std::string, std::vector<int>> positions;
        for (size_t from = 0; from < old.size(); ++from)
        {
            if (!taken[from])
                positions[MatchKey(*old[from], withName)].push_back(static_cast<int>(from));
        }
        std::unordered_map<std::string, size_t> next;
        for (size_t at = 0; at < now.size(); ++at)
        {
            if (match[at] >= 0)
                continue;
            const std::string key = MatchKey(*now[at], withName);
            const auto found = positions.find(key);
            // next[key] counts the positions of this key already handed out in this pass, and
            // operator[] starts it at 0. Example: old has key "7/inbox" at 2 and 5, and now has it
            // three times. The first gets 2, the second 5, and the third waits for the folder-only
            // pass.
            size_t& first = next[key];
            if (found == positions.end() || first >= found->second.size())
                continue;
            match[at] = found->second[first++];
            taken[match[at]] = true;
        }
    }
    return match;
}

// Marks the longest run of kept Web Views (positions in now) whose old positions rise; of
// runs as long, the one ending on the smaller old position.
std::vector<bool> LongestRising(const std::vector<size_t>& kept, const std::vector<int>& match)
{
    const size_t count = kept.size();
    // length[i] is the longest rising run ending at kept[i] and previous[i] its predecessor, with
    // count marking a run's start; the double loop costs quadratic time in the kept count.
    std::vector<size_t> length(count, 1);
    std::vector<size_t> previous(count, count);
    size_t best = count;
    for (size_t i = 0; i < count; ++i)
    {
        for (size_t j = 0; j < i; ++j)
        {
            if (match[kept[j]] < match[kept[i]] && length[j] + 1 > length[i])
            {
                length[i] = length[j] + 1;
                previous[i] = j;
            }
        }
        // Example: old A, B and now B, A give old positions 1, 0. Both runs have length 1, and the
        // tie goes to old position 0, so A stays and B is reported moved from 2 to 1.
        if (best == count || length[i] > length[best] ||
            (length[i] == length[best] && match[kept[i]] < match[kept[best]]))
            best = i;
    }
    std::vector<bool> stays(count, false);
    // With no kept Web Views, best stays count and nothing is marked.
    for (size_t at = best; at < count; at = previous[at])
        stays[at] = true;
    return stays;
}

std::string Flag(int value)
{
    return value ? "true" : "false";
}

std::string Numbers(const CVhcListNum& numbers, const char* none)
{
    if (numbers.GetCount() == 0)
        return none;
    CVhcString text;
    return numbers.AppendJoined(",", text).GetText();
}

std::string Subject(const CKvWebView20& webView)
{
    return "Web View of folder " + std::to_string(webView.FolderId) + " " +
           CKvWebAccessChanges::Quote(webView.Name.GetText());
}

void AddChange(std::vector<std::string>& lines, const std::string& subject, const char* field,
               const std::string& from, const std::string& to)
{
    if (from != to)
        lines.push_back(subject + " " + field + ": " + from + " -> " + to);
}

void DescribeSettings(const CKvWebView20Settings& before, const CKvWebView20Settings& after,
                      std::vector<std::string>& lines)
{
    const std::string subject = "Web Access";
    AddChange(lines, subject, "enabled", Flag(before.Enabled), Flag(after.Enabled));
    AddChange(lines, subject, "updateSeconds", std::to_string(before.RefreshSecs),
              std::to_string(after.RefreshSecs));
    // Passwords are hidden before the comparison, so a change to the password alone adds no url
    // line.
    AddChange(lines, subject, "url",
              CKvWebAccessChanges::Quote(CKvWebAccessChanges::HidePassword(before.URL.GetText())),
              CKvWebAccessChanges::Quote(CKvWebAccessChanges::HidePassword(after.URL.GetText())));
    AddChange(lines, subject, "defaultPage",
              CKvWebAccessChanges::Quote(before.DefHtmlFile.GetText()),
              CKvWebAccessChanges::Quote(after.DefHtmlFile.GetText()));
}

void DescribeFields(const CKvWebView20& before, const CKvWebView20& after,
                    std::vector<std::string>& lines)
{
    using Changes = CKvWebAccessChanges;
    // Most Web Views of a save are unchanged; their texts need not be built to see that.
    if (before.IsIdentical(after))
        return;
    // The subject names the Web View by its new name and folder.
    const std::string subject = Subject(after);
    AddChange(lines, subject, "name", Changes::Quote(before.Name.GetText()),
              Changes::Quote(after.Name.GetText()));
    AddChange(lines, subject, "enabled", Flag(before.Enabled), Flag(after.Enabled));
    AddChange(lines, subject, "showInIndex", Flag(before.ShowInIndex), Flag(after.ShowInIndex));
    AddChange(lines, subject, "clientRefreshSeconds", std::to_string(before.ClientRefreshSecs),
              std::to_string(after.ClientRefreshSecs));
    // Filters are compared through their summary texts, so a difference the summary does not show
    // adds no line.
    AddChange(lines, subject, "filters", Changes::SummarizeFilters(before),
              Changes::SummarizeFilters(after));
    AddChange(lines, subject, "auxText1", Changes::Quote(before.AuxText1.GetText()),
              Changes::Quote(after.AuxText1.GetText()));
    AddChange(lines, subject, "auxText2", Changes::Quote(before.AuxText2.GetText()),
              Changes::Quote(after.AuxText2.GetText()));
}

} // namespace

std::vector<std::string> CKvWebAccessChanges::Describe(const CKvWebView20Settings& before,
                                                       const CKvWebView20Settings& after)
{
    return Describe(before, after, after.WebViews);
}

std::vector<std::string> CKvWebAccessChanges::Describe(const CKvWebView20Settings& before,
                                                       const CKvWebView20Settings& after,
                                                       const CVhcList& afterWebViews)
{
    std::vector<std::string> lines;
    DescribeSettings(before, after, lines);
    // A save that leaves every Web View as it was, the common case, has nothing more to tell.
    if (before.WebViews.HasSameItemsAs<CKvWebView20>(
            afterWebViews, [](const CKvWebView20& one, const CKvWebView20& other)
            { return one.IsIdentical(other) != 0; }))
        return lines;
    const std::vector<const CKvWebView20*> old = before.WebViews.GetItemsAs<CKvWebView20>();
    const std::vector<const CKvWebView20*> now = afterWebViews.GetItemsAs<CKvWebView20>();
    const std::vector<int> match = Match(old, now);
    for (size_t from = 0; from < old.size(); ++from)
    {
        // An old position that no Web View of now took was removed; positions in the lines count
        // from 1.
        if (std::find(match.begin(), match.end(), static_cast<int>(from)) == match.end())
            lines.push_back(Subject(*old[from]) + " removed from position " +
                            std::to_string(from + 1));
    }
    for (size_t at = 0; at < now.size(); ++at)
    {
        if (match[at] < 0)
            lines.push_back(Subject(*now[at]) + " added at position " + std::to_string(at + 1));
    }
    // Moved: the fewest kept Web Views whose order the others keep, so that moving one Web View
    // past others names that one, and an add or a removal in front of it names none.
    std::vector<size_t> kept;
    for (size_t at = 0; at < now.size(); ++at)
    {
        if (match[at] >= 0)
            kept.push_back(at);
    }
    const std::vector<bool> stays = LongestRising(kept, match);
    for (size_t rank = 0; rank < kept.size(); ++rank)
    {
        if (!stays[rank])
            lines.push_back(Subject(*now[kept[rank]]) + " moved from position " +
                            std::to_string(match[kept[rank]] + 1) + " to " +
                            std::to_string(kept[rank] + 1));
    }
    for (size_t at = 0; at < now.size(); ++at)
    {
        // Only matched Web Views get field lines; one matched by folder alone reports its new name
        // among them.
        if (match[at] >= 0)
            DescribeFields(*old[match[at]], *now[at], lines);
    }
    return lines;
}

int CKvWebAccessChanges::HasSameContents(const CKvWebView20& webView, const CKvWebView20& other)
{
    std::vector<std::string> lines;
    DescribeFields(webView, other, lines);
    // == binds tighter than &&, so this means equal folders and no field lines; the folder is
    // checked here because no AddChange line covers it.
    return webView.FolderId == other.FolderId && lines.empty() ? 1 : 0;
}

std::string CKvWebAccessChanges::Quote(const std::string& text)
{
    std::string quoted = "\"";
    for (unsigned char c : text)
    {
        // Quotes and backslashes get a backslash, control bytes and DEL become \xHH (a tab gives
        // \x09), and bytes from 0x80 up pass unchanged.
        if (c == '"' || c == '\\')
            quoted += std::string("\\") + static_cast<char>(c);
        else if (c < 0x20 || c == 0x7f)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            quoted += escape;
        }
        else
            quoted += static_cast<char>(c);
    }
    return quoted + "\"";
}

std::string CKvWebAccessChanges::HidePassword(const std::string& url)
{
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = url.find_first_of("/?#", start);
    // The @ is sought only before the first /, ? or # after the scheme, so an @ in a path or query
    // is ignored.
    const size_t at = url.rfind('@', end == std::string::npos ? url.size() : end);
    if (at == std::string::npos || at < start)
        return url;
    const size_t colon = url.find(':', start);
    if (colon == std::string::npos || colon > at)
        return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

std::string CKvWebAccessChanges::SummarizeFilters(const CKvWebView20& webView)
{
    std::string summary;
    webView.Filters.ForEachAs<CKvWebView20Filter>(
        [&summary](const CKvWebView20Filter& filter)
        {
            if (!summary.empty())
                summary += ", ";
            summary += Quote(filter.Name.GetText()) + " (check types " +
                       Numbers(filter.CheckTypes, "all") + ", results " +
                       Numbers(filter.Results, "all");
            if (filter.OtherSet.GetCount() > 0)
                summary += ", other " + Numbers(filter.OtherSet, "");
            summary += ")";
        });
    // No filters gives "none"; otherwise there is one entry per filter in list order, with empty
    // number lists shown as "all".
    return summary.empty() ? "none" : summary;
}
