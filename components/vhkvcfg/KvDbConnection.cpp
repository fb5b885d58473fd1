#include "components/vhkvcfg/KvDbConnection.h"

#include <cstdlib>

namespace
{
constexpr int KV_DEFAULT_BUSY_TIMEOUT_MS = 5000;
}

// Tests shorten the wait for a store that another connection keeps locked.
int GetStoreBusyTimeout()
{
    const char* text = getenv("VH_KVCFG_BUSY_TIMEOUT_MS");
    if (text == nullptr || *text == '\0')
        return KV_DEFAULT_BUSY_TIMEOUT_MS;
    int value = atoi(text);
    return value >= 0 ? value : KV_DEFAULT_BUSY_TIMEOUT_MS;
}
