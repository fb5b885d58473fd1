#pragma once
// A folder that the control program may read and write although it may run as root: opened one
// part at a time from "/", following only symbolic links that belong to root or to the account
// running the program, and kept open, so that every later file operation happens inside the
// folder that was checked even when somebody renames or swaps its parts meanwhile.

#include "platform/UniqueFd.h"

#include <string>
#include <sys/types.h>
#include <vector>

class CTrustedFolder
{
public:
    // ReadRegularFile answers these besides 0 and errno values.
    static constexpr int kNotRegularFile = -2;
    static constexpr int kFileTooLarge = -3;

    // Options of Open.
    static constexpr int kCreateMissing = 1; // make missing folders (mode 0775)
    static constexpr int kAnyOwner = 2;      // a folder only read or named may belong to anyone

    // Opens an absolute folder path. Unless kAnyOwner is given, the folder itself must belong
    // to root or to the running account. 0, or -1 with the error text set.
    int Open(const std::string& path, int options, std::string& error);

    // The folder's real path (no links), known once it is open.
    const std::string& RealPath() const { return m_realPath; }
    bool IsSameFolder(const CTrustedFolder& other) const;

    // Holds an exclusive lock on the folder (flock) until the folder object ends; 0 or errno.
    int Lock();

    // Names of the entries, sorted, with or without those beginning with '.'; 0 or errno.
    int ListNames(std::vector<std::string>& names, bool withHidden = false) const;
    // The entry itself (a link is not followed): 0 or errno.
    int StatEntry(const std::string& name, struct stat& info) const;
    // Reads a file of the folder (a link followed) that is a regular file of at most limit
    // bytes, never waiting for a FIFO or device: 0, errno, kNotRegularFile or kFileTooLarge.
    int ReadRegularFile(const std::string& name, size_t limit, std::string& text) const;
    // Writes a new file under a fresh temporary name, never through a link, and renames it
    // into place; replace allows it to take the place of an existing entry. 0 or errno.
    int WriteFile(const std::string& name, const std::string& text, mode_t mode,
                  bool replace) const;
    int MakeLink(const std::string& target, const std::string& name) const;
    // Renames within the folder; without replace an existing entry is an error (EEXIST).
    int Rename(const std::string& from, const std::string& to, bool replace) const;
    // 0 when the running account may create entries in the folder, else errno.
    int CheckWritable() const;
    // Removes a file or link of the folder; 0 or errno (ENOENT when it was not there).
    int Remove(const std::string& name) const;

private:
    CUniqueFd m_fd; // O_PATH
    CUniqueFd m_lock;
    std::string m_realPath;
};

// True for root and the accounts the program runs as: whose links and folders it trusts.
bool IsTrustedOwner(uid_t owner);
