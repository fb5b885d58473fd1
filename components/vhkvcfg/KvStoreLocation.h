#pragma once
// Where the store lives: <data folder>\Configuration\Config.sdf, the data folder named by the
// registry as the program finds it; or, when the connection file
// <data folder>\Configuration\Config.pgservice is there, the PostgreSQL database it names.

#include "components/vhkvcfg/KvExport.h"

#include <string>

enum class EKvBackend
{
    Sqlite,
    Postgres,
};

struct SKvStoreTarget
{
    EKvBackend backend = EKvBackend::Sqlite;
    // The store file's path, or the libpq connection text.
    std::string location;
    // Not 0 when the connection file is refused; cause tells why.
    int failCode = 0;
    std::string cause;
};

// "ProgDataFolder" of the current user's product key; only when that is empty, the local
// machine's. Trimmed, with a trailing backslash; "" when neither is set.
VH_KVCFG_API std::string ReadRegistryDataFolder();
// The store file's path text below a data folder (with or without a trailing backslash).
VH_KVCFG_API std::string MakeStorePathText(const std::string& dataFolder);
// The same path mapped to the file system.
VH_KVCFG_API std::string MakeStoreFilePath(const std::string& dataFolder);
// The connection file's path text below a data folder.
VH_KVCFG_API std::string MakeConnectionFilePathText(const std::string& dataFolder);
// The store of the data folder: the database of its connection file, else its store file.
SKvStoreTarget LocateStore(const std::string& dataFolder);
SKvStoreTarget MakeSqliteTarget(const std::string& dataFolder);
SKvStoreTarget MakePostgresTarget(const std::string& connectionText);
