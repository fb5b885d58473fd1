// VhIisControl.exe: lists and creates the web sites of the local nginx for the configuration
// tool. Parameter text: " host||list||||result file" or " host||create||site record||result file";
// the answer "0||..." or "<code>||<error text>" goes into the result file.

#include "components/vhiiscontrol/ErrorTexts.h"
#include "components/vhiiscontrol/IisRequest.h"
#include "components/vhiiscontrol/NetTools.h"
#include "components/vhiiscontrol/NginxSites.h"
#include "components/vhiiscontrol/SystemTools.h"
#include "components/vhiiscontrol/TextTools.h"
#include "platform/Paths.h"

#include <cstdio>
#include <string>

namespace
{
const char kFailureCode[] = "1";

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

int Answer(const CIisRequest& request, std::string& text, std::string& error)
{
    if (!IsLocalHost(request.Host()))
    {
        error = RemoteHostError(request.Host());
        return -1;
    }
    CNginxSettings settings;
    settings.Load();
    const CNginxSites sites(settings);
    if (request.Command() == "list")
        return sites.List(request.Host(), text, error);
    if (request.Command() == "create")
    {
        CSiteRecord site;
        if (site.Parse(request.Argument(), error) != 0)
            return -1;
        return sites.Create(site, error);
    }
    error = "Unknown command '" + request.Command() + "'.";
    return -1;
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
    std::string text;
    std::string error;
    std::string answer;
    if (Answer(request, text, error) == 0)
        answer = "0||" + text;
    else // the answer's own separator must not appear inside the error text
        answer = std::string(kFailureCode) + "||" + ReplaceAll(error, "||", "|");
    const std::string resultPath = MapPath(request.ResultPath());
    if (const int failure = WriteFileAtomically(resultPath, answer); failure != 0)
    {
        std::fprintf(stderr, "VhIisControl.exe: cannot write '%s': %s\n", resultPath.c_str(),
                     ErrnoText(failure).c_str());
        return 1;
    }
    return 0;
}
