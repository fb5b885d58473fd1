/*
 * Opens and closes the connection to the configuration database component and reads its meta
 * record, wrapping each store call in a Connect ... Disconnect bracket. Open finds the data
 * folder, creates the IPC object and the component, then checks the version. Any failure after the
 * IPC object exists goes through Close. Write brackets end in FinishWrites, which makes the
 * commit's code the result and notifies through the IPC object.
 */
#include "store/KvCfg.h"

#include "common/ProductLocations.h"
#include "common/SysHelpers.h"
#include "platform/ComBstr.h"
#include "platform/ComVariant.h"
#include "platform/ProductKeys.h"
#include "platform/Registry.h"
#include "store/KvCfgStoreFactory.h"
#include "store/KvIPC.h"
#include "store/KvMetaSettings.h"
#include "store/KvWebView20Settings.h"

namespace
{
constexpr const char* TRACE_VALUE = "Configuration";

LONG CheckConfigVersion(LONG version)
{
    // For example, 861 gives 0, 860 gives 25207, 862 gives 25206, and 0, which GetConfigVersion
    // answers for an unreadable version, gives 25205.
    if (version == 0)
        return KV_CODE_NO_VERSION;
    if (version < KV_CONFIG_VERSION)
        return KV_CODE_OLDER_VERSION;
    if (version > KV_CONFIG_VERSION)
        return KV_CODE_NEWER_VERSION;
    return 0;
}
} // namespace

CKvCfg::CKvCfg(const char* objectName) : CVhcBase(objectName, 0) {}

CKvCfg::~CKvCfg()
{
    Close();
}

LONG CKvCfg::Open()
{
    // Closing first releases any component and IPC object left from an earlier Open.
    Close();
    ::GetDataFolder(m_DataFolder);
    if (m_DataFolder.IsEmpty())
    {
        LogUnreadableRegistry();
        return KV_CODE_NO_DATA_FOLDER;
    }
    m_DataFolder.EnsureTrailingBackslash();
    ::GetServerName(m_DataFolder, m_ServerName);
    m_Ipc = std::make_unique<CKvIPC>(m_DataFolder, GetName());
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(CreateKvCfgStore(m_Store.Receive())) || !m_Store)
    {
        Close();
        return KV_CODE_NOT_REGISTERED;
    }
    CKvMetaSettings meta;
    // The record is read here only for its result code; GetConfigVersion then reads it again in a
    // bracket of its own.
    LONG code = ReadMetaRecord(meta);
    if (code == 0)
        code = CheckConfigVersion(GetConfigVersion());
    if (code != 0)
    {
        Close();
        return code;
    }
    BindTraceFile(HKEY_LOCAL_MACHINE, kTraceKey, TRACE_VALUE);
    return 0;
}

void CKvCfg::Close()
{
    if (m_Store)
    {
        m_Store->Disconnect();
        m_Store.Release();
    }
    m_Ipc.reset();
}

LONG CKvCfg::ReadMetaRecord(CKvMetaSettings& record)
{
    record.Reset();
    LONG code = ConnectStore();
    CComVariant variant;
    if (code == 0)
    {
        m_Store->GetMetaRecord(variant.Receive());
        code = GetStoreError();
    }
    if (code == 0)
    {
        IKvMetaRecord* meta = variant.GetDispatch<IKvMetaRecord>();
        if (meta == nullptr)
            code = KV_CODE_INVALID_OLE_OBJECT;
        else
        {
            BSTR text = nullptr;
            // One BSTR is reused for each getter because TakeStoreText frees it after copying.
            meta->get_ConfigVersion(&text);
            TakeStoreText(text, record.ConfigVersion);
            meta->get_Text2(&text);
            TakeStoreText(text, record.Text2);
            meta->get_Number(&record.Number);
            meta->get_Text3(&text);
            TakeStoreText(text, record.Text3);
        }
    }
    // Runs even when Connect failed. Its own code is ignored so the first failure stays the
    // result, and with no component it only answers 25005.
    DisconnectStore();
    return code;
}

LONG CKvCfg::GetConfigVersion()
{
    CKvMetaSettings meta;
    ReadMetaRecord(meta);
    LONG version = ParseDecimal(meta.ConfigVersion);
    return version < 0 ? 0 : version;
}

LONG CKvCfg::ConnectStore()
{
    if (!m_Store)
        return KV_CODE_NOT_OPENED;
    m_Store->Connect();
    return GetStoreError();
}

LONG CKvCfg::GetStoreError()
{
    LONG code = 0;
    m_Store->GetLastErrorCode(&code);
    return code;
}

LONG CKvCfg::DisconnectStore()
{
    if (!m_Store)
        return KV_CODE_NOT_OPENED;
    m_Store->Disconnect();
    return GetStoreError();
}

void CKvCfg::LogUnreadableRegistry()
{
    // Kept across calls so a fault that repeats on every Open is logged only once.
    static std::string reported;
    const std::string fault = GetHiveParseError();
    if (fault.empty() || fault == reported)
        return;
    reported = fault;
    // "<file>: line <n>: <reason>" as the file and line of the log's entry.
    const size_t at = fault.rfind(": line ");
    const LONG line = at == std::string::npos ? 0 : ParseDecimal(fault.c_str() + at + 7);
    CVhcBase::AssertLog(0, fault.c_str(), line);
}

LONG CKvCfg::FinishWrites(LONG code)
{
    // The writes reach the store when the bracket ends; a failed commit is a failed write.
    const LONG commitCode = DisconnectStore();
    // An earlier write failure keeps its code over the commit's.
    if (code == 0)
        code = commitCode;
    // In this file m_Ipc is set whenever m_Store is, and a closed connection yields 25005 above,
    // so the notify is reached only with an IPC object.
    if (code == 0)
        m_Ipc->NotifyConfigChanged();
    return code;
}

CVhcString& CKvCfg::TakeStoreText(BSTR& text, CVhcString& result)
{
    result.Assign(CComBstr::ToUtf8(text).c_str());
    FreeWideText(text);
    return result;
}
