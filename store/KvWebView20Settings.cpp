#include "store/KvWebView20Settings.h"

CKvWebView20Settings::CKvWebView20Settings()
    : CVhcBase(nullptr, 0), Enabled(0), RefreshSecs(0), WebViews(1, "")
{
}

CKvWebView20Settings::~CKvWebView20Settings() = default;
