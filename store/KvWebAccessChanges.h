#pragma once
// What a save changes in the Web Access: one line per change, for the audit trail and for
// kvcfg's dry run. A Web View is the same one before and after when it shows the same folder
// (under the same name, where a folder has several).

#include <string>
#include <vector>

class CKvWebView20Settings;

class CKvWebAccessChanges
{
public:
    // The settings first, then the removed, added and moved Web Views, then changed fields.
    // Texts are quoted with their control characters escaped, and a password in the URL is
    // never written.
    static std::vector<std::string> Describe(const CKvWebView20Settings& before,
                                             const CKvWebView20Settings& after);
    // The same with the Web Views of afterWebViews in place of after's own.
    static std::vector<std::string> Describe(const CKvWebView20Settings& before,
                                             const CKvWebView20Settings& after,
                                             const class CVhcList& afterWebViews);
    // 1 when the two Web Views show the same folder with the same fields and filters (the
    // filters' indexes aside).
    static int HasSameContents(const class CKvWebView20& webView, const class CKvWebView20& other);
    // The text in double quotes, with \" \\ and control bytes as \xHH.
    static std::string Quote(const std::string& text);
    // The URL with the password of its user part replaced by "***".
    static std::string HidePassword(const std::string& url);
    // The filters in order: "name" (check types ..., results ...), separated by ", ".
    static std::string SummarizeFilters(const class CKvWebView20& webView);
};
