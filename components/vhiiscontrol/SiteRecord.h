#pragma once
// One web site as the tool's records carry it: server##name##path##reserved##http##https.

#include <string>

class CSiteRecord
{
public:
    std::string server;
    std::string name;
    std::string path;
    std::string reserved;
    long httpPort = 0;
    long httpsPort = 0;

    // Reads a create request strictly: six fields, ports of decimal digits only.
    // 0 on success, -1 with the error text set.
    int Parse(const std::string& record, std::string& error);

    // The record text; -1 when a field cannot be carried by the listing's separators.
    int Format(std::string& record) const;
};
