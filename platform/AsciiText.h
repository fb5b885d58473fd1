#pragma once
// ASCII-only case folding, as the program compares names.

#include <string>
#include <string_view>

char ToLowerAscii(char c);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// The text without its leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view text);
// The text without its leading and trailing blanks, tabs, carriage returns and line feeds.
std::string TrimSpace(std::string_view text);
// Windows wildcards: '*' any run, '?' one character; letters compared ignoring case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);
