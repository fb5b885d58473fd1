// Child process for the platform tests. What it does is chosen by the environment, because the
// spawn tests hand it exactly one argument:
//   VH_CHILD_ARGS_FILE=<file>  writes its working folder and its arguments, one per line
//   VH_CHILD_SLEEP=<seconds>   sleeps, to be found and terminated by name
//   VH_CHILD_REGISTRY=<key>    tries reads and writes on the registry and prints the results
//   VH_CHILD_HELPERS=<key>     the same through the system helpers
//   VH_CHILD_PROFILE=<file>    once its standard input closes, writes the values 1 to <count> to
//                              key <key> of section "Updates" (arguments: key, count), reads
//                              each back and prints how many writes failed or were lost
#include "common/SysHelpers.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

int WriteArguments(const char* file, int argc, char** argv)
{
    std::string temporary = std::string(file) + ".part";
    FILE* out = std::fopen(temporary.c_str(), "w");
    if (out == nullptr)
        return 1;
    char folder[4096] = {};
    if (getcwd(folder, sizeof folder - 1) == nullptr)
        folder[0] = '\0';
    std::fprintf(out, "%s\n", folder);
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return std::rename(temporary.c_str(), file) == 0 ? 0 : 1;
}

void Report(const char* what, long result)
{
    std::printf("%s=%ld\n", what, result);
}

// Each line: what was tried = the result code.
int TryRegistry(const std::string& keyPath)
{
    HKEY key = nullptr;
    Report("open-read",
           RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key));
    char text[64] = {};
    DWORD size = sizeof text - 1;
    Report("query",
           RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size));
    std::printf("value=%s\n", text);
    const BYTE data[] = "changed";
    Report("set-on-read-key", RegSetValueExA(key, "Name", 0, REG_SZ, data, sizeof data));
    RegCloseKey(key);
    Report("open-write", RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0,
                                       KEY_WRITE | KEY_WOW64_64KEY, &key));
    DWORD disposition = 0;
    Report("create-existing-write",
           RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, &disposition));
    Report("create-new", RegCreateKeyExA(HKEY_LOCAL_MACHINE, (keyPath + "\\New").c_str(), 0,
                                         nullptr, 0, KEY_READ, nullptr, &key, &disposition));
    Report("open-user-read", RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key));
    Report("set-user-root",
           RegSetValueExA(HKEY_CURRENT_USER, "Name", 0, REG_SZ, data, sizeof data));
    return 0;
}

int TryHelpers(const std::string& keyPath)
{
    const char* key = keyPath.c_str();
    Report("ensure-existing", EnsureRegKey(HKEY_LOCAL_MACHINE, key));
    Report("ensure-missing", EnsureRegKey(HKEY_LOCAL_MACHINE, (keyPath + "\\Missing").c_str()));
    Report("ensure-user", EnsureRegKey(HKEY_CURRENT_USER, key));
    CVhcString text;
    std::printf("read-text=%s\n",
                RegReadText(HKEY_LOCAL_MACHINE, key, "Name", "default", text).GetText());
    Report("write-text", RegWriteText(HKEY_LOCAL_MACHINE, key, "Name", "changed"));
    Report("read-number", RegReadNumber(HKEY_LOCAL_MACHINE, key, "Count", 7));
    Report("write-number", RegWriteNumber(HKEY_LOCAL_MACHINE, key, "Count", 8));
    Report("write-user-number", RegWriteNumber(HKEY_CURRENT_USER, key, "ClientRID", 8));
    return 0;
}

int WriteProfileKey(const char* file, const char* key, int count)
{
    char ignored;
    while (read(STDIN_FILENO, &ignored, 1) > 0)
    {
    }
    long failed = 0;
    long lost = 0;
    for (int i = 1; i <= count; ++i)
    {
        std::string value = std::to_string(i);
        if (!WritePrivateProfileStringA("Updates", key, value.c_str(), file))
            ++failed;
        char stored[32] = {};
        GetPrivateProfileStringA("Updates", key, "", stored, sizeof stored, file);
        if (value != stored)
            ++lost;
    }
    Report("failed", failed);
    Report("lost", lost);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* file = std::getenv("VH_CHILD_ARGS_FILE"))
        return WriteArguments(file, argc, argv);
    if (const char* seconds = std::getenv("VH_CHILD_SLEEP"))
    {
        sleep(static_cast<unsigned>(std::atoi(seconds)));
        return 0;
    }
    if (const char* keyPath = std::getenv("VH_CHILD_REGISTRY"))
        return TryRegistry(keyPath);
    if (const char* keyPath = std::getenv("VH_CHILD_HELPERS"))
        return TryHelpers(keyPath);
    if (const char* file = std::getenv("VH_CHILD_PROFILE"))
        return argc == 3 ? WriteProfileKey(file, argv[1], std::atoi(argv[2])) : 2;
    return 2;
}
