#include "components/vhiiscontrol/NginxSites.h"

#include "components/vhiiscontrol/ErrorTexts.h"
#include "components/vhiiscontrol/NetTools.h"
#include "components/vhiiscontrol/NginxConfig.h"
#include "components/vhiiscontrol/SystemTools.h"
#include "platform/Paths.h"

#include <cerrno>

namespace
{
constexpr size_t kMaxNameLength = 100;
constexpr int kNginxTimeoutMs = 3000;
constexpr int kServeTimeoutMs = 3000;

bool IsNameCharacter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '.' || c == '-' || c == '_' || c == '(' || c == ')' || c >= 0x80;
}

std::string SiteNameOf(const std::string& fileName, size_t blockIndex)
{
    if (blockIndex == 0)
        return fileName;
    return fileName + " (" + std::to_string(blockIndex + 1) + ")";
}

std::string PosixFolder(const std::string& windowsPath)
{
    std::string path = MapPath(windowsPath);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

bool IsSafeSiteName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.' || name[0] == ' ' ||
        name.back() == ' ')
        return false;
    for (unsigned char c : name)
        if (!IsNameCharacter(c))
            return false;
    return true;
}

int CNginxSites::List(const std::string& host, std::string& listing, std::string& error) const
{
    listing.clear();
    std::vector<CSiteRecord> sites;
    if (CheckNginx(error) != 0 || ReadSites(sites, error) != 0)
        return -1;
    for (CSiteRecord& site : sites)
    {
        site.server = host;
        std::string record;
        if (site.Format(record) != 0)
            continue; // the listing's separators cannot carry this name or path
        listing += (listing.empty() ? "" : ";;") + record;
    }
    return 0;
}

int CNginxSites::Create(const CSiteRecord& request, std::string& error) const
{
    if (CheckNginx(error) != 0 || CheckNewSite(request, error) != 0)
        return -1;
    const bool https = request.httpsPort != 0;
    const long port = https ? request.httpsPort : request.httpPort;
    if (https && CheckCertificate(error) != 0)
        return -1;
    if (CheckPort(port, error) != 0)
        return -1;
    NginxNewSite site;
    site.listen = MakeListenText(m_settings.listenAddress, port);
    site.https = https;
    site.root = PosixFolder(request.path);
    site.certificate = m_settings.certificateFile;
    site.certificateKey = m_settings.certificateKeyFile;
    if (WriteSite(request.name, MakeServerBlock(site), error) != 0)
        return -1;
    bool reloaded = false;
    if (LoadConfiguration(port, reloaded, error) != 0)
    {
        RemoveSite(request.name);
        if (reloaded)
        {
            std::string output;
            RunProgram(m_settings.ReloadArguments(), output, kNginxTimeoutMs);
        }
        return -1;
    }
    return 0;
}

int CNginxSites::CheckNginx(std::string& error) const
{
    if (!IsProgramAvailable(m_settings.nginxBinary))
    {
        error = NoNginxError("'" + m_settings.nginxBinary + "' was not found.");
        return -1;
    }
    if (!IsFolder(m_settings.sitesEnabled))
    {
        error = NoNginxError("its sites folder '" + m_settings.sitesEnabled + "' does not exist.");
        return -1;
    }
    return 0;
}

int CNginxSites::ReadSites(std::vector<CSiteRecord>& sites, std::string& error) const
{
    std::vector<std::string> names;
    if (const int failure = ListFolder(m_settings.sitesEnabled, names); failure != 0)
    {
        error = FileError("read the folder", m_settings.sitesEnabled, failure);
        return -1;
    }
    for (const std::string& name : names)
    {
        const std::string path = EnabledPath(name);
        std::string text;
        if (const int failure = ReadWholeFile(path, text); failure != 0)
        {
            if (failure == EISDIR || failure == ENOENT)
                continue; // a sub-folder or a dangling link is no site
            error = FileError("read", path, failure);
            return -1;
        }
        const std::vector<NginxServerBlock> blocks = ReadServerBlocks(text);
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            CSiteRecord site;
            site.name = SiteNameOf(name, i);
            site.path = blocks[i].root;
            site.httpPort = blocks[i].httpPort;
            site.httpsPort = blocks[i].httpsPort;
            sites.push_back(site);
        }
    }
    return 0;
}

int CNginxSites::CheckNewSite(const CSiteRecord& request, std::string& error) const
{
    if (!IsSafeSiteName(request.name))
    {
        error = "The site name '" + request.name +
                "' cannot be used: use letters, digits, blanks, '.', '-', '_' and parentheses "
                "(at most 100 characters, not beginning with '.').";
        return -1;
    }
    const bool https = request.httpsPort != 0;
    const long port = https ? request.httpsPort : request.httpPort;
    if ((request.httpPort != 0 && request.httpsPort != 0) || port < 1 || port > 65535)
    {
        error = "The site needs one port from 1 to 65535 (http " +
                std::to_string(request.httpPort) + ", https " + std::to_string(request.httpsPort) +
                ").";
        return -1;
    }
    const std::string root = PosixFolder(request.path);
    if (!IsSafeConfigPath(root))
    {
        error = "The physical path '" + request.path +
                "' cannot be served: it must be an absolute path without quotes, backslashes, "
                "'$', ';', braces or control characters.";
        return -1;
    }
    if (!IsFolder(root))
    {
        error = "The physical path '" + request.path + "' is not an existing folder.";
        return -1;
    }
    if (PathExists(EnabledPath(request.name)) || PathExists(AvailablePath(request.name)))
    {
        error = "A web site named '" + request.name + "' already exists.";
        return -1;
    }
    return 0;
}

int CNginxSites::CheckCertificate(std::string& error) const
{
    const std::string& certificate = m_settings.certificateFile;
    const std::string& key = m_settings.certificateKeyFile;
    if (certificate.empty() || key.empty())
    {
        error = "HTTPS sites need a certificate: set the registry values CertificateFile and "
                "CertificateKeyFile under HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue\\"
                "IisControl.";
        return -1;
    }
    for (const std::string* path : {&certificate, &key})
        if (!IsSafeConfigPath(*path) || !IsReadableFile(*path))
        {
            error = "The certificate file '" + *path + "' cannot be read.";
            return -1;
        }
    return 0;
}

int CNginxSites::CheckPort(long port, std::string& error) const
{
    std::vector<CSiteRecord> sites;
    if (ReadSites(sites, error) != 0)
        return -1;
    for (const CSiteRecord& site : sites)
        if (site.httpPort == port || site.httpsPort == port)
        {
            error = "Port " + std::to_string(port) + " is already used by the web site '" +
                    site.name + "'.";
            return -1;
        }
    if (!m_settings.listenAddress.empty() && !IsIpAddress(m_settings.listenAddress))
    {
        error = "The listen address '" + m_settings.listenAddress + "' is not an IP address.";
        return -1;
    }
    if (IsPortInUse(m_settings.listenAddress, port))
    {
        error = "Port " + std::to_string(port) + " is already in use on this machine.";
        return -1;
    }
    return 0;
}

int CNginxSites::WriteSite(const std::string& name, const std::string& text,
                           std::string& error) const
{
    const std::string available = AvailablePath(name);
    const std::string enabled = EnabledPath(name);
    for (const std::string* folder : {&m_settings.sitesAvailable, &m_settings.sitesEnabled})
        if (const int failure = CheckWritableFolder(*folder); failure != 0)
        {
            error = FileError("write into the folder", *folder, failure);
            return -1;
        }
    if (const int failure = CreateNewFile(available, text); failure != 0)
    {
        error = FileError("write", available, failure);
        return -1;
    }
    if (available == enabled)
        return 0;
    if (const int failure = MakeSymbolicLink(available, enabled); failure != 0)
    {
        RemoveFile(available);
        error = FileError("enable the site as", enabled, failure);
        return -1;
    }
    return 0;
}

int CNginxSites::LoadConfiguration(long port, bool& reloaded, std::string& error) const
{
    std::string output;
    if (RunProgram(m_settings.TestArguments(), output, kNginxTimeoutMs) != 0)
    {
        error = NginxRunError("nginx refused the configuration with the new site:", output);
        return -1;
    }
    if (RunProgram(m_settings.ReloadArguments(), output, kNginxTimeoutMs) != 0)
    {
        error = NginxRunError("nginx could not be reloaded:", output);
        return -1;
    }
    reloaded = true;
    if (!WaitForPort(m_settings.listenAddress, port, kServeTimeoutMs))
    {
        error = "nginx did not start serving port " + std::to_string(port) +
                " (see its error log); the site was removed again.";
        return -1;
    }
    return 0;
}

void CNginxSites::RemoveSite(const std::string& name) const
{
    if (m_settings.HasSeparateAvailableFolder())
        RemoveFile(EnabledPath(name));
    RemoveFile(AvailablePath(name));
}

std::string CNginxSites::AvailablePath(const std::string& name) const
{
    return (m_settings.HasSeparateAvailableFolder() ? m_settings.sitesAvailable
                                                    : m_settings.sitesEnabled) +
           "/" + name;
}

std::string CNginxSites::EnabledPath(const std::string& name) const
{
    return m_settings.sitesEnabled + "/" + name;
}
