// Scratch folders and small file helpers shared by the file, walk and buffer tests.
#pragma once
#include <windows.h>
#include <cstdio>
#include <string>

namespace fxtest {

// Deletes a file or a whole folder depth-first and ignores every error; a missing path returns at
// once.
inline void RemoveTree(const std::string& path)
{
    DWORD attr = GetFileAttributesA(path.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES) return;
    // Clearing the attributes first lets read-only files and folders be deleted.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attr & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA(path.c_str());
        return;
    }
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = d.cFileName;
            // Every entry but the dot entries is removed before the folder itself, because
            // RemoveDirectoryA needs an empty folder.
            if (name != "." && name != "..") RemoveTree(path + "\\" + name);
        } while (FindNextFileA(h, &d));
        FindClose(h);
    }
    RemoveDirectoryA(path.c_str());
}

// A unique empty folder under the temporary directory, removed with everything in it at the end.
class TempDir
{
public:
    explicit TempDir(const char* tag)
    {
        // InterlockedIncrement keeps the counter unique even when folders are made on several
        // threads at once.
        static LONG counter = 0;
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        char name[MAX_PATH + 64];
        // Temp path, tag, process id, counter and tick count together keep names distinct within
        // and across processes.
        std::snprintf(name, sizeof(name), "%sfxb_%s_%lu_%ld_%lu", tmp, tag, GetCurrentProcessId(),
                      InterlockedIncrement(&counter), GetTickCount());
        m_path = name;
        // Clears any leftover with the same name, so every test starts from an empty folder.
        RemoveTree(m_path);
        CreateDirectoryA(m_path.c_str(), nullptr);
    }
    ~TempDir() { RemoveTree(m_path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder without a trailing separator.
    const std::string& Path() const { return m_path; }
    // Joins with one backslash; rel may itself hold further backslashes.
    std::string operator/(const std::string& rel) const { return m_path + "\\" + rel; }

private:
    std::string m_path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    FILE* fp = std::fopen(path.c_str(), "wb");
    // Failures are silent; a test notices them only when a later read or check fails.
    if (!fp) return;
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);
}

inline std::string ReadBytes(const std::string& path)
{
    std::string out;
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) return out;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), fp)) > 0) out.append(chunk, n);
    std::fclose(fp);
    return out;
}

inline void MakeDir(const std::string& path)
{
    // A failure, including a folder that already exists, is ignored.
    CreateDirectoryA(path.c_str(), nullptr);
}

}  // namespace fxtest
