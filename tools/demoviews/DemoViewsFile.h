#pragma once
// The Web View file of the demo installation, in kvcfg's line format: a line
//   webview="Head Office" folder=2 enabled=1 index=1 refresh=60
// starts a Web View, and each following line
//   filter=Problems checktypes=10,12 results=2,3,6,7
// adds a filter to it (number lists separated by ","; an empty list means all).

#include <string>

class CKvWebView20Settings;

// Appends the file's Web Views to the list of settings; false with a message naming the line.
bool ReadDemoViewsFile(const std::string& path, CKvWebView20Settings& settings, std::string& error);
