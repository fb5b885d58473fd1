// Hives and profiles are replaced by new files on every write; the new file must keep the old
// one's group and mode (and its owner where the process may), or the other administrators and the
// engine who write it through its group lose their access.

#include "platform/Profile.h"
#include "platform/Registry.h"

#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// A group other than the process's own where there is one, so that a replacement that takes the
// process's group shows: "nogroup" for root, else a supplementary group of the user.
gid_t PickGroup()
{
    if (geteuid() == 0)
        return kNoGroup;
    std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    int count = getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i)
    {
        if (groups[static_cast<size_t>(i)] != getegid())
            return groups[static_cast<size_t>(i)];
    }
    return getegid();
}

LONG SetText(HKEY root, const char* name)
{
    HKEY key;
    LONG error = RegCreateKeyExA(root, "Software\\Varnholt\\Kestravue", 0, nullptr, 0,
                                 KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (error != ERROR_SUCCESS)
        return error;
    const BYTE data[] = "changed";
    error = RegSetValueExA(key, name, 0, REG_SZ, data, sizeof data);
    RegCloseKey(key);
    return error;
}

TEST(FileOwnershipTest, HivesAndProfilesKeepTheirGroupOwnerAndModeWhenRewritten)
{
    CTempRoots roots;
    const std::string profile = roots.GetSystemRoot() + "/control.log";
    const struct
    {
        const char* label;
        std::string path;
        std::string content;
        std::function<bool()> write;
        const char* written; // what the file holds after the write
    } cases[] = {
        {"machine hive", roots.GetHivePath("HKLM"), "Windows Registry Editor Version 5.00\n\n",
         [] { return SetText(HKEY_LOCAL_MACHINE, "Machine") == ERROR_SUCCESS; },
         "\"Machine\"=\"changed\""},
        {"user hive", roots.GetHivePath("HKCU"), "Windows Registry Editor Version 5.00\n\n",
         [] { return SetText(HKEY_CURRENT_USER, "User") == ERROR_SUCCESS; },
         "\"User\"=\"changed\""},
        {"profile", profile, "[Updates]\n",
         [&]
         { return WritePrivateProfileStringA("Updates", "GlobalSettings", "7", profile.c_str()); },
         "GlobalSettings=7"},
    };
    const gid_t group = PickGroup();
    const uid_t owner = geteuid() == 0 ? kNobody : geteuid();
    for (const auto& c : cases)
    {
        std::ofstream(c.path, std::ios::binary) << c.content;
        ASSERT_EQ(0, chown(c.path.c_str(), owner, group)) << c.label;
        ASSERT_EQ(0, chmod(c.path.c_str(), 0660)) << c.label;
        // The second write of the profile goes through the file the first one replaced.
        ASSERT_TRUE(c.write()) << c.label;
        ASSERT_TRUE(c.write()) << c.label;

        std::ifstream file(c.path, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
        EXPECT_NE(std::string::npos, content.find(c.written)) << c.label;
        struct stat after;
        ASSERT_EQ(0, stat(c.path.c_str(), &after)) << c.label;
        EXPECT_EQ(group, after.st_gid) << c.label;
        EXPECT_EQ(owner, after.st_uid) << c.label;
        EXPECT_EQ(0660u, after.st_mode & 07777) << c.label;
    }
}

} // namespace
