/*
 * Builds empty Web Access settings and a Web View's page address. Example: KV_UNHOSTED_BASE_URL
 * and folder 7 give "<website>/7/".
 */
#include "store/KvWebView20Settings.h"

CKvWebView20Settings::CKvWebView20Settings()
    : CVhcBase(nullptr, 0), Enabled(0), RefreshSecs(0), WebViews(1, "")
{
}

CKvWebView20Settings::~CKvWebView20Settings() = default;

CVhcString& MakeWebViewUrl(const char* baseUrl, LONG folderId, CVhcString& result)
{
    CVhcString url(baseUrl);
    url.Trim().EnsureTrailingSlash().Append(
        CVhcString().Format("%ld", static_cast<long>(folderId)));
    return result = url.EnsureTrailingSlash();
}
