#pragma once
// Host and port checks of the control program.

#include <string>

// Empty, "localhost", ".", this machine's name (full or short), a loopback address or an
// address of one of this machine's interfaces.
bool IsLocalHost(const std::string& host);

// An IPv4 or IPv6 address text (IPv6 with or without brackets).
bool IsIpAddress(const std::string& address);

// The listen text of nginx: "8080" for all addresses, "1.2.3.4:8080", "[::1]:8080".
std::string MakeListenText(const std::string& address, long port);

// True when another socket already holds the port on that address ("" = all addresses).
bool IsPortInUse(const std::string& address, long port);

// Waits until a connection to the port succeeds; false when it does not within the time.
bool WaitForPort(const std::string& address, long port, int timeoutMs);
