/*
 * Creates the configuration store component, through a factory installed by tests when one is set
 * and otherwise through CoCreateInstance.
 */
#include "store/KvCfgStoreFactory.h"

#include <utility>

namespace
{
KvCfgStoreFactory& TestFactory()
{
    static KvCfgStoreFactory factory;
    return factory;
}
} // namespace

void SetKvCfgStoreFactoryForTests(KvCfgStoreFactory factory)
{
    TestFactory() = std::move(factory);
}

HRESULT CreateKvCfgStore(IKvCfgStore** store)
{
    *store = nullptr;
    // An empty std::function tests false, so installing an empty factory returns to
    // CoCreateInstance.
    if (TestFactory())
        return TestFactory()(store);
    return CoCreateInstance(CLSID_KvCfgStore, nullptr, CLSCTX_INPROC_SERVER, IID_IKvCfgStore,
                            reinterpret_cast<void**>(store));
}
