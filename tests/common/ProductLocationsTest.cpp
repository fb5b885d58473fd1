/*
 * Tests where the product finds its folders and its server name, writing registry values into
 * temporary roots and reading them back through the product's helpers. The data folder comes from
 * the current user before the machine, and is trimmed and given a trailing backslash. The program
 * folder is normalised the same way and written back. The server name comes from a UNC data
 * folder, or else from the computer name. The help path and the remote-engine check build on these
 * folders.
 */
#include "common/ProductLocations.h"

#include "common/SysHelpers.h"
#include "components/vhkvcfg/KvStoreLocation.h"
#include "platform/Registry.h"
#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

class ProductLocationsTest : public ::testing::Test
{
protected:
    void SetText(HKEY root, const char* name, const char* text)
    {
        // EnsureRegKey must return 1 and RegWriteText 0 on success; a failed assertion returns
        // only from this helper, not from the calling test.
        ASSERT_EQ(1, EnsureRegKey(root, kProductKey));
        ASSERT_EQ(0, RegWriteText(root, kProductKey, name, text));
    }
    std::string ReadBack(HKEY root, const char* name)
    {
        CVhcString text;
        // "<missing>" is the default handed to RegReadText, so a value that was never written
        // reads back as that text.
        return RegReadText(root, kProductKey, name, "<missing>", text).GetText();
    }
    static std::string ComputerName()
    {
        char name[256] = {};
        // One byte is held back and the buffer is zeroed, so the name stays terminated even if
        // gethostname fills the whole size it was given.
        gethostname(name, sizeof name - 1);
        return name;
    }

    CTempRoots m_roots;
};

TEST_F(ProductLocationsTest, DataFolderPrefersTheCurrentUser)
{
    // A blank user value counts as set, so it wins over the machine value and trims to an empty
    // folder; only an empty user value falls back to the machine.
    const struct
    {
        const char* label;
        const char* user;    // nullptr: not set
        const char* machine; // nullptr: not set
        const char* expected;
    } cases[] = {
        {"machine only", nullptr, "D:\\Data", "D:\\Data\\"},
        {"user wins", "E:\\Mine\\", "D:\\Data\\", "E:\\Mine\\"},
        {"empty user value falls back", "", "D:\\Data\\", "D:\\Data\\"},
        {"blank user value does not fall back", "  \t ", "D:\\Data\\", ""},
        {"trimmed", " \\\\srv\\share\\data \r\n", nullptr, "\\\\srv\\share\\data\\"},
        {"nothing", nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
    {
        // Each case makes its own CTempRoots, and it is this object's HKCU hive that is read
        // below.
        CTempRoots roots;
        if (c.user != nullptr)
            SetText(HKEY_CURRENT_USER, "ProgDataFolder", c.user);
        if (c.machine != nullptr)
            SetText(HKEY_LOCAL_MACHINE, "ProgDataFolder", c.machine);
        CVhcString folder("previous");
        EXPECT_STREQ(c.expected, GetDataFolder(folder).GetText()) << c.label;
        EXPECT_NE(std::string::npos,
                  roots.ReadHive("HKCU").find("[HKEY_CURRENT_USER\\Software\\Varnholt\\Kestravue]"))
            << c.label << ": the user's key is made";
        // GetDataFolder does not write the value back: the user's value stays exactly as stored,
        // untrimmed, or stays missing.
        EXPECT_EQ(c.user != nullptr ? c.user : "<missing>",
                  ReadBack(HKEY_CURRENT_USER, "ProgDataFolder"))
            << c.label << ": not written back";
    }
}

TEST_F(ProductLocationsTest, TheProgramAndTheComponentReadOneDataFolder)
{
    const char machine[] = "/srv/machine-data";
    const DWORD number = 7;
    // 15 is the length of "/srv/user-data" plus its NUL; the number case shows that a REG_DWORD
    // value is passed over and the machine folder is used.
    const struct
    {
        const char* label;
        DWORD type;
        const void* data;
        DWORD size;
        const char* expected;
    } cases[] = {
        {"a text", REG_SZ, "/srv/user-data", 15, "/srv/user-data\\"},
        {"an expandable text", REG_EXPAND_SZ, "/srv/user-data", 15, "/srv/user-data\\"},
        {"a number is no folder", REG_DWORD, &number, sizeof number, "/srv/machine-data\\"},
    };
    for (const auto& c : cases)
    {
        CTempRoots roots;
        SetText(HKEY_LOCAL_MACHINE, "ProgDataFolder", machine);
        ASSERT_EQ(1, EnsureRegKey(HKEY_CURRENT_USER, kProductKey));
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_WRITE, &key))
            << c.label;
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "ProgDataFolder", 0, c.type,
                                                static_cast<const BYTE*>(c.data), c.size))
            << c.label;
        RegCloseKey(key);
        CVhcString folder;
        EXPECT_STREQ(c.expected, GetDataFolder(folder).GetText()) << c.label;
        // ReadRegistryDataFolder must give the same folder as GetDataFolder for every value type.
        EXPECT_EQ(c.expected, ReadRegistryDataFolder()) << c.label;
    }
}

TEST_F(ProductLocationsTest, ProgramFolderIsWrittenBackNormalised)
{
    const struct
    {
        const char* label;
        const char* stored; // nullptr: not set
        const char* expected;
    } cases[] = {
        {"trailing backslash added", "C:\\Program Files\\Varnholt",
         "C:\\Program Files\\Varnholt\\"},
        {"kept", "C:\\P\\", "C:\\P\\"},
        {"trimmed", " \tC:\\P\r\n", "C:\\P\\"},
        {"blank", "   ", ""},
        {"missing", nullptr, ""},
    };
    for (const auto& c : cases)
    {
        CTempRoots roots;
        if (c.stored != nullptr)
            SetText(HKEY_LOCAL_MACHINE, "ProgFilesFolder", c.stored);
        CVhcString folder("previous");
        EXPECT_STREQ(c.expected, GetProgramFolder(folder).GetText()) << c.label;
        // GetProgramFolder stores the normalised form back, so the stored value equals the
        // returned one, and a blank or missing value becomes an empty one.
        EXPECT_EQ(c.expected, ReadBack(HKEY_LOCAL_MACHINE, "ProgFilesFolder")) << c.label;
    }
    // Over 510 characters: read as missing, and so written back empty.
    SetText(HKEY_LOCAL_MACHINE, "ProgFilesFolder", std::string(600, 'x').c_str());
    CVhcString folder;
    EXPECT_STREQ("", GetProgramFolder(folder).GetText());
    EXPECT_EQ("", ReadBack(HKEY_LOCAL_MACHINE, "ProgFilesFolder"));
}

TEST_F(ProductLocationsTest, ServerNameFromUncOrComputerName)
{
    // Spaces around the server part are trimmed; three leading backslashes, a drive path and an
    // empty folder all fall back to the computer name.
    const struct
    {
        const char* dataFolder;
        std::string expected;
    } cases[] = {
        {"\\\\fileserver\\share\\Kestravue\\", "fileserver"},
        {"\\\\ engine1 \\d$", "engine1"},
        {"\\\\\\fileserver\\share\\", ComputerName()},
        {"D:\\Data\\", ComputerName()},
        {"", ComputerName()},
    };
    for (const auto& c : cases)
    {
        CVhcString server("previous");
        EXPECT_EQ(c.expected, GetServerName(c.dataFolder, server).GetText()) << c.dataFolder;
    }
}

TEST_F(ProductLocationsTest, HelpPathBelowTheProgramFolder)
{
    CVhcString path;
    // Without ProgFilesFolder the program folder is empty, so the path starts at "\Help"; a stored
    // folder gets its backslash added before "Help".
    EXPECT_STREQ("\\Help\\manual.htm#Web_Access", GetHelpPath("#Web_Access", path).GetText());
    SetText(HKEY_LOCAL_MACHINE, "ProgFilesFolder", "C:\\Program Files\\Varnholt");
    EXPECT_STREQ("C:\\Program Files\\Varnholt\\Help\\manual.htm#Web_Access_Web_Views",
                 GetHelpPath("#Web_Access_Web_Views", path).GetText());
    EXPECT_STREQ("C:\\Program Files\\Varnholt\\Help\\manual.htm", GetHelpPath("", path).GetText());
}

TEST_F(ProductLocationsTest, EngineIsRemoteForAUncDataFolder)
{
    EXPECT_EQ(0, IsEngineRemote());
    SetText(HKEY_LOCAL_MACHINE, "ProgDataFolder", "\\\\fileserver\\share\\Kestravue");
    EXPECT_EQ(1, IsEngineRemote());
    // The user's local folder overrides the machine's UNC one, so the engine is no longer remote.
    SetText(HKEY_CURRENT_USER, "ProgDataFolder", "C:\\Local\\");
    EXPECT_EQ(0, IsEngineRemote());
    SetText(HKEY_CURRENT_USER, "ProgDataFolder", "\\\\\\srv\\x");
    EXPECT_EQ(0, IsEngineRemote()) << "three backslashes are no UNC path";
}

} // namespace
