#include "tests/support/StoreFixture.h"

#include "platform/ProductKeys.h"
#include "platform/Registry.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr const char* PRODUCT_KEY = "Software\\Varnholt\\Kestravue";

bool WriteText(HKEY root, const char* keyPath, const char* name, const std::string& text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LONG result = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

CStoreFixture::CStoreFixture() : m_DataFolder(m_Roots.GetSystemRoot() + "/ProgData")
{
    RegisterComponent();
    SetDataFolderValue(m_DataFolder);
    WriteText(HKEY_LOCAL_MACHINE, PRODUCT_KEY, "ProgFilesFolder", GetBinDir());
}

std::string CStoreFixture::GetBinDir()
{
    const char* folder = getenv("VH_BIN_DIR");
    return folder != nullptr ? folder : "";
}

bool CStoreFixture::RegisterComponent(const std::string& libraryPath) const
{
    return WriteText(HKEY_CLASSES_ROOT, kComponentServerKey, nullptr, libraryPath);
}

bool CStoreFixture::UnregisterComponent() const
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kComponentServerKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return false;
    LONG result = RegDeleteValueA(key, nullptr);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool CStoreFixture::SetDataFolderValue(const std::string& text) const
{
    return WriteText(HKEY_CURRENT_USER, PRODUCT_KEY, "ProgDataFolder", text);
}

bool CStoreFixture::CreateStore(const std::string& version) const
{
    return RunKvcfg({"create", "--version", version}).exitCode == 0;
}

SProgramRun CStoreFixture::RunKvcfg(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = {GetBinDir() + "/kvcfg", "--data-folder", m_DataFolder};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command);
}

SProgramRun CStoreFixture::RunProgram(const std::vector<std::string>& command,
                                      const std::string& input)
{
    SProgramRun run;
    char folder[] = "/tmp/vh-run-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return run;
    std::string base = folder;
    std::string inPath = base + "/in", outPath = base + "/out", errPath = base + "/err";
    std::ofstream(inPath, std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0644);
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadWholeFile(outPath);
    run.err = ReadWholeFile(errPath);
    for (const std::string& path : {inPath, outPath, errPath})
        unlink(path.c_str());
    rmdir(folder);
    return run;
}
