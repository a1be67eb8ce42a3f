// File queries over the file-attribute API and the shell's delete operation.
#include "base/FileQuery.h"
#include <windows.h>
#include <shellapi.h>
#include <cstdio>
#include <cstring>

namespace {

const int MaxDelPath = 257;

}  // namespace

int CFileExist(const char* path)
{
    DWORD attr = GetFileAttributesA(path);
    if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    FILE* fp = std::fopen(path, "rb");
    if (fp == nullptr) return 0;
    std::fclose(fp);
    return 1;
}

// The attribute query, unlike the C runtime's stat, accepts "folder\" as well as "folder".
int CFileIsDir(const char* path)
{
    DWORD attr = GetFileAttributesA(path);
    if (attr == INVALID_FILE_ATTRIBUTES) return -1;
    return (attr & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int CFileSize(const char* path)
{
    FILE* fp = std::fopen(path, "rb");
    if (fp == nullptr) return -1;
    std::fseek(fp, 0, SEEK_END);
    long size = std::ftell(fp);
    std::fclose(fp);
    return static_cast<int>(size);
}

int CFileTime(const char* path, long long& time64)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return -1;
    ULARGE_INTEGER t;
    t.LowPart = data.ftLastWriteTime.dwLowDateTime;
    t.HighPart = data.ftLastWriteTime.dwHighDateTime;
    // 100-ns ticks since 1601 to seconds since 1970
    const unsigned long long epochDiff = 11644473600ULL;
    time64 = static_cast<long long>(t.QuadPart / 10000000ULL) - static_cast<long long>(epochDiff);
    return 0;
}

int CDelDir(const char* path)
{
    if (path == nullptr) return -1;
    size_t len = std::strlen(path);
    if (len == 0 || len >= static_cast<size_t>(MaxDelPath)) return -1;
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return -1;
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);

    // the shell wants a list of names ending in an empty one
    char from[MaxDelPath + 1] = {};
    std::memcpy(from, path, len);
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from;
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    if (SHFileOperationA(&op) != 0 || op.fAnyOperationsAborted) return -1;
    return 0;
}
