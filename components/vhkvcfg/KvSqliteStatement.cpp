/*
 * Implements the store's statement interface on SQLite. Texts are bound as UTF-8, and steps map
 * SQLite's row and done codes to EKvStep. A statement that failed to prepare reports that failure
 * as an Error from every step, while binds and resets skip it.
 */
#include "components/vhkvcfg/KvSqliteStatement.h"

CKvSqliteStatement::CKvSqliteStatement(sqlite3* db, const std::string& sql) : m_Db(db)
{
    m_PrepareResult =
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_Statement, nullptr);
    // Empty SQL or only a comment prepares to a null handle with OK; calling that misuse keeps
    // Step from stepping a null statement.
    if (m_PrepareResult == SQLITE_OK && m_Statement == nullptr)
        m_PrepareResult = SQLITE_MISUSE;
}

CKvSqliteStatement::~CKvSqliteStatement()
{
    sqlite3_finalize(m_Statement);
}

void CKvSqliteStatement::BindInt(int index, int64_t value)
{
    if (m_Statement != nullptr)
        sqlite3_bind_int64(m_Statement, index, value);
}

void CKvSqliteStatement::BindText(int index, const std::string& text)
{
    if (m_Statement != nullptr)
        sqlite3_bind_text64(m_Statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
}

void CKvSqliteStatement::BindStaticText(int index, std::string_view text)
{
    if (m_Statement != nullptr)
        sqlite3_bind_text64(m_Statement, index, text.data(), text.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
}

EKvStep CKvSqliteStatement::Step()
{
    const int result = m_PrepareResult != SQLITE_OK ? m_PrepareResult : sqlite3_step(m_Statement);
    if (result == SQLITE_ROW)
        return EKvStep::Row;
    // Busy, constraint and every other code become Error; the reason is read from the connection.
    return result == SQLITE_DONE ? EKvStep::Done : EKvStep::Error;
}

void CKvSqliteStatement::Reset()
{
    if (m_Statement == nullptr)
        return;
    sqlite3_reset(m_Statement);
    sqlite3_clear_bindings(m_Statement);
}

bool CKvSqliteStatement::Run()
{
    EKvStep result = Step();
    while (result == EKvStep::Row)
        result = Step();
    if (m_Statement != nullptr)
        sqlite3_reset(m_Statement);
    return result == EKvStep::Done;
}

int64_t CKvSqliteStatement::GetChangedRows() const
{
    // SQLite keeps this count per connection, so it tells about the last statement that changed
    // rows on it, not only this one.
    return sqlite3_changes64(m_Db);
}

int32_t CKvSqliteStatement::ColumnInt(int index) const
{
    // The value is read as 64 bits and cut to 32, so a larger integer keeps only its low 32 bits.
    return static_cast<int32_t>(sqlite3_column_int64(m_Statement, index));
}

int64_t CKvSqliteStatement::ColumnInt64(int index) const
{
    return sqlite3_column_int64(m_Statement, index);
}

bool CKvSqliteStatement::ColumnIsInteger(int index) const
{
    return sqlite3_column_type(m_Statement, index) == SQLITE_INTEGER;
}

std::string_view CKvSqliteStatement::ColumnTextView(int index) const
{
    const unsigned char* text = sqlite3_column_text(m_Statement, index);
    int length = sqlite3_column_bytes(m_Statement, index);
    if (text == nullptr)
        return std::string_view();
    return std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}
