#include "store/KvWebView20FilterText.h"

#include "store/KvWebView20Filter.h"

namespace
{
constexpr const char* FILTER_SEPARATOR = "||";
constexpr const char* FIELD_SEPARATOR = "##";
constexpr const char* NUMBER_SEPARATOR = ";;";

// One filter from its five "##" fields; a malformed number set loads empty, that is as "all".
void ParseFilter(const CVhcString& text, CKvWebView20Filter& filter)
{
    filter.Reset();
    CVhcString field;
    filter.Index = ParseDecimal(text.GetField(FIELD_SEPARATOR, "", field, 0));
    text.GetField(FIELD_SEPARATOR, "", filter.Name, 1);
    filter.CheckTypes.ParseFrom(NUMBER_SEPARATOR, text.GetField(FIELD_SEPARATOR, "", field, 2), 0);
    filter.OtherSet.ParseFrom(NUMBER_SEPARATOR, text.GetField(FIELD_SEPARATOR, "", field, 3), 0);
    filter.Results.ParseFrom(NUMBER_SEPARATOR, text.GetField(FIELD_SEPARATOR, "", field, 4), 0);
}

void AppendFilter(const CKvWebView20Filter& filter, CVhcString& result)
{
    result.AppendNumber(filter.Index);
    result.Append(FIELD_SEPARATOR).Append(filter.Name).Append(FIELD_SEPARATOR);
    filter.CheckTypes.AppendJoined(NUMBER_SEPARATOR, result).Append(FIELD_SEPARATOR);
    filter.OtherSet.AppendJoined(NUMBER_SEPARATOR, result).Append(FIELD_SEPARATOR);
    filter.Results.AppendJoined(NUMBER_SEPARATOR, result);
}

} // namespace

// The filters up to the first empty field, sorted by (Index, Name); repeats are dropped.
void ParseFilters(const CVhcString& filtersText, CKvWebView20& webView)
{
    CVhcString text;
    CKvWebView20Filter filter;
    for (int index = 0; !filtersText.GetField(FILTER_SEPARATOR, "", text, index).IsEmpty(); ++index)
    {
        ParseFilter(text, filter);
        CVhcBase* copy = filter.Clone();
        if (!webView.Filters.Add(copy, 0))
            delete copy;
    }
    webView.Filters.Sort();
}

CVhcString& FormatFilters(const CKvWebView20& webView, CVhcString& result)
{
    result.Assign("");
    webView.Filters.ForEachAs<CKvWebView20Filter>(
        [&result](const CKvWebView20Filter& filter)
        {
            if (!result.IsEmpty())
                result.Append(FILTER_SEPARATOR);
            AppendFilter(filter, result);
        });
    return result;
}

int CanCarryFilterName(const char* name)
{
    // A separator inside, or a '#' that would join the field separator behind it.
    const CVhcString text(name);
    return !text.Contains(FIELD_SEPARATOR, 1) && !text.Contains(FILTER_SEPARATOR, 1) &&
           !text.EndsWith("#", 1);
}
