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

// The same between UTF-8 and the bytes of UTF-16LE; an odd last byte is a bad sequence.
std::string Utf16LeToUtf8(std::string_view bytes, bool* replaced = nullptr);
std::string Utf8ToUtf16Le(std::string_view text, bool* replaced = nullptr);

// How a text file stores its text, so that a rewrite stores it the same way.
struct VhTextEncoding
{
    bool utf16le = false;
    bool byteOrderMark = false;
};

// UTF-8 (with or without its byte-order mark) or UTF-16LE (with its byte-order mark FF FE, or
// without one when its first characters have zero high bytes).
VhTextEncoding DetectTextEncoding(std::string_view bytes);
std::string_view SkipByteOrderMark(std::string_view bytes, VhTextEncoding encoding);
// A UTF-8 text as the bytes of a file in that encoding, byte-order mark included.
std::string EncodeText(std::string text, VhTextEncoding encoding);
