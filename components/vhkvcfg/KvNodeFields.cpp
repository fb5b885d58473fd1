/*
 * Describes the fields of a node record as a fixed table of names and kinds, indexed by the
 * EKvNodeField values, and offers lookup by index or by case-insensitive name, parsing of number
 * texts and the default values of a new node. The table's order is the slot order: an enum value
 * reads the entry at the same position here. An entry added or moved must be added or moved in the
 * enum at the same place.
 */
#include "components/vhkvcfg/KvNodeFields.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace
{
constexpr EKvFieldKind N = EKvFieldKind::Number;
constexpr EKvFieldKind F = EKvFieldKind::Flag;
constexpr EKvFieldKind T = EKvFieldKind::Text;

// Each entry's position equals its EKvNodeField value, and CKvNodeRecord reads field i from column
// firstColumn + i, so this order is also the column order of a node row.
const SKvNodeField g_fields[KV_NODE_FIELD_COUNT] = {
    {"Id", N},
    {"Name", T},
    {"Description", T},
    {"ScanFrequency1", N},
    {"ScanFrequency2", N},
    {"Schedule", T},
    {"ScanFrequency3", N},
    {"Switch1", F},
    {"Switch2", F},
    {"FunctionNumber", N},
    {"Kind", N},
    {"Maintenance", T},
    {"DependsOn", T},
    {"Repeat1Enabled", F},
    {"Repeat1Number", N},
    {"NotificationFlags", T},
    {"Notification1", T},
    {"Notification2", T},
    {"Notification3", T},
    {"Notification4", T},
    {"Notification5", T},
    {"Trap1", T},
    {"Trap2", T},
    {"Repeat2Enabled", F},
    {"Repeat2Number", N},
    {"ProgramFlags", T},
    {"Program1Text1", T},
    {"Program2Text1", T},
    {"Program2Text2", T},
    {"Program1Text2", T},
    {"Program2Text3", T},
    {"Program1Text3", T},
    {"RestartText2", T},
    {"RestartText1", T},
    {"RestartText3", T},
    {"Uncertain", N},
    {"Switch3", F},
    {"FunctionFlag1", F},
    {"FunctionText", T},
    {"FunctionFlag2", F},
    {"FunctionFlag3", F},
    {"Parameter1", T},
    {"Parameter2", T},
    {"Parameter3", T},
    {"Parameter4", T},
    {"Parameter6", T},
    {"Parameter5", T},
    {"Parameter7", T},
    {"Parameter8", T},
    {"Parameter9", T},
    {"Parameter10", T},
    {"Parameter11", T},
    {"Parameter12", T},
    {"Parameter13", T},
    {"Parameter14", T},
    {"Parameter15", T},
    {"Parameter16", T},
};
} // namespace

const SKvNodeField& GetNodeField(int index)
{
    // The index is not range-checked, so it must lie in [0, KV_NODE_FIELD_COUNT).
    return g_fields[index];
}

int FindNodeField(const std::string& name)
{
    // A linear scan where the first match wins; for example "switch1" and "SWITCH1" both give 7,
    // the index of KV_NODE_SWITCH1.
    for (int index = 0; index < KV_NODE_FIELD_COUNT; ++index)
    {
        if (strcasecmp(g_fields[index].name, name.c_str()) == 0)
            return index;
    }
    return -1;
}

bool ParseNodeNumber(const std::string& text, int32_t& number)
{
    // Embedded NULs are rejected because strtoll would stop at the NUL, and the end check would
    // then pass on a prefix alone.
    if (text.empty() || text.find('\0') != std::string::npos)
        return false;
    errno = 0;
    char* end = nullptr;
    // strtoll skips leading whitespace, so the first-character check below is what rejects " 12";
    // "12x" fails the end check and "3000000000" fails the range check.
    long long value = strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX ||
        !(isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+'))
        return false;
    number = static_cast<int32_t>(value);
    return true;
}

std::vector<std::string> MakeDefaultNodeValues()
{
    std::vector<std::string> values(KV_NODE_FIELD_COUNT);
    for (int index = 0; index < KV_NODE_FIELD_COUNT; ++index)
    {
        // Numbers and flags start as "0", which is false for a flag, and texts stay empty.
        if (g_fields[index].kind != EKvFieldKind::Text)
            values[index].assign(1, '0');
    }
    return values;
}
