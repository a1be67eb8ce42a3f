// Scratch folders and file helpers shared by the container toolkit tests.
#pragma once
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>

// A fresh folder under the temporary path, removed with everything in it at the end.
class ScratchDir
{
public:
    // The name joins the process id, the tick count and a per-process counter, so two folders made
    // in the same tick or by concurrent test processes get different names.
    ScratchDir()
    {
        char base[MAX_PATH + 1] = {};
        // GetTempPathA returns the path with a trailing backslash, so the name can be appended
        // directly.
        GetTempPathA(sizeof base, base);
        static unsigned counter = 0;
        char name[96];
        std::snprintf(name, sizeof name, "fxcrypt-%lu-%lu-%u\\", static_cast<unsigned long>(GetCurrentProcessId()),
                      static_cast<unsigned long>(GetTickCount()), ++counter);
        // m_path ends in a backslash, so File(), List() and RemoveTree() only append names or "*".
        m_path = std::string(base) + name;
        CreateDirectoryA(m_path.c_str(), nullptr);
    }
    ~ScratchDir() { RemoveTree(m_path); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const char* name) const { return m_path + name; }
    // Names of everything in the folder, to see that no temporary file was left behind.
    std::vector<std::string> List() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((m_path + "*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            // FindFirstFileA also reports the "." and ".." entries, which are not content of the
            // folder.
            if (std::string(fd.cFileName) != "." && std::string(fd.cFileName) != "..") names.push_back(fd.cFileName);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
        return names;
    }

private:
    // RemoveDirectoryA removes only empty folders, so every file is deleted and every subfolder
    // emptied recursively first. Subfolder paths get a trailing backslash to match the "*"
    // pattern.
    static void RemoveTree(const std::string& dir)
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = fd.cFileName;
                if (name == "." || name == "..") continue;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(dir + name + "\\");
                else
                    DeleteFileA((dir + name).c_str());
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(dir.c_str());
    }

    std::string m_path;
};

inline bool WriteBytes(const std::string& path, const std::vector<unsigned char>& data)
{
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return false;
    // Empty data still creates or truncates the file. The fclose result counts too, so an error
    // while flushing buffered bytes is reported as failure.
    const bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), fp) == data.size();
    return std::fclose(fp) == 0 && ok;
}

inline bool ReadBytes(const std::string& path, std::vector<unsigned char>& data)
{
    data.clear();
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) data.insert(data.end(), buf, buf + n);
    std::fclose(fp);
    return true;
}

// Deterministic test data: a mix of compressible text runs and pseudo-random bytes.
inline std::vector<unsigned char> MixedBytes(size_t n, unsigned seed = 1)
{
    std::vector<unsigned char> v(n);
    // Each seed starts the generator at a different state, so different sizes or seeds give
    // different random stretches.
    unsigned x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Data alternates in 4096-byte stretches. For example, i = 5000 gives (5000 >> 12) & 1 =
        // 1, a random byte, and i = 9000 gives 0, text again.
        const bool text = ((i >> 12) & 1) == 0;
        // Text bytes repeat a 20-character phrase. Random bytes take bits 16 to 23 of the linear
        // congruential state.
        v[i] = text ? static_cast<unsigned char>("association manager "[i % 20]) : static_cast<unsigned char>(x >> 16);
    }
    return v;
}
