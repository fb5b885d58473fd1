#pragma once
// An ordered list of objects that may own them, refuses duplicates on request and sorts itself
// by the objects' comparisons.

#include "common/VhcBase.h"

#include <memory>
#include <vector>

class CVhcList : public CVhcBase
{
public:
    CVhcList(int ownsItems, const char* name);
    CVhcList(const CVhcList&) = delete;
    CVhcList& operator=(const CVhcList&) = delete;
    ~CVhcList() override;

    // Destroys the nodes, and the items too when the list owns them.
    int RemoveAll();
    // Empties an owning list and hands its items, in order, to the caller; nothing from a list
    // that does not own its items.
    std::vector<std::unique_ptr<CVhcBase>> ReleaseItems();
    int GetCount() const;
    CVhcBase* GetFirst();
    CVhcBase* GetNext();
    int Contains(const CVhcBase& probe) const;
    CVhcBase* Find(const CVhcBase& probe) const;
    // 0 when a duplicate is refused (or the item is null): the item then stays with the caller.
    // Restarts an iteration: the next GetNext returns the second item.
    int Add(CVhcBase* item, int allowDuplicates);
    // Ascending by IsGreater and IsEqual; not stable for equal items.
    void Sort();
    // Clones the other list's items into an owning list; a list that does not own its items
    // shares them (logged as an assertion failure).
    CVhcList& CopyFrom(const CVhcList& other);

    int OwnsItems() const { return m_ownsItems; }
    // The items in list order as the type they are, for readers that hold the list as const;
    // the iteration cursor stays where it is.
    template <typename Item> std::vector<const Item*> GetItemsAs() const
    {
        std::vector<const Item*> items;
        for (const Node* node = m_first; node; node = node->next)
            items.push_back(static_cast<const Item*>(node->item));
        return items;
    }
    // The same walk without collecting: visit gets each item, in list order, as the type it is.
    template <typename Item, typename Visit> void ForEachAs(Visit visit) const
    {
        for (const Node* node = m_first; node; node = node->next)
            visit(*static_cast<const Item*>(node->item));
    }
    // 1 when both lists hold as many items and each pair at the same place passes the test;
    // neither cursor moves.
    template <typename Item, typename Test>
    int HasSameItemsAs(const CVhcList& other, Test isSame) const
    {
        const Node* mine = m_first;
        const Node* theirs = other.m_first;
        for (; mine && theirs; mine = mine->next, theirs = theirs->next)
        {
            if (!isSame(*static_cast<const Item*>(mine->item),
                        *static_cast<const Item*>(theirs->item)))
                return 0;
        }
        return !mine && !theirs ? 1 : 0;
    }

protected:
    // The items in list order.
    std::vector<CVhcBase*> CollectItems() const;
    // The same items as CollectItems gave, in a new order.
    void TakeOrder(const std::vector<CVhcBase*>& items);

private:
    struct Node
    {
        CVhcBase* item;
        Node* next;
    };

    Node* m_first = nullptr;
    Node* m_last = nullptr;
    Node* m_cursor = nullptr;
    int m_ownsItems;
};
