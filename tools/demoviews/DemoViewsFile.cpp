/*
 * Loads Web View settings from a text file in which each non-blank, non-comment line is parsed
 * into name=value pairs. A line whose first pair is webview starts a new Web View, and later
 * filter lines attach to it. Each Web View is handed to the settings list only when the next
 * webview line or the end of the file is reached. Ownership stays with a unique_ptr until the list
 * accepts the object.
 */
#include "tools/demoviews/DemoViewsFile.h"

#include "store/KvWebView20.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20Settings.h"
#include "tools/kvcfg/KvcfgLine.h"

#include <fstream>
#include <memory>

namespace
{
bool IsNumber(const std::string& text)
{
    // At most nine digits keeps the value at or below 999999999, inside the 32-bit signed range.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool SetNumber(const std::string& value, LONG& target)
{
    if (!IsNumber(value))
        return false;
    target = ParseDecimal(value.c_str());
    return true;
}

bool SetFlag(const std::string& value, int& target)
{
    if (value != "0" && value != "1")
        return false;
    target = value == "1" ? 1 : 0;
    return true;
}

bool SetNumbers(const std::string& value, CVhcListNum& target)
{
    // An empty value is accepted and leaves the list as Reset left it; otherwise a zero return
    // from ParseFrom is treated as failure.
    return value.empty() || target.ParseFrom(",", value.c_str(), 0) != 0;
}

bool ReadWebView(const TKvcfgPairs& pairs, CKvWebView20& webView, std::string& error)
{
    webView.Reset();
    webView.Name.Assign(pairs[0].second.c_str());
    // pairs[0] is the webview=NAME pair, so properties start at 1.
    for (size_t i = 1; i < pairs.size(); ++i)
    {
        const auto& [name, value] = pairs[i];
        bool ok = false;
        if (name == "folder")
            ok = SetNumber(value, webView.FolderId);
        else if (name == "refresh")
            ok = SetNumber(value, webView.ClientRefreshSecs);
        else if (name == "enabled")
            ok = SetFlag(value, webView.Enabled);
        else if (name == "index")
            ok = SetFlag(value, webView.ShowInIndex);
        // Unknown names leave ok false, so color=red yields "bad Web View property color=red".
        if (!ok)
        {
            error = "bad Web View property " + name + "=" + value;
            return false;
        }
    }
    return true;
}

bool ReadFilter(const TKvcfgPairs& pairs, LONG index, CKvWebView20Filter& filter,
                std::string& error)
{
    filter.Reset();
    // The caller passes the current filter count, so filters are numbered 0, 1, 2 in file order.
    filter.Index = index;
    filter.Name.Assign(pairs[0].second.c_str());
    for (size_t i = 1; i < pairs.size(); ++i)
    {
        const auto& [name, value] = pairs[i];
        bool ok = false;
        if (name == "checktypes")
            ok = SetNumbers(value, filter.CheckTypes);
        else if (name == "results")
            ok = SetNumbers(value, filter.Results);
        if (!ok)
        {
            error = "bad filter property " + name + "=" + value;
            return false;
        }
    }
    return true;
}

// Hands the Web View being read over to the list; false when it repeats one read before.
bool AddWebView(std::unique_ptr<CKvWebView20>& webView, CKvWebView20Settings& settings,
                std::string& error)
{
    if (!webView)
        return true;
    if (!settings.WebViews.Add(webView.get(), 0))
    {
        error = "the Web View " + std::string(webView->Name.GetText()) + " is listed twice";
        return false;
    }
    webView.release();
    return true;
}

bool ReadLine(const TKvcfgPairs& pairs, std::unique_ptr<CKvWebView20>& webView,
              CKvWebView20Settings& settings, std::string& error)
{
    if (pairs[0].first == "webview")
    {
        // The previous Web View is committed before being replaced; on success it was released, so
        // the assignment below does not free it.
        if (!AddWebView(webView, settings, error))
            return false;
        webView = std::make_unique<CKvWebView20>();
        // If reading fails, the new Web View is never added and is freed when the caller returns.
        return ReadWebView(pairs, *webView, error);
    }
    // A filter line before any webview line is rejected.
    if (pairs[0].first != "filter" || !webView)
    {
        error = "expected webview=NAME, or filter=NAME after a Web View";
        return false;
    }
    auto filter = std::make_unique<CKvWebView20Filter>();
    if (!ReadFilter(pairs, webView->Filters.GetCount(), *filter, error))
        return false;
    // On failure the unique_ptr still owns the filter and frees it.
    if (!webView->Filters.Add(filter.get(), 0))
    {
        error = "the filter is listed twice";
        return false;
    }
    filter.release();
    return true;
}
} // namespace

bool ReadDemoViewsFile(const std::string& path, CKvWebView20Settings& settings, std::string& error)
{
    std::ifstream file(path);
    if (!file)
    {
        error = "cannot read " + path;
        return false;
    }
    std::unique_ptr<CKvWebView20> webView;
    std::string line;
    // Skipped lines are still counted, so reported numbers match the file.
    for (int number = 1; std::getline(file, line); ++number)
    {
        TKvcfgPairs pairs;
        std::string lineError;
        // Only a # in the first column marks a comment.
        if (line.empty() || line[0] == '#')
            continue;
        // A line that parses to no pairs is ignored.
        if (!ParseKvcfgLine(line, pairs, lineError) ||
            (!pairs.empty() && !ReadLine(pairs, webView, settings, lineError)))
        {
            // For example: views.cfg:7: bad filter property results=x.
            error = path + ":" + std::to_string(number) + ": " + lineError;
            return false;
        }
    }
    // The last Web View has no following webview line to commit it, so it is added here.
    return AddWebView(webView, settings, error);
}
