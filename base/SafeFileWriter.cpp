// Temporary-file-then-rename writing, and whole-file reading with a size limit.
#include "base/SafeFileWriter.h"

#include <windows.h>

#include <atomic>
#include <cwchar>

#include "base/ShiftJis.h"

namespace {

// With the process id, gives each Open its own temporary name; for example, the third Open in
// process 1234 makes "target.~1234-2.tmp". fetch_add keeps names apart when threads open at once.
std::atomic<unsigned> g_tempCounter{0};

}  // namespace

CSafeFileWriter::CSafeFileWriter() : m_failed(false) {}

CSafeFileWriter::~CSafeFileWriter()
{
    // An object destroyed before Commit deletes its temporary file here, so the target stays as it
    // was.
    Discard();
}

bool CSafeFileWriter::IsOpen() const
{
    return m_file.IsValid();
}

bool CSafeFileWriter::Open(const char* path)
{
    Discard();
    std::wstring wide;
    // A narrow path that does not convert cleanly is refused, so no temporary file is made for a
    // path the system would read differently.
    if (!path || !AnsiToUtf16Strict(path, wide)) return false;
    return Open(wide.c_str());
}

bool CSafeFileWriter::Open(const wchar_t* path)
{
    Discard();
    if (!path || !*path) return false;
    // An existing target that could not be written is refused before any work: the rename would
    // otherwise replace a read-only file, or fail only after the whole output was made.
    const DWORD attrs = GetFileAttributesW(path);
    if (attrs != INVALID_FILE_ATTRIBUTES) {
        if (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
        const UniqueHfile probe(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe) return false;
    }
    wchar_t suffix[48];
    std::swprintf(suffix, sizeof suffix / sizeof suffix[0], L".~%lu-%u.tmp",
                  static_cast<unsigned long>(GetCurrentProcessId()), g_tempCounter.fetch_add(1));
    const std::wstring temp = std::wstring(path) + suffix;
    // CREATE_NEW fails rather than take over a file that already has this name; share mode 0 keeps
    // other openers out until Commit.
    m_file.Reset(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!m_file) return false;
    m_target = path;
    m_temp = temp;
    m_failed = false;
    return true;
}

bool CSafeFileWriter::Write(const void* data, size_t n)
{
    if (!m_file || m_failed) return false;
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        // Writes go in pieces of at most 1 GiB so a size_t count never overflows the DWORD
        // parameter. A write that reports 0 bytes counts as a failure, because the loop would
        // otherwise never end.
        const DWORD want = n > 0x40000000u ? 0x40000000u : static_cast<DWORD>(n);
        DWORD done = 0;
        if (!WriteFile(m_file.Get(), p, want, &done, nullptr) || done == 0) {
            m_failed = true;
            return false;
        }
        p += done;
        n -= done;
    }
    return true;
}

bool CSafeFileWriter::Commit()
{
    if (!m_file || m_failed) {
        Discard();
        return false;
    }
    // On disk before the rename: a crash right after it must not leave an empty target.
    bool ok = FlushFileBuffers(m_file.Get()) != FALSE;
    // Release hands the handle to CloseHandle so the owner does not close it a second time; the
    // handle is closed even when the flush failed.
    ok = CloseHandle(m_file.Release()) != FALSE && ok;
    // The rename runs only when flush and close both succeeded.
    ok = ok &&
         MoveFileExW(m_temp.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!ok) {
        m_failed = true;
        // m_temp is still set here, so Discard deletes the temporary file.
        Discard();
        return false;
    }
    // After the rename the temporary name no longer exists, so a later Discard or the destructor
    // has nothing to delete.
    m_temp.clear();
    return true;
}

void CSafeFileWriter::Discard()
{
    m_file.Reset();
    if (!m_temp.empty()) DeleteFileW(m_temp.c_str());
    m_temp.clear();
}

bool CSafeFileWriter::WriteAll(const char* path, const void* data, size_t n)
{
    CSafeFileWriter w;
    // A failed step skips the ones after it, and w's destructor removes the temporary file.
    return w.Open(path) && w.Write(data, n) && w.Commit();
}

unsigned long ReadWholeFile(const char* path, size_t maxSize, std::string& out)
{
    out.clear();
    const UniqueHfile file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    const HANDLE h = file.Get();
    DWORD err = 0;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size)) {
        err = GetLastError();
    } else if (static_cast<unsigned long long>(size.QuadPart) > maxSize) {
        err = ERROR_FILE_TOO_LARGE;
    } else {
        out.resize(static_cast<size_t>(size.QuadPart));
        size_t got = 0;
        while (got < out.size()) {
            DWORD n = 0;
            if (!ReadFile(h, &out[got], static_cast<DWORD>(out.size() - got), &n, nullptr)) {
                err = GetLastError();
                break;
            }
            // Zero bytes read means the file ended early, for example because it shrank after its
            // size was read; out keeps only the bytes actually read.
            if (n == 0) break;
            got += n;
        }
        out.resize(err ? 0 : got);
    }
    return err;
}
