// VhIisControl.exe: lists and creates the web sites of the local nginx for the configuration
// tool. Parameter text: " host||list||||result file" or " host||create||site record||result file";
// the answer "0||..." or "<code>||<error text>" goes into the result file.

#include "components/vhiiscontrol/ErrorTexts.h"
#include "components/vhiiscontrol/IisRequest.h"
#include "components/vhiiscontrol/NetTools.h"
#include "components/vhiiscontrol/NginxSettings.h"
#include "components/vhiiscontrol/NginxSites.h"
#include "components/vhiiscontrol/ResultFile.h"
#include "components/vhiiscontrol/TextTools.h"
#include "components/vhiiscontrol/WebRoot.h"
#include "platform/Paths.h"

#include <cstdio>
#include <string>

namespace
{
const char kFailureCode[] = "1";
// Shows as "||" in the tool's message box without being read as the answer's separator.
const char kEscapedSeparator[] = "|\u2060|";

// The tool passes one argument; a command typed in a shell may arrive split at its blanks.
std::string JoinArguments(int argc, char** argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}

// An error text that the answer carries whole: no separator, no NUL that would end it.
std::string AnswerText(const std::string& error)
{
    std::string text = ReplaceAll(error, "||", kEscapedSeparator);
    for (char& c : text)
        if (c == '\0')
            c = '?';
    return text;
}

int Deliver(CResultFile& result, const std::string& answer, std::string& error)
{
    return result.Prepare(answer, error) == 0 && result.Commit(error) == 0 ? 0 : -1;
}

int ListSites(const CIisRequest& request, CNginxSites& sites, CResultFile& result,
              std::string& error)
{
    std::string listing;
    std::string log;
    if (sites.List(request.Host(), listing, log, error) != 0)
        return -1;
    if (!log.empty())
        std::fprintf(stderr, "VhIisControl.exe: %s\n", log.c_str());
    return Deliver(result, "0||" + listing + (log.empty() ? "" : "||" + AnswerText(log)), error);
}

int CreateSite(const CIisRequest& request, CNginxSites& sites, CResultFile& result,
               std::string& error)
{
    CSiteRecord site;
    CWebRoot webRoot;
    if (site.Parse(request.Argument(), error) != 0 || webRoot.Load(error) != 0)
        return -1;
    return sites.Create(site, webRoot, result, error);
}

// Does what the request asks and delivers its answer; -1 with the error when it could not.
int Answer(const CIisRequest& request, CResultFile& result, std::string& error)
{
    if (!IsLocalHost(request.Host()))
    {
        error = RemoteHostError(request.Host());
        return -1;
    }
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

int FailWithoutAnswer(const std::string& error)
{
    std::fprintf(stderr, "VhIisControl.exe: %s\n", error.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    CIisRequest request;
    if (request.Parse(JoinArguments(argc, argv)) != 0)
    {
        std::fprintf(stderr,
                     "Usage: VhIisControl.exe \" host||list||||result file\"\n"
                     "       VhIisControl.exe \" host||create||site record||result file\"\n");
        return 2;
    }
    CResultFile result;
    std::string error;
    if (result.Open(MapPath(request.ResultPath()), error) != 0)
        return FailWithoutAnswer(error);
    if (Answer(request, result, error) == 0)
        return 0;
    std::string deliveryError;
    if (Deliver(result, std::string(kFailureCode) + "||" + AnswerText(error), deliveryError) != 0)
        return FailWithoutAnswer(error + "\n" + deliveryError);
    return 0;
}
