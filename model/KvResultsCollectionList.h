#pragma once
// The result states 0 to 8 in code order, for the result selection dialog.

#include "common/VhcList.h"
#include "model/KvResultsCollectionItem.h"

class CKvResultsCollectionList : public CVhcList
{
public:
    CKvResultsCollectionList();
};
