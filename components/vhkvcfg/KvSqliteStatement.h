/*
 * Declares the SQLite statement that connections hand out; it owns its prepared handle, finalizing
 * it on destruction, and keeps the connection handle for the changed-row count.
 */
#pragma once
// One prepared SQLite statement.

#include "components/vhkvcfg/KvSqlStatement.h"

#include <sqlite3.h>

class CKvSqliteStatement : public CKvSqlStatement
{
public:
    CKvSqliteStatement(sqlite3* db, const std::string& sql);
    ~CKvSqliteStatement() override;

    void BindInt(int index, int64_t value) override;
    void BindText(int index, const std::string& text) override;
    void BindStaticText(int index, std::string_view text) override;
    EKvStep Step() override;
    void Reset() override;
    bool Run() override;
    int64_t GetChangedRows() const override;
    int32_t ColumnInt(int index) const override;
    int64_t ColumnInt64(int index) const override;
    bool ColumnIsInteger(int index) const override;
    std::string_view ColumnTextView(int index) const override;

private:
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Statement = nullptr;
    // Kept from the constructor so that every step of a statement that did not prepare returns
    // that failure.
    int m_PrepareResult = SQLITE_OK;
};
