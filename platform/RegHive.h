#pragma once
// One registry hive in memory, read from and written as registry export text ("Windows Registry
// Editor Version 5.00"). Key and value names compare ignoring case and keep their case.

#include "platform/WinTypes.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct VhRegValue
{
    std::string name; // "" is the default value "@"
    DWORD type;
    // Texts (REG_SZ, REG_EXPAND_SZ) without their NUL; REG_MULTI_SZ as its NUL-separated bytes;
    // REG_DWORD as 4 little-endian bytes; other types as raw bytes.
    std::string data;
};

class CRegHive
{
public:
    explicit CRegHive(std::string rootName);

    // False when the text is not a hive of this root; the hive is then unchanged.
    bool Parse(const std::string& text);
    std::string Format() const;

    // Key paths are relative to the root, parts joined by one backslash; "" is the root.
    bool HasKey(const std::string& path) const;
    // Adds the key and its missing parents; true when the key did not exist before.
    bool CreateKey(const std::string& path);
    const VhRegValue* FindValue(const std::string& path, const std::string& name) const;
    // Adds or replaces a value; the key is listed when it was only implied by a subkey.
    void SetValue(const std::string& path, VhRegValue value);
    bool DeleteValue(const std::string& path, const std::string& name);

    // Joins the parts of a key path with one backslash, dropping empty parts.
    static std::string NormalizePath(const std::string& path);

private:
    struct VhRegKeyEntry
    {
        std::string path;
        std::vector<VhRegValue> values;                // in file order
        std::unordered_map<std::string, size_t> index; // folded name -> position in values
    };

    static constexpr size_t kNoKey = static_cast<size_t>(-1);

    size_t FindKey(const std::string& path) const;
    VhRegKeyEntry& GetOrAddKey(const std::string& path);
    bool ParseSection(std::string_view line, std::string& path) const;

    std::string m_rootName;
    std::vector<VhRegKeyEntry> m_keys;
};
