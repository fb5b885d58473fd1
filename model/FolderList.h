#pragma once
// The folders of a node tree as (id, path) entries in tree order, for choosing a Web View's
// folder. An owning list named "CFolderList".

#include "common/VhcList.h"
#include "model/FolderListItem.h"

#include <vector>

class CKvNode;

class CFolderList : public CVhcList
{
public:
    CFolderList();

    // Adds the folders of the chain that begins at first and of all their descendants, each
    // path below parentPath; a path already listed (ignoring case) is not added again. Checks
    // are not listed, the folders below them are.
    void AddFolders(CKvNode* first, const char* parentPath, LONG depth);
    // The order of the list's own Sort, reached through the folded paths without a virtual
    // comparison per step.
    void Sort();
    // Replaces the entries with copies of other's, sorted: what CopyFrom and Sort give, without
    // comparing every entry with every other one. A path that other repeats (ignoring case) is
    // copied once, from its first entry.
    CFolderList& CopySortedFrom(const CFolderList& other);
    // The entries in list order, for readers that hold the list as const.
    std::vector<const CFolderListItem*> GetEntries() const;
    // The first entry with that id, in list order, or null.
    CFolderListItem* FindById(LONG id);
    // The part of the path behind its last "\"; the whole path when it has none.
    static CVhcString& GetLeafName(const char* path, CVhcString& result);
};
