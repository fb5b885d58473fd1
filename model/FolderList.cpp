#include "model/FolderList.h"

#include "model/KvNode.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace
{
constexpr LONG kMaxDepth = 20;
constexpr const char* kSourceFile = "..\\Vc-Common\\Source\\KvFolderList";
constexpr LONG kSourceLine = 64;

// One chain of siblings still to be walked, below the path held in the first pathLength
// characters of the shared path buffer.
struct SChainFrame
{
    CKvNode* next;
    std::size_t pathLength;
    LONG depth;
};

// An entry's folded path beside it, so that the sort reads no entry.
struct SSortKey
{
    const char* folded;
    CVhcBase* item;
};

bool KeyLess(const SSortKey& a, const SSortKey& b)
{
    return std::strcmp(a.folded, b.folded) < 0;
}
} // namespace

CFolderList::CFolderList() : CVhcList(1, "CFolderList") {}

void CFolderList::AddFolders(CKvNode* first, const char* parentPath, LONG depth)
{
    AssertLog(depth <= kMaxDepth, kSourceFile, kSourceLine);
    if (first == nullptr)
        return;

    // Paths already listed, folded to lower case, so that refusing duplicates stays cheap.
    std::unordered_set<std::string> listed;
    for (CVhcBase* item = GetFirst(); item != nullptr; item = GetNext())
        listed.insert(ToLowerAscii(static_cast<CFolderListItem*>(item)->GetPath().GetText()));

    // Explicit stack instead of recursion, so that no tree shape can exhaust the call stack.
    std::string path(parentPath != nullptr ? parentPath : "");
    std::vector<SChainFrame> chains{{first, path.size(), depth}};
    while (!chains.empty())
    {
        SChainFrame& chain = chains.back();
        CKvNode* node = chain.next;
        if (node == nullptr)
        {
            chains.pop_back();
            continue;
        }
        chain.next = node->Cfg.Next.Node;
        // A check without children adds nothing: its path is not built.
        if (!node->IsFolder() && node->Cfg.Child.Node == nullptr)
            continue;
        const LONG childDepth = chain.depth + 1;
        path.resize(chain.pathLength);
        if (!path.empty())
            path.push_back('\\');
        path.append(node->Cfg.Name.GetText());

        if (node->IsFolder() && listed.insert(ToLowerAscii(path)).second)
            Add(new CFolderListItem(node->Cfg.Id, path.c_str()), 1);
        if (node->Cfg.Child.Node != nullptr)
        {
            AssertLog(childDepth <= kMaxDepth, kSourceFile, kSourceLine);
            chains.push_back({node->Cfg.Child.Node, path.size(), childDepth});
        }
    }
}

// Paths that differ ignoring case have only one ascending order, the one the list's sort gives.
// Entries added past AddFolders may repeat a path: the list's sort then decides their order.
void CFolderList::Sort()
{
    const std::vector<CVhcBase*> items = CollectItems();
    std::vector<SSortKey> keys;
    keys.reserve(items.size());
    for (CVhcBase* item : items)
        keys.push_back({static_cast<CFolderListItem*>(item)->GetFoldedPath().c_str(), item});
    std::sort(keys.begin(), keys.end(), KeyLess);
    const bool repeated = std::adjacent_find(keys.begin(), keys.end(),
                                             [](const SSortKey& a, const SSortKey& b)
                                             { return !KeyLess(a, b); }) != keys.end();
    if (repeated)
    {
        CVhcList::Sort();
        return;
    }
    std::vector<CVhcBase*> sorted;
    sorted.reserve(keys.size());
    for (const SSortKey& key : keys)
        sorted.push_back(key.item);
    TakeOrder(sorted);
}

CFolderList& CFolderList::CopySortedFrom(const CFolderList& other)
{
    if (&other == this)
    {
        Sort();
        return *this;
    }
    RemoveAll();
    std::unordered_set<std::string_view> copied;
    for (const CFolderListItem* entry : other.GetEntries())
    {
        if (copied.insert(entry->GetFoldedPath()).second)
            Add(entry->Clone(), 1);
    }
    Sort();
    return *this;
}

std::vector<const CFolderListItem*> CFolderList::GetEntries() const
{
    return GetItemsAs<CFolderListItem>();
}

CFolderListItem* CFolderList::FindById(LONG id)
{
    for (CVhcBase* item = GetFirst(); item != nullptr; item = GetNext())
    {
        CFolderListItem* entry = static_cast<CFolderListItem*>(item);
        if (entry->GetId() == id)
            return entry;
    }
    return nullptr;
}

CVhcString& CFolderList::GetLeafName(const char* path, CVhcString& result)
{
    // A copy first: the path may be the result's own text.
    const std::string text(path != nullptr ? path : "");
    const std::size_t backslash = text.rfind('\\');
    return result.Assign(text.c_str() + (backslash == std::string::npos ? 0 : backslash + 1));
}
