#pragma once
// A scriptable stand-in for the configuration database component, for the store's error paths.
// It holds a meta record, ten slots, 128 Web View records and a tree text in memory, records
// every call, and can be told to answer a chosen code, or a chosen VARIANT, at the n-th call of
// an operation. Calls outside a Connect ... Disconnect bracket answer 25005 like the component.
//
// Extending it: add the operation's state here, record the call with BeginCall, and let
// the scripted answers (FailAt, AnswerVariantAt) apply through the same helpers.

#include "components/vhkvcfg/KvDispatchObject.h"
#include "store/KvCfgInterfaces.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// One Web View record as the fake keeps it; texts are UTF-8.
struct SFakeWebViewRow
{
    VARIANT_BOOL enabled = VARIANT_FALSE;
    VARIANT_BOOL showInIndex = VARIANT_FALSE;
    std::string name;
    std::string auxText1;
    LONG folderId = 0;
    std::string filtersText;
    LONG clientRefreshSecs = 0;
    std::string auxText2;
};

struct SFakeMetaRow
{
    std::string configVersion = "861";
    std::string text2;
    LONG number = 0;
    std::string text3 = "0";
};

// One call as the fake saw it: the operation's name, its number argument (slot, record number)
// and its text argument, where it has them.
struct SFakeCall
{
    std::string operation;
    LONG argument = 0;
    std::string text;
};

// What a scripted VARIANT holds instead of the record object.
enum class EFakeVariant
{
    Empty,        // VT_EMPTY
    Number,       // VT_I4
    NullDispatch, // VT_DISPATCH with a null pointer
};

class CFakeKvCfgStore : public CKvDispatchObject<IKvCfgStore, IID_IKvCfgStore>
{
public:
    static constexpr int kWebViewCount = 128;
    static constexpr int kSlotCount = 10;

    CFakeKvCfgStore();

    // Scripting. occurrence counts the operation's calls from 1.
    void FailAt(const std::string& operation, int occurrence, LONG code);
    void AnswerVariantAt(const std::string& operation, int occurrence, EFakeVariant kind);
    // Forgets every scripted code and VARIANT.
    void ClearScript();

    // State.
    SFakeMetaRow& Meta() { return m_Meta; }
    std::string& Slot(int slot) { return m_Slots.at(slot - 1); }
    SFakeWebViewRow& WebView(int number) { return m_WebViews.at(number); }
    std::string& TreeText() { return m_TreeText; }
    LONGLONG& WebAccessChange() { return m_WebAccessChange; }

    // The calls made so far, GetLastErrorCode included.
    const std::vector<SFakeCall>& GetCalls() const { return m_Calls; }
    // The operations in call order, without the GetLastErrorCode reads.
    std::vector<std::string> GetOperations() const;
    int CountCalls(const std::string& operation) const;
    // Forgets the calls so far; scripted occurrences then count from the next call.
    void ResetCalls();
    int CountReferences()
    {
        AddRef();
        return static_cast<int>(Release());
    }
    bool IsConnected() const { return m_Connected; }

    HRESULT GetLastErrorCode(LONG* code) override;
    HRESULT Connect() override;
    HRESULT Disconnect() override;
    HRESULT GetMetaRecord(VARIANT* record) override;
    HRESULT GetTreeConfig(BSTR* text) override;
    HRESULT UpdateParents() override;
    HRESULT GetFirstNode(BSTR filter, LONG mode, VARIANT* record) override;
    HRESULT GetNextNode(VARIANT* record) override;
    HRESULT GetAdvancedSetting(LONG slot, BSTR* text) override;
    HRESULT SetAdvancedSetting(LONG slot, BSTR text) override;
    HRESULT GetWebViewRecord(LONG number, VARIANT* record) override;
    HRESULT PutWebViewRecord(const VARIANT* record) override;
    HRESULT GetWebAccessChange(LONGLONG* change) override;
    // The seen count is recorded as the call's argument.
    HRESULT ClaimWebAccessChange(LONGLONG seen, LONGLONG* claimed) override;

protected:
    // Records the call; answers the scripted code of this occurrence, or 25005 outside a
    // bracket (connectNeeded), else 0. A nonzero answer means the call does nothing.
    LONG BeginCall(const std::string& operation, LONG argument = 0, const std::string& text = "",
                   bool connectNeeded = true);
    // True when this occurrence's VARIANT is scripted; the VARIANT then holds it.
    bool PutScriptedVariant(const std::string& operation, VARIANT* record);
    HRESULT Done(LONG code);

private:
    using Occurrence = std::pair<std::string, int>;

    std::vector<SFakeCall> m_Calls;
    std::map<std::string, int> m_CallCounts;
    std::map<Occurrence, LONG> m_Failures;
    std::map<Occurrence, EFakeVariant> m_Variants;
    LONG m_LastError = 0;
    bool m_Connected = false;
    SFakeMetaRow m_Meta;
    std::vector<std::string> m_Slots;
    std::vector<SFakeWebViewRow> m_WebViews;
    std::string m_TreeText;
    LONGLONG m_WebAccessChange = 0;
};

// Hands the fake to every CKvCfg::Open while it lives (each Open takes one reference).
class CFakeKvCfgStoreInstaller
{
public:
    explicit CFakeKvCfgStoreInstaller(CFakeKvCfgStore* store);
    ~CFakeKvCfgStoreInstaller();
    CFakeKvCfgStoreInstaller(const CFakeKvCfgStoreInstaller&) = delete;
    CFakeKvCfgStoreInstaller& operator=(const CFakeKvCfgStoreInstaller&) = delete;
};
