#include "components/vhkvcfg/KvFaultHook.h"

#include <cstdlib>
#include <string>

void CountWriteCall()
{
    static std::string s_armedWith;
    static long s_writeCalls = 0;
    const char* limit = getenv("VH_KVCFG_ABORT_AFTER_WRITES");
    std::string text = limit != nullptr ? limit : "";
    if (text != s_armedWith)
    {
        s_armedWith = text;
        s_writeCalls = 0;
    }
    long abortAfter = atol(text.c_str());
    if (abortAfter > 0 && ++s_writeCalls == abortAfter)
        abort();
}
