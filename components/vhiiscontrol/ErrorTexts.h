#pragma once
// The error texts of the control program. Three of them carry the markers by which the tool
// recognises a remote host, a refused access and a missing web server.

#include <string>

std::string RemoteHostError(const std::string& host);
std::string AccessError(const std::string& action, const std::string& path, int error);
std::string NoNginxError(const std::string& what);
// A failed file operation: the access marker for permission errors, a plain text otherwise.
std::string FileError(const std::string& action, const std::string& path, int error);
// The output of a failed nginx run (or how it ended, when it printed nothing), with the access
// marker when nginx was refused access.
std::string NginxRunError(const std::string& what, const std::string& output, int status);
