/*
 * Holds fixed tables of result names, category names and check types, and looks numbers up in
 * them. Result codes and categories index their arrays directly. Check types are searched one
 * entry at a time, first among the selectable types and then among those that only have a name.
 * Each lookup writes into the caller's string and returns that string. Only the selectable table
 * is handed out as the catalogue.
 */
#include "model/KvCatalogueNames.h"

#include <iterator>

namespace
{
// The index is the result code. Entry 0, "n/a", is also what any code outside 1 to 8 falls back
// to.
constexpr const char* kResultNames[] = {
    "n/a",
    "Success",
    "Error",
    "Failure",
    "Maintenance",
    "On Hold",
    "Error by Dependee",
    "Failure by Dependee",
    "Uncertain",
};

// The index is the category number, four names to a row, so "Environmental (Scripted)" is 9 and
// "Miscellaneous" is 10.
constexpr const char* kCategoryNames[] = {
    "Unknown",       "Virtualization",           "Internet Protocols", "Windows Server",
    "Windows",       "Windows Custom Script",    "Linux / Unix",       "Databases",
    "Environmental", "Environmental (Scripted)", "Miscellaneous",
};

// Grouped by category and kept in the order the catalogue hands out. The third field indexes
// kCategoryNames; for example, 350 belongs to category 1, "Virtualization".
constexpr SKvCheckTypeEntry kCheckTypes[] = {
    {350, "VMware ESXi", 1},
    {360, "Citrix XenServer", 1},
    {371, "Nimboxx VERDE VDI", 1},
    {72, "MS Hyper-V Server", 1},
    {46, "Certificate Expiration", 2},
    {45, "DHCP", 2},
    {36, "DNS", 2},
    {34, "FTP", 2},
    {311, "FTPS", 2},
    {33, "HTTP/HTTPs", 2},
    {39, "IMAP Mailserver", 2},
    {38, "NNTP Newsserver", 2},
    {40, "NTP Timeserver", 2},
    {10, "Ping (ICMP)", 2},
    {12, "Ping (TCP)", 2},
    {31, "POP3 Mailserver", 2},
    {300, "RADIUS", 2},
    {310, "SFTP", 2},
    {340, "SMPP", 2},
    {32, "SMTP Mailserver", 2},
    {240, "SMTP to POP3", 2},
    {37, "SNMP GET", 2},
    {42, "SNMP Trap Receive", 2},
    {271, "SpeedTest", 2},
    {30, "TCP/IP", 2},
    {270, "TFTP", 2},
    {11, "TraceRoute", 2},
    {71, "MS Active Directory", 3},
    {79, "MS BizTalk", 3},
    {83, "MS Dynamics NAV", 3},
    {84, "MS Dynamics AX", 3},
    {85, "MS Dynamics CRM", 3},
    {86, "MS Dynamics GP/SL", 3},
    {73, "MS Exchange Server", 3},
    {82, "MS Forefront TMG", 3},
    {74, "MS IIS Server", 3},
    {64, "MS IIS Application Pool", 3},
    {80, "MS Index Server", 3},
    {75, "MS ISA Server", 3},
    {76, "MS SharePoint Server", 3},
    {77, "MS SQL Server", 3},
    {70, "Anti-Virus/Internet Security", 4},
    {63, "Certificates", 4},
    {44, "Citrix - ICA", 4},
    {81, "Citrix - XenApp", 4},
    {130, "CPU Usage", 4},
    {150, "Disk Drives", 4},
    {20, "Disk Space", 4},
    {90, "Event Log", 4},
    {60, "File", 4},
    {140, "Folder", 4},
    {170, "Memory Usage", 4},
    {250, "MS Message Queue (MSMQ)", 4},
    {120, "MS Terminal Server", 4},
    {321, "Performance Counters", 4},
    {180, "Printer availability", 4},
    {190, "Process", 4},
    {330, "Removable Drives", 4},
    {61, "Registry", 4},
    {221, "Scheduled Task (Task Scheduler)", 4},
    {220, "Scheduled Task (.txt)", 4},
    {50, "Service", 4},
    {78, "Windows Defender", 4},
    {62, "Windows Update", 4},
    {320, "WMI Counters", 4},
    {100, "VBScript", 5},
    {290, "PowerShell", 5},
    {280, "Remote Command", 5},
    {43, "SSH (Secure Shell Script)", 6},
    {35, "RSH (Remote Shell Script)", 6},
    {111, "Database Query (Generic)", 7},
    {110, "ODBC Connectivity", 7},
    {112, "Oracle Connectivity", 7},
    {500, "Environmental (Any)", 8},
    {510, "Temperature", 8},
    {520, "Humidity", 8},
    {620, "Door", 8},
    {680, "Airflow", 8},
    {530, "DewPoint", 8},
    {540, "HeatIndex", 8},
    {550, "Power", 8},
    {560, "Voltage", 8},
    {570, "Switch", 8},
    {580, "PowerState", 8},
    {590, "Light", 8},
    {600, "Motion", 8},
    {610, "Smoke", 8},
    {630, "Resistance", 8},
    {640, "Wetness", 8},
    {650, "Vibration", 8},
    {660, "CarbonOxide", 8},
    {670, "CarbonDioxide", 8},
    {21, "Disk Space (NAS)", 10},
    {260, "Serial Device", 10},
};

// Named, but not offered in a filter.
constexpr SKvCheckTypeEntry kHiddenCheckTypes[] = {
    {370, "KVM", 0},
    {999, "Aggregate (combine multiple checks)", 0},
};

// Scans [first, end) in order and returns the name of the first entry with that type number, or
// null when no entry has it.
const char* FindTypeName(const SKvCheckTypeEntry* first, const SKvCheckTypeEntry* end, LONG type)
{
    for (const SKvCheckTypeEntry* entry = first; entry != end; ++entry)
    {
        if (entry->type == type)
            return entry->name;
    }
    return nullptr;
}
} // namespace

CVhcString& GetResultName(LONG code, int processing, CVhcString& result)
{
    // Cleared first, so that result holds nothing stale before it is assigned again below.
    result.Assign("");
    if (processing)
        return result.Assign("Processing");
    // Compares with the array size, 9. For example, code 9 or code 0 becomes 0 and gives "n/a",
    // while code 8 gives "Uncertain".
    if (code < 1 || code >= static_cast<LONG>(std::size(kResultNames)))
        code = 0;
    return result.Assign(kResultNames[code]);
}

CVhcString& GetCategoryName(LONG category, CVhcString& result)
{
    // Any negative number, or any number of 11 or more, gives an empty string rather than a name.
    if (category < 0 || category >= static_cast<LONG>(std::size(kCategoryNames)))
        return result.Assign("");
    return result.Assign(kCategoryNames[category]);
}

CVhcString& GetCheckTypeName(LONG type, CVhcString& result)
{
    // The selectable types are searched first. For example, 999 is found only in the hidden table
    // and gives "Aggregate (combine multiple checks)", while a number in neither table gives
    // "Unknown".
    const char* name = FindTypeName(std::begin(kCheckTypes), std::end(kCheckTypes), type);
    if (name == nullptr)
        name = FindTypeName(std::begin(kHiddenCheckTypes), std::end(kHiddenCheckTypes), type);
    return result.Assign(name != nullptr ? name : "Unknown");
}

const SKvCheckTypeEntry* GetCheckTypeCatalogue(int& count)
{
    // Counts only kCheckTypes, so the hidden types never reach the catalogue. The pointer refers
    // to a static table that lasts for the whole program.
    count = static_cast<int>(std::size(kCheckTypes));
    return kCheckTypes;
}
