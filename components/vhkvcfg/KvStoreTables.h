#pragma once
// Reading and writing the rows of the store's tables. Each function answers 0 or the table's
// code; the writers expect the caller's write transaction to run.

#include "components/vhkvcfg/KvRows.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>

int ReadMetaRow(sqlite3* db, SKvMetaRow& row);
int WriteMetaRow(sqlite3* db, const SKvMetaRow& row);

// Slots 1 to 10.
int ReadSlot(sqlite3* db, int slot, std::string& text);
int WriteSlot(sqlite3* db, int slot, const std::string& text);

// Records 0 to 127.
int ReadWebViewRow(sqlite3* db, int number, SKvWebViewRow& row);
int WriteWebViewRow(sqlite3* db, const SKvWebViewRow& row);

// The first node stored after position `after` (0: the first node) and its position.
int ReadNodeAfter(sqlite3* db, int64_t after, SKvNodeRow& row, int64_t& position);
int InsertNode(sqlite3* db, const SKvNodeRow& row);
int DeleteNodes(sqlite3* db);

int ReadTreeText(sqlite3* db, std::string& text);
int WriteTreeText(sqlite3* db, const std::string& text);

// Sets every node's parent id from the tree text, seen from root 1.
int UpdateNodeParents(sqlite3* db);
