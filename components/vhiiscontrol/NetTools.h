#pragma once
// Host and port checks of the control program.

#include "platform/UniqueFd.h"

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

// True when this machine can listen on IPv6 (its loopback can be bound).
bool IsIpv6Usable();

// Where to knock for a site that listens on the address: loopback for all addresses.
std::string ConnectAddress(const std::string& listenAddress);

// A connected stream socket (not open, and failure set to the errno, when the connection
// failed).
CUniqueFd ConnectTo(const std::string& address, long port, int& failure);

// Waits until nothing accepts connections on the port any more; false when the time is up.
bool WaitUntilPortClosed(const std::string& listenAddress, long port, int timeoutMs);
