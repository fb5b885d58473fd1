#pragma once
// One registry hive in memory, read from and written as registry export text ("Windows Registry
// Editor Version 5.00"). Key and value names compare ignoring case and keep their case.

#include "platform/RegValueIndex.h"
#include "platform/RegValueText.h"
#include "platform/Unicode.h"
#include "platform/WinTypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Where and why the text of a hive file is not a hive.
struct VhHiveParseFailure
{
    size_t line = 0; // counted from 1
    std::string reason;
};

class CRegHive
{
public:
    explicit CRegHive(std::string rootName);

    // Reads the bytes of a hive file, UTF-8 or UTF-16LE, LF or CRLF. False when they are not a
    // hive of this root: the hive is then unchanged and failure tells the line and why.
    bool Parse(std::string_view bytes, VhHiveParseFailure& failure);
    // The bytes of the hive file in the encoding it was read in: UTF-16LE with CRLF line ends,
    // as regedit writes it, or UTF-8 with LF line ends (also for a new hive).
    std::string Format() const;

    // Key paths are relative to the root, parts joined by one backslash; "" is the root.
    bool HasKey(const std::string& path) const;
    // Adds the key and its missing parents; true when the key did not exist before.
    bool CreateKey(const std::string& path);
    const VhRegValue* FindValue(const std::string& path, const std::string& name) const;
    // Adds or replaces a value; the key is listed when it was only implied by a subkey. False
    // when the hive already held the value with that type and data: nothing changed.
    bool SetValue(const std::string& path, VhRegValue value);
    // True when the key holds a value of that name with the same type and data.
    bool HoldsValue(const std::string& path, const VhRegValue& value) const;
    bool DeleteValue(const std::string& path, const std::string& name);

    // Joins the parts of a key path with one backslash, dropping empty parts.
    static std::string NormalizePath(std::string_view path);

private:
    struct VhRegKeyEntry
    {
        std::string path;
        std::vector<VhRegValue> values; // in file order
        CRegValueIndex index;
    };

    static constexpr size_t kNoKey = static_cast<size_t>(-1);

    size_t FindKey(const std::string& path) const;
    size_t GetOrAddKey(std::string path);
    void AddImpliedParents(std::string_view folded);
    bool SetValueAt(size_t key, VhRegValue value);
    const char* ParseSection(std::string_view line, std::string& path) const;
    const char* ParseLine(std::string_view line, bool& seenHeader, size_t& currentKey);

    std::string m_rootName;
    VhTextEncoding m_encoding;
    std::vector<VhRegKeyEntry> m_keys; // in file order
    // Every key's folded path and every parent that a subkey implies -> its position in m_keys,
    // kNoKey for a parent that is only implied.
    struct VhPathHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view path) const
        {
            return std::hash<std::string_view>{}(path);
        }
    };
    std::unordered_map<std::string, size_t, VhPathHash, std::equal_to<>> m_keyIndex;
};
