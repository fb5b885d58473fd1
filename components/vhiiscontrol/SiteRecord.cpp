#include "components/vhiiscontrol/SiteRecord.h"

#include "components/vhiiscontrol/TextTools.h"

#include <vector>

namespace
{
constexpr size_t kFieldCount = 6;

// The listing joins fields by "##", records by ";;" and the answer by "||"; a field that holds
// one of them or a control character (a NUL would end the text), or ends in '#', would be read
// back as something else.
bool IsCarriable(const std::string& field)
{
    for (const char* separator : {"##", ";;", "||"})
        if (field.find(separator) != std::string::npos)
            return false;
    for (unsigned char c : field)
        if (c < 0x20 || c == 0x7f)
            return false;
    return field.empty() || field.back() != '#';
}
} // namespace

int CSiteRecord::Parse(const std::string& record, std::string& error)
{
    const std::vector<std::string> fields = SplitText(record, "##");
    if (fields.size() != kFieldCount)
    {
        error =
            "The site record '" + record +
            "' is malformed: it must hold six fields (a site name or path may not contain '##').";
        return -1;
    }
    server = fields[0];
    name = fields[1];
    path = fields[2];
    reserved = fields[3];
    httpPort = ParsePortText(TrimSpace(fields[4]));
    httpsPort = ParsePortText(TrimSpace(fields[5]));
    if (httpPort < 0 || httpsPort < 0)
    {
        error = "The ports of the site record '" + record + "' are not numbers.";
        return -1;
    }
    return 0;
}

int CSiteRecord::Format(std::string& record) const
{
    for (const std::string* field : {&server, &name, &path, &reserved})
        if (!IsCarriable(*field))
            return -1;
    record = server + "##" + name + "##" + path + "##" + reserved + "##" +
             std::to_string(httpPort) + "##" + std::to_string(httpsPort);
    return 0;
}
