#include "components/vhkvcfg/KvStoreLocation.h"

#include "platform/DataFolderSetting.h"
#include "platform/Paths.h"
#include "platform/ProductKeys.h"

std::string ReadRegistryDataFolder()
{
    return ReadDataFolderSetting();
}

std::string MakeStorePathText(const std::string& dataFolder)
{
    return WithTrailingBackslash(dataFolder) + kStoreRelativePath;
}

std::string MakeStoreFilePath(const std::string& dataFolder)
{
    return MapPath(MakeStorePathText(dataFolder));
}
