#pragma once
// The connection file that points a data folder at a PostgreSQL store: one line with a libpq
// connection text ("service=NAME", key=value pairs or a URI) without a password; empty lines and
// lines starting with # are left out. The file is outside input: it must be a regular file (a
// symbolic link is not followed) of at most 4 KiB.

#include <string>

// 0 and the text; 25007 when there is no such file; else 25201 (not readable) or 25004 (not
// a regular file, too large, not one line, holds a password) with the cause.
int ReadConnectionFile(const std::string& path, std::string& text, std::string& cause);
// Replaces the file atomically (mode 0660) after checking the text as a read would.
int WriteConnectionFile(const std::string& path, const std::string& text, std::string& cause);
