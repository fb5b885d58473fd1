/*
 * Opens or creates the SQLite file that holds a store and maps SQLite's failures to the
 * component's error codes, with a cause text. Open checks the path with stat before SQLite sees
 * it, so a missing path and a path that is not a regular file get their own codes. Create makes
 * the file itself with an exclusive create, then sets WAL journaling. Both end in Configure, and
 * only a connection that configured without error is handed to the caller.
 */
#include "components/vhkvcfg/KvSqliteConnection.h"

#include "components/vhkvcfg/KvErrorCodes.h"
#include "components/vhkvcfg/KvSqliteStatement.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// One thread uses a connection at a time, so SQLite's own locking of every call is not needed.
constexpr int KV_OPEN_FLAGS = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;

int CodeForOpenError(int result)
{
    // Extended result codes carry the primary code in the low byte; for example SQLITE_IOERR_READ
    // (266) masks to SQLITE_IOERR (10) and so gives KV_ERR_NO_ACCESS.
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
} // namespace

int CKvSqliteConnection::Open(const std::string& path, std::unique_ptr<CKvDbConnection>& connection,
                              std::string& cause)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
    {
        cause = strerror(errno);
        return errno == ENOENT ? KV_ERR_FILE_MISSING : KV_ERR_NO_ACCESS;
    }
    if (!S_ISREG(info.st_mode))
    {
        cause = "not a regular file";
        return KV_ERR_CANNOT_OPEN;
    }
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(path.c_str(), &db, KV_OPEN_FLAGS, nullptr);
    // The connection closes the handle however the open ends.
    std::unique_ptr<CKvSqliteConnection> opened(new CKvSqliteConnection(db));
    if (result != SQLITE_OK)
    {
        // When the open fails before a handle exists, db stays null and the message comes from the
        // result code alone.
        cause = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        return CodeForOpenError(result);
    }
    // SQLite falls back to reading only when the file may not be written.
    if (sqlite3_db_readonly(db, "main") == 1)
    {
        cause = "the file or its folder may not be written by this account";
        return KV_ERR_NO_ACCESS;
    }
    int code = opened->Configure(cause);
    if (code == KV_OK)
        connection = std::move(opened);
    return code;
}

int CKvSqliteConnection::Create(const std::string& path,
                                std::unique_ptr<CKvDbConnection>& connection, std::string& cause)
{
    // O_EXCL makes the create fail if anything exists at the path, so an existing store is never
    // overwritten; the file is closed at once and left empty for SQLite to fill.
    int file = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0660);
    if (file < 0)
    {
        cause = errno == EEXIST ? "a store file exists there already" : strerror(errno);
        return errno == EEXIST ? KV_ERR_CANNOT_OPEN : KV_ERR_NO_ACCESS;
    }
    // The mode is exact whatever the umask: readable and writable for owner and group only.
    fchmod(file, 0660);
    close(file);
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(path.c_str(), &db, KV_OPEN_FLAGS, nullptr);
    std::unique_ptr<CKvSqliteConnection> opened(new CKvSqliteConnection(db));
    // WAL is set before Configure; SQLite keeps this journal mode in the file, so later opens of
    // it use WAL as well.
    if (result != SQLITE_OK || !opened->Execute("PRAGMA journal_mode=WAL") ||
        opened->Configure(cause) != KV_OK)
    {
        cause = sqlite3_errmsg(db);
        return KV_ERR_CANNOT_OPEN;
    }
    connection = std::move(opened);
    return KV_OK;
}

CKvSqliteConnection::~CKvSqliteConnection()
{
    sqlite3_close_v2(m_Db);
}

int CKvSqliteConnection::Configure(std::string& cause)
{
    // The timeout lets a call wait for another connection's lock instead of failing at once as
    // busy.
    sqlite3_busy_timeout(m_Db, GetStoreBusyTimeout());
    // From here on the handle reports extended codes, which GetErrorCode and CodeForOpenError mask
    // to the primary code.
    sqlite3_extended_result_codes(m_Db, 1);
    // A committed bracket survives a power loss.
    if (Execute("PRAGMA synchronous=FULL"))
        return KV_OK;
    cause = GetError();
    return GetErrorCode();
}

bool CKvSqliteConnection::Execute(const char* sql)
{
    CKvSqliteStatement statement(m_Db, sql);
    return statement.Run();
}

bool CKvSqliteConnection::ReadDataVersion(int64_t& version)
{
    CKvSqliteStatement statement(m_Db, "PRAGMA data_version");
    if (statement.Step() != EKvStep::Row)
        return false;
    version = statement.ColumnInt64(0);
    return true;
}

std::unique_ptr<CKvSqlStatement> CKvSqliteConnection::NewStatement(const std::string& sql)
{
    return std::make_unique<CKvSqliteStatement>(m_Db, sql);
}

// SQLite steps through a table without holding its rows.
std::unique_ptr<CKvSqlStatement> CKvSqliteConnection::NewWalkStatement(const std::string& sql)
{
    return NewStatement(sql);
}

int CKvSqliteConnection::GetErrorCode() const
{
    return CodeForOpenError(sqlite3_errcode(m_Db));
}
