// CSafeFileWriter: replaces a file only once its new content is complete and on disk.
//
// The bytes go to a temporary file beside the target (same folder, so the final rename never
// crosses volumes), are flushed to disk, and the temporary file is then renamed over the target
// with write-through. A failure at any step, or an object destroyed before Commit(), removes the
// temporary file and leaves the target exactly as it was.
#pragma once
#include <cstddef>
#include <string>

#include "base/GroveBase.h"
#include "base/UniqueHandle.h"

class GROVEBASE_API CSafeFileWriter
{
public:
    CSafeFileWriter();
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    // Creates the temporary file for path. False, with nothing created, for an empty path, a
    // target that is a folder, read-only or cannot be opened for writing, or a folder where no
    // file can be made. A narrow path is read in the ANSI code page, as the "A" functions would.
    bool Open(const char* path);
    bool Open(const wchar_t* path);
    // Appends n bytes; false once any write failed (later writes are then refused too).
    bool Write(const void* data, size_t n);
    // Flushes, closes and renames the temporary file over the target. False when anything failed
    // since Open; the target is then untouched.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Discard();

    bool IsOpen() const;

    // Open, Write and Commit in one call.
    static bool WriteAll(const char* path, const void* data, size_t n);

private:
    UniqueHfile m_file;  // the temporary file
    std::wstring m_target;
    std::wstring m_temp;
    bool m_failed;
};

// Reads the whole file at path into out, refusing files larger than maxSize. Returns 0 on
// success, otherwise the Win32 error (ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND for a missing
// file, ERROR_FILE_TOO_LARGE beyond maxSize); out is then empty.
GROVEBASE_API unsigned long ReadWholeFile(const char* path, size_t maxSize, std::string& out);
