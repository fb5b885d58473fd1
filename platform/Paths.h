#pragma once
// Path texts keep their Windows form inside the program and are mapped at the system call.

#include <string>

// "\\server\share\x" -> <system root>/unc/server/share/x, "X:\y" -> <system root>/drives/x/y,
// "/a" or "\a" -> POSIX path, then every backslash becomes a slash.
std::string MapPath(const std::string& windowsPath);
// The machine hives' folder of an installed product (/etc/kestravue).
const char* GetInstalledSystemRoot();

// VH_SYSTEM_ROOT, else /etc/kestravue where that folder exists, else
// ~/.local/share/varnholt-system (read at every call).
std::string GetSystemRoot();
// VH_USER_ROOT, else $XDG_CONFIG_HOME/varnholt, else ~/.config/varnholt (read at every call).
std::string GetUserRoot();

// The choices behind the two above, given the variables' values (null: unset), whether the
// installed folder exists, and the home folder.
std::string PickSystemRoot(const char* configured, bool installed, const std::string& home);
std::string PickUserRoot(const char* configured, const char* configHome, const std::string& home);
