// Quick questions about a path (exists, folder, size, time) and deleting a file or folder tree.
#pragma once
#include "base/GroveBase.h"

// 1 when the path is a file that can be opened for reading, else 0 (a folder gives 0).
GROVEBASE_API int CFileExist(const char* path);
// 1 for a folder, 0 for a file, -1 when the path does not exist. A trailing separator is allowed.
GROVEBASE_API int CFileIsDir(const char* path);
// Length in bytes, -1 when the file cannot be opened.
GROVEBASE_API int CFileSize(const char* path);
// 0 with the last-modification time (seconds since 1970-01-01 UTC) in time64, or -1 when the path
// does not exist (time64 is then left alone).
GROVEBASE_API int CFileTime(const char* path, long long& time64);
// Deletes the file or folder tree permanently, silently, without confirmation or error dialogs,
// after making the item's attributes normal. 0 on success, -1 on failure; paths of 257 characters
// or more are refused with -1.
GROVEBASE_API int CDelDir(const char* path);
