/*
 * Stores one check type's category and type numbers together with the names the caller passes in.
 */
#include "model/KvCheckTypesCollectionItem.h"

CKvCheckTypesCollectionItem::CKvCheckTypesCollectionItem(LONG category, LONG type,
                                                         const char* categoryName,
                                                         const char* typeName)
    : CVhcBase(), Category(category), Type(type), CategoryName(categoryName), TypeName(typeName)
{
}
