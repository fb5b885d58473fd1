#pragma once
// export-webaccess and apply-webaccess: the Web Access of the store as a file, and a file back
// into the store. Both go through the program's own connection, which finds the store through
// the registry as the program does; a save is the main dialog's save: one bracket, the engine
// notified, the changes in the audit trail.

#include "model/FolderList.h"
#include "store/KvWebView20Settings.h"

#include <cstdio>
#include <memory>
#include <string>

class CKvCfg;
class CKvNode;

class CKvcfgWebAccess
{
public:
    CKvcfgWebAccess();
    CKvcfgWebAccess(const CKvcfgWebAccess&) = delete;
    CKvcfgWebAccess& operator=(const CKvcfgWebAccess&) = delete;
    ~CKvcfgWebAccess();

    // Opens the store and loads the Web Access and the folders; 0, or a store code with its
    // message on standard error.
    LONG Load();
    // The file's text of what was loaded.
    std::string Export();
    // Checks the file's text and prints every problem as "FILE:LINE:COLUMN: error|warning:
    // message"; without errors, prints the changes and (unless dryRun) saves. An exit code.
    int Apply(const std::string& fileName, const std::string& text, bool dryRun);

private:
    std::unique_ptr<CKvCfg> m_cfg;
    CKvNode* m_tree = nullptr;
    CFolderList m_folders;
    CKvWebView20Settings m_stored;
};
