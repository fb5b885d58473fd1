#pragma once
// The properties of a node record in the record interface's slot order: one store column each.

#include "components/vhkvcfg/KvExport.h"

#include <cstdint>
#include <string>
#include <vector>

enum class EKvFieldKind
{
    Number, // 32-bit integer
    Flag,   // VARIANT_BOOL on the interface, an integer in the store (nonzero = true)
    Text
};

struct SKvNodeField
{
    const char* name;
    EKvFieldKind kind;
};

// Field indexes, in the order of the table.
enum EKvNodeField
{
    KV_NODE_ID,
    KV_NODE_NAME,
    KV_NODE_DESCRIPTION,
    KV_NODE_SCAN_FREQUENCY1,
    KV_NODE_SCAN_FREQUENCY2,
    KV_NODE_SCHEDULE,
    KV_NODE_SCAN_FREQUENCY3,
    KV_NODE_SWITCH1,
    KV_NODE_SWITCH2,
    KV_NODE_FUNCTION_NUMBER,
    KV_NODE_KIND,
    KV_NODE_MAINTENANCE,
    KV_NODE_DEPENDS_ON,
    KV_NODE_REPEAT1_ENABLED,
    KV_NODE_REPEAT1_NUMBER,
    KV_NODE_NOTIFICATION_FLAGS,
    KV_NODE_NOTIFICATION1,
    KV_NODE_NOTIFICATION2,
    KV_NODE_NOTIFICATION3,
    KV_NODE_NOTIFICATION4,
    KV_NODE_NOTIFICATION5,
    KV_NODE_TRAP1,
    KV_NODE_TRAP2,
    KV_NODE_REPEAT2_ENABLED,
    KV_NODE_REPEAT2_NUMBER,
    KV_NODE_PROGRAM_FLAGS,
    KV_NODE_PROGRAM1_TEXT1,
    KV_NODE_PROGRAM2_TEXT1,
    KV_NODE_PROGRAM2_TEXT2,
    KV_NODE_PROGRAM1_TEXT2,
    KV_NODE_PROGRAM2_TEXT3,
    KV_NODE_PROGRAM1_TEXT3,
    KV_NODE_RESTART_TEXT2,
    KV_NODE_RESTART_TEXT1,
    KV_NODE_RESTART_TEXT3,
    KV_NODE_UNCERTAIN,
    KV_NODE_SWITCH3,
    KV_NODE_FUNCTION_FLAG1,
    KV_NODE_FUNCTION_TEXT,
    KV_NODE_FUNCTION_FLAG2,
    KV_NODE_FUNCTION_FLAG3,
    KV_NODE_PARAMETER1,
    KV_NODE_PARAMETER2,
    KV_NODE_PARAMETER3,
    KV_NODE_PARAMETER4,
    KV_NODE_PARAMETER6,
    KV_NODE_PARAMETER5,
    KV_NODE_PARAMETER7,
    KV_NODE_PARAMETER8,
    KV_NODE_PARAMETER9,
    KV_NODE_PARAMETER10,
    KV_NODE_PARAMETER11,
    KV_NODE_PARAMETER12,
    KV_NODE_PARAMETER13,
    KV_NODE_PARAMETER14,
    KV_NODE_PARAMETER15,
    KV_NODE_PARAMETER16,
    KV_NODE_FIELD_COUNT
};

VH_KVCFG_API const SKvNodeField& GetNodeField(int index);
// The index of the field with that name (ASCII case ignored), or -1.
VH_KVCFG_API int FindNodeField(const std::string& name);
// The values of a new node: "0" for numbers and flags, "" for texts.
VH_KVCFG_API std::vector<std::string> MakeDefaultNodeValues();
// A whole 32-bit decimal number with an optional sign, nothing else.
VH_KVCFG_API bool ParseNodeNumber(const std::string& text, int32_t& number);
