#pragma once
// The store's meta record; only the configuration version is used, the rest is carried.

#include "common/VhcBase.h"
#include "common/VhcString.h"

class CKvMetaSettings : public CVhcBase
{
public:
    CKvMetaSettings();
    ~CKvMetaSettings() override;

    // Version and second text empty, number 0, third text "0".
    void Reset();

    CVhcString ConfigVersion; // decimal text
    CVhcString Text2;
    LONG Number;
    CVhcString Text3;
};
