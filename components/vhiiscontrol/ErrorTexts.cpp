/*
 * Builds the control program's error texts from the caller's action, path, errno or nginx output.
 * FileError and NginxRunError look at the errno or the output to decide whether the text gets the
 * fixed access prefix that AccessError uses.
 */
#include "components/vhiiscontrol/ErrorTexts.h"

#include "components/vhiiscontrol/SystemTools.h"
#include "components/vhiiscontrol/TextTools.h"

std::string RemoteHostError(const std::string& host)
{
    return "Error 0x800706BA: The RPC server is unavailable. '" + host +
           "' is not this machine; VhIisControl manages only the web server of the machine it "
           "runs on.";
}

std::string AccessError(const std::string& action, const std::string& path, int error)
{
    return "Error 0x80070005: Access is denied. Cannot " + action + " '" + path + "' (" +
           ErrnoText(error) + ").";
}

std::string NoNginxError(const std::string& what)
{
    return "Error 0x80040154: The nginx web server is not installed: " + what;
}

std::string FileError(const std::string& action, const std::string& path, int error)
{
    // Permission failures go through AccessError so that they carry the access prefix. Every other
    // errno gets the same wording without it.
    if (IsAccessError(error))
        return AccessError(action, path, error);
    return "Cannot " + action + " '" + path + "' (" + ErrnoText(error) + ").";
}

std::string NginxRunError(const std::string& what, const std::string& output, int status)
{
    // Output that trims to nothing, such as only newlines, counts as no output, and the text names
    // how the run ended instead.
    const std::string said = TrimSpace(output);
    const std::string text =
        what + "\n" + (said.empty() ? "(no output; " + DescribeExitStatus(status) + ")" : said);
    // The untrimmed output is searched, so a match anywhere in what nginx printed adds the access
    // prefix.
    if (output.find("Permission denied") != std::string::npos ||
        output.find("Operation not permitted") != std::string::npos)
        return "Error 0x80070005: Access is denied. " + text;
    return text;
}
