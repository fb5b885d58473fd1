#pragma once
// A PostgreSQL query whose rows are fetched through a cursor in batches, so that a walk over a
// large table holds only one batch. The cursor lives in the transaction that opened it.

#include "components/vhkvcfg/KvPgStatement.h"

#include <cstdint>

class CKvPgCursor : public CKvPgStatement
{
public:
    CKvPgCursor(CKvPgConnection& connection, const std::string& sql);
    ~CKvPgCursor() override { Close(); }

    EKvStep Step() override;
    void Reset() override;
    bool Run() override;

private:
    EKvStep Fetch();
    void Close();

    std::string m_CursorName;
    std::string m_FetchSql;
    bool m_Open = false;
    uint64_t m_Transaction = 0;
};
