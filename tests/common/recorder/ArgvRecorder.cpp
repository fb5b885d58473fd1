// Records the arguments it was started with: one file per run in the folder named by
// VH_ARGV_RECORD_DIR, the arguments from argv[1] on, each ended by a NUL byte. The file appears
// complete (written under another name, then renamed).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* folder = std::getenv("VH_ARGV_RECORD_DIR");
    if (folder == nullptr)
        return 2;
    std::string name = std::string(folder) + "/run-" + std::to_string(::getpid());
    std::string partial = name + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr)
        return 3;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::string(argv[i]).size() + 1, file);
    bool written = std::fclose(file) == 0;
    return written && std::rename(partial.c_str(), (name + ".args").c_str()) == 0 ? 0 : 4;
}
