#pragma once
// Fixtures of the IIS tests: a temporary installation whose registry names a program folder and
// a data folder, a test clock that never waits long, and the scripted control program.

#include "tests/support/TempRoots.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> RegistryValues;

class CIisTestSetup
{
public:
    // programFolder holds "Program/VhIisControl.exe"; empty means the folder "product" of the
    // system root.
    explicit CIisTestSetup(const std::string& programFolder);

    const std::string& GetProgramFolder() const { return m_programFolder; }
    const std::string& GetDataFolder() const { return m_dataFolder; }
    std::string GetTmpFolder() const { return m_dataFolder + "/Ipc/Tmp"; }
    const CTempRoots& GetRoots() const { return m_roots; }
    // Writes HKLM: the product's folders and the control program's settings.
    bool WriteRegistry(const std::string& programFolder, const RegistryValues& controlValues) const;

private:
    CTempRoots m_roots;
    std::string m_programFolder;
    std::string m_dataFolder;
};

// Replaces the clock and sleeping: every Sleep waits a few real milliseconds and moves the test
// clock on by the asked time. Restores the real sources at the end.
class CTestClock
{
public:
    explicit CTestClock(int realMsPerSleep);
    ~CTestClock();
    CTestClock(const CTestClock&) = delete;
    CTestClock& operator=(const CTestClock&) = delete;

    int64_t GetElapsedSeconds() const { return m_seconds - kStart; }

private:
    static constexpr int64_t kStart = 1'800'000'000;
    int64_t m_seconds = kStart;
    int64_t m_pendingMs = 0;
};

// The scripted VhIisControl.exe of the fake folder: what it does next, and what it was given.
class CFakeControlProgram
{
public:
    explicit CFakeControlProgram(const std::string& folder);
    ~CFakeControlProgram(); // ends every copy that still runs

    static std::string GetProgramFolder();
    void Answer(const std::string& answer, int delayMs = 0) const;
    void Hang() const;
    void ExitSilently() const;
    // Each run: the number of arguments and the first argument.
    std::vector<std::pair<int, std::string>> GetRuns() const;

private:
    void WriteScript(const std::string& text) const;
    std::string m_script;
};

std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& text);
// Polls with real time until the condition holds; false after the time is up.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);
