#pragma once
// One connection to the database that holds the store, whichever kind it is: what the store's
// transactions and tables need from it. Every statement's values are bound as parameters.

#include "components/vhkvcfg/KvSqlStatement.h"

#include <memory>
#include <string>

class CKvDbConnection
{
public:
    CKvDbConnection() = default;
    CKvDbConnection(const CKvDbConnection&) = delete;
    CKvDbConnection& operator=(const CKvDbConnection&) = delete;
    virtual ~CKvDbConnection() = default;

    // Runs a statement without parameters.
    virtual bool Execute(const char* sql) = 0;
    virtual std::unique_ptr<CKvSqlStatement> NewStatement(const std::string& sql) = 0;
    // A statement for a walk over a large table: its rows come in batches, however many match,
    // and it stays usable between other statements of the same transaction.
    virtual std::unique_ptr<CKvSqlStatement> NewWalkStatement(const std::string& sql) = 0;
    // A transaction in which all reads see one committed state.
    virtual bool BeginRead() = 0;
    // A transaction that writes from the newest state; writers wait for each other up to the
    // busy timeout.
    virtual bool BeginWrite() = 0;
    // False when nothing was stored.
    virtual bool Commit() = 0;
    virtual bool InTransaction() const = 0;
    // The last error in words.
    virtual std::string GetError() const = 0;
    // The open code (25004, 25201, 25204) that the last error stands for.
    virtual int GetErrorCode() const = 0;
    // Why a database without the store's tables is not a store, in words.
    virtual const char* DescribeMissingTables() const = 0;
    // A query giving the name of every table of the store's database.
    virtual const char* GetTableNamesSql() const = 0;
    // The column definition of the Nodes table's position: a key that grows with each insert.
    virtual const char* GetPositionColumnSql() const = 0;
    // The store's table definitions in this database's types (they are written for SQLite).
    virtual std::string AdaptSchemaSql(const std::string& sql) const = 0;
    // Whether a column holds only values of its declared type.
    virtual bool HasStrictTypes() const = 0;
    // A number that changes whenever another connection commits to the database, as the
    // current transaction sees it; false where the database keeps none.
    virtual bool ReadDataVersion(int64_t& version) = 0;
};

// How long a write waits for another writer to finish, in milliseconds.
int GetStoreBusyTimeout();
