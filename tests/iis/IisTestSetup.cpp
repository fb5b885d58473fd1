/*
 * Provides the support code of the IIS tests. CIisTestSetup lays out a temporary installation and
 * writes its HKLM hive, and CTestClock swaps the clock and sleep sources for a fake that advances
 * by whatever is slept. CFakeControlProgram steers a scripted control program through a script
 * file named in an environment variable and reads back the arguments it got. File helpers and a
 * real-time polling wait serve all three.
 */
#include "tests/iis/IisTestSetup.h"

#include "common/SysHelpers.h"
#include "platform/Clock.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace
{
const char kScriptVariable[] = "VH_FAKE_IIS_SCRIPT";
} // namespace

// m_roots is declared first, so it exists before both folder initialisers ask it for the system
// root.
CIisTestSetup::CIisTestSetup(const std::string& programFolder)
    : m_programFolder(programFolder.empty() ? m_roots.GetSystemRoot() + "/product" : programFolder),
      m_dataFolder(m_roots.GetSystemRoot() + "/data")
{
    std::filesystem::create_directories(GetTmpFolder());
    // The registry is written at once with the program and data folders, so a CKvIisCtrlApp built
    // afterwards can find both.
    WriteRegistry(m_programFolder, {});
}

bool CIisTestSetup::WriteRegistry(const std::string& programFolder,
                                  const RegistryValues& controlValues) const
{
    // The hive text is in .reg format; the two folder values are always written, and each call
    // produces the full text, replacing any earlier settings.
    std::string hive = "Windows Registry Editor Version 5.00\r\n\r\n"
                       "[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue]\r\n"
                       "\"ProgFilesFolder\"=\"" +
                       programFolder + "\"\r\n\"ProgDataFolder\"=\"" + m_dataFolder + "\"\r\n";
    // The IisControl key appears only when there are values; a pair ("NginxBinary", "/x") becomes
    // the line "NginxBinary"="/x".
    if (!controlValues.empty())
    {
        hive += "\r\n[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue\\IisControl]\r\n";
        for (const auto& [name, value] : controlValues)
            hive += "\"" + name + "\"=\"" + value + "\"\r\n";
    }
    return m_roots.WriteHive("HKLM", hive);
}

CTestClock::CTestClock(int realMsPerSleep)
{
    // Both lambdas capture this, which is why the class cannot be copied and must outlive their
    // use.
    SetClockSecondsSource([this] { return m_seconds; });
    SetSleepFunction(
        [this, realMsPerSleep](DWORD ms)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(realMsPerSleep));
            // Milliseconds carry over between sleeps: three sleeps of 400 ms leave the pending
            // time at 400, then 800, then 1200, which adds one second and keeps 200.
            m_pendingMs += ms;
            m_seconds += m_pendingMs / 1000;
            m_pendingMs %= 1000;
        });
}

CTestClock::~CTestClock()
{
    // Empty functions are installed at the end, ending the lambdas' use of this object.
    SetClockSecondsSource({});
    SetSleepFunction({});
}

CFakeControlProgram::CFakeControlProgram(const std::string& folder)
    : m_script(folder + "/fake-script.txt")
{
    // The final 1 overwrites any value left by an earlier fixture.
    setenv(kScriptVariable, m_script.c_str(), 1);
    // A default script is written at once, so a program started before the test chooses a script
    // exits instead of reading a missing file.
    ExitSilently();
}

CFakeControlProgram::~CFakeControlProgram()
{
    // Copies left hanging by Hang are ended, with up to 5000 ms of real time to disappear.
    KillProcesses("VhIisControl.exe");
    WaitUntil([] { return !IsProcessRunning("VhIisControl.exe"); }, 5000);
    unsetenv(kScriptVariable);
}

std::string CFakeControlProgram::GetProgramFolder()
{
    return VH_FAKE_IIS_FOLDER;
}

void CFakeControlProgram::Answer(const std::string& answer, int delayMs) const
{
    // The script is three parts: the action, the delay in milliseconds, then the answer text.
    WriteScript("answer\n" + std::to_string(delayMs) + "\n" + answer);
}

void CFakeControlProgram::Hang() const
{
    WriteScript("hang\n0\n");
}

void CFakeControlProgram::ExitSilently() const
{
    WriteScript("exit\n0\n");
}

std::vector<std::pair<int, std::string>> CFakeControlProgram::GetRuns() const
{
    std::vector<std::pair<int, std::string>> runs;
    // The arguments file holds line pairs: argument count, then first argument. A missing file
    // reads as empty and gives no runs, and a trailing odd line is dropped.
    std::istringstream lines(ReadWholeFile(m_script + ".args"));
    std::string count;
    std::string argument;
    while (std::getline(lines, count) && std::getline(lines, argument))
        runs.emplace_back(std::atoi(count.c_str()), argument);
    return runs;
}

void CFakeControlProgram::WriteScript(const std::string& text) const
{
    WriteWholeFile(m_script, text);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    // A file that cannot be opened yields an empty string.
    return std::string((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
}

bool WriteWholeFile(const std::string& path, const std::string& text)
{
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    output << text;
    // False if opening or writing failed.
    return static_cast<bool>(output);
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked before any waiting, so it may succeed at once even with timeout 0.
    // steady_clock is real time, so CTestClock does not shorten this wait.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Polls every 20 ms of real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
