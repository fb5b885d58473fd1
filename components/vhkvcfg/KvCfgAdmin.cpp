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

void CKvCfgAdmin::CloseStore()
{
    m_Db->Close();
}

int CKvCfgAdmin::ReadMeta(SKvMetaRow& row)
{
    if (!m_Db->IsOpen())
        return KV_ERR_NOT_OPENED;
    return ReadMetaRow(*m_Db, row);
}

int CKvCfgAdmin::GetSlot(int slot, std::string& text)
{
    if (!m_Db->IsOpen())
        return KV_ERR_NOT_OPENED;
    return ReadSlot(*m_Db, slot, text);
}

int CKvCfgAdmin::SetSlot(int slot, const std::string& text)
{
    return RunWrite([&](CKvStoreDb& db) { return WriteSlot(db, slot, text); });
}

int CKvCfgAdmin::ReadWebViews(std::vector<SKvWebViewRow>& rows)
{
    if (!m_Db->IsOpen())
        return KV_ERR_NOT_OPENED;
    rows.assign(KV_WEB_VIEW_COUNT, SKvWebViewRow());
    for (int number = 0; number < KV_WEB_VIEW_COUNT; ++number)
    {
        int code = ReadWebViewRow(*m_Db, number, rows[number]);
        if (code != KV_OK)
            return code;
    }
    return KV_OK;
}

int CKvCfgAdmin::WriteWebView(const SKvWebViewRow& row)
{
    return RunWrite([&](CKvStoreDb& db) { return WriteWebViewRow(db, row); });
}

int CKvCfgAdmin::ReadNodes(std::vector<SKvNodeRow>& rows)
{
    if (!m_Db->IsOpen())
        return KV_ERR_NOT_OPENED;
    rows.clear();
    int64_t position = 0;
    for (;;)
    {
        SKvNodeRow row;
        int code = ReadNodeAfter(*m_Db, position, row, position);
        if (code == KV_NODES_CODES.noRecords)
            return KV_OK;
        if (code != KV_OK)
            return code;
        rows.push_back(row);
    }
}

int CKvCfgAdmin::AddNode(const SKvNodeRow& row)
{
    return RunWrite([&](CKvStoreDb& db) { return InsertNode(db, row); });
}

int CKvCfgAdmin::ReplaceNodes(const std::vector<SKvNodeRow>& rows, const std::string& treeText)
{
    return RunWrite(
        [&](CKvStoreDb& db)
        {
            int code = DeleteNodes(db);
            for (size_t index = 0; code == KV_OK && index < rows.size(); ++index)
                code = InsertNode(db, rows[index]);
            return code == KV_OK ? WriteTreeText(db, treeText) : code;
        });
}

int CKvCfgAdmin::GetTreeText(std::string& text)
{
    if (!m_Db->IsOpen())
        return KV_ERR_NOT_OPENED;
    return ReadTreeText(*m_Db, text);
}

int CKvCfgAdmin::SetTreeText(const std::string& text)
{
    return RunWrite([&](CKvStoreDb& db) { return WriteTreeText(db, text); });
}
