#pragma once
// The Web View records as one transaction sees them. A save asks for all 128 before it writes
// any; they come from one read at the first request instead of one query each. The rows hold
// until the bracket writes or ends: only then can what the transaction sees change.

#include "components/vhkvcfg/KvRows.h"
#include "components/vhkvcfg/KvStoreDb.h"

#include <vector>

class CKvWebViewRows
{
public:
    // The stored record, or the code that reading it alone gives: a record the one read did not
    // bring (missing, or that read failed) is read by itself.
    int Read(CKvStoreDb& db, int number, SKvWebViewRow& row);
    void Forget();

private:
    std::vector<SKvWebViewRow> m_Rows; // ascending by number
    bool m_Read = false;
};
