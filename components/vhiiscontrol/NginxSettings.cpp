/*
 * Loads the nginx settings from the control program's registry key over built-in defaults, and
 * turns them into the command lines and listen addresses the site code uses. Load must run before
 * the other members for the registry values to count. A value read replaces its default only when
 * it holds text.
 */
#include "components/vhiiscontrol/NginxSettings.h"

#include "components/vhiiscontrol/NetTools.h"
#include "components/vhiiscontrol/TextTools.h"
#include "platform/Paths.h"
#include "platform/ProductKeys.h"
#include "platform/RegKey.h"

namespace
{

// The control program's settings key; a value that is missing or holds no text keeps the default.
class CSettingsKey
{
public:
    // When the key cannot be opened, every read leaves its default untouched.
    CSettingsKey() { m_key.Open(HKEY_LOCAL_MACHINE, kIisControlKey, KEY_READ); }

    void ReadText(const char* name, std::string& value) const
    {
        if (!m_key.IsOpen())
            return;
        char buffer[1024] = {};
        // One byte less than the buffer, so a value that fills it still ends in the zeroed
        // terminator.
        DWORD size = sizeof buffer - 1;
        DWORD type = 0;
        if (m_key.Query(name, &type, buffer, &size) != ERROR_SUCCESS)
            return;
        // A value of blanks only counts as unset. A failed query, including a missing value, also
        // keeps the default.
        const std::string text = TrimSpace(buffer);
        if (!text.empty())
            value = text;
    }

    void ReadPath(const char* name, std::string& value) const
    {
        std::string text;
        ReadText(name, text);
        // Only set values are mapped, so the defaults are used exactly as written.
        if (!text.empty())
            value = MapPath(text);
    }

private:
    CRegKey m_key;
};

std::string WithoutTrailingSlash(std::string path)
{
    // "/etc/nginx/sites-enabled/" becomes "/etc/nginx/sites-enabled", while "/" alone stays.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

void CNginxSettings::Load()
{
    const CSettingsKey key;
    key.ReadPath("NginxBinary", nginxBinary);
    key.ReadPath("NginxPrefix", prefix);
    key.ReadPath("NginxConfig", configFile);
    key.ReadPath("SitesAvailable", sitesAvailable);
    key.ReadPath("SitesEnabled", sitesEnabled);
    key.ReadText("ReloadCommand", reloadCommand);
    key.ReadText("ListenAddress", listenAddress);
    key.ReadPath("CertificateFile", certificateFile);
    key.ReadPath("CertificateKeyFile", certificateKeyFile);
    // Applied after loading, so defaults and registry values alike can be joined with "/" and a
    // name.
    sitesAvailable = WithoutTrailingSlash(sitesAvailable);
    sitesEnabled = WithoutTrailingSlash(sitesEnabled);
}

std::vector<std::string> CNginxSettings::TestArguments() const
{
    // nginx's -t tests the configuration without loading it and -q limits its output to errors.
    // The test uses the same prefix and configuration file as the default reload.
    return {nginxBinary, "-p", prefix, "-c", configFile, "-t", "-q"};
}

std::vector<std::string> CNginxSettings::ReloadArguments() const
{
    // A configured command replaces the default entirely, split into words and without the prefix
    // or configuration options added.
    if (!reloadCommand.empty())
        return SplitWords(reloadCommand);
    return {nginxBinary, "-p", prefix, "-c", configFile, "-s", "reload"};
}

std::vector<std::string> CNginxSettings::ListenAddresses() const
{
    const std::vector<std::string> configured = SplitWords(ReplaceAll(listenAddress, ",", " "));
    if (!configured.empty())
        return configured;
    // The IPv6 wildcard is added only when binding ::1 works.
    if (IsIpv6Usable())
        return {"", "::"};
    return {""};
}
