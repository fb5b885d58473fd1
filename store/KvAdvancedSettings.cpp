/*
 * Maps the ten stored slot texts to and from the settings fields. ParseSlots reads each slot that
 * carries fields, either with the key readers or by handing it to the SNMP and administrators
 * settings. FormatSlot rebuilds one slot's stored text per call, so a writer calls it once for
 * each slot. Slots 3 to 5 hold nothing here and are formatted as "Reserved". Slot 9 is scrambled
 * as a whole, while slot 6 scrambles only its passwords.
 */
#include "store/KvAdvancedSettings.h"

#include "store/KvSettingsText.h"
#include "store/Scramble.h"

namespace
{
const CVhcString& SlotText(const CVhcString slotTexts[KV_SETTINGS_SLOT_COUNT], int slot)
{
    // Slots are numbered from 1 and the array from 0, so slot 10 is slotTexts[9].
    return slotTexts[slot - 1];
}
} // namespace

CKvAdvancedSettings::CKvAdvancedSettings() : CVhcBase(nullptr, 0)
{
    Reset();
}

CKvAdvancedSettings::~CKvAdvancedSettings() = default;

void CKvAdvancedSettings::Reset()
{
    UncertainAsError = 0;
    UncertainAsSuccess = 0;
    HttpLib.Assign("");
    WebAccessEnabled = 0;
    WebAccessRefreshSecs = 0;
    WebAccessURL.Assign("");
    WebAccessDefHtmlFile.Assign("");
    SnmpTrapRecv.Reset();
    PowerShellCmd.Assign("");
    ProcessCpuMaxMonitorTimeMsecs = 0;
    ProcessCpuInterMonitorDelayMsecs = 0;
    ProcessWmiMemoryType = 0;
    AdminSettings.Reset();
}

void CKvAdvancedSettings::ParseSlots(const CVhcString slotTexts[KV_SETTINGS_SLOT_COUNT])
{
    const CVhcString& slot1 = SlotText(slotTexts, 1);
    UncertainAsError = ReadSettingFlagIfOne(slot1, "UncertainAsError", "0");
    UncertainAsSuccess = ReadSettingFlagIfOne(slot1, "UncertainAsSuccess", "0");

    ReadSettingText(SlotText(slotTexts, 2), "HttpLib", "", HttpLib);
    // Only a value with a backslash is kept: "C:\Lib\http.dll" stays, while a bare "http.dll"
    // becomes empty.
    if (!HttpLib.Contains("\\", 1))
        HttpLib.Assign("");

    SnmpTrapRecv.Parse(SlotText(slotTexts, 6));
    ReadSettingText(SlotText(slotTexts, 7), "PowerShellCmd", "powershell.exe", PowerShellCmd);

    const CVhcString& slot8 = SlotText(slotTexts, 8);
    ProcessCpuMaxMonitorTimeMsecs =
        ReadSettingNumber(slot8, "ProcessCpuMaxMonitorTimeMsecs", "2500");
    ProcessCpuInterMonitorDelayMsecs =
        ReadSettingNumber(slot8, "ProcessCpuInterMonitorDelayMsecs", "250");
    ProcessWmiMemoryType = ReadSettingNumber(slot8, "ProcessWmiMemoryType", "0");

    // The slot is copied because UnscrambleText works on a writable string and the slot texts are
    // const.
    CVhcString administrators(SlotText(slotTexts, 9));
    AdminSettings.Parse(UnscrambleText(administrators));

    ParseWebAccess(SlotText(slotTexts, KV_WEB_ACCESS_SLOT));
}

void CKvAdvancedSettings::ParseWebAccess(const char* slotText)
{
    WebAccessEnabled = ReadSettingFlagIfOne(slotText, "Enabled", "0");
    WebAccessRefreshSecs = ReadSettingNumber(slotText, "RefreshSecs", "0");
    ReadSettingText(slotText, "URL", "", WebAccessURL);
    ReadSettingText(slotText, "DefHtmlFile", "", WebAccessDefHtmlFile);
}

CVhcString& CKvAdvancedSettings::FormatSlot(int slot, CVhcString& result) const
{
    // Cleared first because the cases append to result; cases 6 and 9 overwrite it through their
    // own Format.
    result.Assign("");
    switch (slot)
    {
    case 1:
        AppendSettingFlag(result, "UncertainAsError", UncertainAsError);
        return AppendSettingFlag(result, "UncertainAsSuccess", UncertainAsSuccess);
    case 2:
        return AppendSettingText(result, "HttpLib", HttpLib);
    case 6:
        return SnmpTrapRecv.Format(result);
    case 7:
        return AppendSettingText(result, "PowerShellCmd", PowerShellCmd);
    case 8:
        AppendSettingNumber(result, "ProcessCpuMaxMonitorTimeMsecs", ProcessCpuMaxMonitorTimeMsecs);
        AppendSettingNumber(result, "ProcessCpuInterMonitorDelayMsecs",
                            ProcessCpuInterMonitorDelayMsecs);
        return AppendSettingNumber(result, "ProcessWmiMemoryType", ProcessWmiMemoryType);
    case 9:
        // The whole administrators text, random head included, is scrambled, the reverse of the
        // UnscrambleText in ParseSlots. Because of the random head, this slot's text differs on
        // every call.
        return ScrambleText(AdminSettings.Format(result));
    case KV_WEB_ACCESS_SLOT:
        return FormatWebAccess(result);
    default:
        // Slots 3 to 5 are reserved for the product; whatever they held goes back so.
        return result.Assign("Reserved");
    }
}

CVhcString& CKvAdvancedSettings::FormatWebAccess(CVhcString& result) const
{
    // Writes the four keys ParseWebAccess reads; FormatSlot has already emptied result.
    AppendSettingFlag(result, "Enabled", WebAccessEnabled);
    AppendSettingNumber(result, "RefreshSecs", WebAccessRefreshSecs);
    AppendSettingText(result, "URL", WebAccessURL);
    return AppendSettingText(result, "DefHtmlFile", WebAccessDefHtmlFile);
}
