// The account name of the current user: the name of the effective user id.

#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace
{
// Fills name with the account name of uid; false when the system has none.
bool LookUpAccountName(uid_t uid, std::vector<char>& scratch, const char*& name)
{
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    scratch.resize(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, scratch.data(), scratch.size(), &found) != 0 || found == nullptr)
        return false;
    name = found->pw_name;
    return name != nullptr && *name != '\0';
}
} // namespace

// Writes the zero-terminated account name into buffer, using at most size bytes with the zero.
// A name that does not fit is not cut (a cut name could match another account): the buffer
// then holds the empty text. Answers 0 when the name was written, -1 otherwise.
extern "C" __attribute__((visibility("default"))) int SecGetSamUserName(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return -1;
    buffer[0] = '\0';
    std::vector<char> scratch;
    const char* name = nullptr;
    if (!LookUpAccountName(geteuid(), scratch, name))
        return -1;
    size_t length = std::strlen(name);
    if (length >= static_cast<size_t>(size))
        return -1;
    std::memcpy(buffer, name, length + 1);
    return 0;
}
