/*
 * Connects to a store in SQLite or PostgreSQL, checks or creates its tables, and tracks the
 * transaction in progress. Connect picks the backend; Open then requires every store table, and
 * Create builds the schema in one write transaction, removing the SQLite file it made when that
 * fails. BeginRead, BeginWrite, Commit and Rollback keep m_Reading and m_Writing in step with the
 * connection. Statements made through Prepare are cached by their SQL text until Close.
 */
#include "components/vhkvcfg/KvStoreDb.h"

#include "components/vhkvcfg/KvErrorCodes.h"
#include "components/vhkvcfg/KvNodeFields.h"
#include "components/vhkvcfg/KvPgConnection.h"
#include "components/vhkvcfg/KvRows.h"
#include "components/vhkvcfg/KvSqliteConnection.h"
#include "components/vhkvcfg/KvStoreTables.h"

#include <cstring>
#include <iterator>
#include <strings.h>
#include <unistd.h>

namespace
{
// The store's tables: a database holding all of them is a store.
const char* const g_tableNames[] = {"MetaSettings", "AdvancedSettings", "WebViews20", "Nodes",
                                    "Tree"};
// CheckTables requires exactly this many store tables to be found; with five names, a database
// holding four of them is refused.
constexpr int KV_TABLE_COUNT = static_cast<int>(std::size(g_tableNames));

// The position column is the only one whose type differs between the databases.
std::string MakeNodesTableSql(const char* positionColumn)
{
    std::string sql = std::string("CREATE TABLE Nodes (") + positionColumn +
                      ", ParentId INTEGER NOT NULL DEFAULT 0";
    // Each node field becomes one column after ParentId, in field order, text or integer by its
    // kind.
    for (int index = 0; index < KV_NODE_FIELD_COUNT; ++index)
    {
        const SKvNodeField& field = GetNodeField(index);
        sql += ", ";
        sql += field.name;
        sql += field.kind == EKvFieldKind::Text ? " TEXT NOT NULL DEFAULT ''"
                                                : " INTEGER NOT NULL DEFAULT 0";
    }
    return sql + ")";
}

// Runs on SQLite and PostgreSQL alike.
const char* const g_schema[] = {
    "CREATE INDEX NodesById ON Nodes (Id)",
    "CREATE TABLE MetaSettings (Id INTEGER PRIMARY KEY, ConfigVersion TEXT NOT NULL, "
    "Text2 TEXT NOT NULL, Number INTEGER NOT NULL, Text3 TEXT NOT NULL)",
    "CREATE TABLE AdvancedSettings (Slot INTEGER PRIMARY KEY, Value TEXT NOT NULL)",
    "CREATE TABLE WebViews20 (Number INTEGER PRIMARY KEY, Enabled INTEGER NOT NULL DEFAULT 0, "
    "ShowInIndex INTEGER NOT NULL DEFAULT 0, Name TEXT NOT NULL DEFAULT '', "
    "AuxText1 TEXT NOT NULL DEFAULT '', FolderId INTEGER NOT NULL DEFAULT 0, "
    "FiltersText TEXT NOT NULL DEFAULT '', ClientRefreshSecs INTEGER NOT NULL DEFAULT 0, "
    "AuxText2 TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE Tree (Id INTEGER PRIMARY KEY, TreeText TEXT NOT NULL)",
    "INSERT INTO Tree (Id, TreeText) VALUES (1, '')",
    KV_WEB_ACCESS_CHANGES_SCHEMA,
    "INSERT INTO WebAccessChanges (Id, Counter) VALUES (1, 0)",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
    "INSERT INTO AdvancedSettings (Slot, Value) SELECT i, '' FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 127) "
    "INSERT INTO WebViews20 (Number) SELECT i FROM n",
};

// Table names compare ignoring case: a server may keep them folded to lower case.
bool NamesTable(std::string_view name, std::string_view table)
{
    // Equal lengths are checked first so that strncasecmp over name.size() bytes compares whole
    // names; for example nodes matches Nodes, but NodesX does not.
    return name.size() == table.size() && strncasecmp(name.data(), table.data(), name.size()) == 0;
}

bool IsStoreTable(std::string_view name)
{
    for (const char* table : g_tableNames)
    {
        if (NamesTable(name, table))
            return true;
    }
    return false;
}
} // namespace

int CKvStoreDb::Connect(const SKvStoreTarget& target, bool create)
{
    Close();
    m_LastCause.clear();
    // A target that was already found invalid fails here with its own code and cause.
    if (target.failCode != KV_OK)
        return Fail(target.failCode, target.cause);
    if (target.backend == EKvBackend::Postgres)
        return CKvPgConnection::Open(target.location, m_Connection, m_LastCause);
    return create ? CKvSqliteConnection::Create(target.location, m_Connection, m_LastCause)
                  : CKvSqliteConnection::Open(target.location, m_Connection, m_LastCause);
}

int CKvStoreDb::Open(const SKvStoreTarget& target)
{
    int code = Connect(target, false);
    if (code == KV_OK)
        code = CheckTables();
    if (code != KV_OK)
        Close();
    return code;
}

int CKvStoreDb::Create(const SKvStoreTarget& target, const std::string& version)
{
    int code = Connect(target, true);
    // A database of its own may hold other tables, but none of the store's.
    const int count =
        code == KV_OK && target.backend == EKvBackend::Postgres ? CountStoreTables() : 0;
    // The count stays 0 for SQLite, whose file Create has just made empty; only a PostgreSQL
    // database can already hold tables.
    if (count < 0)
        code = Fail(m_Connection->GetErrorCode(), m_Connection->GetError());
    else if (count > 0)
        code = Fail(KV_ERR_CANNOT_OPEN, "the database holds store tables already");
    if (code == KV_OK)
        code = MakeSchema(version);
    if (code == KV_OK)
        return code;
    // Checked before Close resets the connection: the SQLite file is removed only when a
    // connection was made, so a file that Create refused because it existed is kept.
    const bool madeFile = m_Connection != nullptr && target.backend == EKvBackend::Sqlite;
    Close();
    if (madeFile)
        unlink(target.location.c_str());
    return code;
}

void CKvStoreDb::Close()
{
    if (m_Connection == nullptr)
        return;
    // An open transaction is rolled back before the cached statements and the connection go away.
    if (m_Writing || m_Reading)
        Rollback();
    m_Statements.clear();
    m_Connection.reset();
}

int CKvStoreDb::BeginRead()
{
    if (m_Connection == nullptr)
        return KV_ERR_NOT_OPENED;
    // A transaction already running, read or write, serves the read.
    if (m_Reading || m_Writing)
        return KV_OK;
    if (!m_Connection->BeginRead())
    {
        m_LastCause = m_Connection->GetError();
        Rollback();
        return KV_ERR_CANNOT_OPEN;
    }
    m_Reading = true;
    return KV_OK;
}

int CKvStoreDb::BeginWrite(int failCode)
{
    if (m_Connection == nullptr)
        return KV_ERR_NOT_OPENED;
    if (m_Writing)
        return KV_OK;
    // A read transaction is not turned into a write one here; it is ended and a new write
    // transaction begun.
    if (m_Reading)
        Rollback();
    if (!m_Connection->BeginWrite())
    {
        // The cause is saved before Rollback, which may run ROLLBACK and change the connection's
        // error text.
        const std::string cause = m_Connection->GetError();
        Rollback();
        m_LastCause = cause;
        return failCode;
    }
    m_Writing = true;
    return KV_OK;
}

int CKvStoreDb::Commit(int failCode)
{
    if (m_Reading)
        Rollback(); // a read transaction has nothing to store
    if (!m_Writing)
        return KV_OK;
    // The flag drops before committing: whether or not the commit succeeds, the store is no longer
    // writing.
    m_Writing = false;
    if (m_Connection->Commit())
        return KV_OK;
    std::string cause = m_Connection->GetError(); // the rollback must not replace it
    if (cause.empty())
        cause = "a statement of the transaction had failed; nothing was stored";
    Rollback();
    m_LastCause = cause;
    return failCode;
}

void CKvStoreDb::Rollback()
{
    m_Reading = false;
    m_Writing = false;
    // The connection is asked whether a transaction is open, so ROLLBACK is not run when a failed
    // BEGIN or a finished commit left none.
    if (m_Connection != nullptr && m_Connection->InTransaction())
        Execute("ROLLBACK");
}

bool CKvStoreDb::Execute(const char* sql)
{
    if (m_Connection->Execute(sql))
        return true;
    m_LastCause = m_Connection->GetError();
    return false;
}

bool CKvStoreDb::ExecuteSchema(const std::string& sql)
{
    return Execute(m_Connection->AdaptSchemaSql(sql).c_str());
}

bool CKvStoreDb::HasTable(std::string_view name)
{
    CStatementUse statement = Prepare(m_Connection->GetTableNamesSql());
    for (EKvStep result = statement->Step(); result == EKvStep::Row; result = statement->Step())
    {
        if (NamesTable(statement->ColumnTextView(0), name))
            return true;
    }
    return false;
}

int CKvStoreDb::Fail(int code, const std::string& cause)
{
    m_LastCause = cause;
    return code;
}

CKvStoreDb::CStatementUse CKvStoreDb::Prepare(const std::string& sql)
{
    // operator[] inserts an empty pointer for a new SQL text, which is then filled; the one
    // statement per text is reused by later calls.
    std::unique_ptr<CKvSqlStatement>& statement = m_Statements[sql];
    if (!statement)
        statement = m_Connection->NewStatement(sql);
    return CStatementUse(*statement);
}

std::unique_ptr<CKvSqlStatement> CKvStoreDb::PrepareWalk(const std::string& sql)
{
    // Walk statements are not cached: each walk gets its own, which the caller owns.
    return m_Connection->NewWalkStatement(sql);
}

int CKvStoreDb::CountStoreTables()
{
    std::unique_ptr<CKvSqlStatement> statement =
        m_Connection->NewStatement(m_Connection->GetTableNamesSql());
    int count = 0;
    EKvStep result = statement->Step();
    for (; result == EKvStep::Row; result = statement->Step())
        count += IsStoreTable(statement->ColumnTextView(0)) ? 1 : 0;
    // A step error gives -1, so callers tell a failed read apart from a database with no store
    // tables.
    return result == EKvStep::Done ? count : -1;
}

int CKvStoreDb::CheckTables()
{
    const int count = CountStoreTables();
    if (count < 0)
        return Fail(m_Connection->GetErrorCode(), m_Connection->GetError());
    return count == KV_TABLE_COUNT
               ? KV_OK
               : Fail(KV_ERR_CANNOT_OPEN, m_Connection->DescribeMissingTables());
}

int CKvStoreDb::MakeSchema(const std::string& version)
{
    int code = BeginWrite(KV_ERR_CANNOT_OPEN);
    if (code != KV_OK)
        return code;
    // The Nodes table is made first, so the NodesById index at the head of the schema list finds
    // it.
    bool done = ExecuteSchema(MakeNodesTableSql(m_Connection->GetPositionColumnSql()));
    // Once one statement fails, done stays false and the rest are skipped.
    for (const char* sql : g_schema)
        done = done && ExecuteSchema(sql);
    if (done)
    {
        CStatementUse meta = Prepare("INSERT INTO MetaSettings (Id, ConfigVersion, Text2, "
                                     "Number, Text3) VALUES (1, ?, '', 0, '0')");
        meta->BindText(1, version);
        done = meta->Run();
        if (!done)
            m_LastCause = m_Connection->GetError();
    }
    if (done)
        return Commit(KV_ERR_CANNOT_OPEN);
    // Any failure rolls back the whole schema, so a failed create leaves no partial tables behind.
    Rollback();
    return KV_ERR_CANNOT_OPEN;
}
