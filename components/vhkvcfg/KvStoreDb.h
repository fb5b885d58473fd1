#pragma once
// The SQLite connection to one store file: opening with checks, creating, and the write
// transaction that spans a Connect ... Disconnect bracket.

#include "components/vhkvcfg/KvSqlStatement.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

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
    // 25004 not a store (not a database, damaged, tables missing).
    int Open(const std::string& path);
    // Makes a new store file (mode 0660) with all tables and the given version; 25004 when the
    // file exists or cannot be made. The file is removed again when the set-up fails.
    int Create(const std::string& path, const std::string& version);
    // Ends the connection; a transaction that was not committed is rolled back.
    void Close();
    bool IsOpen() const { return m_Db != nullptr; }
    sqlite3* GetHandle() const { return m_Db; }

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
    // Whether the store holds the table (a table added later is missing in older stores).
    bool HasTable(const std::string& name);
    // Why the last open, create, transaction step or statement run failed, in words ("database
    // is locked", "database or disk is full", "Too many levels of symbolic links"); "" when
    // unknown.
    const std::string& GetLastCause() const { return m_LastCause; }
    // The statement prepared once per connection; the store's texts fix the SQL, values are
    // bound as parameters.
    CStatementUse Prepare(const std::string& sql);

private:
    // Notes the cause and answers the code.
    int Fail(int code, const std::string& cause);
    int Configure();
    int CheckTables();
    int MakeSchema(const std::string& version);

    sqlite3* m_Db = nullptr;
    std::map<std::string, std::unique_ptr<CKvSqlStatement>> m_Statements;
    std::string m_LastCause;
    bool m_Reading = false;
    bool m_Writing = false;
};
