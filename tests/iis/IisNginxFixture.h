#pragma once
// The real VhIisControl.exe against a private nginx: a temporary installation whose data folder
// holds the web root with a page, and a site "default" that serves it on a loopback port.

#include "iis/VhcIISCfgSite.h"
#include "tests/iis/IisTestSetup.h"
#include "tests/iis/MachineLock.h"
#include "tests/iis/PrivateNginx.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

struct ControlRun
{
    int exitCode = -1;
    std::string answer; // the result file ("" when none was written)
    std::string output; // standard output and error
};

class CIisNginxFixture : public ::testing::Test
{
protected:
    static constexpr const char* kPage =
        "<html><body>Kestravue web root for the nginx test</body></html>\n";

    CIisNginxFixture();
    void SetUp() override;

    std::string TestRoot() const { return m_setup.GetRoots().GetSystemRoot(); }
    std::string ProgramPath() const { return m_programFolder + "/Program/VhIisControl.exe"; }
    bool WriteSettings(const RegistryValues& extra);

    // Through the tool's protocol object, as the host dialog does.
    std::vector<CVhcIISCfgSite> List(const char* host, int& result, CVhcString& error);
    int Create(const char* host, const char* name, const std::string& path, int https, LONG port,
               CVhcString& error);

    // Runs the control program directly with a parameter text; the answer is read and removed.
    ControlRun Run(const std::string& parameters, const std::string& resultFile);
    // The same under an account without rights on the nginx folders (root could write
    // anywhere): "nobody" when the tests run as root.
    ControlRun RunUnprivileged(const std::string& parameters, const std::string& resultFile);
    // The parameter text of a create on this machine.
    static std::string CreateParameters(const std::string& name, const std::string& path, int port,
                                        const std::string& resultFile);
    std::string ResultFile(const std::string& tag) const;

    // Every file of the nginx configuration (links by their target), to show that a failed
    // request changed nothing.
    std::map<std::string, std::string> ConfigSnapshot() const;
    std::set<std::string> SiteFiles() const;

    CMachineLock m_lock;
    CIisTestSetup m_setup;
    std::string m_programFolder;
    CPrivateNginx m_nginx;
    std::string m_webRoot;
    int m_defaultPort = 0;
};

std::string TestData(const std::string& name);
