#pragma once
// Where the control program finds nginx and how it treats new sites: the registry values under
// HKEY_LOCAL_MACHINE\Software\Varnholt\Kestravue\IisControl (see README.md).

#include <string>
#include <vector>

class CNginxSettings
{
public:
    std::string nginxBinary = "/usr/sbin/nginx";
    std::string prefix = "/etc/nginx/";
    std::string configFile = "/etc/nginx/nginx.conf";
    std::string sitesAvailable = "/etc/nginx/sites-available";
    std::string sitesEnabled = "/etc/nginx/sites-enabled";
    std::string reloadCommand; // empty: nginx -p <prefix> -c <config> -s reload
    std::string listenAddress; // blanks or commas between addresses; empty: all addresses
    std::string certificateFile;
    std::string certificateKeyFile;

    // Reads the values that are set; the others keep their defaults. Paths may be given in
    // Windows form and are mapped like every path of the product.
    void Load();

    std::vector<std::string> TestArguments() const;
    std::vector<std::string> ReloadArguments() const;
    // The addresses new sites listen on: the configured ones, else all IPv4 addresses ("") and,
    // where this machine has IPv6, all IPv6 addresses ("::").
    std::vector<std::string> ListenAddresses() const;
};
