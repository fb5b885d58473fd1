/*
 * Checks the two error-text helpers against a table of codes. GetErrorText gives the message for a
 * code, and FormatError puts "Error #" and the signed code in front of that message.
 */
#include "common/ErrorText.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
TEST(ErrorText, Messages)
{
    // Codes without a message of their own come back as "Generic Error". These include negative
    // codes, the smallest LONG, values far out of range and gaps inside the numbered ranges such
    // as 25002, 25103, 25214 and 25126.
    const std::vector<std::pair<LONG, const char*>> cases = {
        {0, "Success"},
        {25004, "Unable to open Configuration Database"},
        {25002, "Generic Error"},
        {-1, "Generic Error"},
        {99999, "Generic Error"},
        {-2147483647 - 1, "Generic Error"},
        {25001, "Configuration Database error: invalid OLE object"},
        {25026, "Configuration Database error: not allowed to create duplicate values for the ID "
                "field"},
        {25200, "Registry entry 'Engine0Root' is empty. Please make sure this entry points to the "
                "Kestravue root directory"},
        {25207, "Configuration file is created by an older version of Varnholt Kestravue"},
        {25211, "ProgData directory consistency check failed"},
        {25212, "Configuration Database error: no more than 128 Web Views can be stored"},
        {25213, "Another administrator saved the Web Access since it was loaded here; nothing "
                "of this save was stored"},
        {25214, "Generic Error"},
        {25100, "Configuration Database error: unable to query [SmtpSettings] table"},
        {25101, "Configuration Database error: no records in the [SmtpSettings] table"},
        {25102, "Configuration Database error: unable to update [SmtpSettings] table"},
        {25103, "Generic Error"},
        {25145, "Configuration Database error: unable to query [WebViews20] table"},
        {25146, "Configuration Database error: no records in the [WebView20] table"},
        {25147, "Configuration Database error: unable to update [WebViews20] table"},
        {25166, "Configuration Database error: no records in the [WebView] table"},
        {25175, "Configuration Database error: unable to update [DateTimeSettings] table"},
        {25176, "Configuration Database error: unable to query [AutoBackupSettings] table"},
        {25196, "Configuration Database error: unable to update [AdvancedSettings] table"},
        {25197, "Generic Error"},
        {25119, "Generic Error"},
        {25120, "Configuration Database error: unable to find last record in [DistributionGroups] "
                "table"},
        {25123, "Configuration Database error: no records in the [DistributionGroups] table"},
        {25125, "Configuration Database error: unable to delete record(s) from "
                "[DistributionGroups] table"},
        {25126, "Generic Error"},
        {421, "Service not available, closing transmission channel"},
        {550, "Requested action not taken: mailbox unavailable"},
        {354, "Start mail input; end with <CRLF>.<CRLF>"},
        {10060, "Connection timed out"},
        {10061, "Connection refused"},
        {11001, "Host not found"},
        {10005, "Generic Error"},
        {700, "Generic Error"},
    };
    for (const auto& [code, expected] : cases)
    {
        // The result starts as "old" to show that GetErrorText replaces the text instead of
        // appending to it.
        CVhcString result("old");
        // The code is printed with each failure so that the failing row of the table can be found.
        EXPECT_STREQ(expected, GetErrorText(code, result).GetText()) << "code " << code;
    }
}

TEST(ErrorText, FormatError)
{
    // The smallest LONG is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // a 32-bit int; FormatError must still print it in full as -2147483648.
    const std::vector<std::pair<LONG, const char*>> cases = {
        {25004, "Error #25004: Unable to open Configuration Database"},
        {0, "Error #0: Success"},
        {-5, "Error #-5: Generic Error"},
        {-2147483647 - 1, "Error #-2147483648: Generic Error"},
    };
    for (const auto& [code, expected] : cases)
    {
        CVhcString result;
        EXPECT_STREQ(expected, FormatError(code, result).GetText()) << "code " << code;
    }
    CVhcString result;
    // Only the start and the end of the long 25209 message are compared, so its middle can change
    // without failing this check.
    EXPECT_EQ(1, FormatError(25209, result).StartsWith("Error #25209: ActiveX component", 1));
    EXPECT_EQ(1, result.EndsWith("or reinstall the product", 1));
}
} // namespace
