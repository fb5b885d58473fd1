#pragma once
// One prepared PostgreSQL statement. The SQL's ? parameters become $1, $2 ...; values are sent
// as text, their types are the columns' own. A query's rows arrive whole at the first step.

#include "components/vhkvcfg/KvPgResult.h"
#include "components/vhkvcfg/KvSqlStatement.h"

#include <vector>

class CKvPgConnection;

class CKvPgStatement : public CKvSqlStatement
{
public:
    CKvPgStatement(CKvPgConnection& connection, const std::string& sql);

    void BindInt(int index, int64_t value) override;
    void BindText(int index, const std::string& text) override;
    void BindStaticText(int index, std::string_view text) override;
    EKvStep Step() override;
    void Reset() override;
    bool Run() override;
    int64_t GetChangedRows() const override { return m_ChangedRows; }
    int32_t ColumnInt(int index) const override;
    int64_t ColumnInt64(int index) const override;
    std::string_view ColumnTextView(int index) const override;

    // The SQL with $n in place of each ? outside quoted texts; count is the number of them.
    static std::string NumberParameters(const std::string& sql, int& count);

protected:
    // Takes a result: the first row, the end, or an error.
    EKvStep TakeResult(PGresult* result);
    // The values as libpq wants them: null for a parameter not bound.
    std::vector<const char*> GetValues() const;
    void ClearValues();

    CKvPgConnection& m_Connection;
    std::string m_Sql;
    CKvPgResult m_Result;
    int m_Row = 0;
    int m_RowCount = 0;

private:
    std::string m_Name;
    bool m_Prepared = false;
    int64_t m_ChangedRows = 0;
    std::vector<std::string> m_Values;
    std::vector<bool> m_Bound;
};
