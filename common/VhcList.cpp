#include "common/VhcList.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
using Items = std::vector<CVhcBase*>;

// One partition step of the quicksort that defines the order; returns the
// pivot's place.
int Partition(Items& a, int l, int r)
{
    const CVhcBase& pivot = *a[r];
    int i = l - 1;
    int j = r;
    for (;;)
    {
        do
            ++i;
        while (i < r && !a[i]->IsGreater(pivot) && !a[i]->IsEqual(pivot));
        do
            --j;
        while (j > l && a[j]->IsGreater(pivot));
        if (j <= i)
            break;
        std::swap(a[i], a[j]);
    }
    std::swap(a[i], a[r]);
    return i;
}

// The two sides of a partition are disjoint, so sorting the smaller one first
// changes nothing but keeps the stack of pending ranges short.
void QuickSort(Items& a)
{
    std::vector<std::pair<int, int>> pending{{0, static_cast<int>(a.size()) - 1}};
    while (!pending.empty())
    {
        auto [l, r] = pending.back();
        pending.pop_back();
        while (r > l)
        {
            const int i = Partition(a, l, r);
            if (i - l < r - i)
            {
                pending.emplace_back(i + 1, r);
                r = i - 1;
            }
            else
            {
                pending.emplace_back(l, i - 1);
                l = i + 1;
            }
        }
    }
}

// A stable bottom-up merge sort; safe whatever the comparisons answer.
void StableSort(Items& a)
{
    const std::size_t n = a.size();
    Items merged(n);
    for (std::size_t width = 1; width < n; width *= 2)
    {
        for (std::size_t low = 0; low < n; low += 2 * width)
        {
            const std::size_t middle = std::min(low + width, n);
            const std::size_t high = std::min(low + 2 * width, n);
            std::size_t left = low, right = middle, out = low;
            while (left < middle && right < high)
                merged[out++] = a[left]->IsGreater(*a[right]) ? a[right++] : a[left++];
            while (left < middle)
                merged[out++] = a[left++];
            while (right < high)
                merged[out++] = a[right++];
        }
        a.swap(merged);
    }
}

bool Unordered(const CVhcBase& x, const CVhcBase& y)
{
    return !x.IsGreater(y) && !y.IsGreater(x) && !x.IsEqual(y) && !y.IsEqual(x);
}

bool Ascending(const CVhcBase& x, const CVhcBase& y)
{
    return y.IsGreater(x) && !x.IsGreater(y) && !x.IsEqual(y) && !y.IsEqual(x);
}

template <typename Relation> bool AllNeighbours(const Items& a, Relation relation)
{
    for (std::size_t k = 1; k < a.size(); ++k)
    {
        if (!relation(*a[k - 1], *a[k]))
            return false;
    }
    return true;
}

// A class whose IsEqual does not even hold for an object and itself keeps the
// base operation.
bool NoneIsEqualToItself(const Items& a)
{
    return std::none_of(a.begin(), a.end(),
                        [](const CVhcBase* item) { return item->IsEqual(*item); });
}

// Orders the items as the quicksort does. That order is known without running
// it (the quicksort is quadratic on sorted input) when all items are unordered
// and unequal (it keeps their order) or strictly ordered (there is only one
// sorted order). This holds while IsGreater orders the items consistently and
// equal items are never ordered one before the other.
void SortItems(Items& items)
{
    if (AllNeighbours(items, Unordered) && NoneIsEqualToItself(items))
        return;
    Items sorted = items;
    StableSort(sorted);
    if (AllNeighbours(sorted, Ascending))
        items.swap(sorted);
    else
        QuickSort(items);
}
} // namespace

CVhcList::CVhcList(int ownsItems, const char* name) : CVhcBase(name), m_ownsItems(ownsItems) {}

CVhcList::~CVhcList()
{
    RemoveAll();
}

int CVhcList::RemoveAll()
{
    while (m_first)
    {
        Node* node = m_first;
        m_first = node->next;
        if (m_ownsItems)
            delete node->item;
        delete node;
    }
    m_last = nullptr;
    m_cursor = nullptr;
    return 0;
}

std::vector<std::unique_ptr<CVhcBase>> CVhcList::ReleaseItems()
{
    std::vector<std::unique_ptr<CVhcBase>> items;
    if (!m_ownsItems)
        return items;
    for (CVhcBase* item : CollectItems())
        items.emplace_back(item);
    m_ownsItems = 0;
    RemoveAll();
    m_ownsItems = 1;
    return items;
}

int CVhcList::GetCount() const
{
    int count = 0;
    for (const Node* node = m_first; node; node = node->next)
        ++count;
    return count;
}

CVhcBase* CVhcList::GetFirst()
{
    m_cursor = m_first;
    return m_cursor ? m_cursor->item : nullptr;
}

CVhcBase* CVhcList::GetNext()
{
    if (!m_cursor)
        return nullptr;
    m_cursor = m_cursor->next;
    return m_cursor ? m_cursor->item : nullptr;
}

int CVhcList::Contains(const CVhcBase& probe) const
{
    return Find(probe) ? 1 : 0;
}

CVhcBase* CVhcList::Find(const CVhcBase& probe) const
{
    for (const Node* node = m_first; node; node = node->next)
    {
        if (node->item->IsEqual(probe))
            return node->item;
    }
    return nullptr;
}

int CVhcList::Add(CVhcBase* item, int allowDuplicates)
{
    if (!item)
        return 0;
    if (!allowDuplicates)
    {
        for (const Node* node = m_first; node; node = node->next)
        {
            if (node->item->IsEqual(*item))
                return 0;
        }
    }
    Node* node = new Node{item, nullptr};
    if (m_last)
        m_last->next = node;
    else
        m_first = node;
    m_last = node;
    m_cursor = m_first;
    return 1;
}

std::vector<CVhcBase*> CVhcList::CollectItems() const
{
    std::vector<CVhcBase*> items;
    for (const Node* node = m_first; node; node = node->next)
        items.push_back(node->item);
    return items;
}

void CVhcList::TakeOrder(const std::vector<CVhcBase*>& items)
{
    // The nodes take the items back in the new order; nothing is destroyed.
    Node* node = m_first;
    for (CVhcBase* item : items)
    {
        node->item = item;
        node = node->next;
    }
    m_cursor = m_first;
}

void CVhcList::Sort()
{
    std::vector<CVhcBase*> items = CollectItems();
    if (items.size() < 2)
        return;
    SortItems(items);
    TakeOrder(items);
}

CVhcList& CVhcList::CopyFrom(const CVhcList& other)
{
    if (&other == this)
        return *this;
    RemoveAll();
    for (const Node* node = other.m_first; node; node = node->next)
    {
        if (m_ownsItems)
        {
            std::unique_ptr<CVhcBase> clone(node->item->Clone());
            if (Add(clone.get(), 0))
                clone.release();
        }
        else
        {
            // A list that does not own its items would share them with the other
            // list.
            AssertLog(0, "VhcList.cpp", __LINE__);
            Add(node->item, 0);
        }
    }
    return *this;
}
