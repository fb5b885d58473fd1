#pragma once
// The web sites of the local nginx: one per server block of the files in its sites folder.

#include "components/vhiiscontrol/NginxSettings.h"
#include "components/vhiiscontrol/SiteRecord.h"

#include <string>
#include <vector>

class CNginxSites
{
public:
    explicit CNginxSites(const CNginxSettings& settings) : m_settings(settings) {}

    // The listing of the result file: site records joined by ";;". 0, or -1 with the error.
    int List(const std::string& host, std::string& listing, std::string& error) const;

    // Writes, enables and loads a new site; on any failure nothing of it is left behind.
    int Create(const CSiteRecord& request, std::string& error) const;

private:
    int CheckNginx(std::string& error) const;
    int ReadSites(std::vector<CSiteRecord>& sites, std::string& error) const;
    int CheckNewSite(const CSiteRecord& request, std::string& error) const;
    int CheckCertificate(std::string& error) const;
    int CheckPort(long port, std::string& error) const;
    int WriteSite(const std::string& name, const std::string& text, std::string& error) const;
    int LoadConfiguration(long port, bool& reloaded, std::string& error) const;
    void RemoveSite(const std::string& name) const;
    std::string AvailablePath(const std::string& name) const;
    std::string EnabledPath(const std::string& name) const;

    const CNginxSettings& m_settings;
};

// A name that can be a file of the sites folder and never changes the configuration.
bool IsSafeSiteName(const std::string& name);
