// Names the association engine and the backup share: key paths, the program's class name and
// the checks that keep an extension text from naming anything but one extension.
#pragma once
#include "base/CString.h"

extern const char kAssocFileExtsKey[];      // below HKEY_CURRENT_USER
extern const char kAssocShellFoldersKey[];  // below HKEY_CURRENT_USER
extern const char kAssocClassPrefix[];      // "Fextor": a class starting so is the program's own

// "Fextor." + ext + ".File"
CString AssocClassName(const CString& ext);

// False for an empty text, for a text that the system's ANSI code page does not convert cleanly
// (an invalid sequence, a lead byte without its trail byte) and for any text whose converted
// characters include a path separator, drive colon, wildcard, quote, < > | or control character:
// such a text could reach outside its own key or backup file, or split the tool's command line.
bool AssocExtIsSafe(const char* ext);

// True when keyName (empty allowed) can stand between double quotes on the registry tool's command
// line: it converts cleanly and holds no quote or control character.
bool AssocKeyNameIsQuotable(const char* keyName);

// True for the extensions that start programs (exe, com, bat, cmd, pif, scr, lnk, any case).
bool AssocExtRunsPrograms(const char* ext);

// True when the file system takes fileName for a device (CON, PRN, AUX, NUL, CONIN$, CONOUT$,
// COM1-9, LPT1-9), whatever follows its first dot: "aux.0.reg" is the AUX device, not a file.
bool AssocNameIsDevice(const char* fileName);

// False for class names that must never be deleted as a whole tree: empty, unconvertible, a path,
// quoted, another extension's key, or one of the structural keys of HKEY_CLASSES_ROOT (CLSID,
// Interface, ...).
bool AssocClassIsDeletable(const char* className);
