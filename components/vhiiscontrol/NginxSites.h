#pragma once
// The web sites of the local nginx: one per server block of the files in its sites folder.
// Opening the sites takes the lock that serialises every run of the control program and
// removes what an interrupted create left behind.

#include "components/vhiiscontrol/NginxConfig.h"
#include "components/vhiiscontrol/NginxSettings.h"
#include "components/vhiiscontrol/SiteRecord.h"
#include "components/vhiiscontrol/TrustedFolder.h"

#include <string>
#include <vector>

class CResultFile;
class CWebRoot;

class CNginxSites
{
public:
    explicit CNginxSites(const CNginxSettings& settings) : m_settings(settings) {}

    // Checks nginx and its sites folders, locks them and clears half-made sites. 0, or -1 with
    // the error text set.
    int Open(std::string& error);

    // The listing of the result file: site records joined by ";;"; what was left out is
    // named in the log. 0, or -1 with the error.
    int List(const std::string& host, std::string& listing, std::string& log,
             std::string& error) const;

    // Writes, enables and loads a new site, proves that it is served and delivers the
    // answer; on any failure nothing of it is left behind. 0, or -1 with the error.
    int Create(const CSiteRecord& request, const CWebRoot& webRoot, CResultFile& result,
               std::string& error);

private:
    struct SiteFile
    {
        std::string name;
        std::vector<NginxServerBlock> blocks;
    };

    int CheckNginx(std::string& error) const;
    int OpenFolders(std::string& error);
    void RemoveHalfMadeSites();
    int ReadSiteFiles(std::vector<SiteFile>& files, std::string& log, std::string& error) const;
    int CheckConfiguration(std::string& error) const;
    int CheckNewSite(const CSiteRecord& request, const CWebRoot& webRoot, NginxNewSite& site,
                     std::string& error) const;
    int CheckName(const std::string& name, const std::vector<SiteFile>& files,
                  std::string& error) const;
    int CheckPort(long port, const std::vector<SiteFile>& files,
                  const std::vector<std::string>& addresses, std::string& error) const;
    int CheckCertificate(std::string& error) const;
    int CheckWritableFolders(std::string& error) const;
    int WritePendingSite(const std::string& name, const NginxNewSite& site,
                         std::string& error) const;
    int TestPendingSite(const std::string& name, std::string& error) const;
    int EnableSite(const std::string& name, std::string& error);
    int LoadSite(const NginxNewSite& site, std::string& error);
    int ProveServed(const NginxNewSite& site, std::string& error) const;
    int Finish(const std::string& name, const NginxNewSite& site, CResultFile& result,
               std::string& error) const;
    void RemoveSite(const std::string& name, const NginxNewSite& site);
    int Reload(std::string& error) const;
    bool HasSeparateFolders() const;

    const CNginxSettings& m_settings;
    CTrustedFolder m_available;
    CTrustedFolder m_enabled;
    // How far a create got: what its undoing must remove.
    bool m_written = false; // the site file under its own name
    bool m_linked = false;  // its link in the enabled folder
    bool m_reloaded = false;
};

// A name that can be a file of the sites folder and never changes the configuration.
bool IsSafeSiteName(const std::string& name);
