/*
 * Fills the list once, at construction, with one item per selectable catalogue entry in catalogue
 * order. Each item's category and type names come from the catalogue lookups.
 */
#include "model/KvCheckTypesCollectionList.h"

#include "model/KvCatalogueNames.h"

CKvCheckTypesCollectionList::CKvCheckTypesCollectionList()
    : CVhcList(1, "CKvCheckTypesCollectionList")
{
    int count = 0;
    const SKvCheckTypeEntry* entries = GetCheckTypeCatalogue(count);
    // The two strings are reused for every entry, so each item takes its names before the next
    // lookup overwrites them.
    CVhcString categoryName;
    CVhcString typeName;
    for (int index = 0; index < count; ++index)
    {
        const SKvCheckTypeEntry& entry = entries[index];
        Add(new CKvCheckTypesCollectionItem(entry.category, entry.type,
                                            GetCategoryName(entry.category, categoryName),
                                            GetCheckTypeName(entry.type, typeName)),
            1);
    }
}
