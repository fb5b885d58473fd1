#include "model/KvCatalogueSummaries.h"

#include "model/KvCatalogueNames.h"

namespace
{
using NameOf = CVhcString& (*)(LONG number, CVhcString& result);

CVhcString& NameOfResult(LONG code, CVhcString& result)
{
    return GetResultName(code, 0, result);
}

// The names of the numbers joined by ", "; behind the maxNames-th name ", ..." ends the text,
// whether more numbers follow or not. An empty list gives allText.
CVhcString& Summarize(CVhcListNum& numbers, LONG maxNames, const char* allText, NameOf nameOf,
                      CVhcString& result)
{
    result.Assign(allText);
    const int count = numbers.GetCount();
    CVhcString name;
    for (int i = 0; i < count; ++i)
    {
        const LONG number = i == 0 ? numbers.GetFirst() : numbers.GetNext();
        if (i == 0)
            result.Assign("");
        else
            result.Append(", ");
        result.Append(nameOf(number, name));
        if (i >= maxNames - 1)
        {
            result.Append(", ...");
            break;
        }
    }
    return result;
}
} // namespace

CVhcString& SummarizeCheckTypeNames(CVhcListNum& checkTypes, LONG maxNames, CVhcString& result)
{
    return Summarize(checkTypes, maxNames, "All Types", GetCheckTypeName, result);
}

CVhcString& SummarizeResultNames(CVhcListNum& results, LONG maxNames, CVhcString& result)
{
    return Summarize(results, maxNames, "All Results", NameOfResult, result);
}
