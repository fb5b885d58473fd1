#pragma once
// The names of result states, check type categories and check types, and the catalogue of the
// check types that a filter may select.

#include "common/VhcString.h"
#include "platform/WinTypes.h"

// One selectable check type: its number, its name and the number of its category.
struct SKvCheckTypeEntry
{
    LONG type;
    const char* name;
    LONG category;
};

// "Processing" when processing is nonzero; else the name of the code, "n/a" outside 1 to 8.
CVhcString& GetResultName(LONG code, int processing, CVhcString& result);
// The name of categories 0 to 10; any other number gives "".
CVhcString& GetCategoryName(LONG category, CVhcString& result);
// The name of the type number; "Unknown" for a number without a name.
CVhcString& GetCheckTypeName(LONG type, CVhcString& result);

// The selectable check types in the order the selection dialog lists them.
const SKvCheckTypeEntry* GetCheckTypeCatalogue(int& count);
