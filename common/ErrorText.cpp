/*
 * Turns a numeric result code into message text. GetErrorText first handles 0, then
 * binary-searches the sorted fixed table, then builds a table-name message from the settings-table
 * ranges or the DistributionGroups range, and otherwise gives "Generic Error". FormatError wraps
 * that text as "Error #code: text", and FormatStartError adds a registry-file parse reason only
 * for the missing data folder code. Every public function writes into the caller's CVhcString and
 * returns it, so calls can be chained or nested.
 */
#include "common/ErrorText.h"
#include "platform/Registry.h"

#include <algorithm>
#include <iterator>

namespace
{
// One code and its fixed text; the lookup uses lower_bound, so entries must stay in ascending code
// order.
struct Message
{
    // Compared against the wanted code both for ordering and for the final equality check.
    LONG code;
    // A string literal whose text is assigned into the caller's result, so the entry itself is
    // never modified.
    const char* text;
};

// Sorted by code.
constexpr Message kMessages[] = {
    // SMTP replies and mail sending.
    {354, "Start mail input; end with <CRLF>.<CRLF>"},
    {421, "Service not available, closing transmission channel"},
    {450, "Requested mail action not taken: mailbox unavailable"},
    {451, "Requested action aborted: local error in processing"},
    {452, "Requested action not taken: insufficient system storage"},
    {454, "Temporary authentication failure"},
    {455, "Server unable to accommodate parameters"},
    {500, "Syntax error, command unrecognized"},
    {501, "Syntax error in parameters or arguments"},
    {502, "Command not implemented"},
    {503, "Bad sequence of commands"},
    {504, "Command parameter not implemented"},
    {530, "Authentication required"},
    {534, "Authentication mechanism is too weak"},
    {535, "Authentication credentials invalid"},
    {538, "Encryption required for requested authentication mechanism"},
    {550, "Requested action not taken: mailbox unavailable"},
    {551, "User not local; please try <forward-path>"},
    {552, "Requested mail action aborted: exceeded storage allocation"},
    {553, "Requested action not taken: mailbox name not allowed"},
    {554, "Transaction failed"},
    {555, "MAIL FROM/RCPT TO parameters not recognized or not implemented"},
    // Windows Sockets.
    {10004, "Interrupted function call"},
    {10009, "File handle is not valid"},
    {10013, "Permission denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open files"},
    {10035, "Resource temporarily unavailable"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on nonsocket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Bad protocol option"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported by protocol family"},
    {10048, "Address already in use"},
    {10049, "Cannot assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Network dropped connection on reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Cannot send after socket shutdown"},
    {10059, "Too many references"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Cannot translate name"},
    {10063, "Name too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empty"},
    {10067, "Too many processes"},
    {10068, "User quota exceeded"},
    {10069, "Disk quota exceeded"},
    {10070, "Stale file handle reference"},
    {10071, "Item is remote"},
    {10091, "Network subsystem is unavailable"},
    {10092, "Winsock.dll version out of range"},
    {10093, "Successful WSAStartup not yet performed"},
    {10101, "Graceful shutdown in progress"},
    {10102, "No more results"},
    {10103, "Call has been canceled"},
    {10104, "Procedure call table is invalid"},
    {10105, "Service provider is invalid"},
    {10106, "Service provider failed to initialize"},
    {10107, "System call failure"},
    {10108, "Service not found"},
    {10109, "Class type not found"},
    {10110, "No more results"},
    {10111, "Call was canceled"},
    {10112, "Database query was refused"},
    {11001, "Host not found"},
    {11002, "Nonauthoritative host not found"},
    {11003, "This is a nonrecoverable error"},
    {11004, "Valid name, no data record of requested type"},
    {11005, "QoS receivers"},
    {11006, "QoS senders"},
    {11007, "No QoS senders"},
    {11008, "QoS no receivers"},
    {11009, "QoS request confirmed"},
    {11010, "QoS admission error"},
    {11011, "QoS policy failure"},
    {11012, "QoS bad style"},
    {11013, "QoS bad object"},
    {11014, "QoS traffic control error"},
    {11015, "QoS generic error"},
    {11016, "QoS service type error"},
    {11017, "QoS flowspec error"},
    {11018, "Invalid QoS provider buffer"},
    {11019, "Invalid QoS filter style"},
    {11020, "Invalid QoS filter type"},
    {11021, "Incorrect QoS filter count"},
    {11022, "Invalid QoS object length"},
    {11023, "Incorrect QoS flow count"},
    {11024, "Unrecognized QoS object"},
    {11025, "Invalid QoS policy object"},
    {11026, "Invalid QoS flow descriptor"},
    {11027, "Invalid QoS provider-specific flowspec"},
    {11028, "Invalid QoS provider-specific filterspec"},
    {11029, "Invalid QoS shape discard mode object"},
    {11030, "Invalid QoS shaping rate object"},
    {11031, "Reserved policy QoS element type"},
    // Configuration database.
    {25000, "Creation of MDAC/ADO object failed"},
    {25001, "Configuration Database error: invalid OLE object"},
    {25003, "Configuration Database Location not set"},
    {25004, "Unable to open Configuration Database"},
    {25005, "Operation failed because Configuration Database is not opened"},
    {25006, "Unable to open Configuration Database (database is already opened)"},
    {25007, "Configuration Database File missing"},
    {25010, "Configuration Database error: field missing in [Rules] table"},
    {25020, "Configuration Database error: unable to query [Nodes] table"},
    {25021, "Configuration Database error: record not found in [Nodes] table"},
    {25022, "Configuration Database error: unable to update [Nodes] table"},
    {25023, "Configuration Database error: unable to find last record in [Nodes] table"},
    {25024, "Configuration Database error: unable to insert new record in [Nodes] table"},
    {25025, "Configuration Database error: unable to delete record(s) from [Nodes] table"},
    {25026,
     "Configuration Database error: not allowed to create duplicate values for the ID field"},
    {25035, "Configuration Database error: unable to query [ServerCredentials] table"},
    {25036, "Configuration Database error: record not found in [ServerCredentials] table"},
    {25037, "Configuration Database error: unable to update [ServerCredentials] table"},
    {25050, "Invalid Tree Item"},
    {25051, "Tree configuration not loaded"},
    {25052, "Tree item not found"},
    {25060, "Configuration Database error: unable to query [Tree] table"},
    {25061, "Configuration Database error: no records in the [Tree] table"},
    {25062, "Configuration Database error: unable to update [Tree] table"},
    {25200, "Registry entry 'Engine0Root' is empty. Please make sure this entry points to the "
            "Kestravue root directory"},
    {25201, "Unable to access the 'Config.sdf' configuration file. Please make sure this file "
            "exists in the 'Configuration' directory and make sure that you have read/write "
            "access to this file"},
    {25203, "Failed to convert configuration file"},
    {25204, "Memory allocation failed"},
    {25205, "Configuration file is not compatible with Varnholt Kestravue (version information "
            "cannot be retrieved from the configuration file)"},
    {25206, "Configuration file is created by a newer version of Varnholt Kestravue"},
    {25207, "Configuration file is created by an older version of Varnholt Kestravue"},
    {25208, "Path to the configuration directory is empty; please check your registry, or "
            "re-install the product"},
    {25209, "ActiveX component [VhKvCfg.dll] not registered on this computer. Either manually "
            "register this DLL on this machine, or reinstall the product"},
    {25210, "System Database File does not exist"},
    {25211, "ProgData directory consistency check failed"},
    {25212, "Configuration Database error: no more than 128 Web Views can be stored"},
    {25213, "Another administrator saved the Web Access since it was loaded here; nothing of "
            "this save was stored"},
};

// Checked at compile time, so an entry added out of order breaks the build instead of silently
// making lower_bound miss codes. Equal adjacent codes still pass, and lower_bound would then
// return the first of them.
static_assert(std::is_sorted(std::begin(kMessages), std::end(kMessages),
                             [](const Message& a, const Message& b) { return a.code < b.code; }));

// A settings table has the codes base (query), base + 1 (no records) and base + 2 (update).
struct SettingsTable
{
    // The query code; base + 1 and base + 2 follow it. The bases are at least three apart, so no
    // two tables claim the same code.
    LONG base;
    // Used in the query and update messages.
    const char* name;
    // Used only in the "no records" message and can differ from name, as WebViews20 gives
    // "WebView20".
    const char* noRecordsName;
};

// Scanned linearly, and a code matches at most one entry. For example, 25146 is 25145 + 1, which
// gives "Configuration Database error: no records in the [WebView20] table". None of these ranges
// holds a code from kMessages, and kMessages is searched first anyway.
constexpr SettingsTable kSettingsTables[] = {
    {25100, "SmtpSettings", "SmtpSettings"},
    {25105, "NetPopupSettings", "NetPopupSettings"},
    {25110, "MetaSettings", "MetaSettings"},
    {25140, "MessageTemplates", "MessageTemplates"},
    {25145, "WebViews20", "WebView20"},
    {25150, "LogSettings", "LogSettings"},
    {25155, "ReportSettings", "ReportSettings"},
    {25160, "MaintenanceSettings", "MaintenanceSettings"},
    {25165, "WebViews", "WebView"},
    {25170, "SnmpTrapsSettings", "SnmpTrapsSettings"},
    {25173, "DateTimeSettings", "DateTimeSettings"},
    {25176, "AutoBackupSettings", "AutoBackupSettings"},
    {25180, "PagerSettings", "PagerSettings"},
    {25185, "SmsSettings", "SmsSettings"},
    {25188, "MsnSettings", "MsnSettings"},
    {25194, "AdvancedSettings", "AdvancedSettings"},
};

// The data folder setting is empty.
constexpr LONG kNoDataFolderCode = 25200;
// The DistributionGroups codes run from this base through base + 5, one code per entry of the
// action list below. For example, 25123 gives "no records in the".
constexpr LONG kDistributionGroupsBase = 25120;
// The position in this list is the code offset, so inserting or reordering an entry renumbers
// every code after it. The order differs from the query, no-records, update order of the settings
// tables.
constexpr const char* kDistributionGroupsActions[] = {
    "unable to find last record in",
    "unable to insert new record in",
    "unable to query",
    "no records in the",
    "unable to update",
    "unable to delete record(s) from",
};

// The same prefix that the fixed table spells out in full for its database messages, so built and
// fixed messages read alike.
constexpr const char* kDatabaseError = "Configuration Database error: ";

// Assign replaces whatever result held, then the parts are appended to give "Configuration
// Database error: <action> [<table>] table".
CVhcString& TableMessage(const char* action, const char* table, CVhcString& result)
{
    return result.Assign(kDatabaseError)
        .Append(action)
        .Append(" [")
        .Append(table)
        .Append("] table");
}

// The messages made from a table name; 0 when the code is none of them.
int GetTableMessage(LONG code, CVhcString& result)
{
    // The first table whose base is 0, 1 or 2 below the code produces the message and ends the
    // search.
    for (const SettingsTable& table : kSettingsTables)
    {
        // The difference is taken as long long, and only 0, 1 or 2 select a message. Any other
        // value, including a negative one, falls through to the next table.
        switch (static_cast<long long>(code) - table.base)
        {
        case 0:
            TableMessage("unable to query", table.name, result);
            return 1;
        case 1:
            TableMessage("no records in the", table.noRecordsName, result);
            return 1;
        case 2:
            TableMessage("unable to update", table.name, result);
            return 1;
        default:
            break;
        }
    }
    // Negative for codes below 25120, which the lower-bound test rejects. The upper test uses the
    // list's own size (6), so the index stays inside the array.
    const long long action = static_cast<long long>(code) - kDistributionGroupsBase;
    if (action >= 0 && action < static_cast<long long>(std::size(kDistributionGroupsActions)))
    {
        TableMessage(kDistributionGroupsActions[action], "DistributionGroups", result);
        return 1;
    }
    // Result is left untouched here, and the caller falls back to "Generic Error".
    return 0;
}
} // namespace

// Order of lookup: the fixed table, then the computed table messages, then the generic text. A
// code found in the fixed table never reaches the computed ones.
CVhcString& GetErrorText(LONG code, CVhcString& result)
{
    // Handled before the search because the fixed table has no entry for 0.
    if (code == 0)
        return result.Assign("Success");
    // Returns the first entry whose code is not less than the wanted one. For example, 10100 lands
    // on 10101, and the equality check below then rejects it.
    const Message* found =
        std::lower_bound(std::begin(kMessages), std::end(kMessages), code,
                         [](const Message& message, LONG wanted) { return message.code < wanted; });
    // The equality check is needed because lower_bound also returns the next larger code, or the
    // end when the code exceeds 25213.
    if (found != std::end(kMessages) && found->code == code)
        return result.Assign(found->text);
    // GetTableMessage has already filled result when it returns 1.
    if (GetTableMessage(code, result))
        return result;
    return result.Assign("Generic Error");
}

// The message goes into a separate string first, and only then is result written by FormatSized.
CVhcString& FormatError(LONG code, CVhcString& result)
{
    CVhcString message;
    GetErrorText(code, message);
    // The size is the message length plus 1024, which leaves ample room for the "Error #" prefix
    // and any printed code, so the text is not cut. The cast to long keeps the argument matched to
    // %ld however LONG is defined.
    return result.FormatSized(message.GetLength() + 1024, "Error #%ld: %s", static_cast<long>(code),
                              message.GetText());
}

// Result is exactly FormatError's text unless both conditions below hold.
CVhcString& FormatStartError(LONG code, CVhcString& result)
{
    FormatError(code, result);
    // Read on every call, but the reason is appended only for the missing data folder code and
    // only when it is non-empty.
    const std::string fault = GetHiveParseError();
    if (code == kNoDataFolderCode && !fault.empty())
        result.Append("\r\n\r\nThe registry file cannot be read: ").Append(fault.c_str());
    return result;
}
