#pragma once
// How CKvCfg::Open creates the configuration database component. Tests install a factory that
// hands out a scripted component; the program never installs one, so it always goes through
// the class registration.

#include "store/KvCfgInterfaces.h"

#include <functional>

// Answers an HRESULT and, on success, one reference in *store.
using KvCfgStoreFactory = std::function<HRESULT(IKvCfgStore** store)>;

// For tests only; an empty factory restores the class registration.
void SetKvCfgStoreFactoryForTests(KvCfgStoreFactory factory);

// The installed test factory, else CoCreateInstance with the component's class identifier.
HRESULT CreateKvCfgStore(IKvCfgStore** store);
