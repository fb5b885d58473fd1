#pragma once
// Path texts keep their Windows form inside the program and are mapped at the system call.

#include <string>

// "\\server\share\x" -> <system root>/unc/server/share/x, "X:\y" -> <system root>/drives/x/y,
// "/a" or "\a" -> POSIX path, then every backslash becomes a slash.
std::string MapPath(const std::string& windowsPath);
// VH_SYSTEM_ROOT, else ~/.local/share/varnholt-system (read at every call).
std::string GetSystemRoot();
// VH_USER_ROOT, else ~/.config/varnholt (read at every call).
std::string GetUserRoot();
