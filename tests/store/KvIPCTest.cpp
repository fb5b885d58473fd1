// The engine notification through the control file.

#include "store/KvIPC.h"
#include "platform/Clock.h"
#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Checks how CKvIPC writes a GlobalSettings value into the [Updates] section of control.log under
// a data folder. The fixture makes data/Ipc/Ctrl in a temporary root and reads the file back after
// each notification. Tests replace the tick count source to fix the value, and the destructor puts
// it back so the fake clock does not carry over into other tests.
class KvIPCTest : public ::testing::Test
{
protected:
    KvIPCTest() : m_DataFolder(m_Roots.GetSystemRoot() + "/data")
    {
        std::filesystem::create_directories(m_DataFolder + "/Ipc/Ctrl");
    }
    ~KvIPCTest() override { SetTickCountSource(nullptr); }

    std::string ReadControlFile() const
    {
        std::ifstream file(m_DataFolder + "/Ipc/Ctrl/control.log", std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    CTempRoots m_Roots;
    std::string m_DataFolder;
};
} // namespace

TEST_F(KvIPCTest, ControlFilePathHasOneBackslashAtEachJoint)
{
    // The path gets exactly one backslash between parts, whether or not the folder ends with one.
    EXPECT_STREQ("C:\\Data\\Ipc\\Ctrl\\control.log", CKvIPC("C:\\Data", "CKvCfg").GetControlFile());
    EXPECT_STREQ("C:\\Data\\Ipc\\Ctrl\\control.log",
                 CKvIPC("C:\\Data\\", "CKvCfg").GetControlFile());
    EXPECT_STREQ("CKvCfg", CKvIPC("C:\\Data", "CKvCfg").GetName());
}

TEST_F(KvIPCTest, ValueIsTheTickCountWithoutItsTopBit)
{
    struct Case
    {
        DWORD ticks;
        const char* value;
    };
    // The top bit is cleared: 0x80000000 gives 0 and 0xFFFFFFFF gives 2147483647.
    const Case cases[] = {{12345, "12345"},
                          {0x7FFFFFFFu, "2147483647"},
                          {0x80000000u, "0"},
                          {0xFFFFFFFFu, "2147483647"}};
    CKvIPC ipc(m_DataFolder.c_str(), "CKvCfg");
    for (const Case& c : cases)
    {
        // The lambda captures c by reference; it is used only within this loop step.
        SetTickCountSource([&c]() { return c.ticks; });
        ipc.NotifyConfigChanged();
        std::string text = ReadControlFile();
        EXPECT_NE(std::string::npos, text.find(std::string("GlobalSettings=") + c.value + "\n"))
            << text;
    }
}

TEST_F(KvIPCTest, NotificationsInTheSameMillisecondWriteTheSameValue)
{
    SetTickCountSource([]() { return DWORD{777}; });
    CKvIPC ipc(m_DataFolder.c_str(), "CKvCfg");
    ipc.NotifyConfigChanged();
    std::string first = ReadControlFile();
    ipc.NotifyConfigChanged();
    EXPECT_EQ(first, ReadControlFile());
    // When no file existed, it ends up holding just the section header and the one line.
    EXPECT_EQ("[Updates]\nGlobalSettings=777\n", first);
}

TEST_F(KvIPCTest, OtherSectionsAreKeptAndAMissingFolderIsNoError)
{
    // Other sections and keys and the CRLF line ends are kept; only the GlobalSettings value
    // changes.
    std::ofstream(m_DataFolder + "/Ipc/Ctrl/control.log", std::ios::binary)
        << "[Engine]\r\nState=1\r\n[Updates]\r\nNodes=5\r\nGlobalSettings=1\r\n";
    SetTickCountSource([]() { return DWORD{42}; });
    CKvIPC(m_DataFolder.c_str(), "CKvCfg").NotifyConfigChanged();
    EXPECT_EQ("[Engine]\r\nState=1\r\n[Updates]\r\nNodes=5\r\nGlobalSettings=42\r\n",
              ReadControlFile());

    // With no such folder the notification reports no error and does not create the folder.
    CKvIPC missing((m_DataFolder + "/absent").c_str(), "CKvCfg");
    missing.NotifyConfigChanged();
    EXPECT_FALSE(std::filesystem::exists(m_DataFolder + "/absent"));
}
