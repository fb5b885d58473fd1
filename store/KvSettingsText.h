#pragma once
// Reading and writing the key:=value texts of the settings slots: items separated by ";;",
// each a key, ":=" and the value.

#include "common/VhcString.h"

// The value of the key, or the default when the key is missing.
CVhcString& ReadSettingText(const char* slotText, const char* key, const char* defaultText,
                            CVhcString& result);
// The value converted with ParseDecimal.
LONG ReadSettingNumber(const char* slotText, const char* key, const char* defaultText);
// 1 only when the value is exactly "1".
int ReadSettingFlagIfOne(const char* slotText, const char* key, const char* defaultText);
// 1 unless the value is exactly "0".
int ReadSettingFlagUnlessZero(const char* slotText, const char* key, const char* defaultText);

// Appends "key:=value", behind ";;" unless the slot text is still empty. The whole text is
// kept, however long.
CVhcString& AppendSettingText(CVhcString& slotText, const char* key, const char* value);
CVhcString& AppendSettingNumber(CVhcString& slotText, const char* key, LONG value);
// Flags are written as 0 or 1.
CVhcString& AppendSettingFlag(CVhcString& slotText, const char* key, int flag);

// What a value holds that its slot text cannot carry back: ";;" anywhere, or, unless it is the
// slot's last item, ";" at its end (it would join the separator behind it). Null when it can.
const char* FindUncarriableSettingText(const char* value, bool lastItem);
