// Names the association engine and the backup share: key paths, the program's class name and
// the checks that keep an extension text from naming anything but one extension.
#pragma once
#include "base/CString.h"

extern const char kAssocFileExtsKey[];      // below HKEY_CURRENT_USER
extern const char kAssocShellFoldersKey[];  // below HKEY_CURRENT_USER
extern const char kAssocClassPrefix[];      // "Fextor": a class starting so is the program's own

// "Fextor." + ext + ".File"
CString AssocClassName(const CString& ext);

// False for an empty text and for any text with a path separator, drive colon, wildcard, quote,
// < > | or control character: such a text could reach outside its own key or backup file.
// Double-byte characters are stepped over whole, so a trail byte 0x5C is not taken for "\".
bool AssocExtIsSafe(const char* ext);

// True for the extensions that start programs (exe, com, bat, cmd, pif, scr, lnk, any case).
bool AssocExtRunsPrograms(const char* ext);

// False for class names that must never be deleted as a whole tree: empty, a path, another
// extension's key, or one of the structural keys of HKEY_CLASSES_ROOT (CLSID, Interface, ...).
bool AssocClassIsDeletable(const char* className);
