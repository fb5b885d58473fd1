// kvstore_probe: runs store calls through the registered component in a process of its own, for
// the tests that need another account or a crash. Each step prints "step=code".
//   kvstore_probe STEP...   with STEP one of: connect, disconnect, meta, get-slot N,
//   set-slot N TEXT, put-webview N NAME, update-parents

#include "platform/ComBstr.h"
#include "platform/ComPtr.h"
#include "platform/ComVariant.h"
#include "store/KvCfgInterfaces.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void Report(IKvCfgStore* store, const std::string& step)
{
    LONG code = -1;
    store->GetLastErrorCode(&code);
    printf("%s=%ld\n", step.c_str(), static_cast<long>(code));
    fflush(stdout);
}

// Runs the step at argv[index]; returns the index of the next step, or -1 when malformed.
int RunStep(IKvCfgStore* store, char** argv, int argc, int index)
{
    std::string step = argv[index];
    auto argument = [&](int offset) { return index + offset < argc ? argv[index + offset] : ""; };
    if (step == "connect")
        store->Connect();
    else if (step == "disconnect")
        store->Disconnect();
    else if (step == "meta")
    {
        CComVariant record;
        store->GetMetaRecord(record.Receive());
    }
    else if (step == "get-slot")
    {
        CComBstr text;
        store->GetAdvancedSetting(atoi(argument(1)), text.Receive());
        Report(store, step);
        printf("text=%s\n", text.ToUtf8().c_str());
        return index + 2;
    }
    else if (step == "set-slot")
    {
        store->SetAdvancedSetting(atoi(argument(1)), CComBstr::FromUtf8(argument(2)).Get());
        Report(store, step);
        return index + 3;
    }
    else if (step == "put-webview")
    {
        CComVariant record;
        store->GetWebViewRecord(atoi(argument(1)), record.Receive());
        if (auto* webView = record.GetDispatch<IKvWebViewRecord>())
            webView->put_Name(CComBstr::FromUtf8(argument(2)).Get());
        store->PutWebViewRecord(&record.Get());
        Report(store, step);
        return index + 3;
    }
    else if (step == "update-parents")
        store->UpdateParents();
    else
        return -1;
    Report(store, step);
    return index + 1;
}
} // namespace

int main(int argc, char** argv)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CComPtr<IKvCfgStore> store;
    HRESULT result = CoCreateInstance(CLSID_KvCfgStore, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IKvCfgStore, store.ReceiveVoid());
    if (FAILED(result))
    {
        printf("create=%08X\n", static_cast<unsigned>(result));
        return 3;
    }
    for (int index = 1; index < argc;)
    {
        index = RunStep(store.Get(), argv, argc, index);
        if (index < 0)
        {
            fprintf(stderr, "kvstore_probe: unknown step\n");
            return 2;
        }
    }
    return 0;
}
