#pragma once
// The Web Access settings as a whole with the ordered list of Web Views.

#include "common/VhcBase.h"
#include "common/VhcList.h"
#include "common/VhcString.h"

// The shortest refresh, in seconds, of the engine's web data and of a Web View's pages.
constexpr LONG KV_MIN_REFRESH_SECS = 5;

// What stands for the web site's address while Web Access is not hosted.
constexpr const char* KV_UNHOSTED_BASE_URL = "<website>";

// The address of a Web View's page: the base URL trimmed, a slash, the folder id and a slash.
CVhcString& MakeWebViewUrl(const char* baseUrl, LONG folderId, CVhcString& result);

class CKvWebView20Settings : public CVhcBase
{
public:
    CKvWebView20Settings();
    CKvWebView20Settings(const CKvWebView20Settings&) = delete;
    CKvWebView20Settings& operator=(const CKvWebView20Settings&) = delete;
    ~CKvWebView20Settings() override;

    int Enabled;
    LONG RefreshSecs; // how often the engine updates the Web View data
    CVhcString URL;   // empty when Web Access is not hosted
    CVhcString DefHtmlFile;
    CVhcList WebViews; // of CKvWebView20, owned, in display order
};
