// Where this run keeps its settings: the per-user data folder, or a folder a test chose.
#pragma once
#include "base/CString.h"

// The data folder with a trailing backslash (created on demand).
CString FxDataFolder();
// The data folder followed by "Fxlink.ini".
CString FxIniPath();
// An empty folder puts the per-user data folder back.
void FxSetDataFolder(const CString& folder);
