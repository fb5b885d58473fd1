#pragma once
// Reading server blocks from nginx configuration text, and writing a new one.

#include <string>
#include <vector>

struct NginxServerBlock
{
    std::string root;
    long httpPort = 0;
    long httpsPort = 0;
};

// Every server block of the text, in file order (blocks inside "http" included); false when
// the text's braces do not balance (no configuration nginx would load).
bool ReadServerBlocks(const std::string& text, std::vector<NginxServerBlock>& blocks);

// A path that may be written into the configuration in double quotes: absolute, and free of
// quotes, backslashes, '$' (variables), ';', braces and control characters.
bool IsSafeConfigPath(const std::string& path);

// The line that marks a site whose create has not finished; the next run of the program
// removes such a site (its create was interrupted).
constexpr const char kPendingMarker[] = "# VhIisControl.exe: create not finished";

struct NginxNewSite
{
    std::vector<std::string> addresses; // listen addresses; "" for all IPv4 addresses
    long port = 0;
    bool https = false;
    std::string root;
    std::string symlinkCheckFrom; // links are checked below this folder
    std::string certificate;
    std::string certificateKey;
};

// The server block of a new site, marked as pending or not; the paths must have passed
// IsSafeConfigPath.
std::string MakeServerBlock(const NginxNewSite& site, bool pending);
bool IsPendingSite(const std::string& text);
