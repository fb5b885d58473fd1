/*
 * Builds, for each nginx test, a temporary installation with a copy of the control program, a web
 * root holding kPage, and a running private nginx whose 'default' site serves that root on a free
 * loopback port. Tests then drive the program in one of two ways: through CKvIisCtrlApp with List
 * and Create, or by running it with a hand-built parameter text using Run, RunUnprivileged,
 * CreateParameters and ResultFile. They judge the outcome with ConfigSnapshot or SiteFiles. SetUp
 * must run before any of these, since it writes the registry settings and starts nginx. Members
 * are built in declaration order, so m_setup exists before m_programFolder, m_nginx and m_webRoot
 * read from it.
 */
#include "tests/iis/IisNginxFixture.h"

#include "iis/KvIisCtrlApp.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string TestData(const std::string& name)
{
    return std::string(VH_IIS_TEST_DATA) + "/" + name;
}

CIisNginxFixture::CIisNginxFixture()
    : m_lock("VhIisControl"), m_setup(""), m_programFolder(m_setup.GetProgramFolder()),
      m_nginx(TestRoot() + "/nginx"), m_webRoot(m_setup.GetDataFolder() + "/WebRoot")
{
}

void CIisNginxFixture::SetUp()
{
    // The real control program, copied so that an unprivileged account can run it too.
    fs::create_directories(m_programFolder + "/Program");
    // Without copy options, copy_file reports an error when the target already exists.
    fs::copy_file(VH_CONTROL_PROGRAM, ProgramPath());
    fs::create_directories(m_webRoot);
    ASSERT_TRUE(WriteWholeFile(m_webRoot + "/index.html", kPage));
    m_defaultPort = FindFreePort();
    ASSERT_TRUE(WriteWholeFile(m_nginx.GetSitesEnabled() + "/default",
                               "server {\n    listen 127.0.0.1:" + std::to_string(m_defaultPort) +
                                   ";\n    root " + m_webRoot + ";\n}\n"));
    // Written before nginx starts, so the first request of any test already finds nginx's settings
    // in the registry.
    ASSERT_TRUE(WriteSettings({}));
    std::string output;
    ASSERT_TRUE(m_nginx.Start(output)) << output;
}

bool CIisNginxFixture::WriteSettings(const RegistryValues& extra)
{
    // The hive text is built anew from nginx's settings plus this call's extra, so values passed
    // to an earlier call are not kept unless they are passed again.
    RegistryValues values = m_nginx.GetControlSettings();
    for (const auto& value : extra)
        values.push_back(value);
    return m_setup.WriteRegistry(m_programFolder, values);
}

std::vector<CVhcIISCfgSite> CIisNginxFixture::List(const char* host, int& result, CVhcString& error)
{
    CKvIisCtrlApp app;
    CVhcList sites(1, "sites");
    result = app.ListSites(host, sites, error);
    std::vector<CVhcIISCfgSite> copies;
    // Each item is copied by value out of the list, which goes out of scope on return; every item
    // is taken to be a CVhcIISCfgSite.
    for (CVhcBase* item = sites.GetFirst(); item != nullptr; item = sites.GetNext())
        copies.emplace_back(*static_cast<CVhcIISCfgSite*>(item));
    return copies;
}

int CIisNginxFixture::Create(const char* host, const char* name, const std::string& path, int https,
                             LONG port, CVhcString& error)
{
    CKvIisCtrlApp app;
    return app.CreateSite(host, name, path.c_str(), https, port, error);
}

namespace
{
// The answer the control program left, taken away so that the next run starts without it.
ControlRun TakeAnswer(ControlRun run, const std::string& resultFile)
{
    run.answer = ReadWholeFile(resultFile);
    // remove returns false without an error when the program wrote no file, so such a run simply
    // yields an empty answer.
    fs::remove(resultFile);
    return run;
}
} // namespace

ControlRun CIisNginxFixture::Run(const std::string& parameters, const std::string& resultFile)
{
    ControlRun run;
    run.exitCode = RunAndWait({ProgramPath(), parameters}, run.output);
    return TakeAnswer(run, resultFile);
}

ControlRun CIisNginxFixture::RunUnprivileged(const std::string& parameters,
                                             const std::string& resultFile)
{
    ControlRun run;
    run.exitCode = CTempRoots::RunUnprivileged({ProgramPath(), parameters}, run.output);
    return TakeAnswer(run, resultFile);
}

std::string CIisNginxFixture::CreateParameters(const std::string& name, const std::string& path,
                                               int port, const std::string& resultFile)
{
    // Example: name "Site", path "/w", port 8080 and file "/t/r.res" give "
    // localhost||create||localhost##Site##/w####8080##0||/t/r.res". The empty field is the
    // reserved one and the last is the HTTPS port, so this text always asks for an HTTP site.
    return " localhost||create||localhost##" + name + "##" + path + "####" + std::to_string(port) +
           "##0||" + resultFile;
}

std::string CIisNginxFixture::ResultFile(const std::string& tag) const
{
    // Names of this form are among those a later CKvIisCtrlApp construction deletes from the
    // temporary folder.
    return m_setup.GetTmpFolder() + "/VhIisControl." + tag + ".res";
}

std::map<std::string, std::string> CIisNginxFixture::ConfigSnapshot() const
{
    std::map<std::string, std::string> files;
    files[m_nginx.GetConfigFile()] = ReadWholeFile(m_nginx.GetConfigFile());
    for (const std::string& folder : {m_nginx.GetSitesAvailable(), m_nginx.GetSitesEnabled()})
        for (const auto& entry : fs::directory_iterator(folder))
        {
            const std::string path = entry.path().string();
            // Links are tested first because is_regular_file follows them, and a dangling link
            // still reads as its target text rather than '(other)'.
            if (entry.is_symlink())
                files[path] = "link to " + fs::read_symlink(entry.path()).string();
            else if (entry.is_regular_file())
                files[path] = ReadWholeFile(path);
            else
                files[path] = "(other)";
        }
    return files;
}

std::set<std::string> CIisNginxFixture::SiteFiles() const
{
    std::set<std::string> names;
    for (const auto& [path, content] : ConfigSnapshot())
        names.insert(path);
    // Only site files remain, so a comparison shows files added or removed regardless of the main
    // configuration's contents.
    names.erase(m_nginx.GetConfigFile());
    return names;
}
