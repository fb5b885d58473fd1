/*
 * Reads and writes slot texts made of key:=value items joined by ;;, with numbers in decimal and
 * flags as 0 or 1, and tells which values would not read back as written.
 */
#include "store/KvSettingsText.h"

namespace
{
constexpr const char* ITEM_SEPARATOR = ";;";
constexpr const char* KEY_SEPARATOR = ":=";
} // namespace

CVhcString& ReadSettingText(const char* slotText, const char* key, const char* defaultText,
                            CVhcString& result)
{
    return GetKeyValue(slotText, ITEM_SEPARATOR, key, defaultText, result, KEY_SEPARATOR);
}

LONG ReadSettingNumber(const char* slotText, const char* key, const char* defaultText)
{
    CVhcString value;
    return ParseDecimal(ReadSettingText(slotText, key, defaultText, value));
}

int ReadSettingFlagIfOne(const char* slotText, const char* key, const char* defaultText)
{
    CVhcString value;
    // For a value such as "2" the two flag readers disagree: this one answers 0, while
    // ReadSettingFlagUnlessZero answers 1.
    return ReadSettingText(slotText, key, defaultText, value).Equals("1") ? 1 : 0;
}

int ReadSettingFlagUnlessZero(const char* slotText, const char* key, const char* defaultText)
{
    CVhcString value;
    return ReadSettingText(slotText, key, defaultText, value).Equals("0") ? 0 : 1;
}

CVhcString& AppendSettingText(CVhcString& slotText, const char* key, const char* value)
{
    // Example: appending a, 1 and then b, 2 to an empty text gives "a:=1;;b:=2".
    if (!slotText.IsEmpty())
        slotText.Append(ITEM_SEPARATOR);
    return slotText.Append(key).Append(KEY_SEPARATOR).Append(value);
}

CVhcString& AppendSettingNumber(CVhcString& slotText, const char* key, LONG value)
{
    CVhcString number;
    number.Format("%ld", static_cast<long>(value));
    return AppendSettingText(slotText, key, number);
}

CVhcString& AppendSettingFlag(CVhcString& slotText, const char* key, int flag)
{
    return AppendSettingText(slotText, key, flag ? "1" : "0");
}

const char* FindUncarriableSettingText(const char* value, bool lastItem)
{
    const CVhcString text(value);
    if (text.Contains(ITEM_SEPARATOR, 1))
        return ITEM_SEPARATOR;
    // Example: value "x;" under key a, followed by b:=2, gives "a:=x;;;b:=2", where the first ;;
    // begins right after x.
    if (!lastItem && text.GetLength() > 0 && text.GetText()[text.GetLength() - 1] == ';')
        return ";";
    return nullptr;
}
