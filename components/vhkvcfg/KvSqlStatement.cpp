/*
 * Wraps one SQLite prepared statement: it binds integers and UTF-8 texts, steps through rows and
 * reads columns, and each call skips its work or reports the prepare error when the statement did
 * not prepare.
 */
#include "components/vhkvcfg/KvSqlStatement.h"

CKvSqlStatement::CKvSqlStatement(sqlite3* db, const std::string& sql)
{
    m_PrepareResult =
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_Statement, nullptr);
    // SQL holding no statement, such as an empty text or only a comment, prepares with OK but a
    // null handle; calling that misuse makes Step report an error instead of stepping a null
    // handle.
    if (m_PrepareResult == SQLITE_OK && m_Statement == nullptr)
        m_PrepareResult = SQLITE_MISUSE;
}

CKvSqlStatement::~CKvSqlStatement()
{
    sqlite3_finalize(m_Statement);
}

void CKvSqlStatement::BindInt(int index, int64_t value)
{
    if (m_Statement != nullptr)
        sqlite3_bind_int64(m_Statement, index, value);
}

void CKvSqlStatement::BindText(int index, const std::string& text)
{
    if (m_Statement != nullptr)
        sqlite3_bind_text64(m_Statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
}

void CKvSqlStatement::BindStaticText(int index, std::string_view text)
{
    if (m_Statement != nullptr)
        sqlite3_bind_text64(m_Statement, index, text.data(), text.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
}

int CKvSqlStatement::Step()
{
    if (m_PrepareResult != SQLITE_OK)
        return m_PrepareResult;
    return sqlite3_step(m_Statement);
}

void CKvSqlStatement::Reset()
{
    if (m_Statement == nullptr)
        return;
    sqlite3_reset(m_Statement);
    // Clearing the bindings after the reset sets every parameter back to null, so a later run
    // cannot reuse a value bound for an earlier one.
    sqlite3_clear_bindings(m_Statement);
}

bool CKvSqlStatement::Run()
{
    int result = Step();
    while (result == SQLITE_ROW)
        result = Step();
    // Only a reset, without clearing: the values bound stay in place for the next Run.
    if (m_Statement != nullptr)
        sqlite3_reset(m_Statement);
    return result == SQLITE_DONE;
}

int32_t CKvSqlStatement::ColumnInt(int index) const
{
    return static_cast<int32_t>(sqlite3_column_int64(m_Statement, index));
}

int64_t CKvSqlStatement::ColumnInt64(int index) const
{
    return sqlite3_column_int64(m_Statement, index);
}

std::string CKvSqlStatement::ColumnText(int index) const
{
    return std::string(ColumnTextView(index));
}

std::string_view CKvSqlStatement::ColumnTextView(int index) const
{
    const unsigned char* text = sqlite3_column_text(m_Statement, index);
    int length = sqlite3_column_bytes(m_Statement, index);
    if (text == nullptr)
        return std::string_view();
    return std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}
