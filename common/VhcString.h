#pragma once
// The program's text type: an owned, NUL-ended 8-bit text (UTF-8 here), never absent, with the
// field functions on which every stored format rests.

#include "platform/WinTypes.h"

#include <cstdarg>
#include <cstddef>
#include <memory>
#include <string>

#define VHC_PRINTF_CHECK(formatIndex, firstValue)                                                  \
    __attribute__((format(printf, formatIndex, firstValue)))

class CVhcString
{
public:
    CVhcString();
    CVhcString(const char* text);
    explicit CVhcString(const WCHAR* text);
    explicit CVhcString(int number);
    explicit CVhcString(char character);
    CVhcString(const CVhcString& other);
    CVhcString(CVhcString&& other) noexcept;
    virtual ~CVhcString();

    CVhcString& operator=(const CVhcString& other);
    CVhcString& operator=(CVhcString&& other) noexcept;

    const char* GetText() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    int IsEmpty() const { return m_text.empty() ? 1 : 0; }

    CVhcString& Assign(const char* text);
    CVhcString& Assign(const CVhcString& other);
    // A wide text as the configuration component hands it out; null gives "".
    CVhcString& Assign(const WCHAR* const& text);
    CVhcString& Assign(char character);
    CVhcString& Assign(int number);

    CVhcString& Append(const char* text);
    CVhcString& Append(const CVhcString& other);
    // Exactly length bytes from text.
    CVhcString& Append(const char* text, size_t length);
    // Appends the number in decimal, a minus sign before a negative one.
    CVhcString& AppendNumber(long number);

    // At most 2046 characters; a longer result is cut.
    CVhcString& Format(const char* format, ...) VHC_PRINTF_CHECK(2, 3);
    // At most maxLength - 1 characters; a longer result is cut.
    CVhcString& FormatSized(int maxLength, const char* format, ...) VHC_PRINTF_CHECK(3, 4);

    int Equals(const char* text) const;
    int Equals(const CVhcString& other) const;
    int Differs(const char* text) const;

    CVhcString& MakeUpper();
    CVhcString& MakeLower();
    CVhcString& Trim();
    CVhcString& RemovePrefix(const char* prefix);
    int StartsWith(const char* text, int caseSensitive) const;
    int EndsWith(const char* text, int caseSensitive) const;
    int Contains(const char* text, int caseSensitive) const;
    CVhcString& ReplaceAll(const char* find, const char* replacement, int caseSensitive);
    CVhcString& EnsureTrailing(char character);
    CVhcString& EnsureTrailingSlash() { return EnsureTrailing('/'); }
    CVhcString& EnsureTrailingBackslash() { return EnsureTrailing('\\'); }
    CVhcString& EnsureTrailingDot() { return EnsureTrailing('.'); }
    CVhcString& PipesToLineBreaks();
    static int HexPairValue(char high, char low);

    // Fields are counted from 0; a missing or empty field gives the default. Reading fields in
    // increasing order continues from the field read last instead of rescanning the text.
    CVhcString& GetField(const char* separator, const char* defaultText, CVhcString& result,
                         int index) const;
    int GetFieldCount(const char* separator) const;
    CVhcString& GetLastField(const char* separator, const char* defaultText,
                             CVhcString& result) const;
    LONG GetFieldNumber(const char* separator, LONG defaultNumber, int index) const;
    int HasField(const char* separator, const char* value, int caseSensitive) const;

private:
    void SetText(std::string&& text);
    void ForgetLastField() const { m_lastFieldIndex = -1; }
    int FindFieldStart(const std::string& separator, int index, std::size_t& start) const;
    CVhcString& FormatInto(char* buffer, int size, const char* format, va_list values);

    std::string m_text;
    std::unique_ptr<char[]> m_formatBuffer;
    std::unique_ptr<char[]> m_sizedFormatBuffer;
    // Where the field read last began, valid only for that separator and the unchanged text.
    mutable int m_lastFieldIndex = -1;
    mutable std::size_t m_lastFieldStart = 0;
    mutable std::string m_lastSeparator;
};

// The value of a key in a key:=value item text; the default when the key is not found before
// the first empty item.
CVhcString& GetKeyValue(const char* text, const char* itemSeparator, const char* key,
                        const char* defaultText, CVhcString& result, const char* keySeparator);

// Leading blanks, an optional sign and decimal digits; 0 when no digit follows. Values beyond
// the 32-bit range are clamped to its ends.
LONG ParseDecimal(const char* text);

int IsValidFileName(const char* text);
