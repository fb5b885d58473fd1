/*
 * Serves Web View rows from one cached bulk read, searched by number, and falls back to reading a
 * single row when the number is not there.
 */
#include "components/vhkvcfg/KvWebViewRows.h"

#include "components/vhkvcfg/KvErrorCodes.h"
#include "components/vhkvcfg/KvStoreTables.h"

#include <algorithm>

int CKvWebViewRows::Read(CKvStoreDb& db, int number, SKvWebViewRow& row)
{
    if (!m_Read)
    {
        ReadWebViewRows(db, m_Rows);
        m_Read = true;
    }
    const auto found = std::lower_bound(m_Rows.begin(), m_Rows.end(), number,
                                        [](const SKvWebViewRow& stored, int wanted)
                                        { return stored.number < wanted; });
    // A miss, or a row with a larger number found in its place, falls back to the single-row read,
    // and that read's code is returned.
    if (found == m_Rows.end() || found->number != number)
        return ReadWebViewRow(db, number, row);
    row = *found;
    return KV_OK;
}

void CKvWebViewRows::Forget()
{
    m_Rows.clear();
    m_Read = false;
}
