#pragma once
// Whole-file reads and atomic replacement for the platform layer (POSIX paths, errno results).

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// 0 on success, else errno (ENOENT when the file is missing). The identity of the file that was
// read (device, inode, size, time) goes to *read when given.
int ReadFileBytes(const std::string& path, std::string& content, struct stat* read = nullptr);
// Writes a temporary file beside the target and renames it over the target, so readers see
// the old or the new content, never a part. Keeps an existing file's mode, else uses
// modeForNew. 0 on success, else errno. The identity of the new file goes to *written when given.
int ReplaceFileAtomically(const std::string& path, const std::string& content, mode_t modeForNew,
                          struct stat* written = nullptr);
// Creates the folder and its parents; 0 on success (also when it exists), else errno.
int MakeFolders(const std::string& path, mode_t mode);
// True when the effective user may write the existing file (or create it in its folder) and
// may replace it in its folder.
bool MayReplaceFile(const std::string& path);
std::string GetParentFolder(const std::string& path);
