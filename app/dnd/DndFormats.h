// Names and numbers the drag-and-drop objects share with the pages.
#pragma once
#include <windows.h>

// Posted by a drop target to its window after a drop; the window hands it back to the target.
const UINT WM_DEFERRED_DROP = WM_USER + 700;  // 0x6BC

// The user-data format of a target or source unless replaced.
const char kDefaultUserFormat[] = "SW32 User Data";
// The program's own user-data format: a record with an icon number rides along an icon drag.
const char kFxlinkUserFormat[] = "Fxlink UserData";

const char kShellIdListFormat[] = "Shell IDList Array";
const char kFileNameMapFormat[] = "FileNameMapW";
const char kUrlFormat[] = "UniformResourceLocator";
const char kFileDescriptorFormat[] = "FileGroupDescriptorW";
const char kFileContentsFormat[] = "FileContents";
