#include "components/vhkvcfg/KvStoreDb.h"

#include "components/vhkvcfg/KvErrorCodes.h"
#include "components/vhkvcfg/KvNodeFields.h"
#include "components/vhkvcfg/KvRows.h"
#include "components/vhkvcfg/KvSqlStatement.h"
#include "components/vhkvcfg/KvStoreTables.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int KV_DEFAULT_BUSY_TIMEOUT_MS = 5000;
constexpr int KV_TABLE_COUNT = 5;
// One thread uses a connection at a time, so SQLite's own locking of every call is not needed.
constexpr int KV_OPEN_FLAGS = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;

// Tests shorten the wait for a store that another connection keeps locked.
int GetBusyTimeout()
{
    const char* text = getenv("VH_KVCFG_BUSY_TIMEOUT_MS");
    if (text == nullptr || *text == '\0')
        return KV_DEFAULT_BUSY_TIMEOUT_MS;
    int value = atoi(text);
    return value >= 0 ? value : KV_DEFAULT_BUSY_TIMEOUT_MS;
}

int CodeForOpenError(int result)
{
    switch (result & 0xFF)
    {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
        return KV_ERR_NO_ACCESS;
    case SQLITE_NOMEM:
        return KV_ERR_MEMORY;
    default:
        return KV_ERR_CANNOT_OPEN;
    }
}

std::string MakeNodesTableSql()
{
    std::string sql = "CREATE TABLE Nodes (Seq INTEGER PRIMARY KEY, "
                      "ParentId INTEGER NOT NULL DEFAULT 0";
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

const char* const g_schema[] = {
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
} // namespace

int CKvStoreDb::Open(const std::string& path)
{
    Close();
    m_LastCause.clear();
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return Fail(errno == ENOENT ? KV_ERR_FILE_MISSING : KV_ERR_NO_ACCESS, strerror(errno));
    if (!S_ISREG(info.st_mode))
        return Fail(KV_ERR_CANNOT_OPEN, "not a regular file");
    int result = sqlite3_open_v2(path.c_str(), &m_Db, KV_OPEN_FLAGS, nullptr);
    if (result != SQLITE_OK)
    {
        const std::string cause = m_Db != nullptr ? sqlite3_errmsg(m_Db) : sqlite3_errstr(result);
        Close();
        return Fail(CodeForOpenError(result), cause);
    }
    // SQLite falls back to reading only when the file may not be written.
    if (sqlite3_db_readonly(m_Db, "main") == 1)
    {
        Close();
        return Fail(KV_ERR_NO_ACCESS, "the file or its folder may not be written by this account");
    }
    int code = Configure();
    if (code == KV_OK)
        code = CheckTables();
    if (code != KV_OK)
        Close();
    return code;
}

int CKvStoreDb::Create(const std::string& path, const std::string& version)
{
    Close();
    m_LastCause.clear();
    int file = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0660);
    if (file < 0)
        return Fail(errno == EEXIST ? KV_ERR_CANNOT_OPEN : KV_ERR_NO_ACCESS,
                    errno == EEXIST ? "a store file exists there already" : strerror(errno));
    // The mode is exact whatever the umask: readable and writable for owner and group only.
    fchmod(file, 0660);
    close(file);
    int code = KV_ERR_CANNOT_OPEN;
    if (sqlite3_open_v2(path.c_str(), &m_Db, KV_OPEN_FLAGS, nullptr) == SQLITE_OK &&
        Execute("PRAGMA journal_mode=WAL") && Configure() == KV_OK)
        code = MakeSchema(version);
    if (code != KV_OK)
    {
        Close();
        unlink(path.c_str());
    }
    return code;
}

void CKvStoreDb::Close()
{
    if (m_Db == nullptr)
        return;
    if (m_Writing || m_Reading)
        Rollback();
    m_Statements.clear();
    sqlite3_close_v2(m_Db);
    m_Db = nullptr;
}

int CKvStoreDb::BeginRead()
{
    if (m_Db == nullptr)
        return KV_ERR_NOT_OPENED;
    if (m_Reading || m_Writing)
        return KV_OK;
    if (!Execute("BEGIN"))
        return KV_ERR_CANNOT_OPEN;
    m_Reading = true;
    return KV_OK;
}

int CKvStoreDb::BeginWrite(int failCode)
{
    if (m_Db == nullptr)
        return KV_ERR_NOT_OPENED;
    if (m_Writing)
        return KV_OK;
    if (m_Reading)
        Rollback();
    if (!Execute("BEGIN IMMEDIATE"))
        return failCode;
    m_Writing = true;
    return KV_OK;
}

int CKvStoreDb::Commit(int failCode)
{
    if (m_Reading)
        Rollback(); // a read transaction has nothing to store
    if (!m_Writing)
        return KV_OK;
    m_Writing = false;
    if (Execute("COMMIT"))
        return KV_OK;
    const std::string cause = m_LastCause; // the rollback must not replace it
    if (!sqlite3_get_autocommit(m_Db))
        Execute("ROLLBACK");
    m_LastCause = cause;
    return failCode;
}

void CKvStoreDb::Rollback()
{
    m_Reading = false;
    m_Writing = false;
    if (m_Db != nullptr && !sqlite3_get_autocommit(m_Db))
        Execute("ROLLBACK");
}

bool CKvStoreDb::Execute(const char* sql)
{
    CKvSqlStatement statement(m_Db, sql);
    if (statement.Run())
        return true;
    m_LastCause = sqlite3_errmsg(m_Db);
    return false;
}

bool CKvStoreDb::HasTable(const std::string& name)
{
    CStatementUse statement =
        Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    statement->BindText(1, name);
    return statement->Step() == SQLITE_ROW;
}

int CKvStoreDb::Fail(int code, const std::string& cause)
{
    m_LastCause = cause;
    return code;
}

CKvStoreDb::CStatementUse CKvStoreDb::Prepare(const std::string& sql)
{
    std::unique_ptr<CKvSqlStatement>& statement = m_Statements[sql];
    if (!statement)
        statement = std::make_unique<CKvSqlStatement>(m_Db, sql);
    return CStatementUse(*statement);
}

int CKvStoreDb::Configure()
{
    sqlite3_busy_timeout(m_Db, GetBusyTimeout());
    sqlite3_extended_result_codes(m_Db, 1);
    // A committed bracket survives a power loss.
    if (!Execute("PRAGMA synchronous=FULL"))
        return CodeForOpenError(sqlite3_errcode(m_Db));
    return KV_OK;
}

int CKvStoreDb::CheckTables()
{
    CKvSqlStatement statement(
        m_Db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
              "('MetaSettings', 'AdvancedSettings', 'WebViews20', 'Nodes', 'Tree')");
    int result = statement.Step();
    if (result != SQLITE_ROW)
        return Fail(CodeForOpenError(result), sqlite3_errmsg(m_Db));
    return statement.ColumnInt(0) == KV_TABLE_COUNT
               ? KV_OK
               : Fail(KV_ERR_CANNOT_OPEN, "the file is a database without the store's tables");
}

int CKvStoreDb::MakeSchema(const std::string& version)
{
    if (!Execute("BEGIN IMMEDIATE"))
        return KV_ERR_CANNOT_OPEN;
    bool done =
        Execute(MakeNodesTableSql().c_str()) && Execute("CREATE INDEX NodesById ON Nodes (Id)");
    for (const char* sql : g_schema)
        done = done && Execute(sql);
    if (done)
    {
        CKvSqlStatement meta(m_Db, "INSERT INTO MetaSettings (Id, ConfigVersion, Text2, Number, "
                                   "Text3) VALUES (1, ?, '', 0, '0')");
        meta.BindText(1, version);
        done = meta.Run();
    }
    if (done && Execute("COMMIT"))
        return KV_OK;
    Execute("ROLLBACK");
    return KV_ERR_CANNOT_OPEN;
}
