/*
 * Opens and runs one PostgreSQL connection for the store through libpq. Open checks and completes
 * the connection text, connects, silences server notices and sets UTF-8; the other methods hand
 * out statements and cursors, run transactions and report errors. Each Begin numbers the
 * transaction, so a cursor can tell whether the transaction it was declared in is still the
 * current one. Writers serialize on a transaction-scoped advisory lock rather than on the
 * isolation level.
 */
#include "components/vhkvcfg/KvPgConnection.h"

#include "components/vhkvcfg/KvErrorCodes.h"
#include "components/vhkvcfg/KvPgCursor.h"
#include "components/vhkvcfg/KvPgResult.h"
#include "components/vhkvcfg/KvPgStatement.h"

#include <cctype>
#include <cstring>

namespace
{
// The writers of one store database wait for each other on this advisory lock.
constexpr const char* KV_WRITE_LOCK_SQL = "SELECT pg_advisory_xact_lock(25000)";

// Server notices ("there is no transaction in progress") are no errors of the store.
void IgnoreNotice(void*, const char*) {}

// A bare word names a service of the service file, as "service=word" does.
bool IsServiceName(const std::string& text)
{
    if (text.empty())
        return false;
    for (unsigned char c : text)
    {
        if (!isalnum(c) && c != '_' && c != '-' && c != '.')
            return false;
    }
    return true;
}
} // namespace

std::string CKvPgConnection::ToConnectionText(const std::string& text)
{
    // For example "prod_db" becomes "service=prod_db", while "host=x dbname=y" holds '=' and a
    // space and stays as given.
    return IsServiceName(text) ? "service=" + text : text;
}

int CKvPgConnection::Open(const std::string& text, std::unique_ptr<CKvDbConnection>& connection,
                          std::string& cause)
{
    // The text is checked before any connect, so a password in it is refused without ever reaching
    // the server.
    if (!CheckConnectionText(text, cause))
        return KV_ERR_CANNOT_OPEN;
    PGconn* conn = PQconnectdb(ToConnectionText(text).c_str());
    if (conn == nullptr)
    {
        cause = "out of memory";
        return KV_ERR_MEMORY;
    }
    // The connection is owned at once, so the destructor's PQfinish runs on each failure path
    // below; libpq needs this even for a failed connection.
    std::unique_ptr<CKvPgConnection> opened(new CKvPgConnection(conn));
    if (PQstatus(conn) != CONNECTION_OK)
    {
        cause = opened->GetError();
        // A connection refused for want of a password, or despite one, counts as an access error
        // rather than a failure to open.
        return PQconnectionNeedsPassword(conn) || PQconnectionUsedPassword(conn)
                   ? KV_ERR_NO_ACCESS
                   : KV_ERR_CANNOT_OPEN;
    }
    PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
    if (PQsetClientEncoding(conn, "UTF8") != 0)
    {
        cause = opened->GetError();
        return KV_ERR_CANNOT_OPEN;
    }
    connection = std::move(opened);
    return KV_OK;
}

bool CKvPgConnection::CheckConnectionText(const std::string& text, std::string& cause)
{
    char* error = nullptr;
    // The text is parsed after the same service-name expansion that Open uses, so both see the
    // same text.
    PQconninfoOption* options = PQconninfoParse(ToConnectionText(text).c_str(), &error);
    if (options == nullptr)
    {
        cause = "the connection text cannot be read: ";
        cause += error != nullptr ? error : "out of memory";
        PQfreemem(error);
        // libpq's messages end in a newline, which is trimmed so that cause reads as one line.
        while (!cause.empty() && cause.back() == '\n')
            cause.pop_back();
        return false;
    }
    bool password = false;
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option)
    {
        // Only a nonempty password keyword counts. PQconninfoParse does not expand a service file,
        // so a password kept there is not seen here.
        if (strcmp(option->keyword, "password") == 0 && option->val != nullptr &&
            *option->val != '\0')
            password = true;
    }
    PQconninfoFree(options);
    if (password)
        cause = "the connection text holds a password; keep it in ~/.pgpass, the file that "
                "PGPASSFILE names, or the service file instead";
    return !password;
}

CKvPgConnection::~CKvPgConnection()
{
    PQfinish(m_Conn);
}

bool CKvPgConnection::Execute(const char* sql)
{
    // The result is cleared when the wrapper goes out of scope, and only success or failure is
    // kept.
    CKvPgResult result(PQexec(m_Conn, sql));
    return result.IsOk();
}

std::unique_ptr<CKvSqlStatement> CKvPgConnection::NewStatement(const std::string& sql)
{
    return std::make_unique<CKvPgStatement>(*this, sql);
}

std::unique_ptr<CKvSqlStatement> CKvPgConnection::NewWalkStatement(const std::string& sql)
{
    return std::make_unique<CKvPgCursor>(*this, sql);
}

bool CKvPgConnection::Begin(const char* sql)
{
    // The number is counted before BEGIN runs, so even a failed Begin makes the transaction
    // numbers held by earlier cursors stale.
    ++m_TransactionNumber;
    return Execute(sql);
}

bool CKvPgConnection::BeginRead()
{
    return Begin("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY");
}

// Each statement of the write sees the newest committed state, and no other writer commits
// while this one holds the lock.
bool CKvPgConnection::BeginWrite()
{
    // A timeout of 0 would wait for ever; SQLite's 0 means not waiting at all.
    const int timeout = GetStoreBusyTimeout() > 0 ? GetStoreBusyTimeout() : 1;
    // SET LOCAL lasts only until the end of this transaction, and a bare number means
    // milliseconds; for example, a busy timeout of 5000 gives "SET LOCAL lock_timeout = 5000".
    const std::string setTimeout = "SET LOCAL lock_timeout = " + std::to_string(timeout);
    // The order is needed: SET LOCAL acts only inside a transaction, and the timeout must be in
    // place before the lock wait it limits. The && chain stops at the first step that fails.
    return Begin("BEGIN ISOLATION LEVEL READ COMMITTED") && Execute(setTimeout.c_str()) &&
           Execute(KV_WRITE_LOCK_SQL);
}

// COMMIT of a transaction that failed ends it with ROLLBACK and no error.
bool CKvPgConnection::Commit()
{
    CKvPgResult result(PQexec(m_Conn, "COMMIT"));
    // Checking the command tag catches the case in the comment above, where the server answers the
    // COMMIT with the tag ROLLBACK and an OK status.
    return result.IsOk() && strcmp(PQcmdStatus(result.Get()), "COMMIT") == 0;
}

bool CKvPgConnection::InTransaction() const
{
    const PGTransactionStatusType status = PQtransactionStatus(m_Conn);
    // PQTRANS_INERROR counts as being in a transaction, since the failed transaction still has to
    // be ended.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

std::string CKvPgConnection::GetError() const
{
    std::string text = PQerrorMessage(m_Conn);
    // Trailing newlines and spaces are trimmed.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

int CKvPgConnection::GetErrorCode() const
{
    // Gives KV_ERR_CANNOT_OPEN whatever the state of the connection.
    return KV_ERR_CANNOT_OPEN;
}

std::string CKvPgConnection::AdaptSchemaSql(const std::string& sql) const
{
    std::string adapted;
    bool quoted = false;
    // Replaces the whole word TEXT outside single quotes with BYTEA. For example "name TEXT,"
    // becomes "name BYTEA,", while "TEXTS" and 'TEXT' stay as they are; the match is
    // case-sensitive, so "text" is kept.
    for (size_t at = 0; at < sql.size(); ++at)
    {
        if (sql[at] == '\'')
            quoted = !quoted;
        const bool wordStart = at == 0 || !isalnum(static_cast<unsigned char>(sql[at - 1]));
        const bool wordEnd =
            at + 4 >= sql.size() || !isalnum(static_cast<unsigned char>(sql[at + 4]));
        if (!quoted && wordStart && wordEnd && sql.compare(at, 4, "TEXT") == 0)
        {
            adapted += "BYTEA";
            // Skips the next three letters, and the loop's ++at steps past the fourth.
            at += 3;
        }
        else
            adapted += sql[at];
    }
    return adapted;
}

std::string CKvPgConnection::MakeName(const char* prefix)
{
    // The counter is pre-incremented, so the first name ends in 1; names are unique only within
    // this connection.
    return prefix + std::to_string(++m_NextName);
}
