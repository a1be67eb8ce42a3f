// System values of the string classes: module, current, temporary and special folders, temporary
// names, byte sizes, thousands separators and the pixel-width ellipsis.
#include "base/CString.h"
#include "base/ShiftJis.h"
#include "base/UniqueHandle.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <io.h>
#include <string>
#include <vector>

namespace {

// Starting buffer size, in units, for the system queries. It also bounds the special-folder
// buffer, which is larger than the MAX_PATH bytes the shell call writes.
const int kPathUnits = 512;

// Fills `out` through a Win32 call that reports the needed size when the buffer is too small.
template <class Fn> void QueryText(CString& out, Fn call)
{
    std::vector<char> buf(kPathUnits + 1, 0);
    // These calls return the length without the terminator when the text fits, or the size needed
    // including the terminator when it does not, so n >= 512 means the first buffer was too small.
    // E.g. a 600-character folder gives 601, then a 602-unit buffer, then 600 on the retry. A
    // failing call (0), or a text that grew again between the calls, ends as an empty string.
    DWORD n = call(buf.data(), static_cast<DWORD>(kPathUnits));
    if (n >= static_cast<DWORD>(kPathUnits)) {
        buf.assign(n + 1, 0);
        n = call(buf.data(), n + 1);
        if (n > static_cast<DWORD>(buf.size()) - 1) n = 0;
    }
    buf[n < buf.size() ? n : buf.size() - 1] = 0;
    out = buf.data();
}

// Pixel width of the first n bytes in the font selected into dc; 0 for n <= 0 without asking GDI.
int TextWidth(HDC dc, const char* s, int n)
{
    SIZE size = {0, 0};
    if (n > 0) GetTextExtentPoint32A(dc, s, n, &size);
    return size.cx;
}

}  // namespace

void CString::SetModuleFile()
{
    // GetModuleFileName neither reports the needed size nor terminates a cut name
    std::vector<char> buf(kPathUnits + 1, 0);
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, buf.data(), static_cast<DWORD>(buf.size() - 1));
        // A cut name comes back with n equal to the size passed, so only a smaller n is whole.
        // Otherwise the buffer doubles (513, 1026, ...) and the call repeats. A failure returns 0
        // and gives an empty string.
        if (n < buf.size() - 1) {
            buf[n] = 0;
            break;
        }
        buf.assign(buf.size() * 2, 0);
    }
    *this = buf.data();
}

void CString::SetModuleDir()
{
    CString file;
    file.SetModuleFile();
    *this = file.GetDir(0);
}

void CString::SetCurDir()
{
    QueryText(*this, [](char* b, DWORD n) { return GetCurrentDirectoryA(n, b); });
    // the root of a drive already ends in a separator
    LastYMark(1);
}

void CString::SetTempDir()
{
    CString temp;
    QueryText(temp, [](char* b, DWORD n) { return GetTempPathA(n, b); });
    // shortPath points into temp's array, which stays unchanged until the lambda has run.
    const char* shortPath = temp;
    // GetTempPath can give short 8.3 names, and the long form replaces them. When that lookup
    // fails, the GetTempPath text is kept.
    QueryText(*this, [shortPath](char* b, DWORD n) { return GetLongPathNameA(shortPath, b, n); });
    if (GetLength() == 0) *this = temp;
}

void CString::SetSpecialDir(int csidl)
{
    char buf[kPathUnits + 1] = {0};
    // Program Files comes from the registry; every other folder id goes through the shell's item
    // list. Each failure returns with the string unchanged.
    if (csidl == CSIDL_PROGRAM_FILES) {
        HKEY opened = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ, &opened) !=
            ERROR_SUCCESS)
            return;
        const UniqueHkey key(opened);
        // size counts bytes and leaves buf's last byte free for a terminator.
        DWORD type = 0, size = kPathUnits;
        if (RegQueryValueExA(key.Get(), "ProgramFilesDir", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) !=
                ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return;
        // The stored value need not end in a zero, so the text is cut at the returned size, e.g.
        // 17 for "C:\Program Files" with its terminator.
        buf[size < kPathUnits ? size : kPathUnits] = 0;
    } else {
        LPITEMIDLIST located = nullptr;
        const HRESULT hr = SHGetSpecialFolderLocation(nullptr, csidl, &located);
        // Wrapped before the checks, so the early returns below also go through the wrapper.
        const UniqueItemIdList pidl(located);
        if (hr != S_OK || !pidl.Get()) return;
        // SHGetPathFromIDListA writes at most MAX_PATH bytes
        if (!SHGetPathFromIDListA(pidl.Get(), buf)) return;
        buf[kPathUnits] = 0;
    }
    *this = buf;
    *this += '\\';
}

void CString::SetFileTemp(const char* dir, const char* prefix)
{
    // the generator checks that the name is free where the file will actually be made
    CString pattern(dir ? dir : "");
    // dir is joined as given, so it needs its own trailing separator; a null dir or prefix counts
    // as empty.
    pattern += prefix ? prefix : "";
    pattern += "XXXXXX";
    // _mktemp rewrites the six X in place, so the pattern is copied, terminator included, into a
    // writable buffer. It only forms a name and creates no file.
    std::vector<char> buf(pattern.GetLength() + 1);
    std::memcpy(buf.data(), static_cast<const char*>(pattern), buf.size());
    if (!_mktemp(buf.data())) {
        *this = "";
        return;
    }
    *this = buf.data();
}

void CString::SetFileTemp(int inModuleDir, const char* prefix, unsigned int unique)
{
    CString dir;
    if (inModuleDir)
        dir.SetModuleDir();
    else
        dir.SetTempDir();
    char buf[MAX_PATH + 1] = {0};
    // With unique 0, GetTempFileName makes a new empty file under a name it finds free. With any
    // other value it only forms the name from up to three prefix characters and unique in hex.
    // Failure gives an empty string.
    if (!GetTempFileNameA(dir, prefix ? prefix : "", unique, buf)) buf[0] = 0;
    buf[MAX_PATH] = 0;
    *this = buf;
}

void CString::SetByteToStr(int bytes)
{
    const double k = 1024.0;
    char* p = GetBuffer(32);
    // Below 1024 the plain count is used, then two decimals with K, M or G, e.g. 1536 gives
    // "1.50K" and 1073741824 gives "1.00G". Negative values take the "%d" branch.
    if (bytes < 1024)
        std::snprintf(p, 32, "%d", bytes);
    else if (bytes < 1024 * 1024)
        std::snprintf(p, 32, "%.2fK", bytes / k);
    else if (bytes < 1024 * 1024 * 1024)
        std::snprintf(p, 32, "%.2fM", bytes / (k * k));
    else
        std::snprintf(p, 32, "%.2fG", bytes / (k * k * k));
    p[31] = 0;
    ReleaseBuffer();
}

void CString::SetLToStrComma(long value, int digits)
{
    // Negated in unsigned arithmetic, so the most negative long still gets its magnitude.
    unsigned long long mag = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    char tmp[24];
    int need = 0;
    for (unsigned long long m = mag; m; m /= 10)
        tmp[need++] = static_cast<char>('0' + m % 10);  // least significant first
    int width;
    // digits < 0 uses exactly the digits needed, at least "0"; otherwise digits sets the width and
    // the padding is spaces.
    if (digits < 0) {
        if (need == 0) tmp[need++] = '0';
        width = need;
    } else {
        // a fixed width never hides digits of the value
        width = digits > need ? digits : need;
    }
    std::string out;
    if (value < 0) out += '-';
    // Goes from the most significant position, adding a separator after each position that is a
    // multiple of three: a comma after a digit, a space inside the padding. E.g. 1234567 gives
    // "1,234,567"; 42 with digits 5 gives four spaces then "42"; a minus sign goes before any
    // padding.
    for (int pos = width - 1; pos >= 0; --pos) {
        bool digit = pos < need;
        out += digit ? tmp[pos] : ' ';
        if (pos > 0 && pos % 3 == 0) out += digit ? ',' : ' ';
    }
    // Zero with digits 1 has need 0 and yields a lone space, which becomes "0" here.
    if (out == " ") out = "0";
    *this = out.c_str();
}

void CString::FixPixelW(HWND hwnd, int keep, int width)
{
    const char* s = *this;
    int len = GetLength();
    // The loop runs at least once, so the head is the first keep bytes rounded up to a whole
    // character, and at least one character even for keep <= 0.
    int cut = 0;
    do {
        if (!s[cut]) break;
        cut += SjisStep(s + cut);
    } while (cut < keep);
    if (len <= cut) return;

    UniqueWindowDc dc(hwnd);
    if (!dc.Get()) return;
    // Measured in the window's own font so the widths match what it draws; text that already fits
    // is left alone.
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    UniqueSelection selected(dc.Get(), font);
    if (TextWidth(dc.Get(), s, len) <= width) return;

    std::string head(s, static_cast<size_t>(cut));
    head += "...";
    int headWidth = TextWidth(dc.Get(), head.c_str(), static_cast<int>(head.size()));
    // Whole characters are dropped from the front of the rest until head, "..." and the remaining
    // tail fit; if none fits, the result is the head and "...". E.g. keep 3 on
    // "C:\dir\sub\name.txt" can give "C:\...name.txt".
    int tail = cut;
    while (s[tail] && headWidth + TextWidth(dc.Get(), s + tail, len - tail) > width) tail += SjisStep(s + tail);
    *this = (head + (s + tail)).c_str();
}

// The wide forms go through the narrow ones, so they see only paths the code page can spell.
void CWString::SetModuleFile()
{
    CString t;
    t.SetModuleFile();
    *this = t;
}
void CWString::SetModuleDir()
{
    CString t;
    t.SetModuleDir();
    *this = t;
}
void CWString::SetCurDir()
{
    CString t;
    t.SetCurDir();
    *this = t;
}
void CWString::SetTempDir()
{
    CString t;
    t.SetTempDir();
    *this = t;
}
void CWString::SetSpecialDir(int csidl)
{
    CString t;
    t.SetSpecialDir(csidl);
    if (t.GetLength() > 0)  // success always ends in a separator; failure leaves the text alone
        *this = t;
}
void CWString::SetFileTemp(int inModuleDir, const unsigned short* prefix, unsigned int unique)
{
    CString t;
    t.SetFileTemp(inModuleDir, CString(prefix), unique);
    *this = t;
}
void CWString::SetByteToStr(int bytes)
{
    CString t;
    t.SetByteToStr(bytes);
    *this = t;
}
void CWString::SetLToStrComma(long value, int digits)
{
    CString t;
    t.SetLToStrComma(value, digits);
    *this = t;
}
void CWString::FixPixelW(HWND hwnd, int keep, int width)
{
    CString t(*this);
    t.FixPixelW(hwnd, keep, width);
    *this = t;
}

// Unlike the other wide forms, this one calls _wmktemp directly, so the pattern keeps its UTF-16
// text.
void CWString::SetFileTemp(const unsigned short* dir, const unsigned short* prefix)
{
    CWString pattern(dir ? dir : reinterpret_cast<const unsigned short*>(L""));
    pattern += prefix ? prefix : reinterpret_cast<const unsigned short*>(L"");
    pattern += reinterpret_cast<const unsigned short*>(L"XXXXXX");
    std::vector<wchar_t> buf(pattern.GetLength() + 1);
    // Copies the terminator too; the byte count assumes wchar_t and unsigned short are both
    // 16-bit.
    std::memcpy(buf.data(), pattern.GetW(), buf.size() * sizeof(wchar_t));
    if (!_wmktemp(buf.data())) {
        *this = reinterpret_cast<const unsigned short*>(L"");
        return;
    }
    *this = buf.data();
}
