#include "components/vhkvcfg/KvPgStatement.h"

#include "components/vhkvcfg/KvPgConnection.h"

#include <cstdlib>

CKvPgStatement::CKvPgStatement(CKvPgConnection& connection, const std::string& sql)
    : m_Connection(connection), m_Name(connection.MakeName("kv_statement_"))
{
    int count = 0;
    m_Sql = NumberParameters(sql, count);
    m_Values.resize(static_cast<size_t>(count));
    m_Bound.resize(static_cast<size_t>(count));
}

std::string CKvPgStatement::NumberParameters(const std::string& sql, int& count)
{
    std::string numbered;
    bool quoted = false;
    count = 0;
    for (char c : sql)
    {
        if (c == '\'')
            quoted = !quoted;
        if (c == '?' && !quoted)
            numbered += "$" + std::to_string(++count);
        else
            numbered += c;
    }
    return numbered;
}

void CKvPgStatement::BindInt(int index, int64_t value)
{
    BindText(index, std::to_string(value));
}

void CKvPgStatement::BindText(int index, const std::string& text)
{
    BindStaticText(index, text);
}

// libpq wants each value ended by a zero byte, so the text is copied.
void CKvPgStatement::BindStaticText(int index, std::string_view text)
{
    if (index < 1 || index > static_cast<int>(m_Values.size()))
        return;
    m_Values[index - 1].assign(text);
    m_Bound[index - 1] = true;
}

std::vector<const char*> CKvPgStatement::GetValues() const
{
    std::vector<const char*> values(m_Values.size(), nullptr);
    for (size_t index = 0; index < m_Values.size(); ++index)
    {
        if (m_Bound[index])
            values[index] = m_Values[index].c_str();
    }
    return values;
}

void CKvPgStatement::ClearValues()
{
    m_Bound.assign(m_Bound.size(), false);
}

EKvStep CKvPgStatement::TakeResult(PGresult* result)
{
    m_Result.Reset(result);
    m_Row = 0;
    m_RowCount = 0;
    if (!m_Result.IsOk())
        return EKvStep::Error;
    m_RowCount = PQntuples(result);
    m_ChangedRows = atoll(PQcmdTuples(result));
    return m_RowCount > 0 ? EKvStep::Row : EKvStep::Done;
}

EKvStep CKvPgStatement::Step()
{
    if (m_Result.Get() != nullptr)
        return ++m_Row < m_RowCount ? EKvStep::Row : EKvStep::Done;
    PGconn* conn = m_Connection.GetHandle();
    if (!m_Prepared)
    {
        CKvPgResult prepared(PQprepare(conn, m_Name.c_str(), m_Sql.c_str(), 0, nullptr));
        if (!prepared.IsOk())
            return EKvStep::Error;
        m_Prepared = true;
    }
    const std::vector<const char*> values = GetValues();
    return TakeResult(PQexecPrepared(conn, m_Name.c_str(), static_cast<int>(values.size()),
                                     values.data(), nullptr, nullptr, 0));
}

void CKvPgStatement::Reset()
{
    m_Result.Reset();
    ClearValues();
}

bool CKvPgStatement::Run()
{
    EKvStep result = Step();
    while (result == EKvStep::Row)
        result = Step();
    m_Result.Reset();
    return result == EKvStep::Done;
}

int32_t CKvPgStatement::ColumnInt(int index) const
{
    return static_cast<int32_t>(ColumnInt64(index));
}

int64_t CKvPgStatement::ColumnInt64(int index) const
{
    return atoll(PQgetvalue(m_Result.Get(), m_Row, index));
}

std::string_view CKvPgStatement::ColumnTextView(int index) const
{
    const PGresult* result = m_Result.Get();
    return std::string_view(PQgetvalue(result, m_Row, index),
                            static_cast<size_t>(PQgetlength(result, m_Row, index)));
}
