#include "components/vhiiscontrol/IisRequest.h"

#include "components/vhiiscontrol/TextTools.h"

namespace
{
const char kSeparator[] = "||";
constexpr size_t kSeparatorLength = 2;
} // namespace

int CIisRequest::Parse(const std::string& parameters)
{
    // The host and the command come first and the result path last, so that a site record
    // holding the separator still ends up whole in the argument (where it is then refused).
    const size_t first = parameters.find(kSeparator);
    if (first == std::string::npos)
        return -1;
    const size_t second = parameters.find(kSeparator, first + kSeparatorLength);
    if (second == std::string::npos)
        return -1;
    const size_t last = parameters.rfind(kSeparator);
    if (last <= second)
        return -1;
    m_host = TrimSpace(parameters.substr(0, first));
    m_command =
        TrimSpace(parameters.substr(first + kSeparatorLength, second - first - kSeparatorLength));
    m_argument = parameters.substr(second + kSeparatorLength, last - second - kSeparatorLength);
    m_resultPath = TrimSpace(parameters.substr(last + kSeparatorLength));
    return m_resultPath.empty() ? -1 : 0;
}
