#include "components/vhkvcfg/KvCfgAdmin.h"

#include "components/vhkvcfg/KvErrorCodes.h"
#include "components/vhkvcfg/KvStoreDb.h"
#include "components/vhkvcfg/KvStoreLocation.h"
#include "components/vhkvcfg/KvStoreTables.h"
#include "platform/Paths.h"

#include <cerrno>
#include <sys/stat.h>

namespace
{
// Makes the folder and its missing parents, each readable and writable for owner and group.
bool MakeFolders(const std::string& folder)
{
    struct stat info;
    if (folder.empty() || stat(folder.c_str(), &info) == 0)
        return true;
    size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash)))
        return false;
    if (mkdir(folder.c_str(), 0770) != 0 && errno != EEXIST)
        return false;
    chmod(folder.c_str(), 0770);
    return true;
}

std::string ParentFolder(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// One row of the node walk; the row's texts keep their buffers from node to node.
void TakeNodeRow(const CKvSqlStatement& statement, SKvNodeRow& row)
{
    row.parentId = statement.ColumnInt(KV_NODE_WALK_POSITION_COLUMN + 1);
    for (int index = 0; index < KV_NODE_FIELD_COUNT; ++index)
    {
        const int column = KV_NODE_WALK_FIRST_FIELD_COLUMN + index;
        if (GetNodeField(index).kind == EKvFieldKind::Text)
            row.values[index].assign(statement.ColumnTextView(column));
        else
            row.values[index] = std::to_string(statement.ColumnInt(column));
    }
}
} // namespace

CKvCfgAdmin::CKvCfgAdmin() : m_Db(std::make_unique<CKvStoreDb>()) {}

CKvCfgAdmin::~CKvCfgAdmin() = default;

template <class Write> int CKvCfgAdmin::RunWrite(Write write)
{
    int code = m_Db->BeginWrite(KV_ERR_CANNOT_OPEN);
    if (code != KV_OK)
        return code;
    code = write(*m_Db);
    if (code != KV_OK)
    {
        m_Db->Rollback();
        return code;
    }
    return m_Db->Commit(KV_ERR_CANNOT_OPEN);
}

template <class Read> int CKvCfgAdmin::RunRead(int failCode, Read read)
{
    if (!m_Db->IsOpen())
        return KV_ERR_NOT_OPENED;
    // Inside a transaction that runs already the reads see its state.
    if (!sqlite3_get_autocommit(m_Db->GetHandle()))
        return read(*m_Db);
    if (!m_Db->Execute("BEGIN"))
        return failCode;
    int code = read(*m_Db);
    if (m_Db->Execute("COMMIT"))
        return code;
    m_Db->Rollback();
    return code != KV_OK ? code : failCode;
}

int CKvCfgAdmin::CreateStore(const std::string& dataFolder, const std::string& version)
{
    std::string path = MakeStoreFilePath(dataFolder);
    if (!MakeFolders(ParentFolder(path)))
        return KV_ERR_NO_ACCESS;
    return m_Db->Create(path, version);
}

int CKvCfgAdmin::OpenStore(const std::string& dataFolder)
{
    return m_Db->Open(MakeStoreFilePath(dataFolder));
}

const std::string& CKvCfgAdmin::GetLastCause() const
{
    return m_Db->GetLastCause();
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

int CKvCfgAdmin::SetSlot(int slot, const std::string& text)
{
    return RunWrite([&](CKvStoreDb& db) { return WriteSlot(db, slot, text); });
}

int CKvCfgAdmin::ReadWebViews(std::vector<SKvWebViewRow>& rows)
{
    return RunRead(KV_WEB_VIEWS_CODES.query,
                   [&](CKvStoreDb& db)
                   {
                       rows.assign(KV_WEB_VIEW_COUNT, SKvWebViewRow());
                       for (int number = 0; number < KV_WEB_VIEW_COUNT; ++number)
                       {
                           int code = ReadWebViewRow(db, number, rows[number]);
                           if (code != KV_OK)
                               return code;
                       }
                       return KV_OK;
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
                       CKvStoreDb::CStatementUse statement = db.Prepare(GetNodeWalkSql());
                       statement->BindInt(1, 0);
                       SKvNodeRow row;
                       int result = statement->Step();
                       for (; result == SQLITE_ROW; result = statement->Step())
                       {
                           TakeNodeRow(*statement, row);
                           if (!visit(row))
                               return KV_OK;
                       }
                       return result == SQLITE_DONE ? KV_OK : KV_NODES_CODES.query;
                   });
}

int CKvCfgAdmin::ReadNodes(std::vector<SKvNodeRow>& rows)
{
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
    return ReplaceNodes(
        rows.size(), [&](size_t index, SKvNodeRow& row) { row = rows[index]; }, treeText);
}

int CKvCfgAdmin::ReplaceNodes(size_t count, const TKvNodeRowFill& fill, const std::string& treeText)
{
    return RunWrite(
        [&](CKvStoreDb& db)
        {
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
