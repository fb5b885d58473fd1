#pragma once
// The line format of kvcfg's node files and listings: blank-separated name=value pairs. A value
// is written bare, or in double quotes with the escapes \" \\ \n \r \t and \xHH, so that any
// bytes survive.

#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> TKvcfgPairs;

// Splits a line into pairs; false with a message when the line is malformed.
bool ParseKvcfgLine(const std::string& line, TKvcfgPairs& pairs, std::string& error);
// A value as it appears in a line: bare when that reads back the same, else quoted.
std::string QuoteKvcfgValue(const std::string& value);
