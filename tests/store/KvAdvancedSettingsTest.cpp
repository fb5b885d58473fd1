// The key:=value texts of the ten settings slots: defaults, read rules and the written form.

#include "store/KvAdvancedSettings.h"
#include "store/KvCfgSingleAdministrator.h"
#include "store/Scramble.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{
// Parses the given slots (1-based; the others empty) into a fresh record.
struct SSlots
{
    // One text per settings slot, indexed from 0; a slot that is never Set keeps an empty text,
    // which ParseSlots reads as "use the defaults" for that slot.
    CVhcString texts[KV_SETTINGS_SLOT_COUNT];
    // Takes a 1-based slot, so slot 1 lands in texts[0]; returning *this lets calls chain, as in
    // Set(6, ...).Set(10, ...) below.
    SSlots& Set(int slot, const std::string& text)
    {
        texts[slot - 1].Assign(text.c_str());
        return *this;
    }
    void ParseInto(CKvAdvancedSettings& settings) const { settings.ParseSlots(texts); }
};

// Formats one slot into a local CVhcString and copies its text into a std::string before that
// CVhcString goes out of scope.
std::string Slot(const CKvAdvancedSettings& settings, int slot)
{
    CVhcString text;
    return settings.FormatSlot(slot, text).GetText();
}

// Turns a written slot 9 back into readable text so the administrators' fields can be matched.
std::string Plain(std::string scrambled)
{
    CVhcString text(scrambled.c_str());
    return UnscrambleText(text).GetText();
}

// Builds slot 9 input, which the parser expects in scrambled form.
std::string Scrambled(const std::string& plain)
{
    CVhcString text(plain.c_str());
    return ScrambleText(text).GetText();
}

// Walks the list's GetFirst/GetNext cursor index steps from the start, so every call restarts the
// walk; a list shorter than index + 1 gives nullptr.
const CKvCfgSingleAdministrator* Administrator(CKvAdvancedSettings& settings, int index)
{
    CVhcList& list = settings.AdminSettings.Administrators;
    CVhcBase* item = list.GetFirst();
    for (int step = 0; item != nullptr && step < index; ++step)
        item = list.GetNext();
    return static_cast<const CKvCfgSingleAdministrator*>(item);
}
} // namespace

// Slots 3 to 5 and 9 are left out here; their empty form is checked in the read-rule tests.
TEST(KvAdvancedSettingsTest, EmptySlotsGiveTheDefaultsOfEveryKey)
{
    CKvAdvancedSettings settings;
    SSlots().ParseInto(settings);
    EXPECT_EQ("UncertainAsError:=0;;UncertainAsSuccess:=0", Slot(settings, 1));
    EXPECT_EQ("HttpLib:=", Slot(settings, 2));
    const CKvAdvSnmpTrapRecvSettings& snmp = settings.SnmpTrapRecv;
    EXPECT_EQ(162, snmp.Port);
    EXPECT_EQ(8, snmp.DefaultStatus);
    EXPECT_STREQ("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<KVROOT>Logs\\SnmpTrapsIn.mdb",
                 snmp.AdoLogString);
    // The full written form of slot 6 lists every SNMP key in one fixed order, empty passwords
    // included.
    std::string slot6 = Slot(settings, 6);
    std::string expected =
        "Enabled:=0;;Port:=162;;DefaultStatus:=8;;AllCommunities:=1;;Community:=public;;"
        "UseReverseLookup:=1;;EnableLogging:=0;;AdoLogging:=1;;AdoLogString:=Provider="
        "Microsoft.Jet.OLEDB.4.0;Data Source=<KVROOT>Logs\\SnmpTrapsIn.mdb;;AdoLogPassword:=;;"
        "AdoLogTable:=SnmpTraps;;TextLog:=<KVROOT>Logs\\SnmpTrapsIn.txt;;TextSeparator:=,;;"
        "AuthProtocol:=0;;PrivProtocol:=0;;AuthUser:=;;AuthPass:=;;PrivPass:=;;Context:=;;"
        "Engine:=";
    EXPECT_EQ(expected, slot6);
    EXPECT_EQ("PowerShellCmd:=powershell.exe", Slot(settings, 7));
    EXPECT_EQ("ProcessCpuMaxMonitorTimeMsecs:=2500;;ProcessCpuInterMonitorDelayMsecs:=250;;"
              "ProcessWmiMemoryType:=0",
              Slot(settings, 8));
    EXPECT_EQ("Enabled:=0;;RefreshSecs:=0;;URL:=;;DefHtmlFile:=", Slot(settings, 10));
    EXPECT_EQ(0, settings.AdminSettings.Enabled);
    EXPECT_EQ(0, settings.AdminSettings.Administrators.GetCount());
}

// Reset undoes the defaults that ParseSlots filled in: numbers become 0 and texts empty, rather
// than going back to 162 or "public".
TEST(KvAdvancedSettingsTest, ResetClearsEveryMember)
{
    CKvAdvancedSettings settings;
    SSlots().ParseInto(settings);
    settings.Reset();
    EXPECT_EQ(0, settings.SnmpTrapRecv.Port);
    EXPECT_EQ(0, settings.SnmpTrapRecv.AllCommunities);
    EXPECT_STREQ("", settings.SnmpTrapRecv.Community);
    EXPECT_STREQ("", settings.PowerShellCmd);
    EXPECT_EQ(0, settings.ProcessCpuMaxMonitorTimeMsecs);
}

// Each case parses one slot alone and compares the slot as written back; a null written means the
// case only checks that Port kept its default of 162.
TEST(KvAdvancedSettingsTest, ReadRulesOfTheKeys)
{
    struct Case
    {
        int slot;
        const char* text;
        int writtenSlot;
        const char* written; // the slot as written back
    };
    // Worked rules from these cases: only 1 turns an Uncertain flag on (2 and "yes" give 0), keys
    // may come in any order but are written in a fixed one, "winhttp" is dropped while a path is
    // kept, slots 3 to 5 always write "Reserved", and " -40x" reads as -40.
    const Case cases[] = {
        {1, "UncertainAsError:=1;;UncertainAsSuccess:=yes", 1,
         "UncertainAsError:=1;;UncertainAsSuccess:=0"},
        {1, "UncertainAsSuccess:=1;;UncertainAsError:=2", 1,
         "UncertainAsError:=0;;UncertainAsSuccess:=1"},
        {2, "HttpLib:=winhttp", 2, "HttpLib:="},
        {2, "HttpLib:=C:\\Program Files\\lib\\http.dll", 2,
         "HttpLib:=C:\\Program Files\\lib\\http.dll"},
        {3, "anything", 3, "Reserved"},
        {4, "", 4, "Reserved"},
        {5, "Key:=5", 5, "Reserved"},
        {7, "PowerShellCmd:=pwsh -NoLogo", 7, "PowerShellCmd:=pwsh -NoLogo"},
        {8, "ProcessWmiMemoryType:=2;;ProcessCpuMaxMonitorTimeMsecs:= -40x", 8,
         "ProcessCpuMaxMonitorTimeMsecs:=-40;;ProcessCpuInterMonitorDelayMsecs:=250;;"
         "ProcessWmiMemoryType:=2"},
        {10, "Enabled:=yes;;RefreshSecs:=30;;URL:=http://host/kv/;;DefHtmlFile:=index.html", 10,
         "Enabled:=0;;RefreshSecs:=30;;URL:=http://host/kv/;;DefHtmlFile:=index.html"},
        {10, "DefHtmlFile:=a.htm;;Enabled:=1;;URL:=u;;RefreshSecs:=7", 10,
         "Enabled:=1;;RefreshSecs:=7;;URL:=u;;DefHtmlFile:=a.htm"},
        {6, "Port:=0", 6, nullptr},
        {6, "Port:=abc;;Enabled:=yes", 6, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CKvAdvancedSettings settings;
        // A fresh settings record per case, so no value is carried over from the previous case.
        SSlots().Set(c.slot, c.text).ParseInto(settings);
        if (c.written != nullptr)
            EXPECT_EQ(c.written, Slot(settings, c.writtenSlot));
        else
            EXPECT_EQ(162, settings.SnmpTrapRecv.Port);
    }
    // The same text "Enabled:=yes" reads as 1 in slot 6 but as 0 in slot 10: the two slots follow
    // different flag rules.
    CKvAdvancedSettings settings;
    SSlots().Set(6, "Enabled:=yes").Set(10, "Enabled:=yes").ParseInto(settings);
    EXPECT_EQ(1, settings.SnmpTrapRecv.Enabled);
    EXPECT_EQ(0, settings.WebAccessEnabled);
}

// AuthPass and PrivPass are stored scrambled and held plain in memory, while AdoLogPassword is
// stored and held plain.
TEST(KvAdvancedSettingsTest, SnmpSlotRoundTripsWithScrambledPasswords)
{
    std::string stored =
        "Enabled:=1;;Port:=1162;;DefaultStatus:=3;;AllCommunities:=0;;Community:=private;;"
        "UseReverseLookup:=0;;EnableLogging:=1;;AdoLogging:=0;;AdoLogString:=DSN=traps;;"
        "AdoLogPassword:=dbpass;;AdoLogTable:=Traps;;TextLog:=D:\\logs\\traps.txt;;"
        "TextSeparator:=|;;AuthProtocol:=2;;PrivProtocol:=1;;AuthUser:=snmpuser;;AuthPass:=" +
        Scrambled("auth secret") + ";;PrivPass:=" + Scrambled("priv secret") +
        ";;Context:=ctx;;Engine:=80001F8880";
    CKvAdvancedSettings settings;
    SSlots().Set(6, stored).ParseInto(settings);
    const CKvAdvSnmpTrapRecvSettings& snmp = settings.SnmpTrapRecv;
    EXPECT_STREQ("auth secret", snmp.SnmpTrapAuth.AuthPass);
    EXPECT_STREQ("priv secret", snmp.SnmpTrapAuth.PrivPass);
    EXPECT_EQ(2, snmp.SnmpTrapAuth.AuthProtocol);
    EXPECT_STREQ("80001F8880", snmp.SnmpTrapAuth.Engine);
    EXPECT_STREQ("dbpass", snmp.AdoLogPassword);
    // Whole-text equality shows that writing rescrambles both passwords to exactly the stored text
    // and keeps the key order.
    EXPECT_EQ(stored, Slot(settings, 6));
}

// Slot 9 is scrambled as a whole; its fields are split by "||" and each administrator's fields by
// ";;"; the empty field after 700 ends the list, so the "late" administrator is never read.
TEST(KvAdvancedSettingsTest, AdministratorsSlotIsScrambledAndEndsAtAnEmptyField)
{
    CKvAdvancedSettings settings;
    SSlots()
        .Set(9, Scrambled("07AA99BB13CC||1||ops;;carried;;700||||late;;x;;701"))
        .ParseInto(settings);
    EXPECT_EQ(1, settings.AdminSettings.Enabled);
    ASSERT_EQ(1, settings.AdminSettings.Administrators.GetCount());
    EXPECT_STREQ("ops", Administrator(settings, 0)->AccountName);
    EXPECT_STREQ("carried", Administrator(settings, 0)->SecondText);
    EXPECT_EQ(700, Administrator(settings, 0)->RoleCode);

    // The record owns the added administrator once it is in the list, and the written form puts it
    // after "ops".
    auto* second = new CKvCfgSingleAdministrator;
    second->AccountName.Assign("DOMAIN\\Eve");
    second->RoleCode = 703;
    settings.AdminSettings.Administrators.Add(second, 0);
    std::string plain = Plain(Slot(settings, 9));
    // The leading field is not written back verbatim, so only its shape is matched; Eve's empty
    // second text shows up as ";;;;".
    EXPECT_TRUE(std::regex_match(plain, std::regex("\\d{2,3}AA\\d{2,3}BB\\d{2,3}CC\\|\\|1\\|\\|"
                                                   "ops;;carried;;700\\|\\|DOMAIN\\\\Eve;;;;703")))
        << plain;
}

TEST(KvAdvancedSettingsTest, AdministratorsFieldsAndFlag)
{
    struct Case
    {
        const char* plain;
        int enabled;
        int count;
        LONG firstRole;
    };
    // Per these cases: the flag is read from its field's first character ("10" gives 1), an empty
    // flag field gives 0 yet the administrators after it are still read, and an empty field in the
    // administrator position stops the list.
    const Case cases[] = {
        {"00AA00BB00CC||0||a;;;;701", 0, 1, 701},
        {"x||1", 1, 0, 0},
        {"x||10||a", 1, 1, 0},         // the flag's first character; a missing role is 0
        {"x||||a;;b;;702", 0, 1, 702}, // an empty flag field
        {"x||1||||a;;b;;702", 1, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.plain);
        CKvAdvancedSettings settings;
        SSlots().Set(9, Scrambled(c.plain)).ParseInto(settings);
        EXPECT_EQ(c.enabled, settings.AdminSettings.Enabled);
        EXPECT_EQ(c.count, settings.AdminSettings.Administrators.GetCount());
        if (c.count > 0)
        {
            EXPECT_EQ(c.firstRole, Administrator(settings, 0)->RoleCode);
        }
    }
}

// IsEqual compares only AccountName and ignores case: "Ops" equals "oPS", but "ops2" is a
// different administrator.
TEST(KvAdvancedSettingsTest, AdministratorsCompareByNameIgnoringCase)
{
    CKvCfgSingleAdministrator a, b;
    a.AccountName.Assign("Ops");
    b.AccountName.Assign("oPS");
    EXPECT_EQ(1, a.IsEqual(b));
    b.AccountName.Assign("ops2");
    EXPECT_EQ(0, a.IsEqual(b));
}

// A 5000-character value survives both reading and writing with no cut.
TEST(KvAdvancedSettingsTest, LongValuesAreWrittenWhole)
{
    std::string command(5000, 'c');
    CKvAdvancedSettings settings;
    SSlots().Set(7, "PowerShellCmd:=" + command).ParseInto(settings);
    EXPECT_EQ("PowerShellCmd:=" + command, Slot(settings, 7));
}
