/*
 * Reads and writes the one-line connection file. A read opens the file without following links,
 * requires a regular file, reads at most one byte past the 4096 limit, and then CheckText takes
 * the single non-comment line and has CKvPgConnection check it. A write runs the same check on the
 * text it is given, so a file it writes passes a later read.
 */
#include "components/vhkvcfg/KvConnectionFile.h"

#include "components/vhkvcfg/KvErrorCodes.h"
#include "components/vhkvcfg/KvPgConnection.h"
#include "platform/PosixFiles.h"
#include "platform/UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{
constexpr size_t KV_CONNECTION_FILE_LIMIT = 4096;

// The one line that is neither empty nor a comment, trimmed.
bool TakeConnectionLine(const std::string& content, std::string& text, std::string& cause)
{
    // Each loop turn takes one line. For example, "# c\n  service=x \n\n" skips the comment and
    // the blank line and yields "service=x".
    text.clear();
    size_t start = 0;
    while (start < content.size())
    {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        // A second meaningful line is refused even when it repeats the first.
        if (!text.empty())
        {
            cause = "the connection file holds more than one line";
            return false;
        }
        text = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
    }
    if (text.empty())
        cause = "the connection file names no database";
    return !text.empty();
}

// The text as a connection file may hold it; the cause names the file.
int CheckText(const std::string& path, const std::string& content, std::string& text,
              std::string& cause)
{
    if (!TakeConnectionLine(content, text, cause) ||
        !CKvPgConnection::CheckConnectionText(text, cause))
    {
        cause = path + ": " + cause;
        return KV_ERR_CANNOT_OPEN;
    }
    return KV_OK;
}
} // namespace

int ReadConnectionFile(const std::string& path, std::string& text, std::string& cause)
{
    // O_NONBLOCK keeps the open of a FIFO from blocking before the regular-file check. A symbolic
    // link fails with ELOOP, which gives 25004.
    CUniqueFd file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen())
    {
        if (errno == ENOENT)
            return KV_ERR_FILE_MISSING;
        cause = path + ": " + strerror(errno);
        return errno == ELOOP ? KV_ERR_CANNOT_OPEN : KV_ERR_NO_ACCESS;
    }
    struct stat info;
    if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        cause = path + ": the connection file is not a regular file";
        return KV_ERR_CANNOT_OPEN;
    }
    // The buffer is one byte larger than the limit, so a file of 4097 bytes or more is caught
    // without reading all of it.
    std::string content(KV_CONNECTION_FILE_LIMIT + 1, '\0');
    size_t length = 0;
    // The loop ends at end of file (a read of 0) or when the buffer is full.
    for (ssize_t got = 1; got > 0 && length < content.size(); length += static_cast<size_t>(got))
    {
        got = read(file.Get(), &content[length], content.size() - length);
        if (got < 0)
        {
            cause = path + ": " + strerror(errno);
            return KV_ERR_NO_ACCESS;
        }
    }
    if (length > KV_CONNECTION_FILE_LIMIT)
    {
        cause = path + ": the connection file is larger than 4 KiB";
        return KV_ERR_CANNOT_OPEN;
    }
    content.resize(length);
    return CheckText(path, content, text, cause);
}

int WriteConnectionFile(const std::string& path, const std::string& text, std::string& cause)
{
    std::string checked;
    // Comments and blank lines in the given text are dropped, because only the checked line is
    // written.
    int code = CheckText(path, text, checked, cause);
    if (code != KV_OK)
        return code;
    const int error = ReplaceFileAtomically(path, checked + "\n", 0660);
    if (error == 0)
        return KV_OK;
    cause = path + ": " + strerror(error);
    return KV_ERR_NO_ACCESS;
}
