/*
 * Builds the paths below a data folder and chooses the store from them. When reading the
 * connection file reports it missing, the result is the folder's SQLite store file. Otherwise the
 * result is a PostgreSQL target holding the file's text, with the read's code and cause passed on
 * for the caller to act on.
 */
#include "components/vhkvcfg/KvStoreLocation.h"

#include "components/vhkvcfg/KvConnectionFile.h"
#include "components/vhkvcfg/KvErrorCodes.h"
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

std::string MakeConnectionFilePathText(const std::string& dataFolder)
{
    return WithTrailingBackslash(dataFolder) + kStoreConnectionRelativePath;
}

SKvStoreTarget LocateStore(const std::string& dataFolder)
{
    std::string text;
    std::string cause;
    const int code =
        ReadConnectionFile(MapPath(MakeConnectionFilePathText(dataFolder)), text, cause);
    // Only a missing file falls back to SQLite; any other read failure still gives a Postgres
    // target, whose failCode is then non-zero.
    if (code == KV_ERR_FILE_MISSING)
        return MakeSqliteTarget(dataFolder);
    SKvStoreTarget target = MakePostgresTarget(text);
    target.failCode = code;
    target.cause = cause;
    return target;
}

SKvStoreTarget MakeSqliteTarget(const std::string& dataFolder)
{
    SKvStoreTarget target;
    target.location = MakeStoreFilePath(dataFolder);
    return target;
}

SKvStoreTarget MakePostgresTarget(const std::string& connectionText)
{
    SKvStoreTarget target;
    target.backend = EKvBackend::Postgres;
    target.location = connectionText;
    return target;
}
