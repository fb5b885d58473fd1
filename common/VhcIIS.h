#pragma once
// Holds COM initialised on the calling thread for as long as the object lives.

#include "common/VhcBase.h"

class CVhcIIS : public CVhcBase
{
public:
    CVhcIIS();
    ~CVhcIIS() override;
    CVhcIIS(const CVhcIIS&) = delete;
    CVhcIIS& operator=(const CVhcIIS&) = delete;
};
