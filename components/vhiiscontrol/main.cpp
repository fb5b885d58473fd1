// VhIisControl.exe: lists and creates the web sites of the local nginx for the configuration
// tool. Parameter text: " host||list||||result file" or " host||create||site record||result file";
// the answer "0||..." or "<code>||<error text>" goes into the result file.

#include "components/vhiiscontrol/ErrorTexts.h"
#include "components/vhiiscontrol/HiveTrust.h"
#include "components/vhiiscontrol/IisRequest.h"
#include "components/vhiiscontrol/NetTools.h"
#include "components/vhiiscontrol/NginxSettings.h"
#include "components/vhiiscontrol/NginxSites.h"
#include "components/vhiiscontrol/ResultFile.h"
#include "components/vhiiscontrol/TextTools.h"
#include "components/vhiiscontrol/WebRoot.h"
#include "platform/CommandLine.h"
#include "platform/Paths.h"
#include "platform/ProgramVersion.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The code that main puts in front of every failure answer.
const char kFailureCode[] = "1";
// Shows as "||" in the tool's message box without being read as the answer's separator.
const char kEscapedSeparator[] = "|\u2060|";

const char kUsage[] =
    "Usage: VhIisControl.exe \" HOST||list||||RESULT FILE\"\n"
    "       VhIisControl.exe \" HOST||create||HOST##NAME##FOLDER####HTTP PORT##HTTPS PORT||RESULT "
    "FILE\"\n"
    "       VhIisControl.exe --help | --version\n"
    "\n"
    "Lists the web sites of this machine's nginx, or creates one that serves the web root of the\n"
    "Kestravue data folder and proves it served. The configuration tool starts it with one\n"
    "parameter text; the answer (\"0||...\" or \"<code>||<error text>\") goes into the result "
    "file,\n"
    "which must be named VhIisControl*.res and lie in a folder of root's or of the running "
    "account.\n"
    "HOST must be this machine (empty, localhost, its name or one of its addresses).\n"
    "\n"
    "Creating a site needs the right to change nginx's configuration and to reload it, in\n"
    "practice root. Run as root, the program reads its settings only from registry files that\n"
    "root alone may change (HKLM.reg below VH_SYSTEM_ROOT, else /etc/kestravue; HKCU.reg of\n"
    "the running account) and refuses otherwise. Its settings are the values of\n"
    "HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue\\IisControl: NginxBinary, NginxPrefix,\n"
    "NginxConfig, SitesAvailable, SitesEnabled, ReloadCommand, ListenAddress, CertificateFile,\n"
    "CertificateKeyFile.\n"
    "\n"
    "Exit status: 0 when the answer was written (also a failure's answer), 1 when no answer\n"
    "could be written (the reason on standard error), 2 for a parameter text it cannot read.\n";

// An error text that the answer carries whole: no separator, no NUL that would end it.
std::string AnswerText(const std::string& error)
{
    // Example: the error "x||y" reaches the answer with kEscapedSeparator in place of "||", so the
    // reader still sees exactly two fields.
    std::string text = ReplaceAll(error, "||", kEscapedSeparator);
    for (char& c : text)
        if (c == '\0')
            c = '?';
    return text;
}

int Deliver(CResultFile& result, const std::string& answer, std::string& error)
{
    // Commit runs only after Prepare succeeded; the error text comes from whichever of the two
    // failed.
    return result.Prepare(answer, error) == 0 && result.Commit(error) == 0 ? 0 : -1;
}

int ListSites(const CIisRequest& request, CNginxSites& sites, CResultFile& result,
              std::string& error)
{
    std::string listing;
    std::string log;
    // log holds notes that do not stop the listing; they go to standard error and become a third
    // field of the answer.
    if (sites.List(request.Host(), listing, log, error) != 0)
        return -1;
    if (!log.empty())
        std::fprintf(stderr, "VhIisControl.exe: %s\n", log.c_str());
    // The answer is "0||<listing>" or, with notes, "0||<listing>||<notes>".
    return Deliver(result, "0||" + listing + (log.empty() ? "" : "||" + AnswerText(log)), error);
}

int CreateSite(const CIisRequest& request, CNginxSites& sites, CResultFile& result,
               std::string& error)
{
    CSiteRecord site;
    CWebRoot webRoot;
    // The record is parsed before the web root is loaded, so a malformed record is reported even
    // when no data folder is set.
    if (site.Parse(request.Argument(), error) != 0 || webRoot.Load(error) != 0)
        return -1;
    // The result file is handed to Create, which writes the answer itself on this path.
    return sites.Create(site, webRoot, result, error);
}

// Does what the request asks and delivers its answer; -1 with the error when it could not.
int Answer(const CIisRequest& request, CResultFile& result, std::string& error)
{
    if (CheckSettingsTrust(error) != 0)
        return -1;
    if (!IsLocalHost(request.Host()))
    {
        error = RemoteHostError(request.Host());
        return -1;
    }
    // An unknown command is refused before the nginx settings are loaded or the sites are opened.
    if (request.Command() != "list" && request.Command() != "create")
    {
        error = "Unknown command '" + request.Command() + "'.";
        return -1;
    }
    CNginxSettings settings;
    settings.Load();
    CNginxSites sites(settings);
    if (sites.Open(error) != 0)
        return -1;
    if (request.Command() == "list")
        return ListSites(request, sites, result, error);
    return CreateSite(request, sites, result, error);
}

// --help and --version, answered before anything else is read.
bool AnswerInformationOption(int argc, char** argv, int& exitCode)
{
    // Only a lone argument is taken as an option; "--help" among other words goes to the request
    // parser.
    if (argc != 2)
        return false;
    std::string text;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
        text = kUsage;
    else if (std::strcmp(argv[1], "--version") == 0)
        text = std::string("VhIisControl.exe ") + GetProgramVersion() + "\n";
    else
        return false;
    // The exit status is 1 when standard output cannot take the whole text.
    exitCode = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    return true;
}

int FailWithoutAnswer(const std::string& error)
{
    std::fprintf(stderr, "VhIisControl.exe: %s\n", error.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    int exitCode = 0;
    if (AnswerInformationOption(argc, argv, exitCode))
        return exitCode;
    CIisRequest request;
    // A request that cannot be read names no result file, so the usage goes to standard error with
    // exit status 2.
    if (request.Parse(JoinArguments(argc, argv)) != 0)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    CResultFile result;
    std::string error;
    // The result file is opened before any work, so every later failure has a place for its
    // answer; when it cannot be opened, only standard error is left.
    if (result.Open(MapPath(request.ResultPath()), error) != 0)
        return FailWithoutAnswer(error);
    // On this path the answer was already delivered inside Answer, either by ListSites or through
    // sites.Create.
    if (Answer(request, result, error) == 0)
        return 0;
    std::string deliveryError;
    // A failure is still an answer: code 1 and the escaped error go into the result file with exit
    // status 0; only when that delivery fails too does the program exit with 1, both errors on
    // standard error.
    if (Deliver(result, std::string(kFailureCode) + "||" + AnswerText(error), deliveryError) != 0)
        return FailWithoutAnswer(error + "\n" + deliveryError);
    return 0;
}
