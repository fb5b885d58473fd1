#pragma once
// Where the store lives: <data folder>\Configuration\Config.sdf, the data folder named by the
// registry as the program finds it.

#include "components/vhkvcfg/KvExport.h"

#include <string>

// "ProgDataFolder" of the current user's product key; only when that is empty, the local
// machine's. Trimmed, with a trailing backslash; "" when neither is set.
VH_KVCFG_API std::string ReadRegistryDataFolder();
// The store file's path text below a data folder (with or without a trailing backslash).
VH_KVCFG_API std::string MakeStorePathText(const std::string& dataFolder);
// The same path mapped to the file system.
VH_KVCFG_API std::string MakeStoreFilePath(const std::string& dataFolder);
