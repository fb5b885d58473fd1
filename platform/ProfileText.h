#pragma once
// The text of a profile (.ini) file as lines that keep their own line ends, so that a change
// keeps every other section, key, comment and line end of the file. Section and key names
// compare ignoring case.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class CProfileText
{
public:
    explicit CProfileText(std::string content);
    // The lines point into the object's own texts.
    CProfileText(const CProfileText&) = delete;
    CProfileText& operator=(const CProfileText&) = delete;

    // The key's value without blanks or enclosing quotes; false when the key is missing.
    bool GetValue(std::string_view section, std::string_view key, std::string& value) const;
    // The section names (section null) or the key names of a section, each ended by a NUL.
    std::string ListNames(const char* section) const;
    // Replaces the key's line, or adds it at the end of its section (made when missing).
    void SetValue(const std::string& section, const std::string& key, const std::string& value);
    // Removes the key's line, or the whole section when key is null.
    void Remove(std::string_view section, const char* key);
    std::string GetContent() const;

private:
    // One line with its own line end: "\n", "\r\n", "" for a last line without one, "\r" for a
    // last line that ends in a lone CR.
    struct VhProfileLine
    {
        std::string_view text;
        const char* ending;
    };
    // The lines of a section: from its header up to the next header. Not found: both at size().
    struct VhSectionRange
    {
        size_t header;
        size_t end;
    };

    VhSectionRange FindSection(std::string_view section) const;
    size_t FindKey(VhSectionRange range, std::string_view key) const;
    const char* DetectLineEnding() const;
    std::string_view Keep(std::string text);
    void InsertLine(size_t at, std::string text, const char* ending);

    std::string m_content;
    std::deque<std::string> m_changedLines; // texts of the lines that changes made
    std::vector<VhProfileLine> m_lines;     // in m_content or m_changedLines
};
