#pragma once
// The one-line summaries of a filter's check types and result states, made from the catalogue
// names: "All Types" / "All Results" for an empty list, else the names joined by ", ", cut
// with ", ..." behind the maxNames-th.

#include "common/VhcListNum.h"
#include "common/VhcString.h"

CVhcString& SummarizeCheckTypeNames(CVhcListNum& checkTypes, LONG maxNames, CVhcString& result);
CVhcString& SummarizeResultNames(CVhcListNum& results, LONG maxNames, CVhcString& result);
