#pragma once
// The data folder as the registry names it, read the same way by every program of the product.

#include <string>

// "ProgDataFolder" of the current user's product key; only when that is empty, the local
// machine's. A value that is not text (REG_SZ or REG_EXPAND_SZ) or does not fit 510 characters
// reads as empty. Trimmed, with a trailing backslash; "" when neither is set.
std::string ReadDataFolderSetting();
// The folder text with one trailing backslash; "" stays "".
std::string WithTrailingBackslash(const std::string& folder);
