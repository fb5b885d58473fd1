/*
 * Parses the tree text into owned list items sorted by id, with a map by id for lookups and a
 * running count of link fields.
 */
#include "model/KvTreeConfig.h"

#include <algorithm>
#include <vector>

CKvTreeConfig::CKvTreeConfig() : CVhcList(1, "CKvTreeConfig") {}

void CKvTreeConfig::LoadFromText(const char* text)
{
    // All three are reset so a reload starts fresh; m_entries points at the list's items and must
    // go with them.
    RemoveAll();
    m_entries.clear();
    m_linkFields = 0;

    const CVhcString tree(text);
    CVhcString entry;
    CVhcString idText;
    CVhcString linkText;
    std::vector<CKvTreeConfigItem*> items;
    for (int index = 0; !tree.GetField(";", "", entry, index).IsEmpty(); ++index)
    {
        const LONG id = ParseDecimal(entry.GetField("=", "", idText, 0));
        // The first entry of an id wins; a later one, or an id of 0 or less, is skipped.
        if (id <= 0 || m_entries.count(id) != 0)
            continue;
        CKvTreeConfigItem* item = new CKvTreeConfigItem(id, entry.GetField("=", "", linkText, 1));
        // One field more than the commas: links "5,6,7" count 3.
        m_linkFields +=
            1 + static_cast<std::size_t>(
                    std::count(linkText.GetText(), linkText.GetText() + linkText.GetLength(), ','));
        m_entries.emplace(id, item);
        items.push_back(item);
    }

    // Ids are unique here, so this is the order that sorting the list by id gives.
    std::sort(items.begin(), items.end(),
              [](const CKvTreeConfigItem* a, const CKvTreeConfigItem* b)
              { return a->GetId() < b->GetId(); });
    for (CKvTreeConfigItem* item : items)
        Add(item, 1);
}

LONG CKvTreeConfig::GetEntryText(LONG id, CVhcString& text) const
{
    // Cleared first, so a missing id leaves text empty.
    text.Assign("");
    const CKvTreeConfigItem* item = FindEntry(id);
    if (item == nullptr)
        return -1;
    text.Assign(item->GetLinkText());
    return 0;
}

const CKvTreeConfigItem* CKvTreeConfig::FindEntry(LONG id) const
{
    const auto found = m_entries.find(id);
    return found != m_entries.end() ? found->second : nullptr;
}
