#pragma once
// The administration interface of the component library, for kvcfg and tests only (the program
// goes through IKvCfgStore): create a store, write and read every table verbatim. Data folders
// are path texts as the program holds them (Windows form, or a POSIX path). Every method answers
// 0 or a configuration database code; each write is committed when it returns, and each read runs
// in one read transaction, so that it sees one committed state however long it takes.

#include "components/vhkvcfg/KvExport.h"
#include "components/vhkvcfg/KvRows.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CKvStoreDb;

class VH_KVCFG_API CKvCfgAdmin
{
public:
    CKvCfgAdmin();
    CKvCfgAdmin(const CKvCfgAdmin&) = delete;
    CKvCfgAdmin& operator=(const CKvCfgAdmin&) = delete;
    ~CKvCfgAdmin();

    // Makes the data folder and its Configuration folder where missing (mode 0770) and a new
    // store in it (mode 0660) with the version text, 128 empty Web View records, ten empty
    // slots, no nodes and an empty tree text; the store is then open. 25004 when a store file
    // exists already.
    int CreateStore(const std::string& dataFolder, const std::string& version);
    // Makes the store's tables in the PostgreSQL database that the connection text names (a
    // database without them; the store is then open) and, when dataFolder is not empty, writes
    // the data folder's connection file naming it. A text with a password is refused (25004).
    int CreateDatabaseStore(const std::string& dataFolder, const std::string& connectionText,
                            const std::string& version);
    // The data folder's store: the database of its connection file, else its store file.
    int OpenStore(const std::string& dataFolder);
    // The data folder's store file, whether a connection file is there or not.
    int OpenStoreFile(const std::string& dataFolder);
    // The store in the PostgreSQL database that the connection text names.
    int OpenDatabaseStore(const std::string& connectionText);
    // Points the data folder at the database (writes its connection file), or back at its
    // store file when the text is empty (removes the connection file).
    int SetStoreConnection(const std::string& dataFolder, const std::string& connectionText);
    // Replaces every row of this store by the rows of the source store in one transaction,
    // while the source is read in one transaction.
    int CopyStore(CKvCfgAdmin& source);
    // Why the last failing call failed, in words; "" when unknown.
    const std::string& GetLastCause() const;
    void CloseStore();

    int ReadMeta(SKvMetaRow& row);
    int GetSlot(int slot, std::string& text);
    // With raisesWebAccessChange the same transaction raises the Web Access change count, so
    // that a save which read the Web Access before is refused instead of writing over the text.
    int SetSlot(int slot, const std::string& text, bool raisesWebAccessChange = false);
    // All 128 records in number order.
    int ReadWebViews(std::vector<SKvWebViewRow>& rows);
    int WriteWebView(const SKvWebViewRow& row);
    // Writes the records in one transaction: all of them or none.
    int WriteWebViews(const std::vector<SKvWebViewRow>& rows);
    // Hands the nodes to visit in stored order, one at a time from one statement, so that the
    // memory used stays the same however many nodes the store holds; visit answers false to
    // stop the walk early (the answer is then 0).
    int WalkNodes(const std::function<bool(const SKvNodeRow& row)>& visit);
    // The nodes in stored order.
    int ReadNodes(std::vector<SKvNodeRow>& rows);
    // Appends one node as given (ids are not checked for repeats).
    int AddNode(const SKvNodeRow& row);
    // Replaces all nodes and the tree text in one transaction.
    int ReplaceNodes(const std::vector<SKvNodeRow>& rows, const std::string& treeText);
    // The same with count nodes that fill fills into the row it is given, one after another
    // (row index 0 first), so that a large import need not hold every row at once.
    int ReplaceNodes(size_t count, const TKvNodeRowFill& fill, const std::string& treeText);
    int GetTreeText(std::string& text);
    int SetTreeText(const std::string& text);

private:
    template <class Write> int RunWrite(Write write);
    // failCode when the read transaction cannot begin or end.
    template <class Read> int RunRead(int failCode, Read read);

    // Notes a cause outside the connection and answers the code.
    int Fail(int code, const std::string& cause);

    std::unique_ptr<CKvStoreDb> m_Db;
    std::string m_Cause;
};
