/*
 * Holds the store's meta record, set to its reset values on construction.
 */
#include "store/KvMetaSettings.h"

CKvMetaSettings::CKvMetaSettings() : CVhcBase(nullptr, 0)
{
    Reset();
}

CKvMetaSettings::~CKvMetaSettings() = default;

void CKvMetaSettings::Reset()
{
    ConfigVersion.Assign("");
    Text2.Assign("");
    Number = 0;
    Text3.Assign("0");
}
