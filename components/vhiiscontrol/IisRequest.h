#pragma once
// One request of the tool: the parameter text " host||command||argument||result file".

#include <string>

class CIisRequest
{
public:
    // Splits the parameter text; 0 on success, -1 when it holds no result file path.
    int Parse(const std::string& parameters);

    const std::string& Host() const { return m_host; }
    const std::string& Command() const { return m_command; }
    const std::string& Argument() const { return m_argument; }
    const std::string& ResultPath() const { return m_resultPath; }

private:
    std::string m_host;
    std::string m_command;
    std::string m_argument;
    std::string m_resultPath;
};
