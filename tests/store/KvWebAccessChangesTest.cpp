// What a save changes, as the audit trail and kvcfg's dry run tell it: which Web View was added,
// removed, moved or edited, and texts that stay on one line and keep passwords out.
#include "store/KvWebAccessChanges.h"

#include "store/KvWebView20.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SView
{
    LONG folder;
    const char* name;
    LONG refresh = 10;
};

void Fill(CKvWebView20Settings& settings, const std::vector<SView>& views)
{
    settings.Enabled = 1;
    settings.RefreshSecs = 30;
    for (const SView& view : views)
    {
        auto* webView = new CKvWebView20();
        webView->FolderId = view.folder;
        webView->Name = view.name;
        webView->ClientRefreshSecs = view.refresh;
        auto* filter = new CKvWebView20Filter();
        filter->Name = "All";
        webView->Filters.Add(filter, 1);
        settings.WebViews.Add(webView, 1);
    }
}

std::vector<std::string> Describe(const std::vector<SView>& before, const std::vector<SView>& after)
{
    CKvWebView20Settings old;
    CKvWebView20Settings now;
    Fill(old, before);
    Fill(now, after);
    return CKvWebAccessChanges::Describe(old, now);
}
} // namespace

TEST(KvWebAccessChanges, NamesWhatWasAddedRemovedMovedAndEdited)
{
    const std::vector<SView> abcd = {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}};
    const struct
    {
        const char* what;
        std::vector<SView> after;
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing", abcd, {}},
        {"an add in front moves nobody",
         {{9, "N"}, {1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}},
         {"Web View of folder 9 \"N\" added at position 1"}},
        {"a removal in front moves nobody",
         {{2, "B"}, {3, "C"}, {4, "D"}},
         {"Web View of folder 1 \"A\" removed from position 1"}},
        {"one moved down past two",
         {{2, "B"}, {3, "C"}, {1, "A"}, {4, "D"}},
         {"Web View of folder 1 \"A\" moved from position 1 to 3"}},
        {"one moved up past two",
         {{1, "A"}, {4, "D"}, {2, "B"}, {3, "C"}},
         {"Web View of folder 4 \"D\" moved from position 4 to 2"}},
        {"a swap names one of the two",
         {{2, "B"}, {1, "A"}, {3, "C"}, {4, "D"}},
         {"Web View of folder 1 \"A\" moved from position 1 to 2"}},
        {"a rename is the same Web View",
         {{1, "A"}, {2, "Bee"}, {3, "C", 60}, {4, "D"}},
         {"Web View of folder 2 \"Bee\" name: \"B\" -> \"Bee\"",
          "Web View of folder 3 \"C\" clientRefreshSeconds: 10 -> 60"}},
        {"another folder is another Web View",
         {{1, "A"}, {5, "B"}, {3, "C"}, {4, "D"}},
         {"Web View of folder 2 \"B\" removed from position 2",
          "Web View of folder 5 \"B\" added at position 2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(abcd, c.after), c.lines) << c.what;
}

TEST(KvWebAccessChanges, TwoWebViewsOfOneFolderAreToldApartByName)
{
    EXPECT_EQ(
        Describe({{2, "Office"}, {2, "Office problems"}}, {{2, "Office problems"}, {2, "Office"}}),
        std::vector<std::string>{
            "Web View of folder 2 \"Office problems\" moved from position 2 to 1"});
    EXPECT_EQ(Describe({{2, "Office"}, {2, "Office problems"}}, {{2, "Office problems"}}),
              std::vector<std::string>{"Web View of folder 2 \"Office\" removed from position 1"});
    // Names equal but for case are one name: each takes the first of them not taken yet.
    EXPECT_EQ(Describe({{2, "Office"}, {2, "OFFICE"}, {3, "Lab"}},
                       {{2, "office"}, {3, "LAB"}, {2, "Office"}}),
              (std::vector<std::string>{
                  "Web View of folder 3 \"LAB\" moved from position 3 to 2",
                  "Web View of folder 2 \"office\" name: \"Office\" -> \"office\"",
                  "Web View of folder 3 \"LAB\" name: \"Lab\" -> \"LAB\"",
                  "Web View of folder 2 \"Office\" name: \"OFFICE\" -> \"Office\""}));
}

TEST(KvWebAccessChanges, SettingsAndFiltersReadOnOneLine)
{
    CKvWebView20Settings old;
    CKvWebView20Settings now;
    Fill(old, {{1, "A"}});
    Fill(now, {{1, "A"}});
    now.RefreshSecs = 60;
    now.URL = "https://kv:pa55@web.example/\nx";
    auto* webView = static_cast<CKvWebView20*>(now.WebViews.GetFirst());
    auto* filter = static_cast<CKvWebView20Filter*>(webView->Filters.GetFirst());
    filter->Results.Add(2, 0);
    filter->Results.Add(3, 0);
    EXPECT_EQ(CKvWebAccessChanges::Describe(old, now),
              (std::vector<std::string>{
                  "Web Access updateSeconds: 30 -> 60",
                  "Web Access url: \"\" -> \"https://kv:***@web.example/\\x0Ax\"",
                  "Web View of folder 1 \"A\" filters: \"All\" (check types all, results all) -> "
                  "\"All\" (check types all, results 2,3)"}));
}

TEST(KvWebAccessChanges, OnlyThePasswordOfAUrlIsHidden)
{
    const struct
    {
        const char* url;
        const char* shown;
    } cases[] = {
        {"https://web.example/kv/", "https://web.example/kv/"},
        {"https://kv@web.example/", "https://kv@web.example/"},
        {"https://kv:secret@web.example:8443/a", "https://kv:***@web.example:8443/a"},
        {"https://web.example/a@b:c", "https://web.example/a@b:c"},
        {"kv:secret@host", "kv:***@host"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKvWebAccessChanges::HidePassword(c.url), c.shown) << c.url;
}

TEST(KvWebAccessChanges, EveryFieldItShowsIsNoticedAndNothingElse)
{
    using Filter = CKvWebView20Filter;
    const auto firstFilter = [](CKvWebView20& view)
    { return static_cast<Filter*>(view.Filters.GetFirst()); };
    const struct
    {
        const char* change;
        void (*apply)(CKvWebView20&, Filter&);
        const char* field; // "" when the description shows no change
    } cases[] = {
        {"name", [](CKvWebView20& v, Filter&) { v.Name = "Other"; }, "name"},
        {"enabled", [](CKvWebView20& v, Filter&) { v.Enabled = 0; }, "enabled"},
        {"another number for true", [](CKvWebView20& v, Filter&) { v.Enabled = 1; }, ""},
        {"shown in the index", [](CKvWebView20& v, Filter&) { v.ShowInIndex = 0; }, "showInIndex"},
        {"aux text 1", [](CKvWebView20& v, Filter&) { v.AuxText1 = "a"; }, "auxText1"},
        {"aux text 2", [](CKvWebView20& v, Filter&) { v.AuxText2 = "b"; }, "auxText2"},
        {"filter name", [](CKvWebView20&, Filter& f) { f.Name = "Errors"; }, "filters"},
        {"filter check types", [](CKvWebView20&, Filter& f) { f.CheckTypes.Add(4, 0); }, "filters"},
        {"filter results in another order",
         [](CKvWebView20&, Filter& f)
         {
             f.Results.RemoveAll();
             f.Results.Add(3, 0);
             f.Results.Add(2, 0);
         },
         "filters"},
        {"filter other set", [](CKvWebView20&, Filter& f) { f.OtherSet.Add(1, 0); }, "filters"},
        {"filter index", [](CKvWebView20&, Filter& f) { f.Index = 7; }, ""},
        {"a filter more",
         [](CKvWebView20& v, Filter&)
         {
             auto* more = new Filter();
             more->Name = "More";
             v.Filters.Add(more, 1);
         },
         "filters"},
        {"no filter", [](CKvWebView20& v, Filter&) { v.Filters.RemoveAll(); }, "filters"},
    };
    for (const auto& c : cases)
    {
        CKvWebView20Settings old;
        CKvWebView20Settings now;
        Fill(old, {{1, "A"}});
        Fill(now, {{1, "A"}});
        for (CKvWebView20Settings* settings : {&old, &now})
        {
            auto* view = static_cast<CKvWebView20*>(settings->WebViews.GetFirst());
            view->ShowInIndex = 1;
            view->Enabled = 2;
            firstFilter(*view)->Results.Add(2, 0);
            firstFilter(*view)->Results.Add(3, 0);
        }
        auto* changed = static_cast<CKvWebView20*>(now.WebViews.GetFirst());
        c.apply(*changed, *firstFilter(*changed));
        const std::vector<std::string> lines = CKvWebAccessChanges::Describe(old, now);
        if (*c.field == '\0')
        {
            EXPECT_EQ(lines, std::vector<std::string>{}) << c.change;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.change;
        EXPECT_EQ(lines[0].find(std::string("Web View of folder 1 \"") + changed->Name.GetText() +
                                "\" " + c.field + ": "),
                  0u)
            << c.change << ": " << lines[0];
    }
}
