// Where "Fxlink.ini" lives and how its four sections ("Exts", "Files", "FileDlg", "Window") are
// read into and written from the program's objects.
#pragma once
#include "app/settings/SetDlgModel.h"
#include "base/CString.h"
#include "base/Vector.h"

// A "Max" above this is taken for a damaged file rather than a list: only the indexes up to the
// highest numbered key present (and at most this many) are read, so a stray huge number cannot
// make the program build and save billions of empty entries.
enum { kSettingsListCap = 100000 };

// "<application data>\Fextor\" with the folder created on demand; "Fextor\" (relative to the
// current folder) when the special folder cannot be had.
CString GetFextorDataDir();
// The data folder followed by "Fxlink.ini".
CString GetFextorIniPath();

// Replaces the model by section "Exts" of the file at iniPath (a missing file gives no entries).
void LoadExtsFrom(const char* iniPath, SetDlgModel& model);
// Writes the model to section "Exts", every other line of the file kept. False when the file
// could not be written (it then stays as it was).
bool SaveExtsTo(const char* iniPath, SetDlgModel& model);

// Replaces files by the paths of section "Files"; a missing numbered key gives "/*error*/".
void LoadFiles(const char* iniPath, Vector<CString>& files);
bool SaveFiles(const char* iniPath, Vector<CString>& files);

// Section "FileDlg", key "Dir" (default "").
CString LoadFileDlgDir(const char* iniPath);
bool SaveFileDlgDir(const char* iniPath, const char* dir);

// Section "Window", keys "X" and "Y" (default 0 each).
void LoadWindowPos(const char* iniPath, int& x, int& y);
bool SaveWindowPos(const char* iniPath, int x, int y);
