#pragma once
// A private nginx for the tests: its own prefix, configuration, error log, pid file and sites
// folders below a test folder, serving on loopback ports only. Stopped by the destructor.

#include "tests/iis/IisTestSetup.h"

#include <string>
#include <vector>

class CPrivateNginx
{
public:
    explicit CPrivateNginx(const std::string& folder);
    ~CPrivateNginx();
    CPrivateNginx(const CPrivateNginx&) = delete;
    CPrivateNginx& operator=(const CPrivateNginx&) = delete;

    // Starts the master process; false with nginx's output when it does not come up.
    bool Start(std::string& output);
    void Stop();
    // Lets the workers run under another account ("nobody nogroup"; only root can) from the
    // next start on.
    void SetWorkerAccount(const std::string& userAndGroup);
    // Reloads the configuration as an administrator would (the master's own signal).
    bool Reload() const;
    const std::string& GetConfigFile() const { return m_config; }

    const std::string& GetSitesAvailable() const { return m_sitesAvailable; }
    const std::string& GetSitesEnabled() const { return m_sitesEnabled; }
    // The control program's registry values for this nginx (new sites on 127.0.0.1).
    RegistryValues GetControlSettings() const;

private:
    std::vector<std::string> Command() const;
    void WriteConfig(const std::string& userLine) const;
    int MasterPid() const;

    std::string m_folder;
    std::string m_prefix;
    std::string m_config;
    std::string m_pidFile;
    std::string m_sitesAvailable;
    std::string m_sitesEnabled;
    bool m_started = false;
};

// A loopback port that nothing listens on right now.
int FindFreePort();
// One plain HTTP/1.0 GET to 127.0.0.1; the whole response, or "" when no connection was made.
std::string HttpGet(int port, const std::string& path);
// Runs a program without a shell and waits; its exit status (-1 when it could not start), its
// output (stdout and stderr) in output.
int RunAndWait(const std::vector<std::string>& arguments, std::string& output);
