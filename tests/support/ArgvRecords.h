#pragma once
// The recording stand-in for programs the tool starts (vh_argv_recorder): while an object of
// this class exists, every started recorder leaves its arguments in a file of a folder of the
// test's, and the test reads them back.

#include <filesystem>
#include <string>
#include <vector>

class CArgvRecords
{
public:
    using Arguments = std::vector<std::string>;

    // Records go into folder (made here).
    explicit CArgvRecords(const std::filesystem::path& folder);
    ~CArgvRecords();
    CArgvRecords(const CArgvRecords&) = delete;
    CArgvRecords& operator=(const CArgvRecords&) = delete;

    // The recorder program of the build.
    static std::string GetRecorderPath();
    // A HKEY_CLASSES_ROOT hive with ".htm" naming a file type and, unless command is empty,
    // its open command.
    static std::string GetHtmHive(const std::string& command);
    const std::filesystem::path& GetFolder() const { return m_folder; }
    // The arguments of the runs recorded so far (after their first argument), waiting for at
    // least count of them (started programs run on their own).
    std::vector<Arguments> WaitForRuns(std::size_t count = 1) const;
    // The files of the runs recorded so far.
    std::vector<std::filesystem::path> GetRecordFiles() const;

private:
    std::filesystem::path m_folder;
    bool m_hadRecordDir = false;
    std::string m_oldRecordDir;
};
