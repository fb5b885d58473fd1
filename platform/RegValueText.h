#pragma once
// One value line of the registry export format: "Name"="text", "Name"=dword:000002c5,
// "Name"=hex:01,02 or "Name"=hex(type):..., with @ as the name of the default value.

#include "platform/WinTypes.h"

#include <string>
#include <string_view>

struct VhRegValue
{
    std::string name; // "" is the default value "@"
    DWORD type;
    // Texts (REG_SZ, REG_EXPAND_SZ) without their NUL; REG_MULTI_SZ as its NUL-separated bytes;
    // REG_DWORD as 4 little-endian bytes; other types as raw bytes.
    std::string data;
};

// Reads a value line without its surrounding blanks, continued hex lines joined. nullptr when
// it is a value, else why it is not.
const char* ParseValueLine(std::string_view line, VhRegValue& value);
// Appends the value's line without a line end.
void AppendValueLine(std::string& out, const VhRegValue& value);
// True when the line is a hex value, which a backslash at its end continues on the next line.
bool IsHexValueLine(std::string_view line);
