#pragma once
// Raw access to the records and slots of a real store, through the registered component and
// kvcfg, to set up and inspect what the connection reads and writes.

#include "platform/ComBstr.h"
#include "platform/ComPtr.h"
#include "platform/ComVariant.h"
#include "store/KvCfgInterfaces.h"
#include "tests/support/StoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One Web View record as stored; texts are UTF-8.
struct SStoredWebView
{
    VARIANT_BOOL enabled = VARIANT_FALSE;
    VARIANT_BOOL showInIndex = VARIANT_FALSE;
    std::string name;
    std::string auxText1;
    LONG folderId = 0;
    std::string filtersText;
    LONG clientRefreshSecs = 0;
    std::string auxText2;

    bool operator==(const SStoredWebView&) const = default;
};

inline void PrintTo(const SStoredWebView& row, std::ostream* out)
{
    *out << "{" << row.enabled << "," << row.showInIndex << ",'" << row.name << "','"
         << row.auxText1 << "'," << row.folderId << ",'" << row.filtersText << "',"
         << row.clientRefreshSecs << ",'" << row.auxText2 << "'}";
}

class CStoreRecordsAccess
{
public:
    explicit CStoreRecordsAccess(const CStoreFixture& fixture) : m_Fixture(fixture) {}

    // Writes record number as given, in a bracket of its own.
    void PutWebView(LONG number, const SStoredWebView& row)
    {
        CComPtr<IKvCfgStore> store = Create();
        ASSERT_TRUE(store);
        store->Connect();
        ASSERT_EQ(0, LastCode(store.Get()));
        CComVariant variant;
        store->GetWebViewRecord(number, variant.Receive());
        auto* record = variant.GetDispatch<IKvWebViewRecord>();
        ASSERT_NE(nullptr, record);
        record->put_Enabled(row.enabled);
        record->put_ShowInIndex(row.showInIndex);
        record->put_Name(CComBstr::FromUtf8(row.name).Get());
        record->put_AuxText1(CComBstr::FromUtf8(row.auxText1).Get());
        record->put_FolderId(row.folderId);
        record->put_FiltersText(CComBstr::FromUtf8(row.filtersText).Get());
        record->put_ClientRefreshSecs(row.clientRefreshSecs);
        record->put_AuxText2(CComBstr::FromUtf8(row.auxText2).Get());
        store->PutWebViewRecord(&variant.Get());
        ASSERT_EQ(0, LastCode(store.Get()));
        store->Disconnect();
        ASSERT_EQ(0, LastCode(store.Get()));
    }

    SStoredWebView GetWebView(LONG number)
    {
        SStoredWebView row;
        CComPtr<IKvCfgStore> store = Create();
        if (!store)
            return row;
        store->Connect();
        CComVariant variant;
        store->GetWebViewRecord(number, variant.Receive());
        row = ReadRow(variant.GetDispatch<IKvWebViewRecord>());
        store->Disconnect();
        return row;
    }

    // All 128 records and the ten slots, read in one bracket.
    struct SSnapshot
    {
        std::vector<SStoredWebView> webViews;
        std::vector<std::string> slots;
    };
    SSnapshot ReadAll()
    {
        SSnapshot snapshot;
        CComPtr<IKvCfgStore> store = Create();
        if (!store)
            return snapshot;
        store->Connect();
        EXPECT_EQ(0, LastCode(store.Get()));
        for (LONG number = 0; number < 128; ++number)
        {
            CComVariant variant;
            store->GetWebViewRecord(number, variant.Receive());
            snapshot.webViews.push_back(ReadRow(variant.GetDispatch<IKvWebViewRecord>()));
        }
        for (LONG slot = 1; slot <= 10; ++slot)
        {
            CComBstr text;
            store->GetAdvancedSetting(slot, text.Receive());
            snapshot.slots.push_back(text.ToUtf8());
        }
        store->Disconnect();
        return snapshot;
    }

    // Slots through kvcfg, as another program sees them.
    void SetSlot(int slot, const std::string& text)
    {
        SProgramRun run = m_Fixture.RunKvcfg({"set-slot", std::to_string(slot), text});
        ASSERT_EQ(0, run.exitCode) << run.err;
    }
    std::string GetSlot(int slot)
    {
        SProgramRun run = m_Fixture.RunKvcfg({"get-slot", std::to_string(slot)});
        EXPECT_EQ(0, run.exitCode) << run.err;
        return run.out.empty() ? run.out : run.out.substr(0, run.out.size() - 1);
    }

    // A component object of its own, not yet connected.
    static CComPtr<IKvCfgStore> Create()
    {
        CComPtr<IKvCfgStore> store;
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CoCreateInstance(CLSID_KvCfgStore, nullptr, CLSCTX_INPROC_SERVER, IID_IKvCfgStore,
                         store.ReceiveVoid());
        return store;
    }
    static LONG LastCode(IKvCfgStore* store)
    {
        LONG code = -1;
        store->GetLastErrorCode(&code);
        return code;
    }

private:
    static SStoredWebView ReadRow(IKvWebViewRecord* record)
    {
        SStoredWebView row;
        if (record == nullptr)
            return row;
        record->get_Enabled(&row.enabled);
        record->get_ShowInIndex(&row.showInIndex);
        row.name = Text(record, &IKvWebViewRecord::get_Name);
        row.auxText1 = Text(record, &IKvWebViewRecord::get_AuxText1);
        record->get_FolderId(&row.folderId);
        row.filtersText = Text(record, &IKvWebViewRecord::get_FiltersText);
        record->get_ClientRefreshSecs(&row.clientRefreshSecs);
        row.auxText2 = Text(record, &IKvWebViewRecord::get_AuxText2);
        return row;
    }
    static std::string Text(IKvWebViewRecord* record, HRESULT (IKvWebViewRecord::*getter)(BSTR*))
    {
        CComBstr text;
        (record->*getter)(text.Receive());
        return text.ToUtf8();
    }

    const CStoreFixture& m_Fixture;
};
