#pragma once
// One prepared statement of the store, whatever database holds it; every value is bound as a
// parameter, written as ? in the SQL.

#include <cstdint>
#include <string>
#include <string_view>

// What a step gives: the next row, the end of the rows, or an error.
enum class EKvStep
{
    Row,
    Done,
    Error,
};

class CKvSqlStatement
{
public:
    CKvSqlStatement() = default;
    CKvSqlStatement(const CKvSqlStatement&) = delete;
    CKvSqlStatement& operator=(const CKvSqlStatement&) = delete;
    virtual ~CKvSqlStatement() = default;

    // Parameters count from 1.
    virtual void BindInt(int index, int64_t value) = 0;
    virtual void BindText(int index, const std::string& text) = 0;
    // Binds the text without a copy where the database allows: it must stay unchanged until the
    // statement is reset.
    virtual void BindStaticText(int index, std::string_view text) = 0;
    // A statement that did not prepare gives an error.
    virtual EKvStep Step() = 0;
    // Ends a run early and clears the values bound.
    virtual void Reset() = 0;
    // Steps to the end so that it can run again with new values: true when the statement ran
    // without error.
    virtual bool Run() = 0;
    // The rows that the last run inserted, changed or deleted.
    virtual int64_t GetChangedRows() const = 0;
    // Columns count from 0.
    virtual int32_t ColumnInt(int index) const = 0;
    virtual int64_t ColumnInt64(int index) const = 0;
    // Whether the column holds an integer (not a text, a null or another type).
    virtual bool ColumnIsInteger(int index) const = 0;
    std::string ColumnText(int index) const { return std::string(ColumnTextView(index)); }
    // Valid until the next step or reset.
    virtual std::string_view ColumnTextView(int index) const = 0;
};
