#pragma once
// The selectable check types in catalogue order, for the check type selection dialog.

#include "common/VhcList.h"
#include "model/KvCheckTypesCollectionItem.h"

class CKvCheckTypesCollectionList : public CVhcList
{
public:
    CKvCheckTypesCollectionList();
};
