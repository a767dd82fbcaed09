#pragma once
// Host folders the engine needs, given in engine form (CP932, "Z:\..." for "/", ending in
// "\"). Each returns false when the folder is unknown or its name has no CP932 form.
#include <string>

// The process's working folder.
bool GetHostWorkingFolder(std::string& engineFolder);
// The temporary folder ($TMPDIR when absolute, else /tmp).
bool GetHostTempFolder(std::string& engineFolder);
// The application-data folder ($XDG_DATA_HOME when absolute, else $HOME/.local/share).
bool GetHostDataHomeFolder(std::string& engineFolder);
