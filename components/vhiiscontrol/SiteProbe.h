#pragma once
// The proof that a new site is served: one GET of "/" on its port, over TLS for an HTTPS site
// (the site's own certificate is not verified: the probe only asks the local web server).

#include <string>

struct SiteProbeResult
{
    int status = 0;     // the HTTP status; 0 when no answer came
    std::string detail; // why there was no answer
};

// Connects to the address (a listen address; all addresses are asked on loopback) and asks for
// "/", retrying while the port is not open yet, until the time is up.
SiteProbeResult ProbeSite(const std::string& listenAddress, long port, bool https, int timeoutMs);
