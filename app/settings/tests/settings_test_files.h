// Scratch folders and whole-file byte helpers for the settings store tests.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// A string literal with embedded zero bytes, all of it.
#define SETTINGS_BYTES(lit) std::string(lit, sizeof(lit) - 1)

namespace settings_test {

// A folder of its own under the temporary directory, removed with everything in it.
class ScratchDir
{
public:
    ScratchDir()
    {
        static int counter = 0;
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        for (;;) {
            char name[MAX_PATH + 64];
            snprintf(name, sizeof name, "%sfxset_%lu_%lu_%d", tmp, GetCurrentProcessId(), GetTickCount(), ++counter);
            if (CreateDirectoryA(name, nullptr)) {
                m_path = name;
                break;
            }
        }
    }
    ~ScratchDir()
    {
        for (const std::string& f : List("*")) {
            SetFileAttributesA(f.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(f.c_str());
        }
        RemoveDirectoryA(m_path.c_str());
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string File(const std::string& name) const { return m_path + "\\" + name; }
    const std::string& Path() const { return m_path; }

    // Full paths of the files matching pattern.
    std::vector<std::string> List(const char* pattern) const
    {
        std::vector<std::string> out;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((m_path + "\\" + pattern).c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return out;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) out.push_back(File(fd.cFileName));
        } while (FindNextFileA(h, &fd));
        FindClose(h);
        return out;
    }

private:
    std::string m_path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// The file's bytes, or "<missing>" when it cannot be opened.
inline std::string ReadBytes(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    std::string s;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

// Control and high bytes as \xNN so a failing comparison shows what differs.
inline std::string Visible(const std::string& s)
{
    std::string o;
    char b[8];
    for (unsigned char c : s) {
        if (c == '\r')
            o += "\\r";
        else if (c == '\n')
            o += "\\n\n";
        else if (c < 32 || c >= 127) {
            snprintf(b, sizeof b, "\\x%02x", c);
            o += b;
        } else
            o += static_cast<char>(c);
    }
    return o;
}

}  // namespace settings_test
