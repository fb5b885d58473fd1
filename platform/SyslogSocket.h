#pragma once
// Sends lines to the system log through its local socket: VH_SYSLOG_SOCKET when set (tests),
// else /dev/log. The messages use the local syslog line format with the user facility.

#include <string>
#include <vector>

class CSyslogSocket
{
public:
    // The socket path in use.
    static std::string GetSocketPath();
    // One message per line, tagged with the program's name and process id; 0 or errno (a
    // system without a log socket answers its error and nothing else happens).
    static int Send(const std::string& program, const std::vector<std::string>& lines);
};
