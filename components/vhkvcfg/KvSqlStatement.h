#pragma once
// One prepared SQLite statement; every value is bound as a parameter.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

class CKvSqlStatement
{
public:
    CKvSqlStatement(sqlite3* db, const std::string& sql);
    CKvSqlStatement(const CKvSqlStatement&) = delete;
    CKvSqlStatement& operator=(const CKvSqlStatement&) = delete;
    ~CKvSqlStatement();

    // Parameters count from 1.
    void BindInt(int index, int64_t value);
    void BindText(int index, const std::string& text);
    // Binds the text without a copy: it must stay unchanged until the statement is reset.
    void BindStaticText(int index, std::string_view text);
    // SQLITE_ROW, SQLITE_DONE or an error; a statement that did not prepare gives its error.
    int Step();
    // Ends a run early and clears the values bound.
    void Reset();
    // Steps to the end and resets, so that it can run again with new values: true when the
    // statement ran without error.
    bool Run();
    // Columns count from 0.
    int32_t ColumnInt(int index) const;
    int64_t ColumnInt64(int index) const;
    std::string ColumnText(int index) const;
    // Valid until the next step or reset.
    std::string_view ColumnTextView(int index) const;

private:
    sqlite3_stmt* m_Statement = nullptr;
    int m_PrepareResult = SQLITE_OK;
};
