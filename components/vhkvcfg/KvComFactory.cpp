// The COM-lite entry point of the library: CoCreateInstance asks it for the store object.

#include "components/vhkvcfg/KvCfgStore.h"
#include "components/vhkvcfg/KvExport.h"

extern "C" VH_KVCFG_API HRESULT VhComCreateInstance(const CLSID* clsid, const IID* iid,
                                                    void** object)
{
    if (clsid == nullptr || iid == nullptr || object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(*clsid, CLSID_KvCfgStore))
        return REGDB_E_CLASSNOTREG;
    auto* store = new CKvCfgStore();
    HRESULT result = store->QueryInterface(*iid, object);
    store->Release();
    return result;
}
