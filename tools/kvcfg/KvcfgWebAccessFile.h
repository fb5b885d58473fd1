#pragma once
// The Web Access file of export-webaccess and apply-webaccess: the settings and every Web View
// in YAML, in a fixed order of keys and in the Web Views' display order, so that two exports
// differ only where the configuration does (see README.md).

#include "model/KvWebAccessRules.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class CFolderList;
class CKvWebView20Settings;

// A problem at its place in the file (line and column from 1).
struct SKvcfgFileProblem
{
    int line = 0;
    int column = 0;
    int warning = 0;
    std::string message;
};

class CKvcfgWebAccessFile
{
public:
    // The file's text; the folder list gives each Web View's folder path.
    static std::string Write(const CKvWebView20Settings& settings, CFolderList& folders);

    // Reads the text into the settings (which must be empty), appending every problem found
    // with its place; the places are kept for PlaceOf. False when the text is not YAML.
    bool Read(const std::string& text, CFolderList& folders, CKvWebView20Settings& settings,
              std::vector<SKvcfgFileProblem>& problems);
    // A broken rule of what was read, at the place of its item or field.
    SKvcfgFileProblem PlaceOf(const SKvWebAccessProblem& problem) const;
    // 0 when the Web View (-1: the settings) had a value that could not be read: the rules
    // would only repeat that problem in other words.
    int WasRead(int webView) const;

    // Web View, filter and field (as in SKvWebAccessProblem) to line and column.
    typedef std::map<std::tuple<int, int, std::string>, std::pair<int, int>> TPlaces;

private:
    TPlaces m_places;
    std::set<int> m_unread;
};
