#pragma once
// The connection to a store in an SQLite file.

#include "components/vhkvcfg/KvDbConnection.h"

#include <sqlite3.h>

class CKvSqliteConnection : public CKvDbConnection
{
public:
    // Opens an existing file read-write: 25007 missing, 25201 no read/write access, 25004 not
    // a database; cause tells why.
    static int Open(const std::string& path, std::unique_ptr<CKvDbConnection>& connection,
                    std::string& cause);
    // Makes a new, empty database file (mode 0660); 25004 when the file exists.
    static int Create(const std::string& path, std::unique_ptr<CKvDbConnection>& connection,
                      std::string& cause);

    ~CKvSqliteConnection() override;

    bool Execute(const char* sql) override;
    std::unique_ptr<CKvSqlStatement> NewStatement(const std::string& sql) override;
    std::unique_ptr<CKvSqlStatement> NewWalkStatement(const std::string& sql) override;
    bool BeginRead() override { return Execute("BEGIN"); }
    bool BeginWrite() override { return Execute("BEGIN IMMEDIATE"); }
    bool Commit() override { return Execute("COMMIT"); }
    bool InTransaction() const override { return !sqlite3_get_autocommit(m_Db); }
    std::string GetError() const override { return sqlite3_errmsg(m_Db); }
    int GetErrorCode() const override;
    const char* DescribeMissingTables() const override
    {
        return "the file is a database without the store's tables";
    }
    const char* GetTableNamesSql() const override
    {
        return "SELECT name FROM sqlite_master WHERE type = 'table'";
    }
    const char* GetPositionColumnSql() const override { return "Seq INTEGER PRIMARY KEY"; }
    std::string AdaptSchemaSql(const std::string& sql) const override { return sql; }
    // SQLite keeps any value in any column.
    bool HasStrictTypes() const override { return false; }
    bool ReadDataVersion(int64_t& version) override;

private:
    explicit CKvSqliteConnection(sqlite3* db) : m_Db(db) {}
    // Busy timeout and durability; the open code when they cannot be set.
    int Configure(std::string& cause);

    sqlite3* m_Db = nullptr;
};
