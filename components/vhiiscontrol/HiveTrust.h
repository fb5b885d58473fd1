#pragma once
// Whom the control program believes when it runs as root: its settings name the programs it
// runs and the folders it publishes, so whoever may change the hives it reads could make it run
// anything as root.

#include <string>

// 0 when the hive file may be trusted by root: a regular file that root owns and that neither
// its group nor others may write, or no file at all (no settings), below folders that root owns
// and that their group and others may not change (a sticky folder of root's is fine), up to "/".
// -1 with the reason otherwise.
int CheckHiveTrust(const std::string& hivePath, std::string& error);

// Run as root: CheckHiveTrust of the machine hive and the user hive; otherwise nothing to check.
int CheckSettingsTrust(std::string& error);
