#pragma once
// One filter of a Web View: the check types and result states that its page lets through.

#include "common/VhcBase.h"
#include "common/VhcListNum.h"
#include "common/VhcString.h"

class CKvWebView20Filter : public CVhcBase
{
public:
    CKvWebView20Filter();
    CKvWebView20Filter(const CKvWebView20Filter& other);
    CKvWebView20Filter& operator=(const CKvWebView20Filter&) = delete;
    ~CKvWebView20Filter() override;

    void Reset();
    void CopyFrom(const CKvWebView20Filter& other);

    // The key is (Index, Name ignoring ASCII case).
    int IsEqual(const CVhcBase& other) const override;
    int IsGreater(const CVhcBase& other) const override;
    int IsLess(const CVhcBase& other) const override;
    CVhcBase* Clone() const override;
    // 1 when every member is equal.
    int IsIdentical(const CKvWebView20Filter& other) const;

    LONG Index;
    CVhcString Name;
    CVhcListNum CheckTypes; // empty: all check types
    CVhcListNum OtherSet;   // carried unchanged
    CVhcListNum Results;    // empty: all result states
};

// Orders two (number, name) keys: the number first, then the names' lower-cased bytes.
// Negative, 0 or positive like strcmp.
int CompareNumberAndName(LONG number, const CVhcString& name, LONG otherNumber,
                         const CVhcString& otherName);
