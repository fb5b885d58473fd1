// Error paths of the settings slots, through the scriptable fake component.

#include "store/KvAdvancedSettings.h"
#include "tests/store/KvCfgFakeFixture.h"

#include <vector>

namespace
{
class KvCfgSettingsFakeTest : public CKvCfgFakeTest
{
protected:
    // Slots 7 and 10 get readable texts before the connection opens. m_Old keeps all ten slot
    // texts so failed writes can be compared against them.
    void SetUp() override
    {
        m_Fake->Slot(7) = "PowerShellCmd:=pwsh";
        m_Fake->Slot(10) = "Enabled:=1;;RefreshSecs:=60;;URL:=http://h/;;DefHtmlFile:=i.htm";
        for (int slot = 1; slot <= 10; ++slot)
            m_Old.push_back(m_Fake->Slot(slot));
        OpenConnection();
    }

    std::vector<std::string> m_Old;
};
} // namespace

TEST_F(KvCfgSettingsFakeTest, ReadTakesEverySlotInOneBracket)
{
    CKvAdvancedSettings settings;
    // A read takes one Connect, ten GetAdvancedSetting calls and one Disconnect. It fills the
    // PowerShell command from slot 7 and the refresh seconds from slot 10.
    EXPECT_EQ(0, m_Cfg.ReadAdvancedSettings(settings));
    EXPECT_STREQ("pwsh", settings.PowerShellCmd);
    EXPECT_EQ(60, settings.WebAccessRefreshSecs);
    std::vector<std::string> expected = {"Connect"};
    expected.insert(expected.end(), 10, "GetAdvancedSetting");
    expected.push_back("Disconnect");
    EXPECT_EQ(expected, m_Fake->GetOperations());
    // Every call that can fail is followed by a read of its code.
    const std::vector<SFakeCall>& calls = m_Fake->GetCalls();
    for (size_t index = 0; index + 1 < calls.size(); ++index)
    {
        // Only GetLastErrorCode and Disconnect may be followed by a call other than
        // GetLastErrorCode.
        if (calls[index].operation != "GetLastErrorCode" && calls[index].operation != "Disconnect")
        {
            EXPECT_EQ("GetLastErrorCode", calls[index + 1].operation) << index;
        }
    }
}

TEST_F(KvCfgSettingsFakeTest, FailingSlotReadLeavesTheRecordReset)
{
    // A failure at slot N stops the read after N slot calls. It resets the whole record, including
    // a field set before the call, and still ends the bracket.
    for (int slot : {1, 6, 10})
    {
        SCOPED_TRACE(slot);
        m_Fake->ResetCalls();
        // Clears the previous slot's scripted failure so it cannot fire earlier in this pass.
        m_Fake->ClearScript();
        m_Fake->FailAt("GetAdvancedSetting", slot, 25195);
        CKvAdvancedSettings settings;
        settings.PowerShellCmd.Assign("before");
        EXPECT_EQ(25195, m_Cfg.ReadAdvancedSettings(settings));
        EXPECT_STREQ("", settings.PowerShellCmd);
        EXPECT_EQ(0, settings.SnmpTrapRecv.Port);
        EXPECT_EQ(0, settings.WebAccessRefreshSecs);
        EXPECT_EQ(slot, m_Fake->CountCalls("GetAdvancedSetting"));
        EXPECT_EQ("Disconnect", m_Fake->GetOperations().back());
    }
}

TEST_F(KvCfgSettingsFakeTest, FailingConnectReadsNothing)
{
    // A failed Connect gives its code and reads no slot, yet one Disconnect still follows.
    m_Fake->FailAt("Connect", 1, 25004);
    CKvAdvancedSettings settings;
    EXPECT_EQ(25004, m_Cfg.ReadAdvancedSettings(settings));
    EXPECT_EQ(0, m_Fake->CountCalls("GetAdvancedSetting"));
    EXPECT_EQ(1, m_Fake->CountCalls("Disconnect"));
}

TEST_F(KvCfgSettingsFakeTest, FailingSlotWriteKeepsEarlierSlotsAndDoesNotNotify)
{
    CKvAdvancedSettings settings;
    ASSERT_EQ(0, m_Cfg.ReadAdvancedSettings(settings));
    settings.PowerShellCmd.Assign("changed");
    settings.UncertainAsError = 1;
    // The fourth slot write fails. Slots 1 to 3 already hold their new texts, slots 4 to 10 keep
    // the old ones, no later slot is written, the bracket is closed and no control file appears,
    // so the engine is not told.
    m_Fake->FailAt("SetAdvancedSetting", 4, 25196);
    EXPECT_EQ(25196, m_Cfg.WriteAdvancedSettings(settings, 1));
    EXPECT_EQ("UncertainAsError:=1;;UncertainAsSuccess:=0", m_Fake->Slot(1));
    EXPECT_EQ("Reserved", m_Fake->Slot(3));
    for (int slot = 4; slot <= 10; ++slot)
        EXPECT_EQ(m_Old[slot - 1], m_Fake->Slot(slot)) << slot;
    EXPECT_EQ(4, m_Fake->CountCalls("SetAdvancedSetting"));
    EXPECT_EQ("Disconnect", m_Fake->GetOperations().back());
    EXPECT_FALSE(ControlFileExists());
}

TEST_F(KvCfgSettingsFakeTest, FailingConnectWritesNothing)
{
    CKvAdvancedSettings settings;
    // A failed Connect writes no slot and leaves no notification.
    m_Fake->FailAt("Connect", 1, 25004);
    EXPECT_EQ(25004, m_Cfg.WriteAdvancedSettings(settings, 1));
    EXPECT_EQ(0, m_Fake->CountCalls("SetAdvancedSetting"));
    EXPECT_FALSE(ControlFileExists());
}

TEST_F(KvCfgSettingsFakeTest, FailedCommitIsAFailedWrite)
{
    CKvAdvancedSettings settings;
    // Disconnect commits the write bracket, so its failure is the write's failure and no
    // notification follows.
    m_Fake->FailAt("Disconnect", 1, 25196);
    EXPECT_EQ(25196, m_Cfg.WriteAdvancedSettings(settings, 0));
    EXPECT_FALSE(ControlFileExists());
}

TEST_F(KvCfgSettingsFakeTest, WriteWithoutWebAccessLeavesSlot10AndNotifies)
{
    CKvAdvancedSettings settings;
    ASSERT_EQ(0, m_Cfg.ReadAdvancedSettings(settings));
    settings.WebAccessEnabled = 0;
    m_Fake->ResetCalls();
    // With the second argument 0, only nine slots are written and slot 10 keeps its old text,
    // whatever WebAccessEnabled holds. The success still writes a GlobalSettings entry under
    // [Updates] in the control file.
    EXPECT_EQ(0, m_Cfg.WriteAdvancedSettings(settings, 0));
    EXPECT_EQ(9, m_Fake->CountCalls("SetAdvancedSetting"));
    EXPECT_EQ(m_Old[9], m_Fake->Slot(10));
    EXPECT_NE(std::string::npos, ReadControlFile().find("[Updates]"));
    EXPECT_NE(std::string::npos, ReadControlFile().find("GlobalSettings="));
}
