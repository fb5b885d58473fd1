#pragma once
// Conversion between the program's 8-bit texts (UTF-8 here) and UTF-16.

#include "platform/WinTypes.h"

constexpr unsigned CP_ACP = 0, CP_UTF8 = 65001;

// Length -1: the text ends with a NUL, which is converted and counted. outCount 0: returns
// the size needed. Bad sequences become U+FFFD; nothing is written past outCount.
int MultiByteToWideChar(unsigned codePage, DWORD flags, LPCSTR text, int length, LPWSTR out,
                        int outCount);
int WideCharToMultiByte(unsigned codePage, DWORD flags, LPCWSTR text, int length, LPSTR out,
                        int outSize, LPCSTR defaultChar, BOOL* usedDefault);

#include <string>
#include <string_view>

// Whole-text conversions (embedded NULs kept); bad sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text, bool* replaced = nullptr);
std::string Utf16ToUtf8(std::u16string_view text, bool* replaced = nullptr);
