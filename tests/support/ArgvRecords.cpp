#include "tests/support/ArgvRecords.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

CArgvRecords::CArgvRecords(const fs::path& folder) : m_folder(folder)
{
    fs::create_directories(m_folder);
    const char* old = std::getenv("VH_ARGV_RECORD_DIR");
    m_hadRecordDir = old != nullptr;
    m_oldRecordDir = old ? old : "";
    setenv("VH_ARGV_RECORD_DIR", m_folder.c_str(), 1);
}

CArgvRecords::~CArgvRecords()
{
    if (m_hadRecordDir)
        setenv("VH_ARGV_RECORD_DIR", m_oldRecordDir.c_str(), 1);
    else
        unsetenv("VH_ARGV_RECORD_DIR");
}

std::string CArgvRecords::GetRecorderPath()
{
    const char* bin = std::getenv("VH_BIN_DIR");
    return std::string(bin ? bin : ".") + "/vh_argv_recorder";
}

namespace
{
// A text as a quoted value of a hive file.
std::string HiveText(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text)
    {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}
} // namespace

std::string CArgvRecords::GetHtmHive(const std::string& command)
{
    std::string hive = "Windows Registry Editor Version 5.00\n\n"
                       "[HKEY_CLASSES_ROOT\\.htm]\n@=\"VhTest.Page\"\n\n";
    if (!command.empty())
        hive +=
            "[HKEY_CLASSES_ROOT\\VhTest.Page\\shell\\open\\command]\n@=" + HiveText(command) + "\n";
    return hive;
}

std::vector<fs::path> CArgvRecords::GetRecordFiles() const
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(m_folder))
    {
        if (entry.path().extension() == ".args")
            files.push_back(entry.path());
    }
    return files;
}

std::vector<CArgvRecords::Arguments> CArgvRecords::WaitForRuns(std::size_t count) const
{
    for (int tries = 0; tries < 600 && GetRecordFiles().size() < count; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<Arguments> runs;
    for (const fs::path& file : GetRecordFiles())
    {
        std::ifstream in(file, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), {});
        Arguments arguments;
        std::size_t start = 0;
        for (std::size_t end = content.find('\0'); end != std::string::npos;
             start = end + 1, end = content.find('\0', start))
            arguments.push_back(content.substr(start, end - start));
        runs.push_back(arguments);
    }
    return runs;
}
