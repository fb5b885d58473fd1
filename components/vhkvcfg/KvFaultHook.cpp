/*
 * Counts write calls for the crash hook and aborts on the N-th call when N is positive. The count
 * starts over whenever the variable's text changes, including when the variable is removed.
 */
#include "components/vhkvcfg/KvFaultHook.h"

#include <cstdlib>
#include <string>

void CountWriteCall()
{
    static std::string s_armedWith;
    static long s_writeCalls = 0;
    const char* limit = getenv("VH_KVCFG_ABORT_AFTER_WRITES");
    // Unset, as always outside the crash tests: nothing to count.
    if (limit == nullptr && s_armedWith.empty())
        return;
    const char* text = limit != nullptr ? limit : "";
    if (s_armedWith != text)
    {
        s_armedWith = text;
        s_writeCalls = 0;
    }
    // atol gives 0 for text that is not a number, and 0 never aborts.
    long abortAfter = atol(text);
    if (abortAfter > 0 && ++s_writeCalls == abortAfter)
        abort();
}
