// Wide-path file helpers: names are UTF-16 end to end so that any name a record can hold works.
#include "packer/PackFiles.h"
#include <cstdio>
#include "base/FindFile.h"

namespace packfs {

namespace {

// ReadFile and WriteFile move at most this much per call.
constexpr size_t kMaxIoCall = 1u << 30;

std::wstring Wide(const CWString& s)
{
    return std::wstring(s.GetW());
}

// Shared with RemoveVisit through the walk's user pointer: a failed deletion clears ok, but the
// walk goes on, so as much as possible is removed.
struct RemoveWalk {
    bool ok = true;
};

// Kind 1 is a folder, and only a linked one is acted on. Kind -1 removes a folder with
// RemoveDirectoryW, which succeeds only once the folder is empty. Any other kind is deleted as a
// file. Attributes are cleared first so that DeleteFileW can remove read-only files.
int RemoveVisit(const CWString& fullPath, const CWString&, int kind, void* user)
{
    auto* walk = static_cast<RemoveWalk*>(user);
    std::wstring path = Wide(fullPath);
    if (kind == 1) {
        DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            // A linked folder: remove the link, never what it points to.
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!::RemoveDirectoryW(path.c_str())) walk->ok = false;
            return -1;
        }
        return 0;
    }
    if (kind == -1) {
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!::RemoveDirectoryW(path.c_str())) walk->ok = false;
        return 0;
    }
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!::DeleteFileW(path.c_str())) walk->ok = false;
    return 0;
}

// fromLength is the length of the source root, so that cutting it off a visited path and putting
// to in front moves the path into the copy; ok turns false at the first failure.
struct CopyWalk {
    size_t fromLength;
    std::wstring to;
    bool ok = true;
};

// Once ok is false, every later visit returns -1. Folders are created at kind 1, so kind -1 needs
// no work. Example: from C:\a (length 4), the visit of C:\a\b\c.txt targets to + \b\c.txt.
int CopyVisit(const CWString& fullPath, const CWString&, int kind, void* user)
{
    auto* walk = static_cast<CopyWalk*>(user);
    if (!walk->ok || kind == -1) return -1;
    std::wstring target = walk->to + Wide(fullPath).substr(walk->fromLength);
    if (kind == 1) {
        if (!::CreateDirectoryW(target.c_str(), nullptr)) walk->ok = false;
        return walk->ok ? 0 : -1;
    }
    // With the fail-if-exists flag set, an existing target counts as a failure rather than being
    // overwritten.
    if (!::CopyFileW(fullPath.GetW(), target.c_str(), TRUE)) walk->ok = false;
    return 0;
}

}  // namespace

// A single WriteFile call moves at most kMaxIoCall bytes and may write fewer, hence the loop. A
// call that reports zero bytes written counts as failure, so the loop cannot spin.
bool WriteAll(HANDLE h, const void* data, size_t n)
{
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        DWORD chunk = static_cast<DWORD>(n < kMaxIoCall ? n : kMaxIoCall);
        DWORD written = 0;
        if (!::WriteFile(h, p, chunk, &written, nullptr) || written == 0) return false;
        p += written;
        n -= written;
    }
    return true;
}

// A read of zero bytes means the file ended before n bytes arrived, which is a failure.
bool ReadAll(HANDLE h, void* data, size_t n)
{
    char* p = static_cast<char*>(data);
    while (n > 0) {
        DWORD chunk = static_cast<DWORD>(n < kMaxIoCall ? n : kMaxIoCall);
        DWORD got = 0;
        if (!::ReadFile(h, p, chunk, &got, nullptr) || got == 0) return false;
        p += got;
        n -= got;
    }
    return true;
}

// Example: "C:/x/" becomes "C:\x", while "C:\" and a lone "\" stay as they are.
std::wstring Normalise(const std::wstring& path)
{
    std::wstring out = path;
    for (auto& c : out) {
        if (c == L'/') c = L'\\';
    }
    while (out.size() > 1 && out.back() == L'\\' && !(out.size() == 3 && out[1] == L':')) out.pop_back();
    return out;
}

// Examples: "C:\a\b" gives "C:\a", "C:\a" and "C:\" give "C:\", and "name" gives "".
std::wstring ParentOf(const std::wstring& path)
{
    size_t at = path.find_last_of(L'\\');
    if (at == std::wstring::npos) return std::wstring();
    if (at == 2 && path[1] == L':') return path.substr(0, 3);
    return path.substr(0, at);
}

std::wstring LastComponent(const std::wstring& path)
{
    // The colon is a separator too, so "C:name" gives "name".
    size_t at = path.find_last_of(L"\\:");
    return at == std::wstring::npos ? path : path.substr(at + 1);
}

Kind KindOf(const std::wstring& path)
{
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    // Any path whose attributes cannot be read also counts as Missing.
    if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
}

// Returns true when nothing exists at the path. Only the top folder's own removal and the walk's
// ok flag decide the result.
bool RemoveTree(const std::wstring& path)
{
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ::DeleteFileW(path.c_str()) != FALSE;
    RemoveWalk walk;
    // A linked folder is removed as a link without walking into its target.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CFindFileW2(reinterpret_cast<const unsigned short*>((path + L"\\").c_str()), 1, 1, &walk, RemoveVisit);
    }
    return ::RemoveDirectoryW(path.c_str()) != FALSE && walk.ok;
}

bool CopyTree(const std::wstring& from, const std::wstring& to)
{
    // Creating the target first means that an existing target fails at once and is left alone.
    if (!::CreateDirectoryW(to.c_str(), nullptr)) return false;
    CopyWalk walk{from.size(), to};
    CFindFileW2(reinterpret_cast<const unsigned short*>((from + L"\\").c_str()), 1, 1, &walk, CopyVisit);
    if (!walk.ok) RemoveTree(to);
    return walk.ok;
}

std::wstring UniqueSibling(const std::wstring& path, const wchar_t* suffix)
{
    // The process ID and a counter shared by all calls and raised atomically keep names from
    // different threads and processes apart. Example: "D:\out" with ".~cfnew" gives
    // "D:\out.~cfnew1234.1".
    static LONG counter = 0;
    for (;;) {
        wchar_t tail[64];
        std::swprintf(tail, 64, L"%ls%lu.%ld", suffix, ::GetCurrentProcessId(), ::InterlockedIncrement(&counter));
        std::wstring candidate = path + tail;
        if (::GetFileAttributesW(candidate.c_str()) == INVALID_FILE_ATTRIBUTES) return candidate;
    }
}

bool ReplaceWith(const std::wstring& ready, const std::wstring& destination)
{
    bool folder = KindOf(ready) == Kind::Folder;
    // Staging beside the destination keeps the final rename within one volume.
    std::wstring staged = UniqueSibling(destination, L".~cfnew");
    // Files may be copied across volumes by this move; folders have no such flag.
    if (!::MoveFileExW(ready.c_str(), staged.c_str(), folder ? 0 : MOVEFILE_COPY_ALLOWED)) {
        // Folders do not move across volumes; copy them beside the destination instead.
        if (!folder || !CopyTree(ready, staged)) {
            RemoveTree(staged);
            return false;
        }
    }
    std::wstring aside;
    // Only an existing destination is moved aside.
    if (KindOf(destination) != Kind::Missing) {
        aside = UniqueSibling(destination, L".~cfold");
        if (!::MoveFileExW(destination.c_str(), aside.c_str(), 0)) {
            RemoveTree(staged);
            return false;
        }
    }
    // Write-through makes the call return only once the move has been flushed to disk.
    if (!::MoveFileExW(staged.c_str(), destination.c_str(), MOVEFILE_WRITE_THROUGH)) {
        // The old item goes back under its name; the result of this move is not checked.
        if (!aside.empty()) ::MoveFileExW(aside.c_str(), destination.c_str(), 0);
        RemoveTree(staged);
        return false;
    }
    // The new item is in place; an old one that will not go away is only left-over clutter.
    if (!aside.empty()) RemoveTree(aside);
    return true;
}

}  // namespace packfs
