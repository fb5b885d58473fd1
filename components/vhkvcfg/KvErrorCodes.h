#pragma once
// The configuration database codes that the component reports through GetLastErrorCode.

constexpr int KV_OK = 0;
constexpr int KV_ERR_INVALID_OLE_OBJECT = 25001;
constexpr int KV_ERR_LOCATION_NOT_SET = 25003;
constexpr int KV_ERR_CANNOT_OPEN = 25004;
constexpr int KV_ERR_NOT_OPENED = 25005;
constexpr int KV_ERR_ALREADY_OPENED = 25006;
constexpr int KV_ERR_FILE_MISSING = 25007;
constexpr int KV_ERR_NO_ACCESS = 25201;
constexpr int KV_ERR_MEMORY = 25204;
// The Web Access was saved by another connection since the caller read it.
constexpr int KV_ERR_WEB_ACCESS_CHANGED = 25213;

// The three codes of one table: query, no records, update.
struct SKvTableCodes
{
    int query;
    int noRecords;
    int update;
};

constexpr SKvTableCodes KV_NODES_CODES = {25020, 25021, 25022};
constexpr int KV_ERR_NODES_INSERT = 25024;
constexpr int KV_ERR_NODES_DELETE = 25025;
constexpr SKvTableCodes KV_TREE_CODES = {25060, 25061, 25062};
constexpr SKvTableCodes KV_META_CODES = {25110, 25111, 25112};
constexpr SKvTableCodes KV_WEB_VIEWS_CODES = {25145, 25146, 25147};
constexpr SKvTableCodes KV_ADVANCED_CODES = {25194, 25195, 25196};
