// Owns one zlib gzip file.
#pragma once
#include <zlib.h>

class GzFile
{
public:
    explicit GzFile(gzFile file = nullptr) : m_file(file) {}
    ~GzFile() { Close(); }
    GzFile(const GzFile&) = delete;
    GzFile& operator=(const GzFile&) = delete;

    gzFile Get() const { return m_file; }
    explicit operator bool() const { return m_file != nullptr; }
    // Z_OK when everything written reached the file (or the stream read was sound).
    int Close()
    {
        if (!m_file) return Z_STREAM_ERROR;
        int status = gzclose(m_file);
        m_file = nullptr;
        return status;
    }

private:
    gzFile m_file;
};
