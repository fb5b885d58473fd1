/*
 * Stores a result state's code and name at construction.
 */
#include "model/KvResultsCollectionItem.h"

CKvResultsCollectionItem::CKvResultsCollectionItem(LONG code, const char* name)
    : CVhcBase(), Code(code), Name(name)
{
}
