#pragma once
// One Web View: a web page that shows one folder of the monitored tree through its filters.

#include "common/VhcBase.h"
#include "common/VhcList.h"
#include "common/VhcString.h"

class CKvWebView20 : public CVhcBase
{
public:
    CKvWebView20();
    CKvWebView20(const CKvWebView20& other);
    CKvWebView20& operator=(const CKvWebView20&) = delete;
    ~CKvWebView20() override;

    void Reset();
    // Copies every member; a filter clone equal to one copied before is dropped.
    void CopyFrom(const CKvWebView20& other);

    // The key is (FolderId, Name ignoring ASCII case).
    int IsEqual(const CVhcBase& other) const override;
    int IsGreater(const CVhcBase& other) const override;
    int IsLess(const CVhcBase& other) const override;
    CVhcBase* Clone() const override;
    // 1 when every member is equal, the filters too, in the same order.
    int IsIdentical(const CKvWebView20& other) const;

    int Enabled;
    int ShowInIndex;
    CVhcString Name;
    CVhcString AuxText1; // carried unchanged
    LONG FolderId;       // 0: no folder chosen
    LONG ClientRefreshSecs;
    CVhcString AuxText2;
    CVhcList Filters; // of CKvWebView20Filter, owned, in display order
};
