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

// Every server block of the text, in file order (blocks inside "http" included).
std::vector<NginxServerBlock> ReadServerBlocks(const std::string& text);

// A path that may be written into the configuration in double quotes: absolute, and free of
// quotes, backslashes, '$' (variables), ';', braces and control characters.
bool IsSafeConfigPath(const std::string& path);

struct NginxNewSite
{
    std::string listen; // "8080", "127.0.0.1:8080" or "[::1]:8080"
    bool https = false;
    std::string root;
    std::string certificate;
    std::string certificateKey;
};

// The server block of a new site; the paths must have passed IsSafeConfigPath.
std::string MakeServerBlock(const NginxNewSite& site);
