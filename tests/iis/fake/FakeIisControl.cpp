// A scripted stand-in for VhIisControl.exe, for the protocol tests. The script file named by
// VH_FAKE_IIS_SCRIPT says what to do:
//   line 1: "answer", "hang" or "exit"
//   line 2: for "answer", the delay in milliseconds before answering
//   the rest: the answer written verbatim into the result file
// Every run appends its argument count and its first argument to "<script>.args".

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace
{
std::string ResultPathOf(const std::string& parameters)
{
    std::string path = parameters.substr(parameters.rfind("||") + 2);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

void WriteAnswer(const std::string& path, const std::string& answer)
{
    const std::string temporary = path + ".part";
    std::ofstream(temporary, std::ios::binary) << answer;
    std::filesystem::rename(temporary, path);
}
} // namespace

int main(int argc, char** argv)
{
    const char* script = std::getenv("VH_FAKE_IIS_SCRIPT");
    if (script == nullptr)
        return 3;
    const std::string parameters = argc > 1 ? argv[1] : "";
    std::ofstream(std::string(script) + ".args", std::ios::app) << argc - 1 << '\n'
                                                                << parameters << '\n';

    std::ifstream input(script, std::ios::binary);
    std::string mode;
    std::string delay;
    std::getline(input, mode);
    std::getline(input, delay);
    const std::string answer((std::istreambuf_iterator<char>(input)),
                             std::istreambuf_iterator<char>());
    if (mode == "hang")
        std::this_thread::sleep_for(std::chrono::seconds(120));
    if (mode != "answer" || parameters.find("||") == std::string::npos)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay.c_str())));
    WriteAnswer(ResultPathOf(parameters), answer);
    return 0;
}
