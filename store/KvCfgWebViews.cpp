// The Web View records of CKvCfg: 128 records, the Web Views in display order from record 0,
// the first record with an empty name ending the list.

#include "store/KvCfg.h"

#include "common/SysHelpers.h"
#include "platform/AuditLog.h"
#include "platform/ComBstr.h"
#include "platform/ComVariant.h"
#include "store/KvAdvancedSettings.h"
#include "store/KvIPC.h"
#include "store/KvWebAccessChanges.h"
#include "store/KvWebView20.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20FilterText.h"
#include "store/KvWebView20Settings.h"

namespace
{

LONG AtLeastMinimumRefresh(LONG seconds)
{
    return seconds < KV_MIN_REFRESH_SECS ? KV_MIN_REFRESH_SECS : seconds;
}

int ReadFlag(IKvWebViewRecord* record, HRESULT (IKvWebViewRecord::*getter)(VARIANT_BOOL*))
{
    VARIANT_BOOL value = VARIANT_FALSE;
    (record->*getter)(&value);
    return value != VARIANT_FALSE ? 1 : 0;
}

VARIANT_BOOL ToVariantBool(int flag)
{
    return flag > 0 ? VARIANT_TRUE : VARIANT_FALSE;
}

// The copy of the record that CKvCfg keeps, without Web Views yet; the refresh as the slot
// holds it.
std::unique_ptr<CKvWebView20Settings> CopySettingsAsStored(const CKvWebView20Settings& record)
{
    auto stored = std::make_unique<CKvWebView20Settings>();
    stored->Enabled = record.Enabled;
    stored->RefreshSecs = AtLeastMinimumRefresh(record.RefreshSecs);
    stored->URL = record.URL;
    stored->DefHtmlFile = record.DefHtmlFile;
    return stored;
}

// Copies the Web Views in order, each one as written; a save changes few of them, so a Web View
// that the copy kept before holds unchanged at the same place moves over instead of a clone.
void CopyWebViews(const CVhcList& webViews, CVhcList* keptBefore, CVhcList& copy)
{
    std::vector<std::unique_ptr<CVhcBase>> kept;
    if (keptBefore != nullptr)
        kept = keptBefore->ReleaseItems();
    const std::vector<const CKvWebView20*> source = webViews.GetItemsAs<CKvWebView20>();
    for (size_t at = 0; at < source.size(); ++at)
    {
        const bool unchanged = at < kept.size() &&
                               static_cast<const CKvWebView20&>(*kept[at]).IsIdentical(*source[at]);
        std::unique_ptr<CVhcBase> next(unchanged ? kept[at].release() : source[at]->Clone());
        if (copy.Add(next.get(), 1))
            next.release();
    }
}

CComBstr ToBstr(const CVhcString& text)
{
    return CComBstr::FromUtf8(text.GetText(), static_cast<size_t>(text.GetLength()));
}

void ReadRecord(IKvWebViewRecord* record, CKvWebView20& webView, CVhcString& filtersText)
{
    BSTR text = nullptr;
    webView.Reset();
    webView.Enabled = ReadFlag(record, &IKvWebViewRecord::get_Enabled);
    webView.ShowInIndex = ReadFlag(record, &IKvWebViewRecord::get_ShowInIndex);
    record->get_Name(&text);
    CKvCfg::TakeStoreText(text, webView.Name);
    record->get_AuxText1(&text);
    CKvCfg::TakeStoreText(text, webView.AuxText1);
    record->get_FolderId(&webView.FolderId);
    record->get_FiltersText(&text);
    CKvCfg::TakeStoreText(text, filtersText);
    record->get_ClientRefreshSecs(&webView.ClientRefreshSecs);
    record->get_AuxText2(&text);
    CKvCfg::TakeStoreText(text, webView.AuxText2);
}

// A null Web View writes the empty record; filtersText is room for the filters text, kept from
// record to record.
void WriteRecord(IKvWebViewRecord* record, const CKvWebView20* webView, CVhcString& filtersText)
{
    static const CKvWebView20 emptyWebView;
    const CKvWebView20& source = webView != nullptr ? *webView : emptyWebView;
    FormatFilters(source, filtersText);
    record->put_Enabled(ToVariantBool(source.Enabled));
    record->put_ShowInIndex(ToVariantBool(source.ShowInIndex));
    record->put_Name(ToBstr(source.Name).Get());
    record->put_AuxText1(ToBstr(source.AuxText1).Get());
    record->put_FolderId(source.FolderId);
    record->put_ClientRefreshSecs(source.ClientRefreshSecs);
    record->put_AuxText2(ToBstr(source.AuxText2).Get());
    record->put_FiltersText(ToBstr(filtersText).Get());
}
} // namespace

LONG CKvCfg::LoadWebViews(CKvWebView20Settings& record)
{
    record.Enabled = 0;
    record.RefreshSecs = 0;
    record.URL.Assign("");
    record.DefHtmlFile.Assign("");
    record.WebViews.RemoveAll();
    // One bracket: the slots and the records come from one committed state of the store.
    CKvAdvancedSettings settings;
    CVhcString slotTexts[KV_SETTINGS_SLOT_COUNT];
    LONGLONG change = 0;
    LONG code = ConnectStore();
    if (code == 0)
    {
        m_Store->GetWebAccessChange(&change);
        code = GetStoreError();
    }
    // Settings that could not be read would show, and later save, defaults as if stored.
    if (code == 0)
        code = ReadSlotTexts(slotTexts);
    if (code == 0)
    {
        settings.ParseSlots(slotTexts);
        record.Enabled = settings.WebAccessEnabled;
        record.RefreshSecs = AtLeastMinimumRefresh(settings.WebAccessRefreshSecs);
        record.URL.Assign(settings.WebAccessURL);
        record.DefHtmlFile.Assign(settings.WebAccessDefHtmlFile);
    }
    int listEnds = 0;
    // A record that cannot be read fails the load: a save would overwrite it unread.
    for (LONG number = 0; code == 0 && !listEnds && number < KV_WEB_VIEW_RECORDS; ++number)
        code = ReadWebViewRecord(number, record, listEnds);
    DisconnectStore();
    if (code == 0)
        RememberWebAccess(record, change, 0);
    return code;
}

void CKvCfg::RememberWebAccess(const CKvWebView20Settings& record, LONGLONG change, int audit)
{
    std::unique_ptr<CKvWebView20Settings> stored = CopySettingsAsStored(record);
    m_AuditError = 0;
    if (audit && m_WebAccess)
    {
        CVhcString path;
        CVhcString program;
        CAuditLog log(GetAuditLogPath(path).GetText(), GetProgramFileName(program).GetText());
        m_AuditError =
            log.Append(CKvWebAccessChanges::Describe(*m_WebAccess, *stored, record.WebViews));
        if (m_AuditError != 0)
            Trace(1, "audit trail %s not written: errno %d", path.GetText(), m_AuditError);
    }
    CopyWebViews(record.WebViews, m_WebAccess ? &m_WebAccess->WebViews : nullptr, stored->WebViews);
    m_WebAccess = std::move(stored);
    m_WebAccessChange = change;
}

LONG CKvCfg::ClaimWebAccess(LONGLONG& claimed)
{
    LONGLONG seen = m_WebAccessChange;
    // Without a load there is nothing another save could have overtaken.
    if (!m_WebAccess)
    {
        m_Store->GetWebAccessChange(&seen);
        if (const LONG code = GetStoreError())
            return code;
    }
    m_Store->ClaimWebAccessChange(seen, &claimed);
    return GetStoreError();
}

CVhcString& CKvCfg::GetAuditLogPath(CVhcString& result) const
{
    result = m_DataFolder;
    return result.EnsureTrailingBackslash().Append("Logs\\webaccess-audit.log");
}

LONG CKvCfg::ReadWebViewRecord(LONG number, CKvWebView20Settings& record, int& listEnds)
{
    CComVariant variant;
    m_Store->GetWebViewRecord(number, variant.Receive());
    LONG code = GetStoreError();
    if (code != 0)
        return code;
    IKvWebViewRecord* stored = variant.GetDispatch<IKvWebViewRecord>();
    if (stored == nullptr)
        return KV_CODE_INVALID_OLE_OBJECT;
    CKvWebView20 webView;
    CVhcString filtersText;
    ReadRecord(stored, webView, filtersText);
    if (webView.Name.Trim().IsEmpty())
    {
        listEnds = 1;
        return 0;
    }
    ParseFilters(filtersText, webView);
    CVhcBase* copy = webView.Clone();
    if (!record.WebViews.Add(copy, 0))
        delete copy;
    return 0;
}

LONG CKvCfg::SaveWebViews(const CKvWebView20Settings& record)
{
    if (!m_Store)
        return KV_CODE_NOT_OPENED;
    if (record.WebViews.GetCount() > KV_WEB_VIEW_RECORDS)
        return KV_CODE_TOO_MANY_WEB_VIEWS;
    // One bracket, so that the engine sees the old Web Access or the new one, never a part:
    // the component rolls the whole bracket back when one of its writes fails.
    LONG code = ConnectStore();
    CKvAdvancedSettings settings;
    CVhcString slotTexts[KV_SETTINGS_SLOT_COUNT];
    LONGLONG claimed = 0;
    // The claim comes first: a save that another one overtook writes nothing, not even the
    // slots, and the slots below are read inside the write transaction, as they now stand.
    if (code == 0)
        code = ClaimWebAccess(claimed);
    // The other slot groups are written back as read, so they must have been read.
    if (code == 0)
        code = ReadSlotTexts(slotTexts);
    std::vector<CComVariant> records(KV_WEB_VIEW_RECORDS);
    // Every record is in hand before the first write: a failure found later could no longer
    // keep the writes before it out of the store.
    if (code == 0)
        code = GetWebViewRecords(record, records);
    if (code == 0)
        code = WriteWebViewRecords(record, records);
    if (code == 0)
    {
        settings.ParseSlots(slotTexts);
        settings.WebAccessEnabled = record.Enabled;
        settings.WebAccessRefreshSecs = AtLeastMinimumRefresh(record.RefreshSecs);
        settings.WebAccessURL.Assign(record.URL);
        settings.WebAccessDefHtmlFile.Assign(record.DefHtmlFile);
        code = WriteSlots(settings, 1);
    }
    code = FinishWrites(code);
    if (code == 0)
        RememberWebAccess(record, claimed, 1);
    return code;
}

LONG CKvCfg::GetWebViewRecords(const CKvWebView20Settings& record,
                               std::vector<CComVariant>& records)
{
    const LONG used = record.WebViews.GetCount();
    for (LONG number = 0; number < KV_WEB_VIEW_RECORDS; ++number)
    {
        m_Store->GetWebViewRecord(number, records[number].Receive());
        const LONG code = GetStoreError();
        const bool handedOut = code == 0 && records[number].GetDispatch<IKvWebViewRecord>();
        // Behind the list, a record that cannot be handed out is left as it is.
        if (!handedOut && number < used)
            return code != 0 ? code : KV_CODE_INVALID_OLE_OBJECT;
    }
    return 0;
}

LONG CKvCfg::WriteWebViewRecords(const CKvWebView20Settings& record,
                                 std::vector<CComVariant>& records)
{
    const std::vector<const CKvWebView20*> webViews = record.WebViews.GetItemsAs<CKvWebView20>();
    CVhcString filtersText;
    for (LONG number = 0; number < KV_WEB_VIEW_RECORDS; ++number)
    {
        IKvWebViewRecord* stored = records[number].GetDispatch<IKvWebViewRecord>();
        if (stored == nullptr)
            continue;
        const size_t at = static_cast<size_t>(number);
        WriteRecord(stored, at < webViews.size() ? webViews[at] : nullptr, filtersText);
        m_Store->PutWebViewRecord(&records[number].Get());
        // A record the component did not store stops the save.
        if (const LONG code = GetStoreError())
            return code;
    }
    return 0;
}
