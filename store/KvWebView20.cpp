/*
 * Implements one Web View record. In a list, a Web View's key is its folder id and then its name,
 * compared without ASCII case through CompareNumberAndName from the filter code. CopyFrom empties
 * the target with Reset before it copies each field and the filter list, and both the copy
 * constructor and Clone go through it. IsIdentical is stricter than the key comparisons: it checks
 * every field and then the filters one by one.
 */
#include "store/KvWebView20.h"

#include "store/KvWebView20Filter.h"

#include <new>

namespace
{
// Casts other to a Web View without a type check, so a list compared this way must hold only
// CKvWebView20 objects. Example: folder 12 "Main" against folder 12 "MAIN" gives 0, so the two
// keys are equal.
int Compare(const CKvWebView20& view, const CVhcBase& other)
{
    const CKvWebView20& otherView = static_cast<const CKvWebView20&>(other);
    return CompareNumberAndName(view.FolderId, view.Name, otherView.FolderId, otherView.Name);
}
} // namespace

CKvWebView20::CKvWebView20()
    : CVhcBase(nullptr, 0), Enabled(0), ShowInIndex(0), FolderId(0), ClientRefreshSecs(0),
      Filters(1, "")
{
}

CKvWebView20::CKvWebView20(const CKvWebView20& other) : CKvWebView20()
{
    CopyFrom(other);
}

CKvWebView20::~CKvWebView20() = default;

void CKvWebView20::Reset()
{
    Enabled = 0;
    ShowInIndex = 0;
    FolderId = 0;
    ClientRefreshSecs = 0;
    Name.Assign("");
    AuxText1.Assign("");
    AuxText2.Assign("");
    Filters.RemoveAll();
}

void CKvWebView20::CopyFrom(const CKvWebView20& other)
{
    // Copying onto itself returns at once; otherwise Reset would empty other's fields and filters
    // before they are read.
    if (&other == this)
        return;
    Reset();
    Enabled = other.Enabled;
    ShowInIndex = other.ShowInIndex;
    Name.Assign(other.Name);
    AuxText1.Assign(other.AuxText1);
    FolderId = other.FolderId;
    ClientRefreshSecs = other.ClientRefreshSecs;
    AuxText2.Assign(other.AuxText2);
    Filters.CopyFrom(other.Filters);
}

int CKvWebView20::IsIdentical(const CKvWebView20& other) const
{
    if (Enabled != other.Enabled || ShowInIndex != other.ShowInIndex ||
        FolderId != other.FolderId || ClientRefreshSecs != other.ClientRefreshSecs ||
        !Name.Equals(other.Name) || !AuxText1.Equals(other.AuxText1) ||
        !AuxText2.Equals(other.AuxText2))
        return 0;
    // The plain fields already match here. The filters are compared with the filter's IsIdentical,
    // which includes Index and the number sets, not only their (Index, Name) key.
    return Filters.HasSameItemsAs<CKvWebView20Filter>(
        other.Filters, [](const CKvWebView20Filter& one, const CKvWebView20Filter& another)
        { return one.IsIdentical(another) != 0; });
}

int CKvWebView20::IsEqual(const CVhcBase& other) const
{
    return Compare(*this, other) == 0;
}

int CKvWebView20::IsGreater(const CVhcBase& other) const
{
    return Compare(*this, other) > 0;
}

int CKvWebView20::IsLess(const CVhcBase& other) const
{
    return Compare(*this, other) < 0;
}

CVhcBase* CKvWebView20::Clone() const
{
    // With nothrow new, a failed allocation returns nullptr instead of throwing, so the caller
    // must check the result.
    return new (std::nothrow) CKvWebView20(*this);
}
