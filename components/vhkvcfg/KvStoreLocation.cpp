#include "components/vhkvcfg/KvStoreLocation.h"

#include "platform/DataFolderSetting.h"
#include "platform/Paths.h"

std::string ReadRegistryDataFolder()
{
    return ReadDataFolderSetting();
}

std::string MakeStorePathText(const std::string& dataFolder)
{
    return WithTrailingBackslash(dataFolder) + "Configuration\\Config.sdf";
}

std::string MakeStoreFilePath(const std::string& dataFolder)
{
    return MapPath(MakeStorePathText(dataFolder));
}
