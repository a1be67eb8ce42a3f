// Directory walks with callbacks: the directory part of a path is listed ("*.*"), optionally into
// sub-folders. kind is 0 for a file, 1 for a directory (before its contents) and -1 for the end
// of a directory (after its contents, with its path including the trailing separator; only when
// directories are reported and never for the folder the walk started in).
#pragma once
#include "base/GroveBase.h"
#include "base/CString.h"

typedef void (*CFindFileProc)(const CString& fullPath, const CString& name, int kind, void* user);
// A negative result for a directory keeps the walk out of it.
typedef int (*CFindFileProc2)(const CString& fullPath, const CString& name, int kind, void* user);
// The result for a directory is the context passed for everything inside it.
typedef void* (*CFindFileProcEx)(const CString& fullPath, const CString& name, int kind, void* user, void* context);

typedef void (*CFindFileProcW)(const CWString& fullPath, const CWString& name, int kind, void* user);
typedef int (*CFindFileProcW2)(const CWString& fullPath, const CWString& name, int kind, void* user);
typedef void* (*CFindFileProcExW)(const CWString& fullPath, const CWString& name, int kind, void* user, void* context);

// Each walk returns how many entries it reported with kind 0 or 1, nested levels included;
// 0 when the folder cannot be listed. Walks keep no shared state, so callbacks may start walks
// of their own and walks may run on several threads at once.
GROVEBASE_API int CFindFile(const char* path, int recursive, int reportDirs, void* user, CFindFileProc cb);
GROVEBASE_API int CFindFile2(const char* path, int recursive, int reportDirs, void* user, CFindFileProc2 cb);
// Always recursive and always reports directories.
GROVEBASE_API int CFindFileEx(const char* path, void* user, void* context, CFindFileProcEx cb);

GROVEBASE_API int CFindFileW(const unsigned short* path, int recursive, int reportDirs, void* user, CFindFileProcW cb);
GROVEBASE_API int CFindFileW2(const unsigned short* path, int recursive, int reportDirs, void* user,
                              CFindFileProcW2 cb);
GROVEBASE_API int CFindFileExW(const unsigned short* path, void* user, void* context, CFindFileProcExW cb);
