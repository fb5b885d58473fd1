#pragma once
// Test hook: with VH_KVCFG_ABORT_AFTER_WRITES=N in the environment the process aborts right
// after the component's N-th write call (counted from when the variable got its value), inside
// the open bracket, so that nothing of the bracket is committed.

void CountWriteCall();
