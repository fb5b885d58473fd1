#pragma once
// An append-only log of who changed what: each line carries the time (UTC, ISO 8601), the
// operating-system account, the host and the program before the change. Lines go to the log
// file and to the system log. The file is only ever appended to, under the same "<file>.lock"
// protocol as the product's other shared files, so that lines of several writers stay whole.

#include <string>
#include <vector>

class CAuditLog
{
public:
    // The log file (a path text, Windows form or POSIX, mapped like every path). A missing
    // folder of it is made with the mode and group of the folder above it, and a new file with
    // that mode without execute bits and that group.
    CAuditLog(const std::string& filePath, const std::string& program);

    // Appends one line per change and sends the same to the system log; 0 or the errno of the
    // file's write (the system log is best effort).
    int Append(const std::vector<std::string>& changes) const;

    // "<time> <account>@<host> <program>: " for the current moment.
    std::string MakePrefix() const;

private:
    int AppendToFile(const std::string& text) const;

    std::string m_path;
    std::string m_program;
};
