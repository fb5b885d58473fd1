/*
 * Checks how Windows paths are mapped onto the POSIX tree and how the system and user roots are
 * found. MapPath gets UNC, drive and backslashed paths and must place the first two below the
 * system root. The root getters are read again after the environment changes, and the pure
 * PickSystemRoot and PickUserRoot get each mix of variable, installation and home folder.
 */
#include "platform/Paths.h"

#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

TEST(PathsTest, MapsUncAndDrivesFirstThenPosixThenBackslashes)
{
    CTempRoots roots;
    const std::string system = roots.GetSystemRoot();
    // UNC paths go below unc/, even with one extra leading backslash, and a drive letter goes
    // below drives/ in lower case, with or without a backslash after the colon. Other paths only
    // have their backslashes turned into slashes, so a digit before a colon is no drive and an
    // empty path stays empty.
    const struct
    {
        const char* windows;
        std::string posix;
    } cases[] = {
        {"\\\\srv\\share\\Web Root\\a.htm", system + "/unc/srv/share/Web Root/a.htm"},
        {"\\\\srv\\share", system + "/unc/srv/share"},
        {"\\\\\\srv\\x", system + "/unc/srv/x"},
        {"c:\\vhdebug\\assert.txt", system + "/drives/c/vhdebug/assert.txt"},
        {"D:\\Data\\WebRoot\\", system + "/drives/d/Data/WebRoot/"},
        {"E:", system + "/drives/e"},
        {"F:relative\\x", system + "/drives/f/relative/x"},
        {"/var/lib/kestravue\\Ipc\\Ctrl\\control.log", "/var/lib/kestravue/Ipc/Ctrl/control.log"},
        {"\\var\\lib\\x", "/var/lib/x"},
        {"/tmp/plain", "/tmp/plain"},
        {"Ipc\\Tmp\\VhIisControl.0012ABCD.res", "Ipc/Tmp/VhIisControl.0012ABCD.res"},
        {"1:\\x", "1:/x"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.posix, MapPath(c.windows)) << c.windows;
}

TEST(PathsTest, RootsAreReadFromTheEnvironmentAtEveryCall)
{
    CTempRoots roots;
    EXPECT_EQ(roots.GetSystemRoot(), GetSystemRoot());
    EXPECT_EQ(roots.GetUserRoot(), GetUserRoot());
    // The trailing slash of the variable is dropped, and MapPath follows the new system root in
    // the same process.
    setenv("VH_SYSTEM_ROOT", "/elsewhere/system/", 1);
    setenv("VH_USER_ROOT", "/elsewhere/user", 1);
    EXPECT_EQ("/elsewhere/system", GetSystemRoot());
    EXPECT_EQ("/elsewhere/user", GetUserRoot());
    EXPECT_EQ("/elsewhere/system/drives/c/x", MapPath("C:\\x"));

    // Unset: below the home folder (only computed here, nothing is touched).
    const char* home = std::getenv("HOME");
    std::string savedHome = home != nullptr ? home : "";
    setenv("HOME", "/home/someone", 1);
    unsetenv("VH_SYSTEM_ROOT");
    // An empty VH_USER_ROOT counts as unset, just as the removed VH_SYSTEM_ROOT does.
    setenv("VH_USER_ROOT", "", 1);
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const bool hadConfigHome = configHome != nullptr;
    std::string savedConfigHome = hadConfigHome ? configHome : "";
    unsetenv("XDG_CONFIG_HOME");
    // A machine with the product installed uses its /etc folder instead.
    if (!std::filesystem::exists(GetInstalledSystemRoot()))
    {
        // Checked only where the installed root is absent, because an installed root is chosen
        // before the home folder.
        EXPECT_EQ("/home/someone/.local/share/varnholt-system", GetSystemRoot());
    }
    EXPECT_EQ("/home/someone/.config/varnholt", GetUserRoot());
    // HOME is set back even if it was unset before, then as an empty value; XDG_CONFIG_HOME is set
    // back only if it was set.
    setenv("HOME", savedHome.c_str(), 1);
    if (hadConfigHome)
        setenv("XDG_CONFIG_HOME", savedConfigHome.c_str(), 1);
}

TEST(PathsTest, RootsFollowTheVariablesThenTheInstallationThenTheHomeFolder)
{
    const std::string home = "/home/ann";
    // A set variable wins whether or not the product is installed, with its trailing slashes
    // dropped. An unset or empty one falls back to the installed root where there is one, and
    // otherwise to .local/share below the home folder.
    const struct
    {
        const char* configured;
        bool installed;
        std::string root;
    } systemCases[] = {
        {"/srv/hives//", true, "/srv/hives"},
        {nullptr, true, GetInstalledSystemRoot()},
        {"", true, GetInstalledSystemRoot()},
        {nullptr, false, "/home/ann/.local/share/varnholt-system"},
    };
    for (const auto& c : systemCases)
        EXPECT_EQ(c.root, PickSystemRoot(c.configured, c.installed, home))
            << (c.configured ? c.configured : "(unset)") << " installed " << c.installed;

    // A configured user root wins. Otherwise XDG_CONFIG_HOME gets the same folder name appended,
    // but only when it is absolute and not empty; failing that, .config below the home folder is
    // used.
    const struct
    {
        const char* configured;
        const char* configHome;
        std::string root;
    } userCases[] = {
        {"/srv/user/", "/home/ann/cfg", "/srv/user"},
        {nullptr, "/home/ann/cfg/", "/home/ann/cfg/varnholt"},
        {"", "/x", "/x/varnholt"},
        {nullptr, "relative/cfg", "/home/ann/.config/varnholt"},
        {nullptr, "", "/home/ann/.config/varnholt"},
        {nullptr, nullptr, "/home/ann/.config/varnholt"},
    };
    for (const auto& c : userCases)
        EXPECT_EQ(c.root, PickUserRoot(c.configured, c.configHome, home))
            << (c.configured ? c.configured : "(unset)") << " / "
            << (c.configHome ? c.configHome : "(unset)");
}

} // namespace
