/*
 * Small string helpers: splitting at a separator or at blanks, reading a short digit string as a
 * port number, replacing substrings and masking control characters, each working only on its
 * arguments.
 */
#include "components/vhiiscontrol/TextTools.h"

std::vector<std::string> SplitText(const std::string& text, const std::string& separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t found = text.find(separator, start);
        if (found == std::string::npos)
            break;
        fields.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    // The text after the last separator is always added, so "a||b||" split at "||" gives "a", "b",
    // "" and an empty text gives one empty field.
    fields.push_back(text.substr(start));
    return fields;
}

std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    // The appended blank ends the last word, so no check is needed after the loop; "a  b" gives
    // "a" and "b".
    for (char c : text + " ")
    {
        if (c == ' ' || c == '\t')
        {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        }
        else
            word += c;
    }
    return words;
}

long ParsePortText(const std::string& text)
{
    // The length cap keeps the number to five digits, so it cannot overflow; no port range is
    // applied, so "0" and "99999" both pass.
    if (text.empty() || text.size() > 5)
        return -1;
    long number = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos)
    {
        text.replace(position, from.size(), to);
        // Moving past the inserted text keeps a replacement that itself contains from from being
        // replaced again.
        position += to.size();
    }
    return text;
}

std::string ReplaceControlCharacters(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return text;
}
