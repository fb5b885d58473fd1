#pragma once
// The connection to one store, in an SQLite file or a PostgreSQL database: opening with checks,
// creating, and the transactions that span a Connect ... Disconnect bracket.

#include "components/vhkvcfg/KvDbConnection.h"
#include "components/vhkvcfg/KvStoreLocation.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

class CKvStoreDb
{
public:
    // A prepared statement of the connection's cache, reset when the use ends, so that no read
    // stays open between calls.
    class CStatementUse
    {
    public:
        explicit CStatementUse(CKvSqlStatement& statement) : m_Statement(statement) {}
        CStatementUse(const CStatementUse&) = delete;
        CStatementUse& operator=(const CStatementUse&) = delete;
        ~CStatementUse() { m_Statement.Reset(); }
        CKvSqlStatement* operator->() const { return &m_Statement; }
        CKvSqlStatement& operator*() const { return m_Statement; }

    private:
        CKvSqlStatement& m_Statement;
    };

    CKvStoreDb() = default;
    CKvStoreDb(const CKvStoreDb&) = delete;
    CKvStoreDb& operator=(const CKvStoreDb&) = delete;
    ~CKvStoreDb() { Close(); }

    // Opens an existing store read-write: 25007 missing, 25201 no read/write access,
    // 25004 not a store (not a database, damaged, tables missing, server not reached).
    int Open(const SKvStoreTarget& target);
    // Makes a new store with all tables and the given version: a new file (mode 0660), or the
    // tables in an existing database that holds none of them. 25004 when the file or the tables
    // exist or cannot be made; a file is removed again when the set-up fails.
    int Create(const SKvStoreTarget& target, const std::string& version);
    // Ends the connection; a transaction that was not committed is rolled back.
    void Close();
    bool IsOpen() const { return m_Connection != nullptr; }
    bool InTransaction() const { return m_Connection != nullptr && m_Connection->InTransaction(); }

    // Starts a read transaction: the reads up to the first write or the commit see one
    // committed state of the store. 25004 when it cannot start.
    int BeginRead();
    // Starts the write transaction unless it runs already (ending a read transaction first, so
    // that the writes start from the newest state); failCode when the store stays locked past
    // the busy timeout or refuses writing.
    int BeginWrite(int failCode);
    // Commits the write transaction, if any, or ends the read transaction; failCode when the
    // write commit fails (then nothing is stored).
    int Commit(int failCode);
    void Rollback();
    // Runs a statement without parameters.
    bool Execute(const char* sql);
    // Runs a table definition written with SQLite's types, in this database's types.
    bool ExecuteSchema(const std::string& sql);
    // Whether the store holds the table (a table added later is missing in older stores).
    bool HasTable(std::string_view name);
    // Why the last open, create, transaction step or statement run failed, in words ("database
    // is locked", "database or disk is full", "Too many levels of symbolic links"); "" when
    // unknown.
    const std::string& GetLastCause() const { return m_LastCause; }
    // The statement prepared once per connection; the store's texts fix the SQL, values are
    // bound as parameters.
    CStatementUse Prepare(const std::string& sql);
    // A statement of its own for a walk over many rows, kept open between other statements.
    std::unique_ptr<CKvSqlStatement> PrepareWalk(const std::string& sql);
    // Whether every column holds only values of its declared type.
    bool HasStrictTypes() const { return m_Connection->HasStrictTypes(); }
    // See CKvDbConnection::ReadDataVersion.
    bool ReadDataVersion(int64_t& version) { return m_Connection->ReadDataVersion(version); }

private:
    // Notes the cause and answers the code.
    int Fail(int code, const std::string& cause);
    int Connect(const SKvStoreTarget& target, bool create);
    // How many of the store's tables the database holds, or -1 when it cannot be read.
    int CountStoreTables();
    int CheckTables();
    int MakeSchema(const std::string& version);

    std::unique_ptr<CKvDbConnection> m_Connection;
    std::map<std::string, std::unique_ptr<CKvSqlStatement>> m_Statements;
    std::string m_LastCause;
    bool m_Reading = false;
    bool m_Writing = false;
};
