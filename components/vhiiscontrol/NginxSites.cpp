/*
 * Lists and creates nginx sites in the sites-available and sites-enabled folders through two
 * CTrustedFolder objects. Open must come first: it checks nginx, opens the folders, locks
 * sites-available and removes what an interrupted create left behind. Create runs a fixed chain:
 * validate the request, test the current configuration, write the block under a work name, test it
 * alone, rename it and link it into sites-enabled, test and reload, see each address answer 200,
 * then rewrite the block without the pending marker and commit the result. m_written, m_linked and
 * m_reloaded record how far the chain got, so RemoveSite undoes just that much when a later step
 * fails.
 */
#include "components/vhiiscontrol/NginxSites.h"

#include "components/vhiiscontrol/ErrorTexts.h"
#include "components/vhiiscontrol/NetTools.h"
#include "components/vhiiscontrol/ResultFile.h"
#include "components/vhiiscontrol/SiteProbe.h"
#include "components/vhiiscontrol/SystemTools.h"
#include "components/vhiiscontrol/TextTools.h"
#include "components/vhiiscontrol/WebRoot.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr size_t kMaxNameLength = 100;
// Larger site files are not parsed, which matches the "larger than 1 MiB" log text in
// ReadSiteFiles.
constexpr size_t kMaxSiteFileSize = 1024 * 1024;
constexpr int kNginxTimeoutMs = 10000;
constexpr int kServeTimeoutMs = 5000;
constexpr mode_t kSiteFileMode = 0644;
constexpr long kStatusOk = 200;
constexpr long kStatusForbidden = 403;
const char kWorkPrefix[] = ".VhIisControl."; // the program's own unfinished files

bool IsNameCharacter(unsigned char c)
{
    // Bytes 0x80 and above pass, so UTF-8 names are allowed. The ASCII set leaves out '/' and
    // quotes.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '.' || c == '-' || c == '_' || c == '(' || c == ')' || c >= 0x80;
}

std::string SiteNameOf(const std::string& fileName, size_t blockIndex)
{
    // The first block of a file is named after the file, and later ones get their 1-based number:
    // the third block of "shop" is "shop (3)".
    if (blockIndex == 0)
        return fileName;
    return fileName + " (" + std::to_string(blockIndex + 1) + ")";
}

std::string PosixFolder(const std::string& windowsPath)
{
    // Trailing slashes are cut after mapping, keeping a lone "/".
    std::string path = MapPath(windowsPath);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string PendingName(const std::string& name)
{
    // "shop" is written first as ".VhIisControl.shop.pending". Names starting with '.' fail
    // IsSafeSiteName, so no site can take such a name.
    return kWorkPrefix + name + ".pending";
}

std::string TestConfigName(const std::string& name)
{
    return kWorkPrefix + name + ".test.conf";
}

// A name as the log shows it: quoted, control characters as '?'. (Appended piece by piece: a
// text put in front of a temporary string trips a false warning of the compiler.)
std::string QuotedName(const std::string& name)
{
    std::string quoted = "'";
    quoted += ReplaceControlCharacters(name);
    quoted += "'";
    return quoted;
}

void AddToLog(std::string& log, const std::string& entry)
{
    // Entries are joined by one blank.
    log += (log.empty() ? "" : " ") + entry;
}

long RequestedPort(const CSiteRecord& request)
{
    // The https port wins when both are set, though CheckNewSite refuses that case.
    return request.httpsPort != 0 ? request.httpsPort : request.httpPort;
}

// What nginx's answer to the proof means for the administrator.
std::string ServeError(const SiteProbeResult& answer, long port, const std::string& root)
{
    const std::string site = "the new site on port " + std::to_string(port);
    // Status 0 is treated as no HTTP answer at all, and the probe's detail is passed on.
    if (answer.status == 0)
        return "nginx does not serve " + site + " (" + answer.detail +
               "); see nginx's error log. The site was removed again.";
    // A 403 is blamed on the missing default page when neither index.html nor index.htm exists in
    // the root. Any other 403 is blamed on the server account's read access.
    if (answer.status == kStatusForbidden && access((root + "/index.html").c_str(), F_OK) != 0 &&
        access((root + "/index.htm").c_str(), F_OK) != 0)
        return "nginx answers 403 Forbidden for " + site + ": the web root '" + root +
               "' holds no default page (index.html or index.htm). Put the default page there "
               "first. The site was removed again.";
    if (answer.status == kStatusForbidden)
        return "nginx answers 403 Forbidden for " + site +
               ": the web server's account cannot "
               "read the web root '" +
               root +
               "'. Add that account to the product's group, or "
               "make the folder readable to it. The site was removed again.";
    return "nginx answers HTTP status " + std::to_string(answer.status) + " instead of 200 for " +
           site + " (web root '" + root + "'). The site was removed again.";
}
} // namespace

bool IsSafeSiteName(const std::string& name)
{
    // Leading dots, leading and trailing blanks, and names over 100 bytes are refused before the
    // characters are checked.
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.' || name[0] == ' ' ||
        name.back() == ' ')
        return false;
    for (unsigned char c : name)
        if (!IsNameCharacter(c))
            return false;
    return true;
}

int CNginxSites::Open(std::string& error)
{
    // CheckNginx runs before OpenFolders, so a missing nginx is reported as such and not as a
    // folder error.
    if (CheckNginx(error) != 0 || OpenFolders(error) != 0)
        return -1;
    // The cleanup runs only once the lock on sites-available is held.
    if (const int failure = m_available.Lock(); failure != 0)
    {
        error = FileError("lock the folder", m_settings.sitesAvailable, failure);
        return -1;
    }
    // Returns nothing. Its failures are only printed, so Open succeeds even after a cleanup that
    // could not finish.
    RemoveHalfMadeSites();
    return 0;
}

int CNginxSites::List(const std::string& host, std::string& listing, std::string& log,
                      std::string& error) const
{
    listing.clear();
    std::vector<SiteFile> files;
    // The listing comes from sites-enabled only, so a file in sites-available without a link does
    // not appear.
    if (ReadSiteFiles(files, log, error) != 0)
        return -1;
    for (const SiteFile& file : files)
        for (size_t i = 0; i < file.blocks.size(); ++i)
        {
            CSiteRecord site;
            site.server = host;
            site.name = SiteNameOf(file.name, i);
            site.path = file.blocks[i].root;
            site.httpPort = file.blocks[i].httpPort;
            site.httpsPort = file.blocks[i].httpsPort;
            std::string record;
            // A site whose record cannot be formatted is logged and left out, and the rest of the
            // listing goes on.
            if (site.Format(record) != 0)
            {
                AddToLog(log, "Site " + QuotedName(site.name) +
                                  " left out: its name or root folder cannot be carried by "
                                  "the answer.");
                continue;
            }
            // Records are joined with ";;", with none before the first.
            listing += (listing.empty() ? "" : ";;") + record;
        }
    return 0;
}

int CNginxSites::Create(const CSiteRecord& request, const CWebRoot& webRoot, CResultFile& result,
                        std::string& error)
{
    NginxNewSite site;
    // A failure in these first steps returns at once, without RemoveSite.
    if (CheckNewSite(request, webRoot, site, error) != 0 || CheckConfiguration(error) != 0 ||
        WritePendingSite(request.name, site, error) != 0)
        return -1;
    // From here on, each failure goes through RemoveSite, which reads the flags set along the way.
    if (TestPendingSite(request.name, error) != 0 || EnableSite(request.name, error) != 0 ||
        LoadSite(site, error) != 0 || Finish(request.name, site, result, error) != 0)
    {
        RemoveSite(request.name, site);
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

int CNginxSites::OpenFolders(std::string& error)
{
    if (m_available.Open(m_settings.sitesAvailable, 0, error) != 0 ||
        m_enabled.Open(m_settings.sitesEnabled, 0, error) != 0)
        return -1;
    return 0;
}

void CNginxSites::RemoveHalfMadeSites()
{
    bool removedEnabled = false;
    std::vector<std::string> names;
    // First pass: in both folders, every entry starting with kWorkPrefix, such as pending blocks
    // and test configurations, is removed.
    for (const CTrustedFolder* folder : {&m_available, &m_enabled})
        if (folder->ListNames(names, true) == 0)
            for (const std::string& name : names)
                if (name.rfind(kWorkPrefix, 0) == 0)
                    folder->Remove(name);
    // Second pass: a site file that still carries the pending marker belongs to a create that
    // never reached Finish.
    if (m_available.ListNames(names) != 0)
        return;
    for (const std::string& name : names)
    {
        std::string text;
        if (m_available.ReadRegularFile(name, kMaxSiteFileSize, text) != 0 || !IsPendingSite(text))
            continue;
        std::fprintf(stderr, "VhIisControl.exe: removing the unfinished site '%s'\n", name.c_str());
        // When both folders are one, the file itself was being served, so its removal also calls
        // for a reload.
        if (HasSeparateFolders())
            removedEnabled |= m_enabled.Remove(name) == 0;
        else
            removedEnabled = true;
        m_available.Remove(name);
    }
    std::string error;
    // A reload runs only when something served was removed. Its failure is printed, not returned.
    if (removedEnabled && Reload(error) != 0)
        std::fprintf(stderr, "VhIisControl.exe: %s\n", error.c_str());
}

int CNginxSites::ReadSiteFiles(std::vector<SiteFile>& files, std::string& log,
                               std::string& error) const
{
    std::vector<std::string> names;
    if (const int failure = m_enabled.ListNames(names); failure != 0)
    {
        error = FileError("read the folder", m_settings.sitesEnabled, failure);
        return -1;
    }
    for (const std::string& name : names)
    {
        std::string text;
        const int failure = m_enabled.ReadRegularFile(name, kMaxSiteFileSize, text);
        const std::string shown = QuotedName(name);
        // Non-regular files, oversized files and names that give ENOENT, taken as links to
        // nothing, are logged and skipped. Any other error ends the whole read. A file whose
        // braces do not balance is skipped whole, even if some of its blocks parsed.
        if (failure == CTrustedFolder::kNotRegularFile)
            AddToLog(log, "File " + shown + " skipped: not a regular file.");
        else if (failure == CTrustedFolder::kFileTooLarge)
            AddToLog(log, "File " + shown + " skipped: larger than 1 MiB.");
        else if (failure == ENOENT)
            AddToLog(log, "File " + shown + " skipped: a link to nothing.");
        else if (failure != 0)
        {
            error = FileError("read", m_settings.sitesEnabled + "/" + name, failure);
            return -1;
        }
        else if (SiteFile file{name, {}}; ReadServerBlocks(text, file.blocks))
            files.push_back(file);
        else
            AddToLog(log, "File " + shown + " skipped: its braces do not balance.");
    }
    return 0;
}

int CNginxSites::CheckConfiguration(std::string& error) const
{
    std::string output;
    // The untouched configuration is tested first, so an existing error is not blamed on the new
    // site.
    const int status = RunProgram(m_settings.TestArguments(), output, kNginxTimeoutMs);
    if (status == 0)
        return 0;
    error = NginxRunError("The web server's configuration fails nginx's test before any change; "
                          "repair it first (nothing was changed):",
                          output, status);
    return -1;
}

int CNginxSites::CheckNewSite(const CSiteRecord& request, const CWebRoot& webRoot,
                              NginxNewSite& site, std::string& error) const
{
    if (!IsSafeSiteName(request.name))
    {
        error = "The site name '" + request.name +
                "' cannot be used: use letters, digits, blanks, '.', '-', '_' and parentheses "
                "(at most 100 characters, not beginning with '.').";
        return -1;
    }
    const long port = RequestedPort(request);
    // Exactly one port must be set: http 8080 with https 0 gives port 8080 over http. Both 0 gives
    // port 0, which fails the range check.
    if ((request.httpPort != 0 && request.httpsPort != 0) || port < 1 || port > 65535)
    {
        error = "The site needs one port from 1 to 65535 (http " +
                std::to_string(request.httpPort) + ", https " + std::to_string(request.httpsPort) +
                ").";
        return -1;
    }
    site.https = request.httpsPort != 0;
    // The certificate is checked only for https sites.
    if (site.https && CheckCertificate(error) != 0)
        return -1;
    // The requested path is mapped, then resolved through the web root, whose data folder later
    // bounds the symlink check.
    if (webRoot.Resolve(PosixFolder(request.path), site.root, error) != 0)
        return -1;
    // Checked on the resolved path, because that is what goes into the block.
    if (!IsSafeConfigPath(site.root))
    {
        error = "The physical path '" + request.path +
                "' cannot be served: it must be an absolute path without quotes, backslashes, "
                "'$', ';', braces or control characters.";
        return -1;
    }
    site.symlinkCheckFrom = webRoot.DataFolder();
    site.certificate = m_settings.certificateFile;
    site.certificateKey = m_settings.certificateKeyFile;
    std::vector<SiteFile> files;
    std::string log;
    // The addresses are chosen once, so the port check, the written block and the proof all use
    // the same list.
    site.addresses = m_settings.ListenAddresses();
    site.port = port;
    // The name and the port are compared with every block in sites-enabled, read afresh here.
    if (ReadSiteFiles(files, log, error) != 0 || CheckName(request.name, files, error) != 0 ||
        CheckPort(port, files, site.addresses, error) != 0)
        return -1;
    // Write access is checked last, just before anything is written.
    return CheckWritableFolders(error);
}

int CNginxSites::CheckName(const std::string& name, const std::vector<SiteFile>& files,
                           std::string& error) const
{
    const std::string wanted = ToLowerAscii(name);
    std::vector<std::string> taken;
    // Takes the entries of both folders, including files ReadSiteFiles skipped. A ListNames
    // failure is ignored here.
    for (const CTrustedFolder* folder : {&m_available, &m_enabled})
    {
        std::vector<std::string> names;
        folder->ListNames(names);
        taken.insert(taken.end(), names.begin(), names.end());
    }
    // Names of later blocks, such as "shop (2)", are taken too.
    for (const SiteFile& file : files)
        for (size_t i = 0; i < file.blocks.size(); ++i)
            taken.push_back(SiteNameOf(file.name, i));
    // Compared ignoring ASCII case, so "Shop" is refused when "shop" exists, and the text then
    // says why.
    for (const std::string& existing : taken)
        if (ToLowerAscii(existing) == wanted)
        {
            error = "A web site named '" + existing + "' already exists" +
                    (existing == name ? "." : " (site names are compared ignoring case).");
            return -1;
        }
    return 0;
}

int CNginxSites::CheckPort(long port, const std::vector<SiteFile>& files,
                           const std::vector<std::string>& addresses, std::string& error) const
{
    // Both ports of every block count, so a new http site cannot reuse a port another site serves
    // over https.
    for (const SiteFile& file : files)
        for (size_t i = 0; i < file.blocks.size(); ++i)
            if (file.blocks[i].httpPort == port || file.blocks[i].httpsPort == port)
            {
                error = "Port " + std::to_string(port) + " is already used by the web site '" +
                        SiteNameOf(file.name, i) + "'.";
                return -1;
            }
    for (const std::string& address : addresses)
    {
        // "" is allowed. Any other configured address must be an IP address before it is probed or
        // written into a listen line.
        if (!address.empty() && !IsIpAddress(address))
        {
            error = "The listen address '" + address + "' is not an IP address.";
            return -1;
        }
        // The bind probe catches ports held on this machine outside the site files read above.
        if (IsPortInUse(address, port))
        {
            error = "Port " + std::to_string(port) + " is already in use on this machine.";
            return -1;
        }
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

int CNginxSites::CheckWritableFolders(std::string& error) const
{
    for (const CTrustedFolder* folder : {&m_available, &m_enabled})
        if (const int failure = folder->CheckWritable(); failure != 0)
        {
            error = FileError("write into the folder", folder->RealPath(), failure);
            return -1;
        }
    return 0;
}

int CNginxSites::WritePendingSite(const std::string& name, const NginxNewSite& site,
                                  std::string& error) const
{
    // Until Finish rewrites the file, it carries the pending marker, so the next Open removes it
    // if this run stops early.
    const int failure =
        m_available.WriteFile(PendingName(name), MakeServerBlock(site, true), kSiteFileMode, false);
    if (failure != 0)
    {
        error = FileError("write the new site into", m_available.RealPath(), failure);
        return -1;
    }
    return 0;
}

int CNginxSites::TestPendingSite(const std::string& name, std::string& error) const
{
    // The new block alone, before anything serves it: its own mistakes stay out of nginx.
    const std::string config = "events {}\nhttp {\n    include \"" + m_available.RealPath() + "/" +
                               PendingName(name) + "\";\n}\n";
    // The test configuration goes into the same folder and includes only the pending block, by its
    // absolute path.
    if (const int failure =
            m_available.WriteFile(TestConfigName(name), config, kSiteFileMode, true);
        failure != 0)
    {
        error = FileError("write a test configuration into", m_available.RealPath(), failure);
        return -1;
    }
    std::string output;
    const int status = RunProgram({m_settings.nginxBinary, "-p", m_settings.prefix, "-c",
                                   m_available.RealPath() + "/" + TestConfigName(name), "-t", "-q"},
                                  output, kNginxTimeoutMs);
    // Removed before the status is looked at, so a refused test leaves only the pending file for
    // RemoveSite.
    m_available.Remove(TestConfigName(name));
    if (status == 0)
        return 0;
    error = NginxRunError("nginx refused the new site:", output, status);
    return -1;
}

int CNginxSites::EnableSite(const std::string& name, std::string& error)
{
    // The rename gives the block its final name while it still carries the pending marker.
    if (const int failure = m_available.Rename(PendingName(name), name, false); failure != 0)
    {
        error = FileError("write the new site as", m_available.RealPath() + "/" + name, failure);
        return -1;
    }
    // Set right after the rename, so RemoveSite deletes the final file even if linking fails.
    m_written = true;
    // When both folders are one, the renamed file is already enabled and no link is made.
    if (!HasSeparateFolders())
        return 0;
    // The link points at the file's absolute path in sites-available.
    if (const int failure = m_enabled.MakeLink(m_available.RealPath() + "/" + name, name);
        failure != 0)
    {
        error = FileError("enable the site as", m_enabled.RealPath() + "/" + name, failure);
        return -1;
    }
    m_linked = true;
    return 0;
}

int CNginxSites::LoadSite(const NginxNewSite& site, std::string& error)
{
    std::string output;
    // The whole configuration, now including the site, must pass nginx's test before the reload.
    const int status = RunProgram(m_settings.TestArguments(), output, kNginxTimeoutMs);
    if (status != 0)
    {
        error = NginxRunError("nginx refused the configuration with the new site:", output, status);
        return -1;
    }
    m_reloaded = true; // a reload that fails may still have been applied
    if (Reload(error) != 0)
        return -1;
    // A successful reload is not enough on its own: each address must also answer.
    return ProveServed(site, error);
}

int CNginxSites::ProveServed(const NginxNewSite& site, std::string& error) const
{
    for (const std::string& address : site.addresses)
    {
        // Each listen address is probed in turn, and the first answer other than 200 fails the
        // create.
        const SiteProbeResult answer = ProbeSite(address, site.port, site.https, kServeTimeoutMs);
        if (answer.status != kStatusOk)
        {
            error = ServeError(answer, site.port, site.root);
            return -1;
        }
    }
    return 0;
}

int CNginxSites::Finish(const std::string& name, const NginxNewSite& site, CResultFile& result,
                        std::string& error) const
{
    // The result is prepared before the block loses its marker and committed only after the
    // rewrite. A failure in between leaves the block pending, and Create's RemoveSite takes it
    // away.
    if (result.Prepare("0||", error) != 0)
        return -1;
    // Rewriting the file under its final name drops the pending marker, so from here on the next
    // Open keeps the site.
    if (const int failure =
            m_available.WriteFile(name, MakeServerBlock(site, false), kSiteFileMode, true);
        failure != 0)
    {
        error = FileError("finish the new site", m_available.RealPath() + "/" + name, failure);
        return -1;
    }
    return result.Commit(error);
}

void CNginxSites::RemoveSite(const std::string& name, const NginxNewSite& site)
{
    // The link and the final file go only if they were made. The pending name is always removed,
    // whether or not it still exists.
    if (m_linked)
        m_enabled.Remove(name);
    if (m_written)
        m_available.Remove(name);
    m_available.Remove(PendingName(name));
    // Without an earlier reload nothing was served, so there is nothing to reload or wait for.
    if (!m_reloaded)
        return;
    std::string error;
    if (Reload(error) != 0)
        std::fprintf(stderr, "VhIisControl.exe: %s\n", error.c_str());
    // The caller hears of the failure only once the site is really gone.
    for (const std::string& address : site.addresses)
        if (!WaitUntilPortClosed(address, site.port, kServeTimeoutMs))
            std::fprintf(stderr, "VhIisControl.exe: port %ld is still served after the removal\n",
                         site.port);
}

// Used after a create, after the cleanup in Open and after a removal, always with the configured
// reload command.
int CNginxSites::Reload(std::string& error) const
{
    std::string output;
    const int status = RunProgram(m_settings.ReloadArguments(), output, kNginxTimeoutMs);
    if (status == 0)
        return 0;
    error = NginxRunError("nginx could not be reloaded:", output, status);
    return -1;
}

bool CNginxSites::HasSeparateFolders() const
{
    // When sites-available and sites-enabled are the same folder, the site file enables itself and
    // no link is made.
    return !m_available.IsSameFolder(m_enabled);
}
