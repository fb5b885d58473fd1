/*
 * Administers a configuration store held either as an SQLite file below a data folder or in a
 * PostgreSQL database named by a connection text, through one owned CKvStoreDb. Each read goes
 * through RunRead, which opens a read transaction and rolls it back, or joins a transaction
 * already running; each write goes through RunWrite, which begins a write transaction, rolls back
 * at the first error code and commits otherwise. m_Cause holds a cause set here and is cleared at
 * the start of each call, so GetLastCause falls back to the database's own cause. CopyStore nests
 * the two: a read on the source around a write on this store.
 */
#include "components/vhkvcfg/KvCfgAdmin.h"

#include "components/vhkvcfg/KvConnectionFile.h"
#include "components/vhkvcfg/KvErrorCodes.h"
#include "components/vhkvcfg/KvPgConnection.h"
#include "components/vhkvcfg/KvStoreDb.h"
#include "components/vhkvcfg/KvStoreLocation.h"
#include "components/vhkvcfg/KvStoreTables.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Makes the folder and its missing parents, each readable and writable for owner and group.
bool MakeFolders(const std::string& folder)
{
    struct stat info;
    // An existing path counts as done, whatever kind of entry it is; an empty path ends the
    // recursion.
    if (folder.empty() || stat(folder.c_str(), &info) == 0)
        return true;
    size_t slash = folder.find_last_of('/');
    // Parents are made first, recursing up to the first one that exists; slash > 0 stops before
    // the empty piece left by a leading '/'.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash)))
        return false;
    // EEXIST accepts a folder that another process made meanwhile.
    if (mkdir(folder.c_str(), 0770) != 0 && errno != EEXIST)
        return false;
    // chmod sets 0770 exactly, since the mode given to mkdir is reduced by the umask.
    chmod(folder.c_str(), 0770);
    return true;
}

std::string ParentFolder(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // A path without '/' gives an empty parent, which MakeFolders treats as nothing to make.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

CKvCfgAdmin::CKvCfgAdmin() : m_Db(std::make_unique<CKvStoreDb>()) {}

CKvCfgAdmin::~CKvCfgAdmin() = default;

template <class Write> int CKvCfgAdmin::RunWrite(Write write)
{
    m_Cause.clear();
    int code = m_Db->BeginWrite(KV_ERR_CANNOT_OPEN);
    if (code != KV_OK)
        return code;
    // The write callback runs only after the transaction began.
    code = write(*m_Db);
    if (code != KV_OK)
    {
        // Any code other than KV_OK from the callback undoes every change of this call; for
        // example, a ReplaceNodes that fails during the insert keeps the old nodes.
        m_Db->Rollback();
        return code;
    }
    return m_Db->Commit(KV_ERR_CANNOT_OPEN);
}

template <class Read> int CKvCfgAdmin::RunRead(int failCode, Read read)
{
    m_Cause.clear();
    if (!m_Db->IsOpen())
        return KV_ERR_NOT_OPENED;
    // Inside a transaction that runs already the reads see its state.
    if (m_Db->InTransaction())
        return read(*m_Db);
    // failCode is reported instead of BeginRead's own code, so each caller names the table it
    // meant to read.
    if (m_Db->BeginRead() != KV_OK)
        return failCode;
    int code = read(*m_Db);
    // A read changed nothing, so it is ended with Rollback instead of Commit.
    m_Db->Rollback();
    return code;
}

int CKvCfgAdmin::Fail(int code, const std::string& cause)
{
    m_Cause = cause;
    return code;
}

int CKvCfgAdmin::CreateStore(const std::string& dataFolder, const std::string& version)
{
    m_Cause.clear();
    std::string path = MakeStoreFilePath(dataFolder);
    // Only the parent folder of the store file is made here; the file itself is left to Create.
    if (!MakeFolders(ParentFolder(path)))
        return KV_ERR_NO_ACCESS;
    return m_Db->Create(MakeSqliteTarget(dataFolder), version);
}

int CKvCfgAdmin::CreateDatabaseStore(const std::string& dataFolder,
                                     const std::string& connectionText, const std::string& version)
{
    m_Cause.clear();
    std::string cause;
    // Nothing is made for a text that the connection file could not hold.
    if (!CKvPgConnection::CheckConnectionText(connectionText, cause))
        return Fail(KV_ERR_CANNOT_OPEN, cause);
    int code = m_Db->Create(MakePostgresTarget(connectionText), version);
    // The connection file is written only after the database store was made, and only when a data
    // folder is given.
    if (code == KV_OK && !dataFolder.empty())
        code = SetStoreConnection(dataFolder, connectionText);
    return code;
}

int CKvCfgAdmin::OpenStore(const std::string& dataFolder)
{
    m_Cause.clear();
    // OpenStoreFile always opens the SQLite file and OpenDatabaseStore always the database; this
    // one leaves the choice to LocateStore.
    return m_Db->Open(LocateStore(dataFolder));
}

int CKvCfgAdmin::OpenStoreFile(const std::string& dataFolder)
{
    m_Cause.clear();
    return m_Db->Open(MakeSqliteTarget(dataFolder));
}

int CKvCfgAdmin::OpenDatabaseStore(const std::string& connectionText)
{
    m_Cause.clear();
    return m_Db->Open(MakePostgresTarget(connectionText));
}

int CKvCfgAdmin::SetStoreConnection(const std::string& dataFolder,
                                    const std::string& connectionText)
{
    m_Cause.clear();
    const std::string path = MapPath(MakeConnectionFilePathText(dataFolder));
    if (!MakeFolders(ParentFolder(path)))
        return Fail(KV_ERR_NO_ACCESS, ParentFolder(path) + ": cannot be made");
    // An empty connection text removes the connection file, and a file that is already gone counts
    // as success.
    if (!connectionText.empty())
        return WriteConnectionFile(path, connectionText, m_Cause);
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        return Fail(KV_ERR_NO_ACCESS, path + ": " + strerror(errno));
    return KV_OK;
}

int CKvCfgAdmin::CopyStore(CKvCfgAdmin& source)
{
    m_Cause.clear();
    // The source's read transaction stays open around the whole write, so the copy sees one state
    // of the source; a failed write rolls back only this store.
    return source.RunRead(
        KV_META_CODES.query, [&](CKvStoreDb& from)
        { return RunWrite([&](CKvStoreDb& to) { return CopyStoreRows(from, to); }); });
}

const std::string& CKvCfgAdmin::GetLastCause() const
{
    // A cause set here takes precedence; otherwise the cause the database recorded is returned.
    return m_Cause.empty() ? m_Db->GetLastCause() : m_Cause;
}

void CKvCfgAdmin::CloseStore()
{
    m_Db->Close();
}

int CKvCfgAdmin::ReadMeta(SKvMetaRow& row)
{
    return RunRead(KV_META_CODES.query, [&](CKvStoreDb& db) { return ReadMetaRow(db, row); });
}

int CKvCfgAdmin::GetSlot(int slot, std::string& text)
{
    return RunRead(KV_ADVANCED_CODES.query,
                   [&](CKvStoreDb& db) { return ReadSlot(db, slot, text); });
}

int CKvCfgAdmin::SetSlot(int slot, const std::string& text, bool raisesWebAccessChange)
{
    return RunWrite(
        [&](CKvStoreDb& db)
        {
            const int code = WriteSlot(db, slot, text);
            // The web-access change is raised in the same transaction and only after the slot was
            // written, so a failure of either undoes both.
            return code == KV_OK && raisesWebAccessChange ? RaiseWebAccessChange(db) : code;
        });
}

int CKvCfgAdmin::ReadWebViews(std::vector<SKvWebViewRow>& rows)
{
    return RunRead(KV_WEB_VIEWS_CODES.query,
                   [&](CKvStoreDb& db)
                   {
                       const int code = ReadWebViewRows(db, rows);
                       // A store that lacks a record reads as reading that record alone does.
                       return code == KV_OK && rows.size() != KV_WEB_VIEW_COUNT
                                  ? KV_WEB_VIEWS_CODES.noRecords
                                  : code;
                   });
}

int CKvCfgAdmin::WriteWebView(const SKvWebViewRow& row)
{
    return RunWrite([&](CKvStoreDb& db) { return WriteWebViewRow(db, row); });
}

int CKvCfgAdmin::WriteWebViews(const std::vector<SKvWebViewRow>& rows)
{
    return RunWrite(
        [&](CKvStoreDb& db)
        {
            int code = KV_OK;
            // Stops at the first failing row; RunWrite then rolls back the rows already written.
            for (size_t index = 0; code == KV_OK && index < rows.size(); ++index)
                code = WriteWebViewRow(db, rows[index]);
            return code;
        });
}

int CKvCfgAdmin::WalkNodes(const std::function<bool(const SKvNodeRow& row)>& visit)
{
    return RunRead(KV_NODES_CODES.query,
                   [&](CKvStoreDb& db)
                   {
                       const std::unique_ptr<CKvSqlStatement> statement =
                           db.PrepareWalk(GetNodeWalkSql());
                       statement->BindInt(1, 0);
                       SKvNodeRow row;
                       EKvStep result = statement->Step();
                       for (; result == EKvStep::Row; result = statement->Step())
                       {
                           TakeNodeRow(*statement, row);
                           // A visitor that answers false ends the walk early with KV_OK, not with
                           // an error.
                           if (!visit(row))
                               return KV_OK;
                       }
                       // Any step result other than Row or Done ends the walk with the nodes'
                       // query code.
                       return result == EKvStep::Done ? KV_OK : KV_NODES_CODES.query;
                   });
}

int CKvCfgAdmin::ReadNodes(std::vector<SKvNodeRow>& rows)
{
    // rows is cleared first, so after a failed walk it holds only the rows read before the
    // failure.
    rows.clear();
    return WalkNodes(
        [&](const SKvNodeRow& row)
        {
            rows.push_back(row);
            return true;
        });
}

int CKvCfgAdmin::AddNode(const SKvNodeRow& row)
{
    return RunWrite(
        [&](CKvStoreDb& db)
        { return InsertNodes(db, 1, [&](size_t, SKvNodeRow& filled) { filled = row; }); });
}

int CKvCfgAdmin::ReplaceNodes(const std::vector<SKvNodeRow>& rows, const std::string& treeText)
{
    // The vector form passes its size as count, and its fill copies rows[index] into each row
    // asked for.
    return ReplaceNodes(
        rows.size(), [&](size_t index, SKvNodeRow& row) { row = rows[index]; }, treeText);
}

int CKvCfgAdmin::ReplaceNodes(size_t count, const TKvNodeRowFill& fill, const std::string& treeText)
{
    return RunWrite(
        [&](CKvStoreDb& db)
        {
            // Delete, insert and the tree text run in one write transaction, so a failure at any
            // step rolls back all three.
            int code = DeleteNodes(db);
            if (code == KV_OK)
                code = InsertNodes(db, count, fill);
            return code == KV_OK ? WriteTreeText(db, treeText) : code;
        });
}

int CKvCfgAdmin::GetTreeText(std::string& text)
{
    return RunRead(KV_TREE_CODES.query, [&](CKvStoreDb& db) { return ReadTreeText(db, text); });
}

int CKvCfgAdmin::SetTreeText(const std::string& text)
{
    return RunWrite([&](CKvStoreDb& db) { return WriteTreeText(db, text); });
}
