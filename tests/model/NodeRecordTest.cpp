/*
 * Checks CKvCfg::ReadNodeRecord, which copies the properties of one store record, passed as a
 * VARIANT, into the fields of a CKvNode. The NodeRecord fixture writes kNodeFile and imports it
 * with the kvcfg tool. It then walks the records through the in-process COM store with
 * GetFirstNode and GetNextNode and reads each one into m_nodes by id. The tests check that every
 * property lands in its field and how flag strings, the uncertain value, maintenance texts and
 * descriptions are decoded. They also check that a variant without a record object is refused and
 * leaves the node as it was.
 */
#include "model/KvNode.h"
#include "platform/ComBstr.h"
#include "platform/ComPtr.h"
#include "platform/ComVariant.h"
#include "store/KvCfg.h"
#include "store/KvCfgInterfaces.h"
#include "tests/support/StoreFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace
{
// Two nodes with a distinct text in every text property and opposite flags; four more for the
// uncertain values 0 to 3.
const char* const kNodeFile =
    "id=1 kind=1 name=Root parent=0 Description=\"first||second \" ScanFrequency1=101 "
    "ScanFrequency2=102 Schedule=sched ScanFrequency3=103 Switch1=1 Switch2=0 Switch3=1 "
    "FunctionNumber=104 Maintenance=\"15 minutes\" DependsOn=2;5 Repeat1Enabled=1 "
    "Repeat1Number=105 NotificationFlags=1,0,1,1 Notification1=n1 Notification2=n2 "
    "Notification3=n3 Notification4=n4 Notification5=n5 Trap1=t1 Trap2=t2 Repeat2Enabled=0 "
    "Repeat2Number=106 ProgramFlags=110000001 Program1Text1=p11 Program2Text1=p21 "
    "Program2Text2=p22 Program1Text2=p12 Program2Text3=p23 Program1Text3=p13 RestartText2=r2 "
    "RestartText1=r1 RestartText3=r3 Uncertain=2 FunctionFlag1=0 FunctionText=ftext "
    "FunctionFlag2=1 FunctionFlag3=0 Parameter1=a1 Parameter2=a2 Parameter3=a3 Parameter4=a4 "
    "Parameter5=a5 Parameter6=a6 Parameter7=a7 Parameter8=a8 Parameter9=a9 Parameter10=a10 "
    "Parameter11=a11 Parameter12=a12 Parameter13=a13 Parameter14=a14 Parameter15=a15 "
    "Parameter16=a16\n"
    "id=2 kind=7 name=Other parent=1 Switch1=0 Switch2=1 Switch3=0 Maintenance=none "
    "Repeat1Enabled=0 Repeat2Enabled=1 FunctionFlag1=1 FunctionFlag2=0 FunctionFlag3=1 "
    "Uncertain=1 ProgramFlags=001111110 NotificationFlags=\"0101010101010101010101 1\" "
    "Description=\"  ||||x||\"\n"
    "id=3 kind=7 name=U0 parent=1 Uncertain=0\n"
    "id=4 kind=7 name=U3 parent=1 Uncertain=3\n"
    "id=5 kind=7 name=Flags parent=1 NotificationFlags=1_1_1_1_1_1_1_1_1_1_1_1 "
    "ProgramFlags=111111111\n";

class NodeRecord : public ::testing::Test
{
protected:
    // Imports the node file with kvcfg and reads every record through ReadNodeRecord.
    void ReadAll()
    {
        ASSERT_TRUE(m_fixture.CreateStore());
        const std::string path = m_fixture.GetRoots().GetSystemRoot() + "/nodes.txt";
        // The temporary stream is flushed and closed at the end of the statement, before kvcfg
        // reads the file.
        std::ofstream(path) << kNodeFile;
        const SProgramRun run = m_fixture.RunKvcfg({"import", path});
        ASSERT_EQ(0, run.exitCode) << run.err;

        // The store is a COM object, so COM is started on this thread before CoCreateInstance.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CComPtr<IKvCfgStore> store;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_KvCfgStore, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IKvCfgStore, store.ReceiveVoid()));
        store->Connect();
        CComVariant record;
        CComBstr noFilter = CComBstr::FromUtf8("");
        store->GetFirstNode(noFilter.Get(), 0, record.Receive());
        LONG code = 0;
        // GetLastErrorCode after each GetFirstNode or GetNextNode tells whether a record came
        // back: 0 means record holds one, any other code ends the walk.
        for (store->GetLastErrorCode(&code); code == 0; store->GetLastErrorCode(&code))
        {
            CKvNode node;
            ASSERT_EQ(0, m_cfg.ReadNodeRecord(record.Get(), node));
            // Keyed by the id ReadNodeRecord read, so each test looks up its node by the file's
            // id.
            m_nodes[node.Cfg.Id] = node;
            store->GetNextNode(record.Receive());
        }
        store->Disconnect();
        // The five lines of kNodeFile give five records.
        ASSERT_EQ(5u, m_nodes.size());
    }

    CStoreFixture m_fixture;
    CKvCfg m_cfg{"CKvCfg"};
    std::map<LONG, CKvNode> m_nodes;
};

TEST_F(NodeRecord, EveryPropertyReachesItsField)
{
    ReadAll();
    const CKvNodeCfg& cfg = m_nodes[1].Cfg;
    EXPECT_EQ(1, cfg.Id);
    EXPECT_STREQ("Root", cfg.Name.GetText());
    // "||" becomes a line break and the trailing space is dropped: "first||second " reads
    // "first\r\nsecond".
    EXPECT_STREQ("first\r\nsecond", cfg.Description.GetText());
    EXPECT_EQ(1, cfg.Switch1);
    EXPECT_EQ(0, cfg.Switch2);
    EXPECT_EQ(1, cfg.Switch3);
    EXPECT_EQ(101, cfg.ScanFrequency.Number1);
    EXPECT_EQ(102, cfg.ScanFrequency.Number2);
    EXPECT_EQ(103, cfg.ScanFrequency.Number3);
    EXPECT_STREQ("sched", cfg.ScanFrequency.ScheduleList.Schedule.GetText());

    const CKvNodeCfgFunction& function = cfg.Function;
    EXPECT_EQ(1, function.Kind);
    EXPECT_EQ(104, function.Number);
    EXPECT_EQ(0, function.Flag1);
    EXPECT_STREQ("ftext", function.Text.GetText());
    EXPECT_EQ(1, function.Flag2);
    EXPECT_EQ(0, function.Flag3);
    for (int index = 0; index < KV_NODE_PARAMETER_COUNT; ++index)
        EXPECT_EQ("a" + std::to_string(index + 1), function.Parameters[index].GetText()) << index;

    const CKvNodeCfgAction& action = cfg.Action;
    // Only the leading number of "15 minutes" is kept.
    EXPECT_EQ(15, action.Maintenance.Number);
    EXPECT_STREQ("2;5", action.DependsOn.GetText());
    // Uncertain=2 sets only Flag2.
    EXPECT_EQ(0, action.Uncertain.Flag1);
    EXPECT_EQ(1, action.Uncertain.Flag2);
    EXPECT_EQ(0, action.Uncertain.Flag3);
    EXPECT_EQ(1, action.Repeat1.Flag);
    EXPECT_EQ(105, action.Repeat1.Number);
    EXPECT_EQ(0, action.Repeat2.Flag);
    EXPECT_EQ(106, action.Repeat2.Number);
    for (int index = 0; index < KV_NODE_NOTIFICATION_COUNT; ++index)
        EXPECT_EQ("n" + std::to_string(index + 1), action.Notifications[index].Text.GetText());
    // The fifth notification text lies in its own field, Notification5.
    EXPECT_STREQ("n5", action.Notification5.Text.GetText());
    EXPECT_STREQ("t1", action.Traps[0].Text.GetText());
    EXPECT_STREQ("t2", action.Traps[1].Text.GetText());
    for (int program = 0; program < KV_NODE_PROGRAM_COUNT; ++program)
    {
        const std::string prefix = "p" + std::to_string(program + 1);
        EXPECT_EQ(prefix + "1", action.Programs[program].Text1.GetText());
        EXPECT_EQ(prefix + "2", action.Programs[program].Text2.GetText());
        EXPECT_EQ(prefix + "3", action.Programs[program].Text3.GetText());
    }
    EXPECT_STREQ("r1", action.Restart.Text1.GetText());
    EXPECT_STREQ("r2", action.Restart.Text2.GetText());
    EXPECT_STREQ("r3", action.Restart.Text3.GetText());

    // '1,0,1,1': notification 1 flag 1, notification 2 flags 1 and 2; nothing else.
    EXPECT_EQ(1, action.Notifications[0].Flag1);
    EXPECT_EQ(0, action.Notifications[0].Flag2);
    EXPECT_EQ(1, action.Notifications[1].Flag1);
    EXPECT_EQ(1, action.Notifications[1].Flag2);
    EXPECT_EQ(0, action.Notifications[2].Flag1 + action.Notifications[2].Flag2 +
                     action.Notifications[3].Flag1 + action.Notifications[3].Flag2 +
                     action.Traps[0].Flag + action.Traps[1].Flag + action.Notification5.Flag1 +
                     action.Notification5.Flag2);
    // '110000001': program 1 flags 1 and 2, program 2 flag 3.
    EXPECT_EQ(1, action.Programs[0].Flag1);
    EXPECT_EQ(1, action.Programs[0].Flag2);
    EXPECT_EQ(0, action.Programs[0].Flag3);
    EXPECT_EQ(0, action.Programs[1].Flag1 + action.Programs[1].Flag2);
    EXPECT_EQ(1, action.Programs[1].Flag3);
    // Positions 4 to 6 feed the three restart flags, all '0' in "110000001".
    EXPECT_EQ(0, action.Restart.Flag1 + action.Restart.Flag2 + action.Restart.Flag3);

    // The parts the engine fills keep their defaults.
    EXPECT_STREQ("Not monitored", m_nodes[1].Result.Text2.GetText());
    EXPECT_EQ(0, m_nodes[1].Manager.Dependee);
}

TEST_F(NodeRecord, OppositeFlagsAndOddTexts)
{
    ReadAll();
    const CKvNodeCfg& cfg = m_nodes[2].Cfg;
    EXPECT_EQ(0, cfg.Switch1);
    EXPECT_EQ(1, cfg.Switch2);
    EXPECT_EQ(0, cfg.Switch3);
    EXPECT_EQ(1, cfg.Function.Flag1);
    EXPECT_EQ(0, cfg.Function.Flag2);
    EXPECT_EQ(1, cfg.Function.Flag3);
    EXPECT_EQ(0, cfg.Action.Repeat1.Flag);
    EXPECT_EQ(1, cfg.Action.Repeat2.Flag);
    // "none" has no leading number, so Maintenance reads 0.
    EXPECT_EQ(0, cfg.Action.Maintenance.Number);
    // "  ||||x||" reads "x": the leading spaces and the empty lines around x are dropped.
    EXPECT_STREQ("x", cfg.Description.GetText());
    // An uncertain value 1 clears all three flags.
    EXPECT_EQ(0,
              cfg.Action.Uncertain.Flag1 + cfg.Action.Uncertain.Flag2 + cfg.Action.Uncertain.Flag3);
    // '001111110': program 2 flags 1 and 2, the three restart flags, program 1 flag 3.
    const CKvNodeCfgAction& action = cfg.Action;
    // Together with node 1 this fixes the nine places: program 1 flags 1 and 2, program 2 flags 1
    // and 2, the restart flags, program 1 flag 3, then program 2 flag 3.
    EXPECT_EQ(0, action.Programs[0].Flag1 + action.Programs[0].Flag2 + action.Programs[1].Flag3);
    EXPECT_EQ(1, action.Programs[1].Flag1);
    EXPECT_EQ(1, action.Programs[1].Flag2);
    EXPECT_EQ(1, action.Restart.Flag1);
    EXPECT_EQ(1, action.Restart.Flag2);
    EXPECT_EQ(1, action.Restart.Flag3);
    EXPECT_EQ(1, action.Programs[0].Flag3);
    // Only the even positions count: '1' stands at the odd ones up to 21, then at 23.
    EXPECT_EQ(0, action.Notifications[0].Flag1 + action.Notifications[3].Flag2 +
                     action.Traps[0].Flag + action.Traps[1].Flag + action.Notification5.Flag1 +
                     action.Notification5.Flag2);

    // Uncertain 0 sets only Flag1 and 3 sets only Flag3, beside 2 setting only Flag2 in node 1.
    EXPECT_EQ(1, m_nodes[3].Cfg.Action.Uncertain.Flag1);
    EXPECT_EQ(0, m_nodes[3].Cfg.Action.Uncertain.Flag2 + m_nodes[3].Cfg.Action.Uncertain.Flag3);
    EXPECT_EQ(1, m_nodes[4].Cfg.Action.Uncertain.Flag3);
    EXPECT_EQ(0, m_nodes[4].Cfg.Action.Uncertain.Flag1 + m_nodes[4].Cfg.Action.Uncertain.Flag2);
}

TEST_F(NodeRecord, EveryEvenNotificationPositionHasItsFlag)
{
    ReadAll();
    const CKvNodeCfgAction& action = m_nodes[5].Cfg.Action;
    // Node 5's 23-character string has '1' at every even position from 0 to 22, so every flag it
    // feeds is set.
    for (int index = 0; index < KV_NODE_NOTIFICATION_COUNT; ++index)
    {
        EXPECT_EQ(1, action.Notifications[index].Flag1) << index;
        EXPECT_EQ(1, action.Notifications[index].Flag2) << index;
    }
    EXPECT_EQ(1, action.Traps[0].Flag);
    EXPECT_EQ(1, action.Traps[1].Flag);
    EXPECT_EQ(1, action.Notification5.Flag1);
    EXPECT_EQ(1, action.Notification5.Flag2);
    // "111111111" sets all nine program and restart flags.
    EXPECT_EQ(3, action.Programs[0].Flag1 + action.Programs[0].Flag2 + action.Programs[0].Flag3);
    EXPECT_EQ(3, action.Programs[1].Flag1 + action.Programs[1].Flag2 + action.Programs[1].Flag3);
    EXPECT_EQ(3, action.Restart.Flag1 + action.Restart.Flag2 + action.Restart.Flag3);
}

TEST(NodeRecordVariant, AVariantWithoutARecordObjectLeavesTheNode)
{
    CKvCfg cfg("CKvCfg");
    CKvNode node;
    node.Cfg.Id = 7;
    node.Cfg.Name.Assign("kept");
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = 12;
    // A VT_I4 variant holds no record object and is refused with 25001.
    EXPECT_EQ(25001, cfg.ReadNodeRecord(number, node));
    VARIANT empty;
    VariantInit(&empty);
    empty.vt = VT_DISPATCH;
    empty.pdispVal = nullptr;
    // A VT_DISPATCH with a null pointer is refused with the same code.
    EXPECT_EQ(25001, cfg.ReadNodeRecord(empty, node));
    // Neither refusal changes the node's id or name.
    EXPECT_EQ(7, node.Cfg.Id);
    EXPECT_STREQ("kept", node.Cfg.Name.GetText());
}
} // namespace
