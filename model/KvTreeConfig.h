#pragma once
// The parsed tree text: one entry per node id, ascending by id. An owning list that is filled
// only through LoadFromText.

#include "common/VhcList.h"
#include "model/KvTreeConfigItem.h"

#include <cstddef>
#include <unordered_map>

class CKvTreeConfig : public CVhcList
{
public:
    CKvTreeConfig();

    // Entries are joined by ";" and end at the first empty one; an entry is "id=links". Entries
    // whose id is not above 0, and later entries for an id, are ignored.
    void LoadFromText(const char* text);
    // 0 and the entry's link text, or -1 and "" when the id has no entry.
    LONG GetEntryText(LONG id, CVhcString& text) const;
    // The entry of the id, or null.
    const CKvTreeConfigItem* FindEntry(LONG id) const;
    // The link fields of all entries together: how many nodes the text can name.
    std::size_t GetLinkFieldCount() const { return m_linkFields; }

private:
    std::size_t m_linkFields = 0;
    // Entries by id, so that finding one does not walk the list.
    std::unordered_map<LONG, const CKvTreeConfigItem*> m_entries;
};
