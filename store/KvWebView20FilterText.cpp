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

CVhcString& FormatFilter(CKvWebView20Filter& filter, CVhcString& result)
{
    CVhcString numbers;
    result.Assign("").AppendNumber(filter.Index);
    result.Append(FIELD_SEPARATOR).Append(filter.Name);
    result.Append(FIELD_SEPARATOR).Append(filter.CheckTypes.JoinToText(NUMBER_SEPARATOR, numbers));
    result.Append(FIELD_SEPARATOR).Append(filter.OtherSet.JoinToText(NUMBER_SEPARATOR, numbers));
    return result.Append(FIELD_SEPARATOR)
        .Append(filter.Results.JoinToText(NUMBER_SEPARATOR, numbers));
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
    // Walking moves the list's cursor, which is not part of its contents.
    CVhcList& filters = const_cast<CVhcList&>(webView.Filters);
    CVhcString text;
    for (CVhcBase* item = filters.GetFirst(); item != nullptr; item = filters.GetNext())
    {
        if (!result.IsEmpty())
            result.Append(FILTER_SEPARATOR);
        result.Append(FormatFilter(*static_cast<CKvWebView20Filter*>(item), text));
    }
    return result;
}

int CanCarryFilterName(const char* name)
{
    // A separator inside, or a '#' that would join the field separator behind it.
    const CVhcString text(name);
    return !text.Contains(FIELD_SEPARATOR, 1) && !text.Contains(FILTER_SEPARATOR, 1) &&
           !text.EndsWith("#", 1);
}
