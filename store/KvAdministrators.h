#pragma once
// The administrators list of the settings slots; it owns its entries.

#include "common/VhcList.h"

class CKvAdministrators : public CVhcList
{
public:
    CKvAdministrators();
    ~CKvAdministrators() override;
};
