// Crateforge benchmark helper: makes the tree that bench/crateforge.sh packs and unpacks, and runs
// the unpack engine on its own (no window) so that its time can be told apart from the dialog's.
//   bench_crateforge make FOLDER          2,000 files, 100 MiB, half text and half random bytes
//   bench_crateforge unpack SET FOLDER    prints unpack_ms
#include <windows.h>
#include <cstdio>
#include <string>
#include "packer/CPackProgress.h"
#include "packer/CUnpacker.h"

namespace {

constexpr int kFiles = 2000;
constexpr int kFilesPerFolder = 100;
constexpr uint64_t kTotalBytes = 100ull << 20;

uint32_t g_state = 2463534242u;
uint32_t Next()
{
    g_state ^= g_state << 13;
    g_state ^= g_state >> 17;
    g_state ^= g_state << 5;
    return g_state;
}

std::wstring Wide(const char* s)
{
    wchar_t buffer[MAX_PATH * 2];
    ::MultiByteToWideChar(CP_ACP, 0, s, -1, buffer, MAX_PATH * 2);
    return buffer;
}

bool Write(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
    return ok && written == bytes.size();
}

// Sizes vary around the mean; text files read like settings, the others are random bytes.
int Make(const std::wstring& root)
{
    static const char* const kWords[] = {"Exts",    "Files",    "Window", "Fextor", "open",
                                         "command", "icon",     "=",      "\"%1\"", "C:\\Program Files\\",
                                         ".txt",    "ShellNew", "\r\n"};
    ::CreateDirectoryW(root.c_str(), nullptr);
    const uint64_t mean = kTotalBytes / kFiles;
    uint64_t left = kTotalBytes;
    for (int i = 0; i < kFiles; ++i) {
        std::wstring folder = root + L"\\set" + std::to_wstring(i / kFilesPerFolder);
        if (i % kFilesPerFolder == 0) ::CreateDirectoryW(folder.c_str(), nullptr);
        uint64_t size = (i == kFiles - 1) ? left : mean / 2 + Next() % mean;
        if (size > left) size = left;
        left -= size;
        std::string bytes;
        bytes.reserve(size);
        bool text = i % 2 == 0;
        while (bytes.size() < size) {
            if (text)
                bytes += kWords[Next() % (sizeof kWords / sizeof kWords[0])];
            else
                bytes.push_back(static_cast<char>(Next() >> 24));
        }
        bytes.resize(size);
        if (!Write(folder + L"\\file" + std::to_wstring(i) + (text ? L".ini" : L".bin"), bytes)) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "make") return Make(Wide(argv[2]));
    if (argc == 4 && std::string(argv[1]) == "unpack") {
        CSilentProgress silent;
        LARGE_INTEGER f, a, b;
        ::QueryPerformanceFrequency(&f);
        ::QueryPerformanceCounter(&a);
        int code = CUnpacker(silent).Unpack(Wide(argv[2]), Wide(argv[3]), "FXLK");
        ::QueryPerformanceCounter(&b);
        std::printf("unpack_ms %lld\ncode %d\n", (b.QuadPart - a.QuadPart) * 1000 / f.QuadPart, code);
        return code;
    }
    std::fprintf(stderr, "bench_crateforge make FOLDER | unpack SET FOLDER\n");
    return 2;
}
