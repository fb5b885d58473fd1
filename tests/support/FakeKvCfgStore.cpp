/*
 * Implements the scripted fake of the configuration database component. Every operation goes
 * through BeginCall, which records the call, counts its occurrence, and picks a scripted code or
 * the not-opened code. It then goes through Done, which keeps that code for GetLastErrorCode and
 * answers S_OK, so errors travel only through the last error code. Record-returning operations
 * hand out dispatch objects holding copies of rows, unless PutScriptedVariant puts a scripted
 * VARIANT in their place. CFakeWebViewRecord copies come back in through PutWebViewRecord, and
 * CFakeKvCfgStoreInstaller makes the factory hand this one fake to every open.
 */
#include "tests/support/FakeKvCfgStore.h"

#include "components/vhkvcfg/KvTextValue.h"
#include "store/KvCfgStoreFactory.h"

namespace
{
// Codes the fake answers on its own; a code set with FailAt replaces them at the chosen
// occurrence.
constexpr LONG kNotOpened = 25005;
constexpr LONG kInvalidObject = 25001;
constexpr LONG kAdvancedNoRecords = 25195;
constexpr LONG kWebViewsNoRecords = 25146;
constexpr LONG kNodesNoRecords = 25021;
constexpr LONG kWebAccessChanged = 25213;

// Read-only object over a copy of the meta row taken at GetMetaRecord, so later edits through
// Meta() do not show in an object already handed out.
class CFakeMetaRecord : public CKvDispatchObject<IKvMetaRecord, IID_IKvMetaRecord>
{
public:
    explicit CFakeMetaRecord(const SFakeMetaRow& row) : m_Row(row) {}

    HRESULT get_ConfigVersion(BSTR* value) override
    {
        return PutTextOut(m_Row.configVersion, value);
    }
    HRESULT get_Text2(BSTR* value) override { return PutTextOut(m_Row.text2, value); }
    HRESULT get_Number(LONG* value) override
    {
        *value = m_Row.number;
        return S_OK;
    }
    HRESULT get_Text3(BSTR* value) override { return PutTextOut(m_Row.text3, value); }

private:
    SFakeMetaRow m_Row;
};

// Holds a copy of its record; PutWebViewRecord stores the copy back under its number.
class CFakeWebViewRecord : public CKvDispatchObject<IKvWebViewRecord, IID_IKvWebViewRecord>
{
public:
    CFakeWebViewRecord(LONG number, const SFakeWebViewRow& row) : m_Number(number), m_Row(row) {}

    LONG GetNumber() const { return m_Number; }
    const SFakeWebViewRow& GetRow() const { return m_Row; }

    HRESULT get_Enabled(VARIANT_BOOL* value) override { return Get(m_Row.enabled, value); }
    HRESULT put_Enabled(VARIANT_BOOL value) override { return Put(m_Row.enabled, value); }
    HRESULT get_ShowInIndex(VARIANT_BOOL* value) override { return Get(m_Row.showInIndex, value); }
    HRESULT put_ShowInIndex(VARIANT_BOOL value) override { return Put(m_Row.showInIndex, value); }
    HRESULT get_Name(BSTR* value) override { return PutTextOut(m_Row.name, value); }
    HRESULT put_Name(BSTR value) override { return PutText(m_Row.name, value); }
    HRESULT get_AuxText1(BSTR* value) override { return PutTextOut(m_Row.auxText1, value); }
    HRESULT put_AuxText1(BSTR value) override { return PutText(m_Row.auxText1, value); }
    HRESULT get_FolderId(LONG* value) override { return Get(m_Row.folderId, value); }
    HRESULT put_FolderId(LONG value) override { return Put(m_Row.folderId, value); }
    HRESULT get_FiltersText(BSTR* value) override { return PutTextOut(m_Row.filtersText, value); }
    HRESULT put_FiltersText(BSTR value) override { return PutText(m_Row.filtersText, value); }
    HRESULT get_ClientRefreshSecs(LONG* value) override
    {
        return Get(m_Row.clientRefreshSecs, value);
    }
    HRESULT put_ClientRefreshSecs(LONG value) override
    {
        return Put(m_Row.clientRefreshSecs, value);
    }
    HRESULT get_AuxText2(BSTR* value) override { return PutTextOut(m_Row.auxText2, value); }
    HRESULT put_AuxText2(BSTR value) override { return PutText(m_Row.auxText2, value); }

private:
    // Shared bodies of the getters and setters; none of them can fail, so each answers S_OK.
    template <class T> static HRESULT Get(T stored, T* value)
    {
        *value = stored;
        return S_OK;
    }
    template <class T> static HRESULT Put(T& stored, T value)
    {
        stored = value;
        return S_OK;
    }
    // BSTR texts are kept as UTF-8, like every text of the fake's rows.
    static HRESULT PutText(std::string& stored, BSTR value)
    {
        stored = CComBstr::ToUtf8(value);
        return S_OK;
    }

    // The record number it was read from, 0 to 127, used as the index when it is put back.
    LONG m_Number;
    SFakeWebViewRow m_Row;
};
} // namespace

// Ten empty slot texts and 128 default Web View rows; slot n lives at index n - 1.
CFakeKvCfgStore::CFakeKvCfgStore() : m_Slots(kSlotCount), m_WebViews(kWebViewCount) {}

void CFakeKvCfgStore::FailAt(const std::string& operation, int occurrence, LONG code)
{
    // A later call for the same operation and occurrence replaces the code, and the entry stays
    // until ClearScript.
    m_Failures[{operation, occurrence}] = code;
}

void CFakeKvCfgStore::AnswerVariantAt(const std::string& operation, int occurrence,
                                      EFakeVariant kind)
{
    m_Variants[{operation, occurrence}] = kind;
}

void CFakeKvCfgStore::ClearScript()
{
    m_Failures.clear();
    m_Variants.clear();
}

// GetLastErrorCode is in m_Calls but never in m_CallCounts, so it is filtered here by name.
std::vector<std::string> CFakeKvCfgStore::GetOperations() const
{
    std::vector<std::string> operations;
    for (const SFakeCall& call : m_Calls)
    {
        if (call.operation != "GetLastErrorCode")
            operations.push_back(call.operation);
    }
    return operations;
}

int CFakeKvCfgStore::CountCalls(const std::string& operation) const
{
    auto found = m_CallCounts.find(operation);
    return found == m_CallCounts.end() ? 0 : found->second;
}

void CFakeKvCfgStore::ResetCalls()
{
    m_Calls.clear();
    m_CallCounts.clear();
}

// The call is recorded and counted before the script is looked up, so the first call of an
// operation looks for occurrence 1. A scripted code wins over the bracket check, so a failure can
// be scripted even before Connect. With none, 25005 comes only when connectNeeded is set and no
// Connect has succeeded.
LONG CFakeKvCfgStore::BeginCall(const std::string& operation, LONG argument,
                                const std::string& text, bool connectNeeded)
{
    m_Calls.push_back({operation, argument, text});
    int occurrence = ++m_CallCounts[operation];
    auto failure = m_Failures.find({operation, occurrence});
    if (failure != m_Failures.end())
        return failure->second;
    return connectNeeded && !m_Connected ? kNotOpened : 0;
}

// Must run after BeginCall for the same operation, because CountCalls then gives the occurrence
// just counted. Example: after the second GetNextNode, the entry for GetNextNode and 2 is used.
bool CFakeKvCfgStore::PutScriptedVariant(const std::string& operation, VARIANT* record)
{
    auto scripted = m_Variants.find({operation, CountCalls(operation)});
    if (scripted == m_Variants.end())
        return false;
    switch (scripted->second)
    {
    // VariantInit in the caller already left VT_EMPTY, so nothing is written, but true still keeps
    // the caller from making a record.
    case EFakeVariant::Empty:
        break;
    case EFakeVariant::Number:
        record->vt = VT_I4;
        record->lVal = 42;
        break;
    case EFakeVariant::NullDispatch:
        record->vt = VT_DISPATCH;
        record->pdispVal = nullptr;
        break;
    }
    return true;
}

// Every operation answers S_OK. The outcome is only in the code kept for GetLastErrorCode, which
// the next operation overwrites.
HRESULT CFakeKvCfgStore::Done(LONG code)
{
    m_LastError = code;
    return S_OK;
}

HRESULT CFakeKvCfgStore::GetLastErrorCode(LONG* code)
{
    // Recorded for GetCalls but not counted, so it cannot be scripted and moves no occurrence.
    m_Calls.push_back({"GetLastErrorCode", 0, ""});
    *code = m_LastError;
    return S_OK;
}

HRESULT CFakeKvCfgStore::Connect()
{
    LONG code = BeginCall("Connect", 0, "", false);
    // A failed Connect leaves the connected state as it was.
    if (code == 0)
        m_Connected = true;
    return Done(code);
}

HRESULT CFakeKvCfgStore::Disconnect()
{
    LONG code = BeginCall("Disconnect", 0, "", false);
    // Cleared even when a code was scripted for this Disconnect.
    m_Connected = false;
    return Done(code);
}

HRESULT CFakeKvCfgStore::GetMetaRecord(VARIANT* record)
{
    VariantInit(record);
    LONG code = BeginCall("GetMetaRecord");
    if (code == 0 && !PutScriptedVariant("GetMetaRecord", record))
        PutDispatchOut(new CFakeMetaRecord(m_Meta), record);
    return Done(code);
}

HRESULT CFakeKvCfgStore::GetTreeConfig(BSTR* text)
{
    *text = nullptr;
    LONG code = BeginCall("GetTreeConfig");
    if (code == 0)
        PutTextOut(m_TreeText, text);
    return Done(code);
}

HRESULT CFakeKvCfgStore::UpdateParents()
{
    return Done(BeginCall("UpdateParents"));
}

HRESULT CFakeKvCfgStore::GetFirstNode(BSTR filter, LONG mode, VARIANT* record)
{
    VariantInit(record);
    LONG code = BeginCall("GetFirstNode", mode, CComBstr::ToUtf8(filter));
    // The fake holds no nodes: without a scripted VARIANT every node read answers the no-records
    // code.
    if (code == 0 && !PutScriptedVariant("GetFirstNode", record))
        code = kNodesNoRecords;
    return Done(code);
}

HRESULT CFakeKvCfgStore::GetNextNode(VARIANT* record)
{
    VariantInit(record);
    LONG code = BeginCall("GetNextNode");
    if (code == 0 && !PutScriptedVariant("GetNextNode", record))
        code = kNodesNoRecords;
    return Done(code);
}

HRESULT CFakeKvCfgStore::GetAdvancedSetting(LONG slot, BSTR* text)
{
    *text = nullptr;
    LONG code = BeginCall("GetAdvancedSetting", slot);
    // Checked before Slot, whose at() would throw. Example: slot 0 or 11 gives the no-records
    // code, while slot 10 reads m_Slots[9].
    if (code == 0 && (slot < 1 || slot > kSlotCount))
        code = kAdvancedNoRecords;
    if (code == 0)
        PutTextOut(Slot(slot), text);
    return Done(code);
}

HRESULT CFakeKvCfgStore::SetAdvancedSetting(LONG slot, BSTR text)
{
    // Converted before BeginCall, so the recorded text is there even when the call then fails.
    std::string value = CComBstr::ToUtf8(text);
    LONG code = BeginCall("SetAdvancedSetting", slot, value);
    if (code == 0 && (slot < 1 || slot > kSlotCount))
        code = kAdvancedNoRecords;
    if (code == 0)
        Slot(slot) = value;
    return Done(code);
}

HRESULT CFakeKvCfgStore::GetWebViewRecord(LONG number, VARIANT* record)
{
    VariantInit(record);
    LONG code = BeginCall("GetWebViewRecord", number);
    // Valid numbers are 0 to 127, unlike slots, which start at 1.
    if (code == 0 && (number < 0 || number >= kWebViewCount))
        code = kWebViewsNoRecords;
    if (code == 0 && !PutScriptedVariant("GetWebViewRecord", record))
        PutDispatchOut(new CFakeWebViewRecord(number, m_WebViews[number]), record);
    return Done(code);
}

HRESULT CFakeKvCfgStore::PutWebViewRecord(const VARIANT* record)
{
    // Only objects made by GetWebViewRecord pass the cast. Another VARIANT type, a null pointer or
    // a foreign object gives -1 as the recorded argument and then the invalid-object code, unless
    // a scripted code for this occurrence comes first.
    auto* webView =
        record->vt == VT_DISPATCH ? dynamic_cast<CFakeWebViewRecord*>(record->pdispVal) : nullptr;
    LONG code = BeginCall("PutWebViewRecord", webView != nullptr ? webView->GetNumber() : -1);
    if (code == 0 && webView == nullptr)
        code = kInvalidObject;
    // The row copy, with all its setter changes, replaces the stored row of the number it was read
    // from.
    if (code == 0)
        m_WebViews[webView->GetNumber()] = webView->GetRow();
    return Done(code);
}

HRESULT CFakeKvCfgStore::GetWebAccessChange(LONGLONG* change)
{
    *change = 0;
    LONG code = BeginCall("GetWebAccessChange");
    if (code == 0)
        *change = m_WebAccessChange;
    return Done(code);
}

HRESULT CFakeKvCfgStore::ClaimWebAccessChange(LONGLONG seen, LONGLONG* claimed)
{
    *claimed = 0;
    LONG code = BeginCall("ClaimWebAccessChange", static_cast<LONG>(seen));
    // Compare and increment: with the count at 3, seen 3 claims 4 and stores it, while seen 2 gets
    // the changed code and the count stays 3.
    if (code == 0 && seen != m_WebAccessChange)
        code = kWebAccessChanged;
    if (code == 0)
        *claimed = ++m_WebAccessChange;
    return Done(code);
}

CFakeKvCfgStoreInstaller::CFakeKvCfgStoreInstaller(CFakeKvCfgStore* store)
{
    // The store pointer is not owned, so the fake must outlive every open made while the installer
    // lives. Each call adds a reference for the caller to take.
    SetKvCfgStoreFactoryForTests(
        [store](IKvCfgStore** created)
        {
            store->AddRef();
            *created = store;
            return S_OK;
        });
}

CFakeKvCfgStoreInstaller::~CFakeKvCfgStoreInstaller()
{
    // Replaces the lambda, so the pointer captured above is no longer handed out.
    SetKvCfgStoreFactoryForTests(nullptr);
}
