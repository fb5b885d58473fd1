#pragma once
// One web site as the IIS control program reports it: server##name##path##reserved##http##https.

#include "common/VhcBase.h"
#include "common/VhcString.h"

class CVhcIISCfgSite : public CVhcBase
{
public:
    CVhcIISCfgSite();
    // Fields 0 to 3 with an empty default, the ports with the default 0.
    CVhcIISCfgSite(const char* record, const char* separator);
    CVhcIISCfgSite(const CVhcIISCfgSite& other);
    CVhcIISCfgSite& operator=(const CVhcIISCfgSite&) = delete;
    ~CVhcIISCfgSite() override;

    void Reset();

    CVhcString Server; // the IIS host of a create request; kept, never shown
    CVhcString SiteName;
    CVhcString PhysicalPath;
    CVhcString Reserved; // empty in create requests; kept, never shown
    LONG HttpPort = 0;
    LONG HttpsPort = 0;
};
