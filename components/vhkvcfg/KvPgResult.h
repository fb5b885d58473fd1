/*
 * Wraps one libpq result so that it is cleared exactly once. Copying is deleted, and Reset clears
 * the old result before it takes a new one.
 */
#pragma once
// Owns one libpq result.

#include <libpq-fe.h>

class CKvPgResult
{
public:
    CKvPgResult() = default;
    explicit CKvPgResult(PGresult* result) : m_Result(result) {}
    CKvPgResult(const CKvPgResult&) = delete;
    CKvPgResult& operator=(const CKvPgResult&) = delete;
    // PQclear accepts null, so an empty wrapper can be destroyed.
    ~CKvPgResult() { PQclear(m_Result); }

    void Reset(PGresult* result = nullptr)
    {
        PQclear(m_Result);
        m_Result = result;
    }
    PGresult* Get() const { return m_Result; }
    // A command or a query that ran without error.
    bool IsOk() const
    {
        const ExecStatusType status = PQresultStatus(m_Result);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }

private:
    PGresult* m_Result = nullptr;
};
