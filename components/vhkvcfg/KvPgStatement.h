#pragma once
// One prepared PostgreSQL statement. The SQL's ? parameters become $1, $2 ...; values and
// results travel in binary form, so that texts keep every byte as SQLite keeps them. A query's
// rows arrive whole at the first step.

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
    bool ColumnIsInteger(int index) const override;
    std::string_view ColumnTextView(int index) const override;

    // The SQL with $n in place of each ? outside quoted texts; count is the number of them.
    static std::string NumberParameters(const std::string& sql, int& count);

protected:
    // The bound values in the wire form of their parameters' types; null for one not bound.
    struct SWireValues
    {
        std::vector<std::string> bytes;
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
    };

    // Prepares the statement once and learns its parameters' types.
    bool Prepare();
    SWireValues MakeWireValues() const;
    // Takes a result: the first row, the end, or an error.
    EKvStep TakeResult(PGresult* result);
    void ClearValues();
    const std::vector<Oid>& GetParameterTypes() const { return m_ParameterTypes; }

    CKvPgConnection& m_Connection;
    std::string m_Sql;
    CKvPgResult m_Result;
    int m_Row = 0;
    int m_RowCount = 0;

private:
    struct SValue
    {
        bool bound = false;
        bool isNumber = false;
        int64_t number = 0;
        std::string text;
    };

    std::string m_Name;
    bool m_Prepared = false;
    int64_t m_ChangedRows = 0;
    std::vector<SValue> m_Values;
    std::vector<Oid> m_ParameterTypes;
};
