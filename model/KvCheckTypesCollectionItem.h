#pragma once
// One selectable check type: its category and type numbers and their names.

#include "common/VhcBase.h"

class CKvCheckTypesCollectionItem : public CVhcBase
{
public:
    CKvCheckTypesCollectionItem(LONG category, LONG type, const char* categoryName,
                                const char* typeName);

    LONG Category;
    LONG Type;
    CVhcString CategoryName;
    CVhcString TypeName;
};
