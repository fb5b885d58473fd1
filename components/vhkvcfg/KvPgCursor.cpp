/*
 * Runs a walk query through a server-side cursor. The first Step prepares the query, declares the
 * cursor with the bound values and fetches the first batch; later Steps move through the batch and
 * fetch the next one when it runs out. The cursor is tied to the transaction number current at
 * DECLARE, and Close uses it to decide whether CLOSE can still be sent.
 */
#include "components/vhkvcfg/KvPgCursor.h"

#include "components/vhkvcfg/KvPgConnection.h"

namespace
{
constexpr int KV_FETCH_ROWS = 1000;
}

CKvPgCursor::CKvPgCursor(CKvPgConnection& connection, const std::string& sql)
    : CKvPgStatement(connection, sql), m_CursorName(connection.MakeName("kv_cursor_")),
      m_FetchSql("FETCH FORWARD " + std::to_string(KV_FETCH_ROWS) + " FROM " + m_CursorName)
{
}

EKvStep CKvPgCursor::Step()
{
    if (m_Open)
    {
        // For example, 2500 rows come in batches of 1000, 1000 and 500, and no FETCH is sent after
        // the 500 batch ends. A full last batch costs one extra FETCH that returns no rows, which
        // TakeResult reports as Done.
        if (++m_Row < m_RowCount)
            return EKvStep::Row;
        // A short batch was the last one.
        return m_RowCount < KV_FETCH_ROWS ? EKvStep::Done : Fetch();
    }
    // The query prepared on its own tells the parameters' types for the cursor.
    if (!Prepare())
        return EKvStep::Error;
    const std::string declare = "DECLARE " + m_CursorName + " NO SCROLL CURSOR FOR " + m_Sql;
    const SWireValues wire = MakeWireValues();
    CKvPgResult declared(PQexecParams(m_Connection.GetHandle(), declare.c_str(),
                                      static_cast<int>(wire.values.size()),
                                      GetParameterTypes().data(), wire.values.data(),
                                      wire.lengths.data(), wire.formats.data(), 1));
    if (!declared.IsOk())
        return EKvStep::Error;
    m_Open = true;
    // This number lets Close see whether a later transaction has begun since the DECLARE.
    m_Transaction = m_Connection.GetTransactionNumber();
    return Fetch();
}

EKvStep CKvPgCursor::Fetch()
{
    return TakeResult(PQexecParams(m_Connection.GetHandle(), m_FetchSql.c_str(), 0, nullptr,
                                   nullptr, nullptr, nullptr, 1));
}

void CKvPgCursor::Close()
{
    // After its transaction the cursor is gone, and closing it would fail the next one.
    if (m_Open && m_Transaction == m_Connection.GetTransactionNumber() &&
        m_Connection.InTransaction())
        m_Connection.Execute(("CLOSE " + m_CursorName).c_str());
    m_Open = false;
    m_Result.Reset();
}

void CKvPgCursor::Reset()
{
    // Closes the cursor before the values are unbound, so the next Step declares a fresh cursor
    // under the same name.
    Close();
    ClearValues();
}

bool CKvPgCursor::Run()
{
    EKvStep result = Step();
    while (result == EKvStep::Row)
        result = Step();
    Close();
    return result == EKvStep::Done;
}
