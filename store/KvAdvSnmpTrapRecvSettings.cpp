/*
 * Carries the SNMP trap receiver's slot between its key:=value text and the fields. Parse assigns
 * every field from its key or that key's default, so it needs no Reset first. Format rebuilds the
 * text from empty, with the same twenty keys in the same order. The two authentication passwords
 * go through the scramble helpers on the way in and out, so the fields hold them plain.
 */
#include "store/KvAdvSnmpTrapRecvSettings.h"

#include "store/KvSettingsText.h"
#include "store/Scramble.h"

namespace
{
constexpr LONG DEFAULT_PORT = 162;

// Reads the stored text into result, then unscrambles it there.
CVhcString& ReadPassword(const char* slotText, const char* key, CVhcString& result)
{
    return UnscrambleText(ReadSettingText(slotText, key, "", result));
}

// ScrambleText takes a writable string, so the const password is copied and the copy is scrambled
// and appended.
CVhcString& AppendPassword(CVhcString& slotText, const char* key, const CVhcString& password)
{
    CVhcString scrambled(password);
    return AppendSettingText(slotText, key, ScrambleText(scrambled));
}
} // namespace

CKvAdvSnmpTrapRecvSettings::CKvAdvSnmpTrapRecvSettings()
{
    // Reset only zeroes the fields; the stored defaults come from Parse.
    Reset();
}

CKvAdvSnmpTrapRecvSettings::~CKvAdvSnmpTrapRecvSettings() = default;

void CKvAdvSnmpTrapRecvSettings::Reset()
{
    Enabled = 0;
    Port = 0;
    DefaultStatus = 0;
    AllCommunities = 0;
    Community.Assign("");
    UseReverseLookup = 0;
    EnableLogging = 0;
    AdoLogging = 0;
    AdoLogString.Assign("");
    AdoLogPassword.Assign("");
    AdoLogTable.Assign("");
    TextLog.Assign("");
    TextSeparator.Assign("");
    // A fresh struct restores its member defaults: both protocols 0.
    SnmpTrapAuth = SSnmpTrapAuth();
}

void CKvAdvSnmpTrapRecvSettings::Parse(const char* slotText)
{
    // These flags use ReadSettingFlagUnlessZero, while slot 1 and the Web Access slot in
    // CKvAdvancedSettings read theirs with ReadSettingFlagIfOne.
    Enabled = ReadSettingFlagUnlessZero(slotText, "Enabled", "0");
    Port = ReadSettingNumber(slotText, "Port", "162");
    // A stored port of 0 is taken like a missing key: "Port:=0" parses to 0 and becomes 162.
    if (Port == 0)
        Port = DEFAULT_PORT;
    DefaultStatus = ReadSettingNumber(slotText, "DefaultStatus", "8");
    AllCommunities = ReadSettingFlagUnlessZero(slotText, "AllCommunities", "1");
    ReadSettingText(slotText, "Community", "public", Community);
    UseReverseLookup = ReadSettingFlagUnlessZero(slotText, "UseReverseLookup", "1");
    EnableLogging = ReadSettingFlagUnlessZero(slotText, "EnableLogging", "0");
    AdoLogging = ReadSettingFlagUnlessZero(slotText, "AdoLogging", "1");
    // "<KVROOT>" is a placeholder that the engine fills in; it is stored as it stands.
    ReadSettingText(slotText, "AdoLogString",
                    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<KVROOT>Logs\\SnmpTrapsIn.mdb",
                    AdoLogString);
    ReadSettingText(slotText, "AdoLogPassword", "", AdoLogPassword);
    ReadSettingText(slotText, "AdoLogTable", "SnmpTraps", AdoLogTable);
    ReadSettingText(slotText, "TextLog", "<KVROOT>Logs\\SnmpTrapsIn.txt", TextLog);
    ReadSettingText(slotText, "TextSeparator", ",", TextSeparator);
    SnmpTrapAuth.AuthProtocol = ReadSettingNumber(slotText, "AuthProtocol", "0");
    SnmpTrapAuth.PrivProtocol = ReadSettingNumber(slotText, "PrivProtocol", "0");
    ReadSettingText(slotText, "AuthUser", "", SnmpTrapAuth.AuthUser);
    ReadPassword(slotText, "AuthPass", SnmpTrapAuth.AuthPass);
    ReadPassword(slotText, "PrivPass", SnmpTrapAuth.PrivPass);
    ReadSettingText(slotText, "Context", "", SnmpTrapAuth.Context);
    ReadSettingText(slotText, "Engine", "", SnmpTrapAuth.Engine);
}

CVhcString& CKvAdvSnmpTrapRecvSettings::Format(CVhcString& result) const
{
    // Starts empty because every append helper adds to result.
    result.Assign("");
    AppendSettingFlag(result, "Enabled", Enabled);
    AppendSettingNumber(result, "Port", Port);
    AppendSettingNumber(result, "DefaultStatus", DefaultStatus);
    AppendSettingFlag(result, "AllCommunities", AllCommunities);
    AppendSettingText(result, "Community", Community);
    AppendSettingFlag(result, "UseReverseLookup", UseReverseLookup);
    AppendSettingFlag(result, "EnableLogging", EnableLogging);
    AppendSettingFlag(result, "AdoLogging", AdoLogging);
    AppendSettingText(result, "AdoLogString", AdoLogString);
    AppendSettingText(result, "AdoLogPassword", AdoLogPassword);
    AppendSettingText(result, "AdoLogTable", AdoLogTable);
    AppendSettingText(result, "TextLog", TextLog);
    AppendSettingText(result, "TextSeparator", TextSeparator);
    AppendSettingNumber(result, "AuthProtocol", SnmpTrapAuth.AuthProtocol);
    AppendSettingNumber(result, "PrivProtocol", SnmpTrapAuth.PrivProtocol);
    AppendSettingText(result, "AuthUser", SnmpTrapAuth.AuthUser);
    // These two values are stored scrambled, matching ReadPassword in Parse.
    AppendPassword(result, "AuthPass", SnmpTrapAuth.AuthPass);
    AppendPassword(result, "PrivPass", SnmpTrapAuth.PrivPass);
    AppendSettingText(result, "Context", SnmpTrapAuth.Context);
    return AppendSettingText(result, "Engine", SnmpTrapAuth.Engine);
}
