#pragma once
// The filter text of a Web View record: filters joined by "||", each "index##name##check
// types##other set##result states", the number sets joined by ";;".

#include "common/VhcString.h"
#include "store/KvWebView20.h"

// The filters up to the first empty one, sorted by (Index, Name); repeats are dropped.
void ParseFilters(const CVhcString& filtersText, CKvWebView20& webView);
CVhcString& FormatFilters(const CKvWebView20& webView, CVhcString& result);
// 1 when the filter text carries the name back unchanged.
int CanCarryFilterName(const char* name);
