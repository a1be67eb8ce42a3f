// CFile: byte, multibyte-character and line access to one C runtime stream.
#include "base/CFile.h"
#include "base/ShiftJis.h"
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cwchar>

namespace {

// EOF is rejected before the cast, since converting it to unsigned char would turn the
// end-of-stream marker into an ordinary byte value.
bool IsLead(int c)
{
    return c != EOF && SjisIsLead(static_cast<unsigned char>(c));
}

}  // namespace

// Defaulted, so destruction leaves the stream open. Copies can share it, and whoever opened it
// calls Close or PClose.
CFile::~CFile() = default;

// An object that already holds a stream closes it once the new one is open; a failed Open
// leaves the old stream as it was.
int CFile::Open(const char* path, const char* mode)
{
    FILE* fp = std::fopen(path, mode);
    if (fp == nullptr) return 0;
    Close();
    m_fp = fp;
    return 1;
}

int CFile::Open(const unsigned short* path, const unsigned short* mode)
{
    // Same order as the narrow overload. The 16-bit units are passed as wchar_t, which is 16 bits
    // on Windows.
    FILE* fp = _wfopen(reinterpret_cast<const wchar_t*>(path), reinterpret_cast<const wchar_t*>(mode));
    if (fp == nullptr) return 0;
    Close();
    m_fp = fp;
    return 1;
}

int CFile::POpen(const char* command, const char* mode)
{
    // A pipe is closed with PClose, because _pclose waits for the command and returns its exit
    // status.
    FILE* fp = _popen(command, mode);
    if (fp == nullptr) return 0;
    m_fp = fp;
    return 1;
}

int CFile::PClose()
{
    if (m_fp == nullptr) return -1;
    int status = _pclose(m_fp);
    m_fp = nullptr;
    return status;
}

int CFile::Close()
{
    if (m_fp == nullptr) return 0;
    // Returns fclose's result, 0 or EOF. The pointer is cleared either way, so a second Close
    // returns 0.
    int r = std::fclose(m_fp);
    m_fp = nullptr;
    return r;
}

int CFile::Read(void* p, int n)
{
    // A non-positive count returns 0 without touching the stream. Otherwise the result is the
    // number of bytes moved, which is short at end of file or on error.
    if (n <= 0) return 0;
    return static_cast<int>(std::fread(p, 1, static_cast<size_t>(n), m_fp));
}

int CFile::Write(const void* p, int n)
{
    if (n <= 0) return 0;
    return static_cast<int>(std::fwrite(p, 1, static_cast<size_t>(n), m_fp));
}

int CFile::Seek(long off, int origin)
{
    return std::fseek(m_fp, off, origin);
}

int CFile::SeekL(long long off, int origin)
{
    return fseeko64(m_fp, off, origin);
}

long CFile::GetPos()
{
    return std::ftell(m_fp);
}

long long CFile::GetPosL()
{
    return ftello64(m_fp);
}

long CFile::GetSize()
{
    // Any earlier position is lost, so a caller that reads before asking for the size must seek
    // back itself.
    std::fseek(m_fp, 0, SEEK_END);
    long size = std::ftell(m_fp);
    std::fseek(m_fp, 0, SEEK_SET);
    return size;
}

int CFile::Eof()
{
    return std::feof(m_fp) ? 1 : 0;
}

int CFile::GetC()
{
    return std::fgetc(m_fp);
}

int CFile::PutC(int c)
{
    return std::fputc(c, m_fp);
}

int CFile::GetMb()
{
    // For a lead byte 0x82 followed by 0xA0, the result is 0x82 + 0xA0 * 256 = 0xA082. A non-lead
    // byte or EOF is returned as read.
    int lead = std::fgetc(m_fp);
    if (!IsLead(lead)) return lead;
    int trail = std::fgetc(m_fp);
    // A lead byte at end of file comes back alone instead of being dropped.
    if (trail == EOF) return lead;
    return lead + trail * 256;
}

int CFile::PutMb(int c)
{
    // The inverse of GetMb. The low byte is written first, and the high byte only when the low
    // byte is a lead, so 0xA082 writes 0x82 then 0xA0. Returns c, or EOF if a write fails.
    int lead = c & 0xFF;
    if (std::fputc(lead, m_fp) == EOF) return EOF;
    if (IsLead(lead)) {
        if (std::fputc((c >> 8) & 0xFF, m_fp) == EOF) return EOF;
    }
    return c;
}

int CFile::GetWC()
{
    int c = GetMb();
    if (c == EOF) return EOF;
    // The bytes are rebuilt in stream order, lead first. A value above 0xFF means a trail byte was
    // read.
    char bytes[2] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF)};
    int n = (c > 0xFF) ? 2 : 1;
    wchar_t w = 0;
    if (std::mbtowc(&w, bytes, static_cast<size_t>(n)) <= 0) {
        // a lone zero byte converts to the zero unit; anything unconvertible becomes '?'
        return c == 0 ? 0 : '?';
    }
    return static_cast<unsigned short>(w);
}

int CFile::PutWC(unsigned short c)
{
    char bytes[MB_LEN_MAX];
    // The conversion follows the current C locale's code page. The return value is Write's byte
    // count, not the character.
    int n = std::wctomb(bytes, static_cast<wchar_t>(c));
    if (n <= 0) {
        bytes[0] = '?';
        n = 1;
    }
    return Write(bytes, n);
}

CString CFile::Gets()
{
    // The extra byte holds the terminator after MaxLine bytes of content.
    char line[MaxLine + 1];
    int len = 0;
    while (len < MaxLine) {
        int c = std::fgetc(m_fp);
        if (c == EOF) break;
        if (c == '\n') break;
        if (c == '\r') {
            // The byte after a CR is peeked. An LF completes a CRLF break, and anything else is
            // pushed back for the next read.
            int next = std::fgetc(m_fp);
            if (next != '\n' && next != EOF) std::ungetc(next, m_fp);
            break;
        }
        if (IsLead(c)) {
            // a double-byte character that would not fit waits for the next call
            if (len + 2 > MaxLine) {
                std::ungetc(c, m_fp);
                break;
            }
            line[len++] = static_cast<char>(c);
            int trail = std::fgetc(m_fp);
            if (trail == EOF) break;
            if (trail == '\r' || trail == '\n') {
                // The break byte goes back to the stream, so the next pass ends the line and the
                // lead byte stays alone in it.
                std::ungetc(trail, m_fp);
                continue;
            }
            line[len++] = static_cast<char>(trail);
            continue;
        }
        line[len++] = static_cast<char>(c);
    }
    if (len == MaxLine) {
        // a line of exactly the longest length still owns its break
        int c = std::fgetc(m_fp);
        // Without this peek, the next call would return an empty line for the break after a
        // full-length line.
        if (c == '\r') {
            int next = std::fgetc(m_fp);
            if (next != '\n' && next != EOF) std::ungetc(next, m_fp);
        } else if (c != '\n' && c != EOF) {
            std::ungetc(c, m_fp);
        }
    }
    // At end of file the result is empty, just like an empty line. Eof tells the two apart.
    line[len] = '\0';
    return CString(line);
}

CWString CFile::WGets()
{
    return CWString(Gets());
}

int CFile::Puts(const char* s)
{
    return std::fputs(s, m_fp);
}

int CFile::WPuts(const unsigned short* s)
{
    // Units with no narrow form become '?' during the CString conversion, before anything is
    // written.
    return Puts(CString(s));
}

int CFile::Print(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // Returns vfprintf's count, which is negative on an output error.
    int n = std::vfprintf(m_fp, fmt, args);
    va_end(args);
    return n;
}

int CFile::Fill(int byte, int n)
{
    char chunk[512];
    // The chunk is filled once, so n = 1100 writes 512, 512 and 76 bytes. A short write stops the
    // loop and returns the partial total. An n of zero or less writes nothing.
    for (char& b : chunk) b = static_cast<char>(byte);
    int done = 0;
    while (done < n) {
        int part = n - done < static_cast<int>(sizeof(chunk)) ? n - done : static_cast<int>(sizeof(chunk));
        int wrote = Write(chunk, part);
        done += wrote;
        if (wrote < part) break;
    }
    return done;
}
