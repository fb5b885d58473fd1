/*
 * Fills the list once, at construction, with one item per result code 0 to 8 named by
 * GetResultName.
 */
#include "model/KvResultsCollectionList.h"

#include "model/KvCatalogueNames.h"

namespace
{
constexpr LONG kLastResultCode = 8;
}

CKvResultsCollectionList::CKvResultsCollectionList() : CVhcList(1, "CKvResultsCollectionList")
{
    CVhcString name;
    for (LONG code = 0; code <= kLastResultCode; ++code)
        Add(new CKvResultsCollectionItem(code, GetResultName(code, 0, name)), 1);
}
