#pragma once
// Small text helpers of the control program.

#include "platform/AsciiText.h"

#include <string>
#include <vector>

// Splits by a separator of one or more characters, searched left to right.
std::vector<std::string> SplitText(const std::string& text, const std::string& separator);

// Splits at runs of blanks and tabs.
std::vector<std::string> SplitWords(const std::string& text);

// A port text made of 1 to 5 decimal digits; the number, or -1.
long ParsePortText(const std::string& text);

// Replaces every occurrence of a text.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// Control characters (NUL, line breaks, ...) shown as '?', so that a name prints whole.
std::string ReplaceControlCharacters(std::string text);
