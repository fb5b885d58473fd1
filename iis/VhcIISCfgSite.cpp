/*
 * Builds one IIS site description from a delimited record. The fields come in the order CreateSite
 * writes them: server, name, physical path, a reserved field, HTTP port and HTTPS port. Each port
 * is read with 0 passed as its default.
 */
#include "iis/VhcIISCfgSite.h"

CVhcIISCfgSite::CVhcIISCfgSite() : CVhcBase(nullptr, 0) {}

CVhcIISCfgSite::CVhcIISCfgSite(const char* record, const char* separator) : CVhcBase(nullptr, 0)
{
    const CVhcString text(record);
    text.GetField(separator, "", Server, 0);
    text.GetField(separator, "", SiteName, 1);
    text.GetField(separator, "", PhysicalPath, 2);
    text.GetField(separator, "", Reserved, 3);
    HttpPort = text.GetFieldNumber(separator, 0, 4);
    HttpsPort = text.GetFieldNumber(separator, 0, 5);
}

CVhcIISCfgSite::CVhcIISCfgSite(const CVhcIISCfgSite& other)
    : CVhcBase(nullptr, 0), Server(other.Server), SiteName(other.SiteName),
      PhysicalPath(other.PhysicalPath), Reserved(other.Reserved), HttpPort(other.HttpPort),
      HttpsPort(other.HttpsPort)
{
}

CVhcIISCfgSite::~CVhcIISCfgSite() = default;

void CVhcIISCfgSite::Reset()
{
    Server.Assign("");
    SiteName.Assign("");
    PhysicalPath.Assign("");
    Reserved.Assign("");
    HttpPort = 0;
    HttpsPort = 0;
}
