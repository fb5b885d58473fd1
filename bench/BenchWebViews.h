/*
 * Builds Web Access settings that are switched on with a 60-second refresh and hold a full set of
 * Web Views with three filters each; this is the content the save benchmarks write.
 */
#pragma once
// The Web Access that the save benchmarks write: every record a Web View with three filters.

#include "store/KvCfg.h"
#include "store/KvWebView20.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20Settings.h"

inline void FillSettings(CKvWebView20Settings& settings)
{
    settings.Enabled = 1;
    settings.RefreshSecs = 60;
    settings.URL.Assign("http://monitor.example/kestravue/");
    settings.DefHtmlFile.Assign("index.html");
    // One view per record number, from 1 to KV_WEB_VIEW_RECORDS, with its folder id equal to that
    // number.
    for (LONG folder = 1; folder <= KV_WEB_VIEW_RECORDS; ++folder)
    {
        auto* view = new CKvWebView20;
        view->Enabled = 1;
        view->ShowInIndex = 1;
        view->FolderId = folder;
        view->ClientRefreshSecs = 30;
        view->Name.Format("Web View %ld", static_cast<long>(folder));
        for (LONG index = 0; index < 3; ++index)
        {
            auto* filter = new CKvWebView20Filter;
            filter->Index = index;
            filter->Name.Format("Filter %ld", static_cast<long>(index));
            // Each filter gets the six results 2 to 7, so three filters give 18 result entries per
            // view.
            for (LONG result = 2; result < 8; ++result)
                filter->Results.Add(result, 0);
            view->Filters.Add(filter, 0);
        }
        settings.WebViews.Add(view, 0);
    }
}
