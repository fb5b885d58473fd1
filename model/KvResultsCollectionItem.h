#pragma once
// One result state of the result catalogue: its code and its name.

#include "common/VhcBase.h"

class CKvResultsCollectionItem : public CVhcBase
{
public:
    CKvResultsCollectionItem(LONG code, const char* name);

    LONG Code;
    CVhcString Name;
};
