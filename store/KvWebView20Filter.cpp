/*
 * Implements one Web View filter and the key comparison it shares with Web Views.
 * CompareNumberAndName orders by the number first and then by the names byte by byte, with ASCII
 * letters lowered. IsEqual, IsGreater and IsLess each turn its sign into 1 or 0, using the
 * filter's (Index, Name) as key. CopyFrom resets the target before copying, Clone copies through
 * the copy constructor, and IsIdentical compares every member, the three number sets included.
 */
#include "store/KvWebView20Filter.h"

#include <new>

namespace
{
// Only A to Z are lowered; bytes from 128 up keep their value, so non-ASCII letters that differ
// only in case count as different.
int LowerAscii(unsigned char character)
{
    return (character >= 'A' && character <= 'Z') ? character - 'A' + 'a' : character;
}

const CKvWebView20Filter& AsFilter(const CVhcBase& other)
{
    return static_cast<const CKvWebView20Filter&>(other);
}
} // namespace

int CompareNumberAndName(LONG number, const CVhcString& name, LONG otherNumber,
                         const CVhcString& otherName)
{
    // The numbers decide first: 3 against 10 gives -1, whatever the names are.
    if (number != otherNumber)
        return number < otherNumber ? -1 : 1;
    const unsigned char* left = reinterpret_cast<const unsigned char*>(name.GetText());
    const unsigned char* right = reinterpret_cast<const unsigned char*>(otherName.GetText());
    // Stops at the first pair of bytes that differ, or at the left name's terminating zero. If the
    // left name ends first, the right byte is nonzero, so the difference is already nonzero.
    // Example: "ab" against "AC" gives 'b' - 'c' = -1, and "ab" against "AB" reaches both zeros
    // and gives 0.
    for (;; ++left, ++right)
    {
        int difference = LowerAscii(*left) - LowerAscii(*right);
        if (difference != 0 || *left == 0)
            return difference;
    }
}

CKvWebView20Filter::CKvWebView20Filter() : CVhcBase(nullptr, 0), Index(0) {}

CKvWebView20Filter::CKvWebView20Filter(const CKvWebView20Filter& other) : CKvWebView20Filter()
{
    CopyFrom(other);
}

CKvWebView20Filter::~CKvWebView20Filter() = default;

void CKvWebView20Filter::Reset()
{
    Index = 0;
    Name.Assign("");
    CheckTypes.RemoveAll();
    OtherSet.RemoveAll();
    Results.RemoveAll();
}

void CKvWebView20Filter::CopyFrom(const CKvWebView20Filter& other)
{
    // Copying onto itself returns at once, before Reset can empty the number sets it would read
    // from.
    if (&other == this)
        return;
    Reset();
    Index = other.Index;
    Name.Assign(other.Name);
    CheckTypes.CopyFrom(other.CheckTypes);
    OtherSet.CopyFrom(other.OtherSet);
    Results.CopyFrom(other.Results);
}

int CKvWebView20Filter::IsIdentical(const CKvWebView20Filter& other) const
{
    // Index counts here, so two filters with the same name at different indexes are not identical.
    return Index == other.Index && Name.Equals(other.Name) &&
                   CheckTypes.HasSameValues(other.CheckTypes) &&
                   OtherSet.HasSameValues(other.OtherSet) && Results.HasSameValues(other.Results)
               ? 1
               : 0;
}

int CKvWebView20Filter::IsEqual(const CVhcBase& other) const
{
    return CompareNumberAndName(Index, Name, AsFilter(other).Index, AsFilter(other).Name) == 0;
}

int CKvWebView20Filter::IsGreater(const CVhcBase& other) const
{
    return CompareNumberAndName(Index, Name, AsFilter(other).Index, AsFilter(other).Name) > 0;
}

int CKvWebView20Filter::IsLess(const CVhcBase& other) const
{
    return CompareNumberAndName(Index, Name, AsFilter(other).Index, AsFilter(other).Name) < 0;
}

CVhcBase* CKvWebView20Filter::Clone() const
{
    // Returns nullptr instead of throwing when the allocation fails.
    return new (std::nothrow) CKvWebView20Filter(*this);
}
