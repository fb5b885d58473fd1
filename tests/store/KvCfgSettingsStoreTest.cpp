// The settings slots on a real store: every slot format read and written back, scrambled
// values, slot 10, the engine notification.

#include "store/KvAdvancedSettings.h"
#include "store/KvCfgSingleAdministrator.h"
#include "store/Scramble.h"
#include "tests/store/KvCfgStoreFixture.h"

#include <regex>

namespace
{
class KvCfgSettingsStoreTest : public CKvCfgBackendStoreTest
{
protected:
    void SetUp() override { MakeStoreAndOpen(); }

    // Returns the slot text with its scrambling undone.
    std::string Plain(int slot)
    {
        CVhcString text(m_Records.GetSlot(slot).c_str());
        return UnscrambleText(text).GetText();
    }
};

// Slot 6 as stored by another program, passwords scrambled with keys 01 02 03.
const char* const g_StoredSnmp =
    "Port:=0;;Enabled:=on;;DefaultStatus:=3;;AllCommunities:=0;;Community:=ops;;"
    "UseReverseLookup:=0;;EnableLogging:=1;;AdoLogging:=0;;AdoLogString:=DSN=t;;"
    "AdoLogPassword:=db;;AdoLogTable:=T;;TextLog:=C:\\l.txt;;TextSeparator:=|;;AuthProtocol:=2;;"
    "PrivProtocol:=1;;AuthUser:=u;;AuthPass:=0102036264030000;;PrivPass:=010203;;Context:=c;;"
    "Engine:=e";
} // namespace

TEST_P(KvCfgSettingsStoreTest, EverySlotIsReadAndWrittenBackInItsForm)
{
    // Slots are seeded in the forms other programs store. They are read, written back together
    // with slot 10, and must come back in this program's own field order and spellings. Here the
    // blanks and line end around slot 1 are tolerated, and "true" is not read as 1.
    m_Records.SetSlot(1, "  UncertainAsSuccess:=1;;UncertainAsError:=true\r\n");
    m_Records.SetSlot(2, "HttpLib:=C:\\Program Files\\Http\\lib.dll");
    m_Records.SetSlot(3, "anything");
    m_Records.SetSlot(4, "Key:=4");
    m_Records.SetSlot(6, g_StoredSnmp);
    m_Records.SetSlot(7, "PowerShellCmd:=C:\\ps\\pwsh.exe -NoLogo");
    m_Records.SetSlot(8, "ProcessWmiMemoryType:=2");
    // keys 0A 0B 0C: "00AA00BB00CC||1||Ops;;x;;700" scrambled by hand
    std::string admins = "00AA00BB00CC||1||Ops;;x;;700";
    // Builds a scrambled text by hand. It starts with the three keys in hex; then each byte, plus
    // a closing zero byte, gets the key for its position (cycling 0A, 0B, 0C) added modulo 256 and
    // is written as two hex digits. For example, '0' (0x30) plus 0x0A gives 3A.
    std::string scrambled = "0A0B0C";
    const unsigned keys[] = {0x0A, 0x0B, 0x0C};
    for (size_t index = 0; index <= admins.size(); ++index)
    {
        char pair[3];
        unsigned value = index < admins.size() ? static_cast<unsigned char>(admins[index]) : 0;
        snprintf(pair, sizeof(pair), "%02X", (value + keys[index % 3]) % 256);
        scrambled += pair;
    }
    m_Records.SetSlot(9, scrambled);
    m_Records.SetSlot(10, "Enabled:=1;;RefreshSecs:=45;;URL:=http://srv/kv/;;DefHtmlFile:=a.htm");

    CKvAdvancedSettings settings;
    ASSERT_EQ(0, m_Cfg.ReadAdvancedSettings(settings));
    EXPECT_EQ(1, settings.UncertainAsSuccess);
    EXPECT_EQ(0, settings.UncertainAsError);
    // The stored Port 0 reads as 162, and Enabled "on" reads as 1.
    EXPECT_EQ(162, settings.SnmpTrapRecv.Port);
    EXPECT_EQ(1, settings.SnmpTrapRecv.Enabled);
    EXPECT_STREQ("ab", settings.SnmpTrapRecv.SnmpTrapAuth.AuthPass);
    EXPECT_STREQ("", settings.SnmpTrapRecv.SnmpTrapAuth.PrivPass);
    EXPECT_EQ(1, settings.AdminSettings.Enabled);
    ASSERT_EQ(1, settings.AdminSettings.Administrators.GetCount());
    auto* admin =
        static_cast<CKvCfgSingleAdministrator*>(settings.AdminSettings.Administrators.GetFirst());
    EXPECT_STREQ("Ops", admin->AccountName);
    EXPECT_EQ(700, admin->RoleCode);
    EXPECT_EQ(45, settings.WebAccessRefreshSecs);

    ASSERT_EQ(0, m_Cfg.WriteAdvancedSettings(settings, 1));
    // Slot 1 comes back with UncertainAsError first and both values as 0 or 1. Slots 3 to 5 become
    // "Reserved" whatever they held.
    EXPECT_EQ("UncertainAsError:=0;;UncertainAsSuccess:=1", m_Records.GetSlot(1));
    EXPECT_EQ("HttpLib:=C:\\Program Files\\Http\\lib.dll", m_Records.GetSlot(2));
    for (int slot = 3; slot <= 5; ++slot)
        EXPECT_EQ("Reserved", m_Records.GetSlot(slot));
    std::string snmp = m_Records.GetSlot(6);
    // Slot 6 is rewritten with Enabled before Port and numbers as digits. AuthPass is scrambled
    // afresh, so only its unscrambled form is compared, and PrivPass is written empty.
    EXPECT_EQ(0u, snmp.find("Enabled:=1;;Port:=162;;DefaultStatus:=3;;AllCommunities:=0;;"
                            "Community:=ops;;UseReverseLookup:=0;;EnableLogging:=1;;AdoLogging:=0;;"
                            "AdoLogString:=DSN=t;;AdoLogPassword:=db;;AdoLogTable:=T;;"
                            "TextLog:=C:\\l.txt;;TextSeparator:=|;;AuthProtocol:=2;;"
                            "PrivProtocol:=1;;AuthUser:=u;;AuthPass:="))
        << snmp;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(snmp, match,
                                  std::regex("AuthPass:=([0-9A-F]+);;PrivPass:=;;"
                                             "Context:=c;;Engine:=e$")))
        << snmp;
    CVhcString authPass(match[1].str().c_str());
    EXPECT_STREQ("ab", UnscrambleText(authPass));
    EXPECT_EQ("PowerShellCmd:=C:\\ps\\pwsh.exe -NoLogo", m_Records.GetSlot(7));
    // Slot 8 gains the two CPU timing fields, at 2500 and 250, ahead of the stored memory type.
    EXPECT_EQ("ProcessCpuMaxMonitorTimeMsecs:=2500;;ProcessCpuInterMonitorDelayMsecs:=250;;"
              "ProcessWmiMemoryType:=2",
              m_Records.GetSlot(8));
    // Slot 9 is scrambled again, so its text differs, but it must unscramble to the same
    // administrator line; the pattern accepts two or three digits where the hand-made text had 00.
    EXPECT_NE(scrambled, m_Records.GetSlot(9));
    EXPECT_TRUE(std::regex_match(Plain(9), std::regex("\\d{2,3}AA\\d{2,3}BB\\d{2,3}CC\\|\\|1\\|\\|"
                                                      "Ops;;x;;700")))
        << Plain(9);
    // Slot 10 is written back in the same text because the second argument was 1.
    EXPECT_EQ("Enabled:=1;;RefreshSecs:=45;;URL:=http://srv/kv/;;DefHtmlFile:=a.htm",
              m_Records.GetSlot(10));

    // What was written reads back to the same record.
    CKvAdvancedSettings again;
    // Reading what was written must give back the password, the administrator and the command.
    ASSERT_EQ(0, m_Cfg.ReadAdvancedSettings(again));
    EXPECT_STREQ("ab", again.SnmpTrapRecv.SnmpTrapAuth.AuthPass);
    EXPECT_EQ(1, again.AdminSettings.Administrators.GetCount());
    EXPECT_STREQ("C:\\ps\\pwsh.exe -NoLogo", again.PowerShellCmd);
}

TEST_P(KvCfgSettingsStoreTest, Slot10IsUntouchedWhenNotWritten)
{
    // When the second argument is 0, a slot 10 text this program would not write itself stays byte
    // for byte, even after the URL in the record changed.
    m_Records.SetSlot(10, "Enabled:=yes;;URL:=kept as stored");
    CKvAdvancedSettings settings;
    ASSERT_EQ(0, m_Cfg.ReadAdvancedSettings(settings));
    settings.WebAccessURL.Assign("changed");
    ASSERT_EQ(0, m_Cfg.WriteAdvancedSettings(settings, 0));
    EXPECT_EQ("Enabled:=yes;;URL:=kept as stored", m_Records.GetSlot(10));
    EXPECT_EQ("Reserved", m_Records.GetSlot(5));
}

TEST_P(KvCfgSettingsStoreTest, TextsOfAnyBytesPassTheBoundary)
{
    // A 20000-byte command with two-, three- and four-byte UTF-8 sequences must be read and
    // written back unchanged.
    std::string longCommand(20000, 'p');
    std::string utf8 = "pwsh \xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80 " + longCommand;
    m_Records.SetSlot(7, "PowerShellCmd:=" + utf8);
    CKvAdvancedSettings settings;
    ASSERT_EQ(0, m_Cfg.ReadAdvancedSettings(settings));
    EXPECT_EQ(utf8, settings.PowerShellCmd.GetText());
    ASSERT_EQ(0, m_Cfg.WriteAdvancedSettings(settings, 0));
    EXPECT_EQ("PowerShellCmd:=" + utf8, m_Records.GetSlot(7));
}

TEST_P(KvCfgSettingsStoreTest, WriteNotifiesTheEngineAndKeepsTheControlFilesOtherSections)
{
    // The control file's [Engine] section keeps its comment, and [Updates] keeps its Nodes entry.
    // The write adds a GlobalSettings number inside that same [Updates] section.
    WriteFile(ControlFilePath(), "[Engine]\r\nState=1\r\n; note\r\n[Updates]\r\nNodes=77\r\n");
    CKvAdvancedSettings settings;
    ASSERT_EQ(0, m_Cfg.ReadAdvancedSettings(settings));
    ASSERT_EQ(0, m_Cfg.WriteAdvancedSettings(settings, 1));
    std::string control = ReadFile(ControlFilePath());
    EXPECT_NE(std::string::npos, control.find("[Engine]\r\nState=1\r\n; note\r\n")) << control;
    EXPECT_NE(std::string::npos, control.find("Nodes=77")) << control;
    EXPECT_TRUE(std::regex_search(control, std::regex("\\[Updates\\][^\\[]*GlobalSettings=\\d+")))
        << control;
}

INSTANTIATE_TEST_SUITE_P(Backends, KvCfgSettingsStoreTest, AllStoreBackends(), StoreBackendName);
