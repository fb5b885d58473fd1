#pragma once
// Where the product lives, found through the registry: program folder, data folder, the server
// name derived from it, the help manual, and whether the engine's data is on another machine.

#include "common/VhcString.h"
#include "platform/ProductKeys.h"

// The product key under the local-machine and the current-user hives.

// "ProgFilesFolder" of the local machine, trimmed, with a trailing backslash (or empty); the
// value is written back in that form.
CVhcString& GetProgramFolder(CVhcString& result);
// "ProgDataFolder" of the current user, or of the local machine when the user's value is the
// empty text; trimmed, with a trailing backslash (or empty).
CVhcString& GetDataFolder(CVhcString& result);
// The server of a UNC data folder, else this computer's name ("localhost" when it has none).
CVhcString& GetServerName(const char* dataFolder, CVhcString& result);
// The help manual below the program folder with the anchor appended.
CVhcString& GetHelpPath(const char* anchor, CVhcString& result);
// 1 when the data folder is a UNC path.
int IsEngineRemote();
