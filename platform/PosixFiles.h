#pragma once
// Whole-file reads and atomic replacement for the platform layer (POSIX paths, errno results).

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// 0 on success, else errno (ENOENT when the file is missing). The identity of the file that was
// read (device, inode, size, time) goes to *read when given.
int ReadFileBytes(const std::string& path, std::string& content, struct stat* read = nullptr);
// Writes a temporary file beside the target and renames it over the target, so readers see
// the old or the new content, never a part. Keeps an existing file's mode and group, and its
// owner where the process may (root); a file whose group the process may not give (see
// MayGiveGroup) is left as it is with EPERM. A new file gets modeForNew. 0 on success, else
// errno. The identity of the new file goes to *written when given.
int ReplaceFileAtomically(const std::string& path, const std::string& content, mode_t modeForNew,
                          struct stat* written = nullptr);
// The same for a file replaced over and over: the file it replaces stays beside it as
// "<path>.spare" and takes the next content, so that a write syncs a file that exists and swaps
// two names instead of making a new file and freeing the old one. The spare is written only
// while no other descriptor is open on it: a reader that opened the file before it was replaced
// still reads what it opened. Without a usable spare, or where names cannot be swapped, a new
// file is written as above. A missing file is made with modeForNew.
int ReplaceFileThroughSpare(const std::string& path, const std::string& content, mode_t modeForNew);
// Creates the folder and its parents; 0 on success (also when it exists), else errno.
int MakeFolders(const std::string& path, mode_t mode);
// True when the effective user may write the existing file (or create it in its folder) and
// may replace it in its folder by a file of the same group.
bool MayReplaceFile(const std::string& path);
// True when the process may give a file of its own this group: root, or a group of the process.
bool MayGiveGroup(gid_t group);
std::string GetParentFolder(const std::string& path);
