#pragma once
// The connection to the configuration store: finds the product's data folder, creates the
// configuration database component and checks the store's version. Every store operation is one
// Connect ... Disconnect bracket on the component, with GetLastErrorCode read after the calls
// that can fail; a nonzero code becomes the operation's result.

#include "common/VhcBase.h"
#include "common/VhcString.h"
#include "platform/ComPtr.h"
#include "platform/ComVariant.h"
#include "store/KvCfgInterfaces.h"

#include <memory>
#include <vector>

class CKvAdvancedSettings;
class CKvIPC;
class CKvMetaSettings;
class CKvWebView20;
class CKvWebView20Settings;

// The only configuration version this tool reads and writes.
constexpr LONG KV_CONFIG_VERSION = 861;
// The component's answer to a save that another one overtook since this connection loaded.
constexpr LONG KV_CODE_WEB_ACCESS_CHANGED = 25213;
// Codes the connection raises itself (the others come from the component).
constexpr LONG KV_CODE_INVALID_OLE_OBJECT = 25001;
constexpr LONG KV_CODE_NOT_OPENED = 25005;
// The node walk has passed its last record.
constexpr LONG KV_CODE_NO_MORE_NODES = 25021;
constexpr LONG KV_CODE_NO_DATA_FOLDER = 25200;
constexpr LONG KV_CODE_NO_VERSION = 25205;
constexpr LONG KV_CODE_NEWER_VERSION = 25206;
constexpr LONG KV_CODE_OLDER_VERSION = 25207;
constexpr LONG KV_CODE_NOT_REGISTERED = 25209;
constexpr LONG KV_CODE_TOO_MANY_WEB_VIEWS = 25212;
constexpr int KV_WEB_VIEW_RECORDS = 128;

class CKvCfg : public CVhcBase
{
public:
    explicit CKvCfg(const char* objectName = "CKvCfg");
    CKvCfg(const CKvCfg&) = delete;
    CKvCfg& operator=(const CKvCfg&) = delete;
    ~CKvCfg() override;

    // 0, or 25200 (no data folder), 25209 (no component), a version code or a store code. A
    // failed Open leaves the connection closed.
    LONG Open();
    // Disconnects and releases the component and destroys the IPC object; safe when closed.
    void Close();
    int IsOpen() const { return m_Store ? 1 : 0; }
    LONG ReadMetaRecord(CKvMetaSettings& record);
    // The store's configuration version; 0 when it cannot be read or is not positive.
    LONG GetConfigVersion();

    // Settings slots (store/KvCfgSettings.cpp). A failed read leaves the record reset.
    LONG ReadAdvancedSettings(CKvAdvancedSettings& record);
    // Slots 1 to 9, and 10 when writeWebAccess is set, in one bracket; then notifies the engine.
    // A failing slot stores none of them and does not notify.
    LONG WriteAdvancedSettings(const CKvAdvancedSettings& record, int writeWebAccess);

    // Web View records (store/KvCfgWebViews.cpp). The load reads the slots and the records in
    // one bracket; it fails when the slots or a record cannot be read (the Web Views read
    // before a failed record stay in the list).
    LONG LoadWebViews(CKvWebView20Settings& record);
    // Writes the Web Views into records 0, 1, ..., empties the rest, and the slots with the Web
    // Access slot, in one bracket: all of it is stored, or (on any failure) none of it. Notifies
    // the engine when stored, and then appends what changed since this connection last loaded
    // or saved the Web Access to the audit trail (a save without a load before it is not
    // compared, so it records nothing).
    // 25213, and nothing written, when another connection saved the Web Access since this one
    // last loaded or saved it; a save without a load before it takes the store as it finds it.
    LONG SaveWebViews(const CKvWebView20Settings& record);
    // The audit trail of the Web Access: "<data folder>\Logs\webaccess-audit.log".
    CVhcString& GetAuditLogPath(CVhcString& result) const;
    // The errno of the last save's audit trail write; 0 when it was written (or had nothing).
    int GetAuditError() const { return m_AuditError; }

    // Converts a text handed out by the component into the program's text and frees it.
    static CVhcString& TakeStoreText(BSTR& text, CVhcString& result);

    const CVhcString& GetServerName() const { return m_ServerName; }
    // With a trailing backslash.
    const CVhcString& GetDataFolder() const { return m_DataFolder; }

    // Node records and the node tree (model/KvCfgNodes.cpp):
    // Copies one node record into the node; 25001, and the node unchanged, when the VARIANT
    // holds no record object.
    LONG ReadNodeRecord(const VARIANT& record, class CKvNode& node);
    // Loads every node record and the tree text into a new tree from rootId, which root then
    // holds (a tree it held before is released). A failed tree text leaves the single folder
    // "Load failed. Restart the application"; a failed Connect leaves root as it was.
    LONG LoadNodeTree(class CKvNode*& root, LONG rootId, int updateParents);
    // Builds the subtree of the id into ref from the parsed tree text; the loaded nodes that
    // the tree takes over leave the list. Always 0.
    LONG BuildSubtree(const class CKvTreeConfig& config, class CKvNodeList& nodes,
                      class CKvNode*& ref, LONG id, LONG depth);
    // Destroys the nodes reachable from ref; ref ends empty.
    void ReleaseTree(class CKvNode*& ref, LONG depth);

private:
    // A registry file that could not be read explains a missing data folder: its file, line and
    // reason into the assertion log, once per fault.
    static void LogUnreadableRegistry();
    // Connect, then GetLastErrorCode; 25005 when the connection is not open.
    LONG ConnectStore();
    LONG GetStoreError();
    // Ends the bracket; the answer is the code of the commit of the bracket's writes.
    LONG DisconnectStore();
    // Ends a bracket of writes that ended with code: the commit's code when the writes
    // succeeded; the engine is told when the bracket was stored.
    LONG FinishWrites(LONG code);
    LONG ReadSlotTexts(CVhcString* slotTexts);
    // Inside a bracket: the slots up to the Web Access slot (or the one before it).
    LONG WriteSlots(const CKvAdvancedSettings& record, int writeWebAccess);
    // The record objects of all 128 records; one that the list needs and that cannot be
    // handed out fails.
    LONG GetWebViewRecords(const CKvWebView20Settings& record, std::vector<CComVariant>& records);
    LONG WriteWebViewRecords(const CKvWebView20Settings& record, std::vector<CComVariant>& records);
    LONG ReadWebViewRecord(LONG number, CKvWebView20Settings& record, int& listEnds);
    // Keeps what the store now holds at the change count, and records the changes against
    // what it held before.
    void RememberWebAccess(const CKvWebView20Settings& record, LONGLONG change, int audit);
    // Inside a bracket, before its first write: starts the writes and claims the next change
    // count; 25213 when the store moved past the count this connection holds.
    LONG ClaimWebAccess(LONGLONG& claimed);

    CVhcString m_ServerName;
    CVhcString m_DataFolder;
    CComPtr<IKvCfgStore> m_Store;
    std::unique_ptr<CKvIPC> m_Ipc;
    // The Web Access as last loaded or saved through this connection.
    std::unique_ptr<CKvWebView20Settings> m_WebAccess;
    // The store's change count of the Web Access that m_WebAccess was read or written at.
    LONGLONG m_WebAccessChange = 0;
    int m_AuditError = 0;
};
