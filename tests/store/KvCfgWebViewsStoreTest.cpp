// The Web View records on a real store: the filter text, the 128 records, the list's end, the
// Web Access slot.

#include "store/KvWebView20.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20Settings.h"
#include "tests/store/KvCfgStoreFixture.h"

#include <cstdlib>

#include <vector>

namespace
{
// Runs the connection's Web View load and save on a real store, once for each backend, and uses
// m_Records to put rows in and read them out directly. The tests check how filter text is parsed
// and rewritten, that a save fills records from 0 and empties the rest of the 128, and that the
// list ends at the first blank name. They also cover the slot 10 format, the limit of 128, long
// multibyte texts, and a save refused while another writer holds the store. In the example text,
// "||" separates filters and "##" separates fields, so "1##Failed######2;;3;;6;;7" has index 1,
// name Failed, two empty lists and Results 2;;3;;6;;7.
constexpr const char* EXAMPLE_FILTERS = "0##All######||1##Failed######2;;3;;6;;7";

class KvCfgWebViewsStoreTest : public CKvCfgBackendStoreTest
{
protected:
    // Each test gets a newly made store and an open connection.
    void SetUp() override { MakeStoreAndOpen(); }

    // A row with only enabled, name, folder and filter text set; every other field keeps the
    // SStoredWebView default.
    static SStoredWebView Row(const std::string& name, LONG folderId,
                              const std::string& filters = "")
    {
        SStoredWebView row;
        row.enabled = VARIANT_TRUE;
        row.name = name;
        row.folderId = folderId;
        row.filtersText = filters;
        return row;
    }

    // Walks with GetFirst and GetNext, which carry their position in the list itself, and returns
    // null when index runs past the end.
    static CKvWebView20* View(CKvWebView20Settings& settings, int index)
    {
        CVhcBase* item = settings.WebViews.GetFirst();
        for (int step = 0; item != nullptr && step < index; ++step)
            item = settings.WebViews.GetNext();
        return static_cast<CKvWebView20*>(item);
    }

    // Renders each filter as Index|Name|CheckTypes|OtherSet|Results, with the lists joined by
    // commas, so the example's second filter reads "1|Failed|||2,3,6,7".
    static std::vector<std::string> Filters(CKvWebView20& view)
    {
        std::vector<std::string> filters;
        for (CVhcBase* item = view.Filters.GetFirst(); item; item = view.Filters.GetNext())
        {
            auto* filter = static_cast<CKvWebView20Filter*>(item);
            CVhcString checkTypes, otherSet, results;
            filters.push_back(std::to_string(filter->Index) + "|" + filter->Name.GetText() + "|" +
                              filter->CheckTypes.JoinToText(",", checkTypes).GetText() + "|" +
                              filter->OtherSet.JoinToText(",", otherSet).GetText() + "|" +
                              filter->Results.JoinToText(",", results).GetText());
        }
        return filters;
    }

    // Loads the store's only Web View and returns its filters.
    std::vector<std::string> LoadFilters(const std::string& filtersText)
    {
        // Record 0 is overwritten on each call, so each loop case replaces the previous text.
        m_Records.PutWebView(0, Row("View", 5, filtersText));
        CKvWebView20Settings settings;
        EXPECT_EQ(0, m_Cfg.LoadWebViews(settings));
        EXPECT_EQ(1, settings.WebViews.GetCount());
        // Returns an empty list instead of dereferencing View when the count is wrong; the EXPECT
        // above has already reported the failure.
        return settings.WebViews.GetCount() == 1 ? Filters(*View(settings, 0))
                                                 : std::vector<std::string>{};
    }
};
} // namespace

TEST_P(KvCfgWebViewsStoreTest, ExampleFilterTextLoadsAndSavesByteForByte)
{
    std::vector<std::string> filters = LoadFilters(EXAMPLE_FILTERS);
    EXPECT_EQ((std::vector<std::string>{"0|All|||", "1|Failed|||2,3,6,7"}), filters);
    CKvWebView20Settings settings;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(settings));
    ASSERT_EQ(0, m_Cfg.SaveWebViews(settings));
    // Rewritten from the parsed filters, the text matches the stored original exactly.
    EXPECT_EQ(EXAMPLE_FILTERS, m_Records.GetWebView(0).filtersText);
}

TEST_P(KvCfgWebViewsStoreTest, FilterFieldsReadAsTheirRulesSay)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> filters;
    };
    // An empty entry ends the filters ("||||" keeps only the first). A list with a non-number, a
    // duplicate item or a leading empty item is dropped whole. The index takes leading digits
    // after spaces and a sign ("7abc" gives 7, " -1" gives −1), and an empty index gives 0.
    // Filters are ordered by index then name, a name repeated in another case is dropped, and
    // spaces inside a name are kept.
    const Case cases[] = {
        {"0##All######||||1##Failed######2;;3;;6;;7", {"0|All|||"}},
        {"0##A##2;;x;;3######", {"0|A|||"}},
        {"0##A##2;;2####4##", {"0|A|||4"}},
        {"0##A##2;;3####;;5##", {"0|A|2,3||"}},
        {"7abc##A######", {"7|A|||"}},
        {" -1##A######", {"-1|A|||"}},
        {"##A######", {"0|A|||"}},
        {"1##b######||0##c######||0##a######", {"0|a|||", "0|c|||", "1|b|||"}},
        {"0##Same######||0##SAME######", {"0|Same|||"}},
        {"3## spaced ##1", {"3| spaced |1||"}},
        {"", {}},
    };
    // The text is printed with any mismatch, so a failing case can be found.
    for (const Case& c : cases)
        EXPECT_EQ(c.filters, LoadFilters(c.text)) << c.text;
}

TEST_P(KvCfgWebViewsStoreTest, TwoWebViewsAreWrittenAndTheOtherRecordsEmptied)
{
    for (LONG number = 0; number < 128; ++number)
        m_Records.PutWebView(number,
                             Row("old " + std::to_string(number), 100 + number, "0##x######"));
    CKvWebView20Settings settings;
    // Views are added with folders 8 then 3, and records 0 and 1 follow that list order, not
    // folder order.
    for (LONG folder : {8, 3})
    {
        auto* view = new CKvWebView20;
        view->Enabled = -1;
        view->ShowInIndex = 1;
        view->Name.Assign(("View " + std::to_string(folder)).c_str());
        view->AuxText1.Assign("aux");
        view->FolderId = folder;
        view->ClientRefreshSecs = 30;
        view->AuxText2.Assign("aux2");
        auto* filter = new CKvWebView20Filter;
        filter->Name.Assign("All");
        view->Filters.Add(filter, 0);
        settings.WebViews.Add(view, 0);
    }
    ASSERT_EQ(0, m_Cfg.SaveWebViews(settings));

    SStoredWebView first = m_Records.GetWebView(0);
    EXPECT_EQ(VARIANT_FALSE, first.enabled); // -1 is not greater than 0
    EXPECT_EQ(VARIANT_TRUE, first.showInIndex);
    EXPECT_EQ("View 8", first.name);
    EXPECT_EQ("aux", first.auxText1);
    EXPECT_EQ(8, first.folderId);
    // A filter with only a name set is written with index 0 and three empty lists.
    EXPECT_EQ("0##All######", first.filtersText);
    EXPECT_EQ(30, first.clientRefreshSecs);
    EXPECT_EQ("aux2", first.auxText2);
    EXPECT_EQ("View 3", m_Records.GetWebView(1).name);
    // Every record after the two views is reset to a default-built row, old filter text included.
    for (LONG number = 2; number < 128; ++number)
        EXPECT_EQ(SStoredWebView(), m_Records.GetWebView(number)) << number;

    CKvWebView20Settings loaded;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(loaded));
    ASSERT_EQ(2, loaded.WebViews.GetCount());
    EXPECT_EQ(8, View(loaded, 0)->FolderId);
    EXPECT_EQ(3, View(loaded, 1)->FolderId);
}

TEST_P(KvCfgWebViewsStoreTest, ListEndsAtTheFirstBlankName)
{
    // A name made only of whitespace ends the list, so record 1 is never loaded, and saving the
    // empty list clears it.
    m_Records.PutWebView(0, Row(" \t\r\n", 1));
    m_Records.PutWebView(1, Row("Later", 2));
    CKvWebView20Settings settings;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(settings));
    EXPECT_EQ(0, settings.WebViews.GetCount());
    ASSERT_EQ(0, m_Cfg.SaveWebViews(settings));
    EXPECT_EQ(SStoredWebView(), m_Records.GetWebView(1));

    m_Records.PutWebView(0, Row("First", 1));
    // Record 1 is now blank, so the load stops there and record 2 is not reached.
    m_Records.PutWebView(2, Row("Behind the end", 3));
    ASSERT_EQ(0, m_Cfg.LoadWebViews(settings));
    EXPECT_EQ(1, settings.WebViews.GetCount());
}

TEST_P(KvCfgWebViewsStoreTest, RecordValuesAreReadAsTheirRulesSay)
{
    // The name is trimmed on load, enabled 7 is read as 1, and record 1 is a repeat of record 0
    // that differs only in case, with the same folder, so it is dropped.
    SStoredWebView row = Row("  Padded name\t", 4);
    row.enabled = 7;
    row.showInIndex = VARIANT_FALSE;
    m_Records.PutWebView(0, row);
    m_Records.PutWebView(1, Row("PADDED NAME", 4)); // the same Web View again: dropped
    m_Records.PutWebView(2, Row("Third", 9));
    m_Records.SetSlot(10, "Enabled:=1;;RefreshSecs:=3;;URL:=http://h/;;DefHtmlFile:=d.htm");
    CKvWebView20Settings settings;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(settings));
    ASSERT_EQ(2, settings.WebViews.GetCount());
    EXPECT_STREQ("Padded name", View(settings, 0)->Name);
    EXPECT_EQ(1, View(settings, 0)->Enabled);
    EXPECT_EQ(0, View(settings, 0)->ShowInIndex);
    EXPECT_STREQ("Third", View(settings, 1)->Name);
    EXPECT_EQ(1, settings.Enabled);
    // A stored RefreshSecs of 3 loads as 5.
    EXPECT_EQ(5, settings.RefreshSecs);
    EXPECT_STREQ("http://h/", settings.URL);
    EXPECT_STREQ("d.htm", settings.DefHtmlFile);

    ASSERT_EQ(0, m_Cfg.SaveWebViews(settings));
    EXPECT_EQ("Padded name", m_Records.GetWebView(0).name);
    EXPECT_EQ("Third", m_Records.GetWebView(1).name);
    // The save compacts: Third moves up to record 1 and record 2's name is emptied.
    EXPECT_EQ("", m_Records.GetWebView(2).name);
}

TEST_P(KvCfgWebViewsStoreTest, SaveWritesTheWebAccessSlotAndKeepsTheOthers)
{
    m_Records.SetSlot(7, "PowerShellCmd:=pwsh");
    m_Records.SetSlot(3, "reserved by the product");
    CKvWebView20Settings settings;
    settings.Enabled = 1;
    settings.RefreshSecs = 2;
    settings.URL.Assign("http://web.example/kv/");
    settings.DefHtmlFile.Assign("index.html");
    ASSERT_EQ(0, m_Cfg.SaveWebViews(settings));
    EXPECT_EQ("Enabled:=1;;RefreshSecs:=5;;URL:=http://web.example/kv/;;DefHtmlFile:=index.html",
              m_Records.GetSlot(10));
    EXPECT_EQ("PowerShellCmd:=pwsh", m_Records.GetSlot(7));
    // Slot 3 is written as "Reserved" whatever it held before.
    EXPECT_EQ("Reserved", m_Records.GetSlot(3));
    EXPECT_NE(std::string::npos, ReadFile(ControlFilePath()).find("GlobalSettings="));
}

TEST_P(KvCfgWebViewsStoreTest, SemicolonsThatTheSlotCarriesRoundTrip)
{
    const struct
    {
        const char* url;
        const char* page;
    } cases[] = {{"http://srv/a;b", "index.html"}, {"http://srv/;x", "page;"}};
    for (const auto& c : cases)
    {
        CKvWebView20Settings settings;
        settings.URL.Assign(c.url);
        settings.DefHtmlFile.Assign(c.page);
        ASSERT_EQ(0, m_Cfg.SaveWebViews(settings)) << c.url;
        CKvWebView20Settings loaded;
        ASSERT_EQ(0, m_Cfg.LoadWebViews(loaded)) << c.url;
        EXPECT_STREQ(c.url, loaded.URL) << c.url;
        EXPECT_STREQ(c.page, loaded.DefHtmlFile) << c.url;
    }
}

TEST_P(KvCfgWebViewsStoreTest, AllRecordsHoldWebViewsAnd129AreRefused)
{
    CKvWebView20Settings settings;
    for (LONG folder = 1; folder <= 129; ++folder)
    {
        auto* view = new CKvWebView20;
        view->FolderId = folder;
        view->Name.Assign(("V" + std::to_string(folder)).c_str());
        settings.WebViews.Add(view, 0);
    }
    // 129 views are refused before any write: on the fresh store, record 0 and slot 10 stay empty.
    EXPECT_EQ(25212, m_Cfg.SaveWebViews(settings));
    EXPECT_EQ(SStoredWebView(), m_Records.GetWebView(0));
    EXPECT_EQ("", m_Records.GetSlot(10));

    CKvWebView20Settings exactly128;
    for (LONG folder = 1; folder <= 128; ++folder)
    {
        auto* view = new CKvWebView20;
        view->FolderId = folder;
        view->Name.Assign(("V" + std::to_string(folder)).c_str());
        exactly128.WebViews.Add(view, 0);
    }
    ASSERT_EQ(0, m_Cfg.SaveWebViews(exactly128));
    CKvWebView20Settings loaded;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(loaded));
    EXPECT_EQ(128, loaded.WebViews.GetCount());
    // Exactly 128 fits, and the last view lands in record 127.
    EXPECT_EQ("V128", m_Records.GetWebView(127).name);
}

TEST_P(KvCfgWebViewsStoreTest, TextsOfAnyBytesPassTheBoundary)
{
    std::string name = "Caf\xC3\xA9 \xE6\xBC\xA2\xF0\x9F\x98\x80 " + std::string(5000, 'n');
    // Multibyte UTF-8 and texts of thousands of bytes in the name, the filter and aux text 1 must
    // load and save unchanged. The whole row is compared afterwards.
    SStoredWebView row = Row(name, 6, "0##\xC3\xBC" + std::string(3000, 'f') + "######");
    row.auxText1 = std::string(10000, 'a');
    m_Records.PutWebView(0, row);
    CKvWebView20Settings settings;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(settings));
    ASSERT_EQ(1, settings.WebViews.GetCount());
    EXPECT_EQ(name, View(settings, 0)->Name.GetText());
    ASSERT_EQ(0, m_Cfg.SaveWebViews(settings));
    EXPECT_EQ(row, m_Records.GetWebView(0));
}

TEST_P(KvCfgWebViewsStoreTest, StoreLockedByAnotherWriterRefusesTheSaveAndLosesNothing)
{
    m_Records.PutWebView(0, Row("Kept", 1));
    m_Records.SetSlot(10, "Enabled:=0");
    setenv("VH_KVCFG_BUSY_TIMEOUT_MS", "50", 1);
    // Another writer's bracket keeps its write open.
    CComPtr<IKvCfgStore> other = CStoreRecordsAccess::Create();
    ASSERT_TRUE(other);
    // Connect opens the other writer's bracket and its slot write keeps it open until Disconnect,
    // so the save below finds the store held.
    other->Connect();
    other->SetAdvancedSetting(3, CComBstr::FromUtf8("other").Get());
    ASSERT_EQ(0, CStoreRecordsAccess::LastCode(other.Get()));

    CKvWebView20Settings settings;
    auto* view = new CKvWebView20;
    view->FolderId = 2;
    view->Name.Assign("Lost?");
    settings.WebViews.Add(view, 0);
    settings.Enabled = 1;
    // The save fails with 25147 and writes nothing. After the other writer closes, record 0 and
    // slot 10 hold their old values and no control file exists.
    EXPECT_EQ(25147, m_Cfg.SaveWebViews(settings));

    other->Disconnect();
    EXPECT_EQ(0, CStoreRecordsAccess::LastCode(other.Get()));
    unsetenv("VH_KVCFG_BUSY_TIMEOUT_MS");
    EXPECT_EQ("Kept", m_Records.GetWebView(0).name);
    EXPECT_EQ("Enabled:=0", m_Records.GetSlot(10));
    EXPECT_FALSE(std::filesystem::exists(ControlFilePath()));
}

// The suite runs once for each backend from AllStoreBackends, with each run named by
// StoreBackendName.
INSTANTIATE_TEST_SUITE_P(Backends, KvCfgWebViewsStoreTest, AllStoreBackends(), StoreBackendName);
