/*
 * Byte-wise ASCII text helpers for case folding, case-blind equality, trimming and Windows-style
 * wildcard matching; case folding touches only the letters A to Z.
 */
#include "platform/AsciiText.h"

char ToLowerAscii(char c)
{
    // Every byte outside A to Z, including those above 127, passes through unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = ToLowerAscii(c);
    return lower;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i]))
            return false;
    }
    return true;
}

std::string_view TrimBlanks(std::string_view text)
{
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    // Example: "  ab " gives start 2 and last 3, a view of length 2; the view points into text,
    // which must outlive it.
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

bool MatchesWildcard(std::string_view pattern, std::string_view name)
{
    // Greedy match with one back-tracking point: linear for each '*'.
    size_t p = 0, n = 0;
    // starP is the last '*' seen and starN the name position where it began; npos means no star
    // yet.
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && pattern[p] == '*')
        {
            starP = p++;
            starN = n;
        }
        else if (p < pattern.size() &&
                 (pattern[p] == '?' || ToLowerAscii(pattern[p]) == ToLowerAscii(name[n])))
        {
            ++p;
            ++n;
        }
        else if (starP != std::string_view::npos)
        {
            // After a mismatch the star swallows one more character and matching restarts past it:
            // "a*c" against "abbc" retries at n 2 and 3 before 'c' matches.
            p = starP + 1;
            n = ++starN;
        }
        else
            return false;
    }
    // Stars left at the end match nothing, so "ab*" matches "ab".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string TrimSpace(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}
