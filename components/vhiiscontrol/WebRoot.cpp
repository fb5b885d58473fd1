/*
 * Locates the web root as the "WebRoot" entry of the data folder named by the stored setting and
 * checks that requested physical paths resolve inside it. Load must run first: it fills
 * m_dataFolder and m_webRoot, which Resolve compares against.
 */
#include "components/vhiiscontrol/WebRoot.h"

#include "components/vhiiscontrol/NginxConfig.h"
#include "components/vhiiscontrol/TrustedFolder.h"
#include "platform/DataFolderSetting.h"
#include "platform/Paths.h"

#include <sys/stat.h>

namespace
{
const char kWebRootName[] = "WebRoot";
} // namespace

int CWebRoot::Load(std::string& error)
{
    const std::string setting = ReadDataFolderSetting();
    if (setting.empty())
    {
        error = "The product's data folder is not set (registry value ProgDataFolder); there is no "
                "web root to publish.";
        return -1;
    }
    CTrustedFolder dataFolder;
    // The data folder is only read here, so its owner is not checked; its real path after all
    // links becomes the base of the web root.
    if (dataFolder.Open(MapPath(setting), CTrustedFolder::kAnyOwner, error) != 0)
        return -1;
    m_dataFolder = dataFolder.RealPath();
    m_webRoot = m_dataFolder + "/" + kWebRootName;
    struct stat info;
    // StatEntry does not follow links, so a WebRoot that is a link fails this check as not a
    // folder.
    if (dataFolder.StatEntry(kWebRootName, info) != 0 || !S_ISDIR(info.st_mode))
    {
        error = "The product's web root '" + m_webRoot +
                "' is not a folder (a symbolic link is not accepted); it cannot be published.";
        return -1;
    }
    if (!IsSafeConfigPath(m_dataFolder))
    {
        error = "The data folder '" + m_dataFolder +
                "' cannot be written into the web server's configuration: its path holds quotes, "
                "backslashes, '$', ';', braces or control characters.";
        return -1;
    }
    return 0;
}

int CWebRoot::Resolve(const std::string& requested, std::string& realPath, std::string& error) const
{
    CTrustedFolder folder;
    std::string openError;
    // Every link of the requested path is followed by the walk, so the comparison below uses where
    // the path really leads.
    if (folder.Open(requested, CTrustedFolder::kAnyOwner, openError) != 0)
    {
        error = "The physical path '" + requested + "' cannot be served: " + openError;
        return -1;
    }
    realPath = folder.RealPath();
    // The prefix carries a trailing "/", so a sibling such as WebRoot2 does not count as lying
    // below WebRoot.
    if (realPath != m_webRoot && realPath.rfind(m_webRoot + "/", 0) != 0)
    {
        error = "The physical path '" + requested +
                "' cannot be served: it is not the product's "
                "web root '" +
                m_webRoot + "' or a folder below it.";
        return -1;
    }
    return 0;
}
