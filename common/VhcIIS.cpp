/*
 * Each object pairs one CoInitializeEx on construction with one CoUninitialize.
 */
#include "common/VhcIIS.h"

#include "platform/Com.h"

CVhcIIS::CVhcIIS() : CVhcBase("CVhcIIS")
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

CVhcIIS::~CVhcIIS()
{
    CoUninitialize();
}
