// A thin object over one C runtime stream: open, read and write bytes, multibyte characters and lines.
#pragma once
#include <cstdio>
#include "base/GroveBase.h"
#include "base/CString.h"

// Holds one stream pointer (null when closed). Copies refer to the same stream, and the destructor
// does not close it: whoever opened the stream closes it with Close or PClose. Operations other
// than Open/POpen need an open stream.
class GROVEBASE_API CFile
{
public:
    // The longest line Gets returns, in bytes.
    enum : int { MaxLine = 1023 };

    CFile() : m_fp(nullptr) {}
    explicit CFile(FILE* fp) : m_fp(fp) {}
    virtual ~CFile();

    // 1 on success, else 0 (the object then keeps what it held before).
    int Open(const char* path, const char* mode);
    int Open(const unsigned short* path, const unsigned short* mode);
    int POpen(const char* command, const char* mode);
    // The command's exit status, or -1 without a pipe.
    int PClose();
    int Close();

    int Read(void* p, int n);
    int Write(const void* p, int n);
    int Seek(long off, int origin);
    int SeekL(long long off, int origin);
    long GetPos();
    long long GetPosL();
    // The length; the position is at the start afterwards.
    long GetSize();
    int Eof();

    int GetC();
    int PutC(int c);
    // One character: a byte, or lead + trail * 256 for a double-byte character; EOF at the end.
    int GetMb();
    int PutMb(int c);
    // One multibyte character as a UTF-16 unit; '?' for bytes the code page cannot convert, EOF
    // at the end.
    int GetWC();
    // The unit as one or two bytes ('?' when the code page has no such character).
    int PutWC(unsigned short c);

    // One line of at most MaxLine bytes, without its break. "\r\n", "\n" and "\r" each end a line.
    // A longer line is returned in pieces, never splitting a double-byte character.
    CString Gets();
    CWString WGets();
    int Puts(const char* s);
    int WPuts(const unsigned short* s);
    // printf-style; the whole text is written however long it is. Returns the bytes written.
    int Print(const char* fmt, ...);
    // n copies of the byte; returns how many were written.
    int Fill(int byte, int n);

    operator FILE*() const { return m_fp; }

private:
    FILE* m_fp;
};
