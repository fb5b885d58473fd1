#pragma once
// Blanks around texts: what every reader of settings, records and command lines trims.

#include <string>
#include <string_view>

// A blank, tab, carriage return or line feed.
bool IsBlank(char c);
// The text without blanks, tabs, carriage returns and line feeds at both ends.
std::string TrimBlanks(std::string_view text);
