// The access check on stores made by kvcfg: the role that "ClientRID" or the administrators
// list gives the current OS account, the flags of the role table, and the refusal.

#include "app/AccessControl.h"
#include "app/VhWeb20CfgApp.h"
#include "store/KvAdvancedSettings.h"
#include "store/KvCfg.h"
#include "tests/app/AppTestInstall.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <gtest/gtest.h>
#include <optional>

namespace
{
using Flags = std::array<LONG, 6>;

// Passes each char as unsigned char to std::toupper, so bytes above 127 are not handed over as
// negative values.
std::string ToUpper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// One row of the role table: the administrators list and whether it is in force, an optional
// ClientRID, and whether the security library stays installed. It then holds the expected role
// code, the six flags and whether CheckAccess admits the user.
struct RoleCase
{
    const char* label;
    bool listInForce;
    // "%me" stands for the current OS account, "%ME" for it in capitals.
    std::vector<SAdministrator> entries;
    // Left empty, the test does not set ClientRID at all; 0L writes it as zero.
    std::optional<long> clientRid;
    bool libraryInstalled;
    LONG expectedRole;
    Flags expectedFlags;
    bool admitted;
};

// The placeholders are replaced before the list is written, so the rows do not depend on which
// account runs the tests.
std::vector<SAdministrator> WithAccount(std::vector<SAdministrator> entries)
{
    std::string account = CAppTestInstall::GetOsAccountName();
    for (SAdministrator& entry : entries)
    {
        if (entry.accountName == "%me")
            entry.accountName = account;
        else if (entry.accountName == "%ME")
            entry.accountName = ToUpper(account);
    }
    return entries;
}

// Runs the check as the start-up does: the slots read from the store, then CheckAccess.
LONG RunCheck(CVhWeb20CfgApp& app, CVhcString& message)
{
    // The store is opened and the advanced settings are read before CheckAccess. A failure here is
    // recorded by EXPECT_EQ, but the check still runs.
    CKvAdvancedSettings settings;
    CKvCfg cfg;
    EXPECT_EQ(cfg.Open(), 0);
    EXPECT_EQ(cfg.ReadAdvancedSettings(settings), 0);
    return app.CheckAccess(settings, message);
}

// The six flags in order, all on or all off.
constexpr Flags kAll = {1, 1, 1, 1, 1, 1};
constexpr Flags kNone = {0, 0, 0, 0, 0, 0};
} // namespace

TEST(AccessControlTest, RoleTable)
{
    // The rows show several rules. A nonzero ClientRID wins over the list: 709 refuses a listed
    // 700, and 702 admits an unlisted user. A ClientRID of 0 falls back to the list. The first
    // matching entry wins, and names also match in another case. An unknown code such as 5 is
    // admitted with no flags. Without the library, the account name is empty and matches no entry.
    const RoleCase cases[] = {
        {"list not in force", false, {{"someone", 709}}, {}, true, 700, kAll, true},
        {"list not in force, no library", false, {}, {}, false, 700, kAll, true},
        {"listed full administrator", true, {{"%me", 700}}, {}, true, 700, kAll, true},
        {"listed 701", true, {{"%me", 701}}, {}, true, 701, {0, 1, 1, 1, 1, 1}, true},
        {"listed 702", true, {{"%me", 702}}, {}, true, 702, {0, 1, 0, 1, 0, 0}, true},
        {"listed 703", true, {{"%me", 703}}, {}, true, 703, {0, 1, 0, 0, 0, 0}, true},
        {"listed with no access", true, {{"%me", 709}}, {}, true, 709, kNone, false},
        {"not listed", true, {{"someone", 700}}, {}, true, 0, kNone, false},
        {"name in other case",
         true,
         {{"someone", 701}, {"%ME", 702}},
         {},
         true,
         702,
         {0, 1, 0, 1, 0, 0},
         true},
        {"first entry wins",
         true,
         {{"%me", 703}, {"%ME", 709}, {"%me", 700}},
         {},
         true,
         703,
         {0, 1, 0, 0, 0, 0},
         true},
        {"unusual role", true, {{"%me", 5}}, {}, true, 5, kNone, true},
        {"ClientRID 709 refuses a listed administrator",
         true,
         {{"%me", 700}},
         709L,
         true,
         709,
         kNone,
         false},
        {"ClientRID 709 with the list not in force", false, {}, 709L, true, 709, kNone, false},
        {"ClientRID admits a user not listed",
         true,
         {{"someone", 700}},
         702L,
         true,
         702,
         {0, 1, 0, 1, 0, 0},
         true},
        {"ClientRID 0 consults the list",
         true,
         {{"%me", 701}},
         0L,
         true,
         701,
         {0, 1, 1, 1, 1, 1},
         true},
        {"no library: the empty name matches no entry",
         true,
         {{"%me", 700}},
         {},
         false,
         0,
         kNone,
         false},
        {"no library, admitted through ClientRID",
         true,
         {},
         701L,
         false,
         701,
         {0, 1, 1, 1, 1, 1},
         true},
    };
    for (const RoleCase& c : cases)
    {
        // Each row gets a new installation, so one row's store and hive never reach the next.
        CAppTestInstall install;
        ASSERT_TRUE(install.CreateStore()) << c.label;
        ASSERT_TRUE(install.SetAdministrators(c.listInForce, WithAccount(c.entries))) << c.label;
        if (c.clientRid)
        {
            ASSERT_TRUE(install.SetClientRid(*c.clientRid)) << c.label;
        }
        if (!c.libraryInstalled)
        {
            ASSERT_TRUE(install.RemoveSecurityLibrary()) << c.label;
        }
        CVhWeb20CfgApp app;
        // The message starts out non-empty, to show that the check clears it for an admitted user.
        CVhcString message("left over");
        LONG result = RunCheck(app, message);
        EXPECT_EQ(result, c.admitted ? 0 : -1) << c.label;
        EXPECT_STREQ(message, c.admitted ? "" : VH_NO_ACCESS_MESSAGE) << c.label;
        const AccessRights& rights = app.GetAccessRights();
        EXPECT_EQ(rights.RoleCode, c.expectedRole) << c.label;
        // Flags are numbered 1 to 6, so flag - 1 indexes the expected array.
        for (int flag = 1; flag <= 6; ++flag)
            EXPECT_EQ(rights.GetFlag(flag), c.expectedFlags[flag - 1])
                << c.label << ", flag " << flag;
        // MayEdit must always agree with flag 3.
        EXPECT_EQ(rights.MayEdit(), c.expectedFlags[2]) << c.label;
    }
}

// Before CheckAccess has run, the rights report role 0 and no flags.
TEST(AccessControlTest, RightsAreZeroBeforeTheCheck)
{
    CAppTestInstall install;
    CVhWeb20CfgApp app;
    EXPECT_EQ(app.GetAccessRights().RoleCode, 0);
    for (int flag = 1; flag <= 6; ++flag)
        EXPECT_EQ(app.GetAccessRights().GetFlag(flag), 0) << "flag " << flag;
}

// ReadClientRid creates the value when it is missing: the hive has no ClientRID before the call
// and holds it as dword 0 after it.
TEST(AccessControlTest, ClientRidIsCreatedWithZero)
{
    CAppTestInstall install;
    EXPECT_EQ(install.ReadUserHive().find("ClientRID"), std::string::npos);
    EXPECT_EQ(ReadClientRid(), 0);
    EXPECT_NE(install.ReadUserHive().find("\"ClientRID\"=dword:00000000"), std::string::npos)
        << install.ReadUserHive();
}

TEST(AccessControlTest, ClientRidIsReadAndKept)
{
    CAppTestInstall install;
    ASSERT_TRUE(install.SetClientRid(703));
    EXPECT_EQ(ReadClientRid(), 703);
    // 703 is stored as 000002bf, eight hex digits, and reading leaves it unchanged rather than
    // resetting it to zero.
    EXPECT_NE(install.ReadUserHive().find("\"ClientRID\"=dword:000002bf"), std::string::npos)
        << install.ReadUserHive();
}
