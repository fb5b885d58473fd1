#pragma once
// Reading and writing the rows of the store's tables. Each function answers 0 or the table's
// code; the writers expect the caller's write transaction to run.

#include "components/vhkvcfg/KvRows.h"
#include "components/vhkvcfg/KvSeenParents.h"
#include "components/vhkvcfg/KvStoreDb.h"

#include <cstdint>
#include <string>
#include <vector>

int ReadMetaRow(CKvStoreDb& db, SKvMetaRow& row);
// Writes the row as the store's one meta record.
int WriteMetaRow(CKvStoreDb& db, const SKvMetaRow& row);

// Slots 1 to 10.
int ReadSlot(CKvStoreDb& db, int slot, std::string& text);
int WriteSlot(CKvStoreDb& db, int slot, const std::string& text);

// Records 0 to 127.
int ReadWebViewRow(CKvStoreDb& db, int number, SKvWebViewRow& row);
// Every stored record from 0 to 127 in one read, by number; a number may be missing.
int ReadWebViewRows(CKvStoreDb& db, std::vector<SKvWebViewRow>& rows);
int WriteWebViewRow(CKvStoreDb& db, const SKvWebViewRow& row);

// The nodes stored after position ?1, in store order: the position, the parent id, then one
// column per node field.
const std::string& GetNodeWalkSql();
constexpr int KV_NODE_WALK_POSITION_COLUMN = 0;
constexpr int KV_NODE_WALK_FIRST_FIELD_COLUMN = 2;
// The node of the walk statement's current row; the row's texts keep their buffers.
void TakeNodeRow(const CKvSqlStatement& statement, SKvNodeRow& row);
// The first node stored after position `after` (0: the first node) and its position.
int ReadNodeAfter(CKvStoreDb& db, int64_t after, SKvNodeRow& row, int64_t& position);
// Appends count rows, each filled into one reused row, through one prepared statement.
int InsertNodes(CKvStoreDb& db, size_t count, const TKvNodeRowFill& fill);
int DeleteNodes(CKvStoreDb& db);

// The change count of the Web Access, in a table of its own that stores made before it lack
// (they read as 0 and get the table with their first claim). The statement that makes it.
extern const char* const KV_WEB_ACCESS_CHANGES_SCHEMA;
int ReadWebAccessChange(CKvStoreDb& db, int64_t& change);
// Inside the write transaction: 25213 when the count is not seen, else stores seen + 1.
int ClaimWebAccessChange(CKvStoreDb& db, int64_t seen, int64_t& claimed);
// Sets the count as it is, making the table where it is missing.
int WriteWebAccessChange(CKvStoreDb& db, int64_t change);
// Raises the count by one whatever it is, making the table where it is missing.
int RaiseWebAccessChange(CKvStoreDb& db);

int ReadTreeText(CKvStoreDb& db, std::string& text);
int WriteTreeText(CKvStoreDb& db, const std::string& text);

// Replaces every row of the target's tables by the source's rows (the nodes in stored order),
// inside the transactions that the caller runs on both.
int CopyStoreRows(CKvStoreDb& source, CKvStoreDb& target);

// Sets every node's parent id from the tree text, seen from root 1.
// Compares with the parents that the walk before saw where they still hold, else reads them.
int UpdateNodeParents(CKvStoreDb& db, const CKvSeenParents& seen);
