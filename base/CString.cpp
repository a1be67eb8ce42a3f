// CString and CWString: one template over the unit type carries every text operation for both classes.
#include "base/CString.h"
#include "base/ShiftJis.h"

#include <windows.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "base/SWalloc.h"

// The one place that touches the array pointer of both classes.
class CStringAccess
{
public:
    // Each accessor returns a reference, so the templates can swap in a new array through Raw as
    // well as read the current one.
    static char*& Ptr(CString& s) { return s.m_str; }
    static unsigned short*& Ptr(CWString& s) { return s.m_str; }
    static const char* Ptr(const CString& s) { return s.m_str; }
    static const unsigned short* Ptr(const CWString& s) { return s.m_str; }
};

// The check fails if either class gains another data member.
static_assert(sizeof(CString) == sizeof(char*) && sizeof(CWString) == sizeof(unsigned short*),
              "the string classes are passed by value as one pointer");

namespace {

typedef unsigned short wu;

// Sizes in units. Format output is cut to kFormatUnits - 1 = 2047 units. kNumUnits is the CNum
// buffer. kLineUnits caps a GetLine or GetToken result. kEnvUnits is the first buffer ExpandEnv
// tries, and its result is capped at 259 units.
const int kFormatUnits = 2048;
const int kNumUnits = 256;
const int kLineUnits = 1024;
const int kEnvUnits = 260;

template <class U> U* AllocUnits(int n)
{
    // The size is multiplied in size_t, and a null result throws, so no caller ever sees a null
    // array.
    void* p = SWalloc(static_cast<size_t>(n) * sizeof(U));
    if (!p) throw std::bad_alloc();
    return static_cast<U*>(p);
}

template <class U> struct Tr;

// Narrow text: a character is one byte, or a lead byte plus its trail byte. A trail byte may be
// 0x5C ("\\") or a letter, so every scan that looks for a particular unit steps by characters.
template <> struct Tr<char> {
    // Step gives the number of units in the character at p. Every caller treats 1 as a single-byte
    // character and anything else as a double-byte pair.
    typedef CString Str;
    static int Len(const char* s) { return static_cast<int>(std::strlen(s)); }
    static int Step(const char* p) { return SjisStep(p); }
    // The byte is widened through unsigned char so that bytes of 0x80 and above never reach
    // tolower as negative values.
    static int Lower(int c) { return std::tolower(static_cast<unsigned char>(c)); }
    static int Upper(int c) { return std::toupper(static_cast<unsigned char>(c)); }
    static long ToL(const char* s, int base) { return std::strtol(s, nullptr, base); }
    static double ToD(const char* s) { return std::strtod(s, nullptr); }
    // At most size - 1 units are written, and the last slot is kept for the terminator. When the
    // text is cut off or fails (a negative or too-large result), the cut text is shortened to
    // whole characters, so it never ends on a lone lead byte.
    static int VFormat(char* buf, int size, const char* fmt, va_list ap)
    {
        buf[size - 1] = 0;
        int r = _vsnprintf(buf, size - 1, fmt, ap);
        if (r < 0 || r >= size - 1) {
            buf[size - 1] = 0;
            return CutWhole(buf, Len(buf));
        }
        buf[r] = 0;
        return r;
    }
    // Length of at most `max` units that does not end inside a double-byte character.
    static int CutWhole(char* s, int max) { return SjisCutWhole(s, max); }
    // Returns the number of bytes in the whole characters that fit within max, counted from s.
    static int Fit(const char* s, int len, int max) { return SjisWholeBytes(s, len, max); }
};

template <> struct Tr<wu> {
    typedef CWString Str;
    // Counted by hand, because the units are unsigned short and not wchar_t as far as the type
    // system is concerned.
    static int Len(const wu* s)
    {
        const wu* p = s;
        while (*p) ++p;
        return static_cast<int>(p - s);
    }
    // Every UTF-16 unit counts as one character here, so each half of a surrogate pair is handled
    // separately.
    static int Step(const wu*) { return 1; }
    static int Lower(int c) { return static_cast<wu>(std::towlower(static_cast<wint_t>(c))); }
    static int Upper(int c) { return static_cast<wu>(std::towupper(static_cast<wint_t>(c))); }
    // The reinterpret casts depend on wchar_t being 16 bits, as it is on Windows.
    static long ToL(const wu* s, int base) { return std::wcstol(reinterpret_cast<const wchar_t*>(s), nullptr, base); }
    static double ToD(const wu* s) { return std::wcstod(reinterpret_cast<const wchar_t*>(s), nullptr); }
    // No trimming to whole characters is needed here, because any cut falls between units.
    static int VFormat(wu* buf, int size, const wu* fmt, va_list ap)
    {
        wchar_t* w = reinterpret_cast<wchar_t*>(buf);
        buf[size - 1] = 0;
        int r = _vsnwprintf(w, size - 1, reinterpret_cast<const wchar_t*>(fmt), ap);
        if (r < 0 || r >= size - 1) {
            buf[size - 1] = 0;
            return Len(buf);
        }
        buf[r] = 0;
        return r;
    }
    static int Fit(const wu*, int len, int max) { return len < max ? len : max; }
};

template <class U> inline bool IsSep(U c)
{
    return c == '\\' || c == '/';
}

// memmove allows the source and destination to overlap, which DeleteT relies on. A count of zero
// or less copies nothing.
template <class U> inline void CopyUnits(U* dst, const U* src, int n)
{
    if (n > 0) std::memmove(dst, src, static_cast<size_t>(n) * sizeof(U));
}

// U must be given explicitly, because it cannot be deduced from the string type.
template <class U> inline U* Raw(typename Tr<U>::Str& s)
{
    return CStringAccess::Ptr(s);
}

template <class U> inline const U* SafePtr(const U* p)
{
    // One static empty text stands in for any null argument, so a null pointer behaves like "".
    static const U empty[1] = {0};
    return p ? p : empty;
}

// ---- array protocol ----

template <class U> U* NewEmpty()
{
    // Every constructor leaves an allocated, terminated array, so m_str is never null.
    U* p = AllocUnits<U>(1);
    p[0] = 0;
    return p;
}

// The source does not need a terminator. Exactly n units are copied, then a 0 is added.
template <class U> U* DupUnits(const U* s, int n)
{
    U* p = AllocUnits<U>(n + 1);
    CopyUnits(p, s, n);
    p[n] = 0;
    return p;
}

template <class U> U* GetBufferT(U*& str, int n)
{
    // Room is judged by the current text length, not by the allocation. "abc" with n = 10 becomes
    // an 11-unit array that still holds "abc"; with n = 2 the same array comes back. The caller
    // writes the text and its terminator.
    int len = Tr<U>::Len(str);
    if (len >= n) return str;
    U* p = AllocUnits<U>(n + 1);
    CopyUnits(p, str, len + 1);
    SWfree(str);
    str = p;
    return p;
}

template <class U> void ReleaseBufferT(U*& str)
{
    // Shrinks the array to exactly the terminated text, giving up any extra room from GetBuffer.
    U* p = DupUnits(str, Tr<U>::Len(str));
    SWfree(str);
    str = p;
}

// The array is kept when the current text is at least as long as the new one.
template <class U> void AssignT(U*& str, const U* src, int n)
{
    // Len never exceeds the allocated room, so copying n <= Len units stays in bounds.
    if (src == str) return;
    if (Tr<U>::Len(str) >= n) {
        CopyUnits(str, src, n);
        str[n] = 0;
        return;
    }
    U* p = DupUnits(src, n);
    SWfree(str);
    str = p;
}

template <class U> void AppendT(U*& str, const U* src, int n)
{
    int len = Tr<U>::Len(str);
    // A new array is always built, and the old one is freed only after both copies. That makes s
    // += s work even though src then points into str.
    U* p = AllocUnits<U>(len + n + 1);
    CopyUnits(p, str, len);
    CopyUnits(p + len, src, n);
    p[len + n] = 0;
    SWfree(str);
    str = p;
}

// A result of known length: an empty string whose buffer is then filled.
template <class U> typename Tr<U>::Str Make(const U* s, int n)
{
    // A fresh string holds an empty text, so GetBuffer allocates n + 1 units. A negative n is
    // treated as 0.
    typename Tr<U>::Str r;
    if (n < 0) n = 0;
    U* p = r.GetBuffer(n);
    CopyUnits(p, s, n);
    p[n] = 0;
    return r;
}

template <class U> typename Tr<U>::Str Make2(const U* a, int na, const U* b, int nb)
{
    typename Tr<U>::Str r;
    U* p = r.GetBuffer(na + nb);
    CopyUnits(p, a, na);
    CopyUnits(p + na, b, nb);
    p[na + nb] = 0;
    return r;
}

template <class U> typename Tr<U>::Str ErrorText()
{
    // Methods report failure by returning this seven-character text. The characters are widened
    // unit by unit, so the wide form is the same text.
    static const char kErr[] = "$ERROR$";
    U buf[8];
    for (int i = 0; i < 8; ++i) buf[i] = static_cast<U>(kErr[i]);
    return Make(buf, 7);
}

// ---- conversions ----

// Whole text including its terminator; a byte sequence the code page cannot decode becomes "?".
wu* NarrowToWide(const char* s)
{
    // Each unit of output uses at least one input byte, so len + 1 units hold the whole result.
    // The fast path converts everything in one call under the current C locale.
    int len = Tr<char>::Len(s);
    wu* p = AllocUnits<wu>(len + 1);
    wchar_t* w = reinterpret_cast<wchar_t*>(p);
    size_t r = std::mbstowcs(w, s, static_cast<size_t>(len) + 1);
    if (r != static_cast<size_t>(-1)) {
        p[r < static_cast<size_t>(len) ? r : static_cast<size_t>(len)] = 0;
        return p;
    }
    // After a failed call, the shift state is reset and the text is decoded one character at a
    // time. An undecodable byte becomes '?' and advances the input by one byte.
    std::mbtowc(nullptr, nullptr, 0);
    int i = 0, o = 0;
    while (i < len) {
        wchar_t wc = 0;
        int n = std::mbtowc(&wc, s + i, static_cast<size_t>(len - i));
        if (n <= 0) {
            std::mbtowc(nullptr, nullptr, 0);
            wc = L'?';
            n = 1;
        }
        p[o++] = static_cast<wu>(wc);
        i += n;
    }
    p[o] = 0;
    return p;
}

// At most two bytes per unit; a unit the code page cannot represent becomes "?".
char* WideToNarrow(const wu* s)
{
    int len = Tr<wu>::Len(s);
    // Two bytes per unit plus a terminator: 3 units get a 7-byte array.
    char* p = AllocUnits<char>(2 * len + 1);
    size_t r = std::wcstombs(p, reinterpret_cast<const wchar_t*>(s), static_cast<size_t>(2 * len) + 1);
    if (r != static_cast<size_t>(-1)) {
        p[r <= static_cast<size_t>(2 * len) ? r : static_cast<size_t>(2 * len)] = 0;
        return p;
    }
    int o = 0;
    for (int i = 0; i < len; ++i) {
        char mb[MB_LEN_MAX > 8 ? MB_LEN_MAX : 8];
        int n = std::wctomb(mb, static_cast<wchar_t>(s[i]));
        // A unit that fails to convert, or that would need more than the two bytes budgeted for
        // it, becomes a single '?', so output never passes 2 * len bytes.
        if (n <= 0 || n > 2) {
            std::wctomb(nullptr, 0);
            mb[0] = '?';
            n = 1;
        }
        for (int k = 0; k < n; ++k) p[o++] = mb[k];
    }
    p[o] = 0;
    return p;
}

// ---- comparisons ----

template <class U> int CompareT(const U* a, const U* b)
{
    for (;; ++a, ++b) {
        // Units are compared as unsigned, so bytes of 0x80 and above sort after ASCII. The result
        // is only -1, 0 or 1.
        unsigned ca = static_cast<unsigned>(static_cast<typename std::make_unsigned<U>::type>(*a));
        unsigned cb = static_cast<unsigned>(static_cast<typename std::make_unsigned<U>::type>(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

// Case-insensitive over at most n units (n < 0: all). Single-byte characters are compared
// lower-cased; both bytes of a double-byte character are compared unchanged, so a trail byte
// that happens to be a letter never matches another character's trail byte of the other case.
template <class U> int ICompareT(const U* a, const U* b, int n)
{
    typedef typename std::make_unsigned<U>::type UU;
    int i = 0;
    while (n < 0 || i < n) {
        int sa = Tr<U>::Step(a + i), sb = Tr<U>::Step(b + i);
        int ca, cb;
        if (sa == 1 && sb == 1) {
            ca = Tr<U>::Lower(static_cast<UU>(a[i]));
            cb = Tr<U>::Lower(static_cast<UU>(b[i]));
            // Both sides ending together gives ca == cb == 0 and a result of 0. Otherwise the
            // lowered difference is returned. "Abc" against "aBD" with n = 2 gives 0.
            if (ca != cb || !ca) return ca - cb;
            ++i;
            continue;
        }
        // at least one side is a double-byte character: compare its bytes as they are
        for (int k = 0; k < 2 && (n < 0 || i < n); ++k, ++i) {
            ca = static_cast<UU>(a[i]);
            cb = static_cast<UU>(b[i]);
            if (ca != cb || !ca) return ca - cb;
        }
    }
    return 0;
}

// Character-aligned search; `icase` lower-cases single-byte characters only.
template <class U> bool MatchAt(const U* s, const U* t, bool icase)
{
    int i = 0;
    while (t[i]) {
        int st = Tr<U>::Step(t + i);
        if (st == 1) {
            int a = static_cast<typename std::make_unsigned<U>::type>(s[i]);
            int b = static_cast<typename std::make_unsigned<U>::type>(t[i]);
            // A single-byte pattern character is lower-cased only if the text at the same place is
            // also a single-byte character.
            if (icase && Tr<U>::Step(s + i) == 1) {
                a = Tr<U>::Lower(a);
                b = Tr<U>::Lower(b);
            }
            if (a != b || !s[i]) return false;
            ++i;
        } else {
            // A shorter text fails here too, because its terminator differs from the pattern's
            // nonzero unit.
            if (s[i] != t[i] || s[i + 1] != t[i + 1]) return false;
            i += 2;
        }
    }
    return true;
}

template <class U> const U* FindT(const U* s, const U* t, bool icase)
{
    // An empty pattern matches at the start of s. The scan steps by characters, so a narrow match
    // never begins on a trail byte.
    if (!t[0]) return s;
    for (const U* p = s; *p; p += Tr<U>::Step(p))
        if (MatchAt(p, t, icase)) return p;
    return nullptr;
}

// Last match starting in [begin, end): scanned forwards so narrow matches stay on character starts.
template <class U> const U* RFindT(const U* begin, const U* end, const U* t, bool icase)
{
    // A null argument or an empty range gives null.
    if (!begin || !end || !t || end <= begin) return nullptr;
    const U* found = nullptr;
    for (const U* p = begin; p < end && *p; p += Tr<U>::Step(p))
        if (MatchAt(p, t, icase)) found = p;
    // An empty pattern yields end - 1, the last unit of the range.
    if (!found && !t[0]) found = end - 1;
    return found;
}

// ---- formatting ----

template <class U> void FormatT(U*& str, const U* fmt, va_list ap)
{
    // Formatting into a separate buffer first lets the arguments include this string's own text.
    // AssignT then reuses the array when it is long enough.
    U buf[kFormatUnits];
    int n = Tr<U>::VFormat(buf, kFormatUnits, fmt, ap);
    AssignT(str, buf, n);
}

template <class U> void AppendFormatT(U*& str, const U* fmt, va_list ap)
{
    U buf[kFormatUnits];
    int n = Tr<U>::VFormat(buf, kFormatUnits, fmt, ap);
    AppendT(str, buf, n);
}

template <class U> typename Tr<U>::Str FormatNew(const U* fmt, va_list ap)
{
    U buf[kFormatUnits];
    int n = Tr<U>::VFormat(buf, kFormatUnits, fmt, ap);
    return Make(buf, n);
}

// The variadic wrapper exists to build the va_list that VFormat needs. buf must hold kNumUnits
// units.
template <class U> typename Tr<U>::Str CallFormat(U* buf, const U* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = Tr<U>::VFormat(buf, kNumUnits, fmt, ap);
    va_end(ap);
    return Make(buf, n);
}

template <class U> typename Tr<U>::Str NumT(int value, int hex)
{
    U buf[kNumUnits];
    // The format is "%d" or "%x", so 255 in hex gives "ff", and -1 in hex gives "ffffffff" because
    // %x prints the bits as unsigned.
    U fmt[3] = {'%', static_cast<U>(hex ? 'x' : 'd'), 0};
    return CallFormat(buf, fmt, value);
}

// ---- searching ----

// Unit searches match whole single-unit characters only: in narrow text a trail byte (which
// may be 0x5C or a letter) is part of its double-byte character, never a character of its own.
template <class U> int StrChrT(const U* s, U c)
{
    for (int i = 0; s[i];) {
        int step = Tr<U>::Step(s + i);
        if (step == 1 && s[i] == c) return i;
        i += step;
    }
    return -1;
}

template <class U> int StrLastChrT(const U* s, U c)
{
    int last = -1;
    for (int i = 0; s[i];) {
        int step = Tr<U>::Step(s + i);
        if (step == 1 && s[i] == c) last = i;
        i += step;
    }
    return last;
}

template <class U> int ChrCntT(const U* s, U c)
{
    // DelChrT uses this count to size its result exactly.
    int n = 0;
    for (int i = 0; s[i];) {
        int step = Tr<U>::Step(s + i);
        if (step == 1 && s[i] == c) ++n;
        i += step;
    }
    return n;
}

// Start of the last separator character, or -1.
template <class U> int LastSep(const U* s)
{
    int last = -1;
    for (int i = 0; s[i]; i += Tr<U>::Step(s + i))
        if (IsSep(s[i])) last = i;
    return last;
}

// Last "." with no separator after it, or -1.
template <class U> int ExtDot(const U* s)
{
    // A separator resets the candidate. "dir.v\\file" gives -1, and "d\\f.tar.gz" gives the index
    // of the dot before "gz".
    int dot = -1;
    for (int i = 0; s[i]; i += Tr<U>::Step(s + i)) {
        if (s[i] == '.')
            dot = i;
        else if (IsSep(s[i]))
            dot = -1;
    }
    return dot;
}

// Start of the last character, or -1 for an empty text.
template <class U> int LastCharStart(const U* s)
{
    int last = -1;
    for (int i = 0; s[i]; i += Tr<U>::Step(s + i)) last = i;
    return last;
}

template <class U> int FilterT(const U* s, const U* ext)
{
    ext = SafePtr(ext);
    int dot = ExtDot(s);
    // A name with no extension matches only an empty filter. "x." has a dot, so its empty
    // extension also matches "".
    if (dot < 0) return ext[0] == 0 ? 1 : 0;
    const U* e = s + dot + 1;
    // The extension is cut to at most 31 units on whole characters. It is then compared without
    // regard to case, so "x.TXT" matches "txt".
    int n = Tr<U>::Fit(e, Tr<U>::Len(e), 31);
    U cut[32];
    CopyUnits(cut, e, n);
    cut[n] = 0;
    return ICompareT(cut, ext, -1) == 0 ? 1 : 0;
}

template <class U> int CheckPathIncludeT(const U* s, const U* p)
{
    p = SafePtr(p);
    // The test is a case-insensitive prefix match over p's length. "C:\\Work\\a" includes
    // "c:\\work". An empty p always gives 1.
    return ICompareT(s, p, Tr<U>::Len(p)) == 0 ? 1 : 0;
}

// ---- editing ----

template <class U> typename Tr<U>::Str MidT(const U* s, int start, int n)
{
    // Positions and counts are in units (bytes for CString). A start out of range is clamped, and
    // a negative or too-large n takes the rest of the text.
    int len = Tr<U>::Len(s);
    if (start < 0) start = 0;
    if (start > len) start = len;
    if (n < 0 || n > len - start) n = len - start;
    return Make(s + start, n);
}

template <class U> void DeleteT(U* s, int pos, int n)
{
    int len = Tr<U>::Len(s);
    if (pos < 0 || pos > len || n <= 0) return;
    if (n > len - pos) n = len - pos;
    // The tail, terminator included, moves left inside the same array. The array keeps its size.
    CopyUnits(s + pos, s + pos + n, len - pos - n + 1);
}

template <class U> void InsertT(U*& str, int pos, const U* text, int n)
{
    int len = Tr<U>::Len(str);
    if (pos < 0) pos = 0;
    if (pos > len) pos = len;
    // pos is clamped to [0, len]. A new array is built each time, so text may come from the string
    // itself.
    U* p = AllocUnits<U>(len + n + 1);
    CopyUnits(p, str, pos);
    CopyUnits(p + pos, text, n);
    CopyUnits(p + pos + n, str + pos, len - pos + 1);
    SWfree(str);
    str = p;
}

template <class U> typename Tr<U>::Str DelChrT(const U* s, U c)
{
    int len = Tr<U>::Len(s);
    typename Tr<U>::Str r;
    // Room is exactly len minus the matches, because only single-unit characters are removed and
    // trail bytes stay.
    U* p = r.GetBuffer(len - ChrCntT(s, c));
    int o = 0;
    for (int i = 0; i < len;) {
        int step = Tr<U>::Step(s + i);
        if (step != 1 || s[i] != c) {
            CopyUnits(p + o, s + i, step);
            o += step;
        }
        i += step;
    }
    p[o] = 0;
    return r;
}

template <class U> typename Tr<U>::Str ChangeChrT(const U* s, U a, U b)
{
    int len = Tr<U>::Len(s);
    typename Tr<U>::Str r = Make(s, len);
    U* p = Raw<U>(r);
    for (int i = 0; i < len;) {
        // Only single-byte characters are replaced. That keeps ToSlash from changing a trail byte
        // equal to 0x5C.
        int step = Tr<U>::Step(p + i);
        if (step == 1 && p[i] == a) p[i] = b;
        i += step;
    }
    return r;
}

template <class U> typename Tr<U>::Str SpTrimT(const U* s, int left, int right)
{
    // Only spaces and tabs are trimmed. A text made only of them becomes empty.
    int b = 0, e = Tr<U>::Len(s);
    if (left)
        while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    if (right)
        while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return Make(s + b, e - b);
}

template <class U> typename Tr<U>::Str FixLenT(const U* s, int width, U fill, int cut)
{
    int len = Tr<U>::Len(s);
    // Without cut, a text wider than width comes back unchanged. With cut, "abcdef" at width 4
    // gives "abcd". "ab" at width 5 with fill '*' gives "ab***".
    if (width < len && !cut) return Make(s, len);
    if (width < 0) width = 0;
    // a cut through a double-byte character would leave a lone lead byte that swallows whatever
    // follows; that character goes and fill keeps the width
    int keep = Tr<U>::Fit(s, len, width);
    typename Tr<U>::Str r;
    U* p = r.GetBuffer(width);
    CopyUnits(p, s, keep);
    for (int i = keep; i < width; ++i) p[i] = fill;
    p[width] = 0;
    return r;
}

template <class U> void CaseT(U* s, bool upper)
{
    for (int i = 0; s[i];) {
        int step = Tr<U>::Step(s + i);
        // Double-byte characters are skipped whole, so a trail byte that is a letter keeps its
        // case.
        if (step == 1)
            s[i] = static_cast<U>(upper ? Tr<U>::Upper(static_cast<typename std::make_unsigned<U>::type>(s[i]))
                                        : Tr<U>::Lower(static_cast<typename std::make_unsigned<U>::type>(s[i])));
        i += step;
    }
}

// ---- paths ----

template <class U> typename Tr<U>::Str GetDirT(const U* s, int mode)
{
    int sep = LastSep(s);
    // "a\\b\\c.txt" gives "a\\b\\" in mode 0 and "a\\b" in mode 1. Without a separator, mode 0
    // gives "\\" and other modes give "".
    if (sep < 0) {
        if (mode == 0) {
            U bs = '\\';
            return Make(&bs, 1);
        }
        return Make(s, 0);
    }
    return Make(s, mode == 1 ? sep : sep + 1);
}

template <class U> typename Tr<U>::Str GetDirExT(const U* s, int n, int mode)
{
    // n counts separators from 0: "a\\b\\c" with n = 1 gives "a\\b\\" in mode 0. A negative n acts
    // as 0, except that a text with no separator then gives "" instead of "$ERROR$".
    bool negative = n < 0;
    if (negative) n = 0;
    int count = 0;
    for (int i = 0; s[i]; i += Tr<U>::Step(s + i)) {
        if (!IsSep(s[i])) continue;
        if (count == n) return Make(s, mode == 1 ? i : i + 1);
        ++count;
    }
    if (negative && count == 0) return Make(s, 0);
    return ErrorText<U>();
}

template <class U> typename Tr<U>::Str GetNameT(const U* s, int noExt)
{
    // LastSep gives -1 when there is no separator, so the whole text is the name.
    const U* name = s + LastSep(s) + 1;
    int n = Tr<U>::Len(name);
    if (noExt) {
        int dot = -1;
        for (int i = 0; name[i]; i += Tr<U>::Step(name + i))
            if (name[i] == '.') dot = i;
        // The last dot in the name is used: "d\\x.tar.gz" gives "x.tar".
        if (dot >= 0) n = dot;
    }
    return Make(name, n);
}

template <class U> typename Tr<U>::Str GetExtT(const U* s)
{
    int dot = ExtDot(s);
    if (dot < 0) return Make(s, 0);
    return Make(s + dot + 1, Tr<U>::Len(s) - dot - 1);
}

template <class U> typename Tr<U>::Str MakeNameT(const U* s, const U* ext)
{
    ext = SafePtr(ext);
    int dot = ExtDot(s);
    // Any existing extension is replaced, or a new one is added. "a\\b.txt" or "a\\b" with "log"
    // gives "a\\b.log". An empty ext leaves "a\\b.".
    int base = dot < 0 ? Tr<U>::Len(s) : dot;
    int ne = Tr<U>::Len(ext);
    typename Tr<U>::Str r;
    U* p = r.GetBuffer(base + 1 + ne);
    CopyUnits(p, s, base);
    p[base] = '.';
    CopyUnits(p + base + 1, ext, ne);
    p[base + 1 + ne] = 0;
    return r;
}

template <class U> void LastYMarkT(U*& str, int mode)
{
    int last = LastCharStart(str);
    bool endsInSep = last >= 0 && IsSep(str[last]);
    // A nonzero mode adds a backslash unless the text already ends in either separator, so an
    // empty text becomes "\\". Mode 0 cuts one trailing separator in place.
    if (mode) {
        if (!endsInSep) {
            U bs = '\\';
            AppendT(str, &bs, 1);
        }
    } else if (endsInSep) {
        str[last] = 0;
    }
}

template <class U> int IsRootDirT(const U* s)
{
    int prev = -1, last = -1, lastChar = -1;
    for (int i = 0; s[i]; i += Tr<U>::Step(s + i)) {
        lastChar = i;
        if (IsSep(s[i])) {
            prev = last;
            last = i;
        }
    }
    // The text must end with a separator. The path part just before that separator must contain
    // ':'. So "C:\\" gives 1, while "C:\\a\\" and "C:" give 0.
    if (lastChar < 0 || last != lastChar) return 0;
    for (int i = prev + 1; i < last; i += Tr<U>::Step(s + i))
        if (s[i] == ':') return 1;
    return 0;
}

template <class U> typename Tr<U>::Str UpDirT(const U* s)
{
    int len = Tr<U>::Len(s);
    // Character starts are collected so the scan can walk backwards without landing on a trail
    // byte. The first character (k = 0) is never examined.
    if (len < 2) return Make(s, 0);
    std::vector<int> starts;
    for (int i = 0; s[i]; i += Tr<U>::Step(s + i)) starts.push_back(i);
    int seps = 0, firstSep = -1;
    for (int k = static_cast<int>(starts.size()) - 1; k >= 1; --k) {
        int i = starts[k];
        if (IsSep(s[i])) {
            // The second separator from the end marks the parent: "C:\\a\\b\\" gives "C:\\a\\",
            // and "C:\\a\\" gives "C:\\".
            if (++seps == 2) return Make(s, i + 1);
            firstSep = i;
        } else if (s[i] == ':') {
            // A drive colon reached before a second separator gives the root. "C:\\" gives "C:" +
            // "\\" = "C:\\", and "C:" gives "C:\\".
            U bs = '\\';
            return Make2(s, i + 1, &bs, 1);
        }
    }
    // One separator keeps the text up to and including it: "a\\b" gives "a\\". With none, the
    // result is empty.
    if (seps == 1) return Make(s, firstSep + 1);
    return Make(s, 0);
}

template <class U> void SplitPathDirT(const U* s, Vector<typename Tr<U>::Str>& vec)
{
    int start = 0, i = 0;
    // Each piece keeps its trailing separator: "C:\\a\\b.txt" gives "C:\\", "a\\" and "b.txt".
    // Pieces are appended to vec, and an empty text adds nothing.
    for (; s[i]; i += Tr<U>::Step(s + i)) {
        if (IsSep(s[i])) {
            vec.Add(Make(s + start, i + 1 - start));
            start = i + 1;
        }
    }
    if (i > start) vec.Add(Make(s + start, i - start));
}

template <class U> void SplitT(const U* s, const U* sep, Vector<typename Tr<U>::Str>& vec)
{
    sep = SafePtr(sep);
    int ns = Tr<U>::Len(sep);
    int len = Tr<U>::Len(s);
    // An empty separator leaves the text as one piece.
    if (ns == 0) {
        if (len > 0) vec.Add(Make(s, len));
        return;
    }
    int start = 0, i = 0;
    while (i < len) {
        // Separators are matched only at character starts. Empty pieces are skipped, so "a,,b"
        // split on "," gives "a" and "b".
        if (MatchAt(s + i, sep, false)) {
            if (i > start) vec.Add(Make(s + start, i - start));
            i += ns;
            start = i;
        } else {
            i += Tr<U>::Step(s + i);
        }
    }
    if (len > start) vec.Add(Make(s + start, len - start));
}

template <class U> typename Tr<U>::Str GetRelativeT(const typename Tr<U>::Str& self, const U* base)
{
    typedef typename Tr<U>::Str S;
    // GetDir(0) keeps the trailing separator, so both sides split into pieces like "w\\". The
    // pieces compare equal regardless of case.
    S me = self.GetDir(0);
    S other = S(SafePtr(base)).GetDir(0);
    Vector<S> mine(64), theirs(64);
    me.SplitPathDir(mine);
    other.SplitPathDir(theirs);
    if (mine.GetCount() == 0) return ErrorText<U>();
    int nm = mine.GetCount(), nt = theirs.GetCount();
    int limit = nm < nt ? nm : nt;
    int common = 0;
    while (common < limit && ICompareT<U>(mine[common], theirs[common], -1) == 0) ++common;
    // Paths with no common first piece, such as different drives, give "$ERROR$".
    if (common == 0) return ErrorText<U>();
    S r;
    const U up[4] = {'.', '.', '\\', 0};
    // One "..\\" per remaining base directory, then this path's remaining directories, then its
    // file name. "C:\\w\\a\\f.txt" against "C:\\w\\b\\g.txt" gives "..\\a\\f.txt".
    for (int i = common; i < nt; ++i) r += up;
    for (int i = common; i < nm; ++i) r += mine[i];
    r += self.GetName(0);
    return r;
}

// ---- lines and tokens ----

template <class U> typename Tr<U>::Str GetLineT(const U* s, int n, int keepBreaks)
{
    int i = 0;
    for (int line = 0;; ++line) {
        int start = i;
        while (s[i] && s[i] != '\n' && s[i] != '\r') i += Tr<U>::Step(s + i);
        int contentEnd = i;
        // "\n", "\r", "\r\n" and "\n\r" each count as one break. So "a\r\nb\n\rc" holds lines "a",
        // "b" and "c", numbered from 0.
        if (s[i] == '\n') {
            ++i;
            if (s[i] == '\r') ++i;
        } else if (s[i] == '\r') {
            ++i;
            if (s[i] == '\n') ++i;
        }
        if (line >= n) {
            int end = keepBreaks ? i : contentEnd;
            // keepBreaks includes the break units. The result is capped at 1024 units, cut on
            // whole characters.
            return Make(s + start, Tr<U>::Fit(s + start, end - start, kLineUnits));
        }
        if (!s[i] && i == contentEnd) return ErrorText<U>();
    }
}

template <class U> bool InSet(const U* set, U c)
{
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

template <class U> typename Tr<U>::Str GetTokenT(const U* s, int n, const U* delims, int quotes, int strip)
{
    delims = SafePtr(delims);
    // One extra unit for the terminator. Characters that would push past kLineUnits are dropped,
    // and the scan goes on.
    U tok[kLineUnits + 1];
    int len = 0;
    int i = 0;
    // appends one character unless the token is full
    auto put = [&](const U* c, int step) {
        if (len + step <= kLineUnits) {
            CopyUnits(tok + len, c, step);
            len += step;
        }
    };
    // Tokens are numbered from 0. A negative n takes the first token. Running out before token n
    // gives "$ERROR$".
    for (int t = 0; t <= n || n < 0; ++t) {
        while (s[i] && Tr<U>::Step(s + i) == 1 && InSet(delims, s[i])) ++i;
        if (!s[i]) return ErrorText<U>();
        len = 0;
        while (s[i]) {
            int step = Tr<U>::Step(s + i);
            if (step == 1 && InSet(delims, s[i])) break;
            // A quoted span keeps its delimiters, and strip drops the quote marks. With delimiter
            // " ", token 1 of `a "b c" d` is `b c`, or `"b c"` without strip.
            if (step == 1 && quotes && s[i] == '"') {
                if (!strip) put(s + i, 1);
                ++i;
                bool escaped = false;
                while (s[i]) {
                    int st = Tr<U>::Step(s + i);
                    if (st == 1 && s[i] == '"' && !escaped) break;
                    // A quote right after a backslash or slash does not close the span. Both units
                    // stay in the token.
                    escaped = st == 1 && IsSep(s[i]);
                    put(s + i, st);
                    i += st;
                }
                if (s[i] == '"') {
                    if (!strip) put(s + i, 1);
                    ++i;
                }
                continue;
            }
            put(s + i, step);
            i += step;
        }
        if (n < 0) break;
    }
    return Make(tok, len);
}

template <class U> typename Tr<U>::Str ExpandEnvT(const U* s);

template <> CString ExpandEnvT<char>(const char* s)
{
    std::vector<char> buf(kEnvUnits, 0);
    // The call returns the size it needs, terminator included. A result larger than the first
    // buffer is expanded again into a buffer of that size plus one.
    DWORD need = ExpandEnvironmentStringsA(s, buf.data(), kEnvUnits);
    if (need > static_cast<DWORD>(kEnvUnits)) {
        buf.assign(need + 1, 0);
        need = ExpandEnvironmentStringsA(s, buf.data(), need + 1);
    }
    // A failed expansion gives an empty string.
    if (need == 0) return Make(s, 0);
    // The last slot is forced to 0, so the text is terminated whatever the call left there. The
    // result is capped at 259 units on whole characters.
    buf.back() = 0;
    return Make(buf.data(), Tr<char>::Fit(buf.data(), Tr<char>::Len(buf.data()), kEnvUnits - 1));
}

template <> CWString ExpandEnvT<wu>(const wu* s)
{
    std::vector<wchar_t> buf(kEnvUnits, 0);
    const wchar_t* w = reinterpret_cast<const wchar_t*>(s);
    DWORD need = ExpandEnvironmentStringsW(w, buf.data(), kEnvUnits);
    if (need > static_cast<DWORD>(kEnvUnits)) {
        buf.assign(need + 1, 0);
        need = ExpandEnvironmentStringsW(w, buf.data(), need + 1);
    }
    if (need == 0) return Make(s, 0);
    buf.back() = 0;
    const wu* r = reinterpret_cast<const wu*>(buf.data());
    return Make(r, Tr<wu>::Fit(r, Tr<wu>::Len(r), kEnvUnits - 1));
}

}  // namespace

// ======================= CString =======================

CString::CString() : m_str(NewEmpty<char>()) {}
// A copy always gets its own array of exact size.
CString::CString(const CString& s) : m_str(DupUnits(s.m_str, Tr<char>::Len(s.m_str))) {}
CString::CString(const char* s) : m_str(nullptr)
{
    s = SafePtr(s);
    m_str = DupUnits(s, Tr<char>::Len(s));
}
// Units with no form in the code page become '?'.
CString::CString(const CWString& s) : m_str(WideToNarrow(CStringAccess::Ptr(s))) {}
CString::CString(const unsigned short* s) : m_str(WideToNarrow(SafePtr(s))) {}
// A zero char produces an empty string, since the copied 0 ends the text.
CString::CString(char c) : m_str(DupUnits(&c, 1)) {}
CString::~CString()
{
    // Frees with SWfree, the pair of the SWalloc that made every array.
    SWfree(m_str);
}

CString& CString::operator=(const CString& s)
{
    // The self check skips the pointless copy. AssignT reuses the array when the current text is
    // long enough.
    if (this != &s) AssignT(m_str, s.m_str, Tr<char>::Len(s.m_str));
    return *this;
}
CString& CString::operator=(const char* s)
{
    s = SafePtr(s);
    AssignT(m_str, s, Tr<char>::Len(s));
    return *this;
}
CString& CString::operator=(const CWString& s)
{
    // Converts into a temporary first, then assigns from it.
    return *this = CString(s);
}
CString& CString::operator=(const unsigned short* s)
{
    return *this = CString(s);
}
CString& CString::operator=(char c)
{
    AssignT(m_str, &c, 1);
    return *this;
}

char* CString::GetBuffer(int n)
{
    // The pointer holds until a call that replaces the array, such as an append, an insert or a
    // longer assignment. The caller must terminate what it writes, and ReleaseBuffer trims the
    // spare room.
    return GetBufferT(m_str, n);
}
void CString::ReleaseBuffer()
{
    ReleaseBufferT(m_str);
}

CString& CString::operator+=(const CString& s)
{
    // s may be this string itself, because AppendT copies before freeing.
    AppendT(m_str, s.m_str, Tr<char>::Len(s.m_str));
    return *this;
}
CString& CString::operator+=(const char* s)
{
    s = SafePtr(s);
    AppendT(m_str, s, Tr<char>::Len(s));
    return *this;
}
CString& CString::operator+=(char c)
{
    AppendT(m_str, &c, 1);
    return *this;
}

void CString::Format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    // Output beyond 2047 units is cut off on a whole character.
    FormatT(m_str, fmt, ap);
    va_end(ap);
}
void CString::AppendFormat(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    AppendFormatT(m_str, fmt, ap);
    va_end(ap);
}

int CString::GetLength() const
{
    return Tr<char>::Len(m_str);
}
int CString::Compare(const char* s) const
{
    // Compare and StrCmp both use the unsigned unit order and return -1, 0 or 1.
    return CompareT(m_str, SafePtr(s));
}
int CString::StrCmp(const char* s) const
{
    return CompareT(m_str, SafePtr(s));
}
int CString::StrICmp(const char* s) const
{
    // Returns a difference of lowered units, not only -1, 0 or 1.
    return ICompareT(m_str, SafePtr(s), -1);
}
int CString::StrNCmp(const char* s, int n) const
{
    // A non-positive n reports the texts as equal.
    return n <= 0 ? 0 : std::strncmp(m_str, SafePtr(s), static_cast<size_t>(n));
}
int CString::StrNICmp(const char* s, int n) const
{
    return n <= 0 ? 0 : ICompareT(m_str, SafePtr(s), n);
}
int CString::GetInt() const
{
    // strtol reads the leading number. A text with no digits gives 0, and the long is narrowed to
    // int.
    return static_cast<int>(Tr<char>::ToL(m_str, 10));
}
long CString::StrToL(int base) const
{
    return Tr<char>::ToL(m_str, base);
}
float CString::StrToF() const
{
    // strtod's double is narrowed to float.
    return static_cast<float>(Tr<char>::ToD(m_str));
}

int CString::StrChr(char c) const
{
    return StrChrT(m_str, c);
}
int CString::StrLastChr(char c) const
{
    return StrLastChrT(m_str, c);
}
int CString::StrStr(const char* s) const
{
    // The index is in units, or -1. An empty pattern gives 0.
    const char* p = FindT(m_str, SafePtr(s), false);
    return p ? static_cast<int>(p - m_str) : -1;
}
int CString::StrIStr(const char* s) const
{
    // stristr folds case only for single-byte characters and matches at character starts only.
    const char* p = stristr(m_str, SafePtr(s));
    return p ? static_cast<int>(p - m_str) : -1;
}
int CString::ChrCnt(char c) const
{
    return ChrCntT(m_str, c);
}
int CString::CheckPathInclude(const char* p) const
{
    return CheckPathIncludeT(m_str, p);
}
int CString::Filter(const char* ext) const
{
    return FilterT(m_str, ext);
}

CString CString::Mid(int start, int n) const
{
    return MidT(m_str, start, n);
}
CString CString::DelLeft(int n) const
{
    // Drops the first n units. An n at or past the length gives an empty string.
    return MidT(m_str, n < 0 ? 0 : n, -1);
}
void CString::Delete(int pos, int n)
{
    DeleteT(m_str, pos, n);
}
void CString::Insert(int pos, char c)
{
    InsertT(m_str, pos, &c, 1);
}
void CString::Insert(int pos, const char* text)
{
    text = SafePtr(text);
    InsertT(m_str, pos, text, Tr<char>::Len(text));
}
CString CString::DelChr(char c) const
{
    return DelChrT(m_str, c);
}
CString CString::ChangeChr(char a, char b) const
{
    return ChangeChrT(m_str, a, b);
}
CString CString::SpTrim(int left, int right) const
{
    return SpTrimT(m_str, left, right);
}
CString CString::FixLen(int width, char fill, int cut) const
{
    return FixLenT(m_str, width, fill, cut);
}
void CString::MakeLower()
{
    CaseT(m_str, false);
}
void CString::MakeUpper()
{
    CaseT(m_str, true);
}
CString CString::ToSlash() const
{
    // Only single-byte backslashes change, so trail bytes equal to 0x5C stay.
    return ChangeChrT<char>(m_str, '\\', '/');
}
CString CString::ToBackSlash() const
{
    return ChangeChrT<char>(m_str, '/', '\\');
}
CString CString::ExpandEnv() const
{
    return ExpandEnvT(m_str);
}

CString CString::GetDir(int mode) const
{
    return GetDirT(m_str, mode);
}
CString CString::GetDirEx(int n, int mode) const
{
    return GetDirExT(m_str, n, mode);
}
CString CString::GetName(int noExt) const
{
    return GetNameT(m_str, noExt);
}
CString CString::GetExt() const
{
    return GetExtT(m_str);
}
CString CString::MakeName(const char* ext) const
{
    return MakeNameT(m_str, ext);
}
void CString::LastYMark(int mode)
{
    LastYMarkT(m_str, mode);
}
int CString::IsFullPath() const
{
    // Only the drive-letter form counts, so "\\\\srv\\x" and "/x" give 0. Testing m_str[0] first
    // keeps an empty text from being read past its terminator.
    return (m_str[0] && m_str[1] == ':') ? 1 : 0;
}
int CString::IsRootDir() const
{
    return IsRootDirT(m_str);
}
CString CString::UpDir() const
{
    return UpDirT(m_str);
}
CString CString::GetRelative(const char* base) const
{
    // The base is the path of a file: GetRelative uses only its directory.
    return GetRelativeT<char>(*this, base);
}
void CString::SplitPathDir(Vector<CString>& vec) const
{
    SplitPathDirT(m_str, vec);
}
void CString::Split(const char* sep, Vector<CString>& vec) const
{
    SplitT(m_str, sep, vec);
}
CString CString::GetLine(int n, int keepBreaks) const
{
    return GetLineT(m_str, n, keepBreaks);
}
CString CString::GetToken(int n, const char* delims, int quotes, int strip) const
{
    return GetTokenT(m_str, n, delims, quotes, strip);
}

// ======================= CWString =======================

CWString::CWString() : m_str(NewEmpty<wu>()) {}
CWString::CWString(const CWString& s) : m_str(DupUnits(s.m_str, Tr<wu>::Len(s.m_str))) {}
CWString::CWString(const unsigned short* s) : m_str(nullptr)
{
    s = SafePtr(s);
    m_str = DupUnits(s, Tr<wu>::Len(s));
}
// The reinterpret relies on wchar_t being 16 bits.
CWString::CWString(const wchar_t* s) : CWString(reinterpret_cast<const unsigned short*>(s)) {}
// Bytes that cannot be decoded become '?' units.
CWString::CWString(const CString& s) : m_str(NarrowToWide(CStringAccess::Ptr(s))) {}
CWString::CWString(const char* s) : m_str(NarrowToWide(SafePtr(s))) {}
CWString::CWString(unsigned short c) : m_str(DupUnits(&c, 1)) {}
CWString::~CWString()
{
    SWfree(m_str);
}

CWString& CWString::operator=(const CWString& s)
{
    if (this != &s) AssignT(m_str, s.m_str, Tr<wu>::Len(s.m_str));
    return *this;
}
CWString& CWString::operator=(const unsigned short* s)
{
    s = SafePtr(s);
    AssignT(m_str, s, Tr<wu>::Len(s));
    return *this;
}
CWString& CWString::operator=(const wchar_t* s)
{
    return *this = reinterpret_cast<const unsigned short*>(s);
}
CWString& CWString::operator=(const CString& s)
{
    return *this = CWString(s);
}
CWString& CWString::operator=(const char* s)
{
    return *this = CWString(s);
}
CWString& CWString::operator=(unsigned short c)
{
    AssignT(m_str, &c, 1);
    return *this;
}

unsigned short* CWString::GetBuffer(int n)
{
    return GetBufferT(m_str, n);
}
void CWString::ReleaseBuffer()
{
    ReleaseBufferT(m_str);
}

CWString& CWString::operator+=(const CWString& s)
{
    AppendT(m_str, s.m_str, Tr<wu>::Len(s.m_str));
    return *this;
}
CWString& CWString::operator+=(const unsigned short* s)
{
    s = SafePtr(s);
    AppendT(m_str, s, Tr<wu>::Len(s));
    return *this;
}
CWString& CWString::operator+=(unsigned short c)
{
    AppendT(m_str, &c, 1);
    return *this;
}

void CWString::Format(const unsigned short* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    FormatT(m_str, fmt, ap);
    va_end(ap);
}
void CWString::AppendFormat(const unsigned short* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    AppendFormatT(m_str, fmt, ap);
    va_end(ap);
}

int CWString::GetLength() const
{
    return Tr<wu>::Len(m_str);
}
int CWString::Compare(const unsigned short* s) const
{
    return CompareT(m_str, SafePtr(s));
}
int CWString::StrCmp(const unsigned short* s) const
{
    return CompareT(m_str, SafePtr(s));
}
int CWString::StrICmp(const unsigned short* s) const
{
    // Unlike the narrow StrICmp, this folds the case of every unit.
    return _wcsicmp(reinterpret_cast<const wchar_t*>(m_str), reinterpret_cast<const wchar_t*>(SafePtr(s)));
}
int CWString::StrNCmp(const unsigned short* s, int n) const
{
    return n <= 0 ? 0
                  : std::wcsncmp(reinterpret_cast<const wchar_t*>(m_str), reinterpret_cast<const wchar_t*>(SafePtr(s)),
                                 static_cast<size_t>(n));
}
int CWString::StrNICmp(const unsigned short* s, int n) const
{
    return n <= 0 ? 0
                  : _wcsnicmp(reinterpret_cast<const wchar_t*>(m_str), reinterpret_cast<const wchar_t*>(SafePtr(s)),
                              static_cast<size_t>(n));
}
int CWString::GetInt() const
{
    return static_cast<int>(Tr<wu>::ToL(m_str, 10));
}
long CWString::StrToL(int base) const
{
    return Tr<wu>::ToL(m_str, base);
}
float CWString::StrToF() const
{
    return static_cast<float>(Tr<wu>::ToD(m_str));
}

int CWString::StrChr(unsigned short c) const
{
    return StrChrT(m_str, c);
}
int CWString::StrLastChr(unsigned short c) const
{
    return StrLastChrT(m_str, c);
}
int CWString::StrStr(const unsigned short* s) const
{
    const wu* p = FindT(m_str, SafePtr(s), false);
    return p ? static_cast<int>(p - m_str) : -1;
}
int CWString::StrIStr(const unsigned short* s) const
{
    // Case is folded per unit through towlower.
    const wu* p = wcsistr(m_str, SafePtr(s));
    return p ? static_cast<int>(p - m_str) : -1;
}
int CWString::ChrCnt(unsigned short c) const
{
    return ChrCntT(m_str, c);
}
int CWString::CheckPathInclude(const unsigned short* p) const
{
    return CheckPathIncludeT(m_str, p);
}
int CWString::Filter(const unsigned short* ext) const
{
    return FilterT(m_str, ext);
}

CWString CWString::Mid(int start, int n) const
{
    return MidT(m_str, start, n);
}
CWString CWString::DelLeft(int n) const
{
    return MidT(m_str, n < 0 ? 0 : n, -1);
}
void CWString::Delete(int pos, int n)
{
    DeleteT(m_str, pos, n);
}
void CWString::Insert(int pos, unsigned short c)
{
    InsertT(m_str, pos, &c, 1);
}
void CWString::Insert(int pos, const unsigned short* text)
{
    text = SafePtr(text);
    InsertT(m_str, pos, text, Tr<wu>::Len(text));
}
CWString CWString::DelChr(unsigned short c) const
{
    return DelChrT(m_str, c);
}
CWString CWString::ChangeChr(unsigned short a, unsigned short b) const
{
    return ChangeChrT(m_str, a, b);
}
CWString CWString::SpTrim(int left, int right) const
{
    return SpTrimT(m_str, left, right);
}
CWString CWString::FixLen(int width, unsigned short fill, int cut) const
{
    return FixLenT(m_str, width, fill, cut);
}
void CWString::MakeLower()
{
    CaseT(m_str, false);
}
void CWString::MakeUpper()
{
    CaseT(m_str, true);
}
CWString CWString::ToSlash() const
{
    return ChangeChrT<wu>(m_str, '\\', '/');
}
CWString CWString::ToBackSlash() const
{
    return ChangeChrT<wu>(m_str, '/', '\\');
}
CWString CWString::ExpandEnv() const
{
    return ExpandEnvT(m_str);
}

CWString CWString::GetDir(int mode) const
{
    return GetDirT(m_str, mode);
}
CWString CWString::GetDirEx(int n, int mode) const
{
    return GetDirExT(m_str, n, mode);
}
CWString CWString::GetName(int noExt) const
{
    return GetNameT(m_str, noExt);
}
CWString CWString::GetExt() const
{
    return GetExtT(m_str);
}
CWString CWString::MakeName(const unsigned short* ext) const
{
    return MakeNameT(m_str, ext);
}
void CWString::LastYMark(int mode)
{
    LastYMarkT(m_str, mode);
}
int CWString::IsFullPath() const
{
    return (m_str[0] && m_str[1] == ':') ? 1 : 0;
}
int CWString::IsRootDir() const
{
    return IsRootDirT(m_str);
}
CWString CWString::UpDir() const
{
    return UpDirT(m_str);
}
CWString CWString::GetRelative(const unsigned short* base) const
{
    return GetRelativeT<wu>(*this, base);
}
void CWString::SplitPathDir(Vector<CWString>& vec) const
{
    SplitPathDirT(m_str, vec);
}
void CWString::Split(const unsigned short* sep, Vector<CWString>& vec) const
{
    SplitT(m_str, sep, vec);
}
CWString CWString::GetLine(int n, int keepBreaks) const
{
    return GetLineT(m_str, n, keepBreaks);
}
CWString CWString::GetToken(int n, const unsigned short* delims, int quotes, int strip) const
{
    return GetTokenT(m_str, n, delims, quotes, strip);
}

// ======================= free functions =======================

CString operator+(const CString& a, const CString& b)
{
    // The left side is copied, and the right side is appended to the copy.
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}
CString operator+(char a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}
CWString operator+(const CWString& a, const CWString& b)
{
    CWString r(a);
    r += b;
    return r;
}
CWString operator+(const CWString& a, const unsigned short* b)
{
    CWString r(a);
    r += b;
    return r;
}
CWString operator+(const CWString& a, unsigned short b)
{
    CWString r(a);
    r += b;
    return r;
}
CWString operator+(const unsigned short* a, const CWString& b)
{
    CWString r(a);
    r += b;
    return r;
}
CWString operator+(unsigned short a, const CWString& b)
{
    CWString r(a);
    r += b;
    return r;
}

// Each relation reduces to CompareT's unsigned unit order. A null pointer operand compares as the
// empty text.
#define GROVE_STRING_RELATIONS(S, P)                                                                                   \
    bool operator==(const S& a, const S& b)                                                                            \
    {                                                                                                                  \
        return CompareT<P>(a, b) == 0;                                                                                 \
    }                                                                                                                  \
    bool operator==(const S& a, const P* b)                                                                            \
    {                                                                                                                  \
        return CompareT<P>(a, SafePtr(b)) == 0;                                                                        \
    }                                                                                                                  \
    bool operator==(const P* a, const S& b)                                                                            \
    {                                                                                                                  \
        return CompareT<P>(SafePtr(a), b) == 0;                                                                        \
    }                                                                                                                  \
    bool operator!=(const S& a, const S& b)                                                                            \
    {                                                                                                                  \
        return CompareT<P>(a, b) != 0;                                                                                 \
    }                                                                                                                  \
    bool operator!=(const S& a, const P* b)                                                                            \
    {                                                                                                                  \
        return CompareT<P>(a, SafePtr(b)) != 0;                                                                        \
    }                                                                                                                  \
    bool operator!=(const P* a, const S& b)                                                                            \
    {                                                                                                                  \
        return CompareT<P>(SafePtr(a), b) != 0;                                                                        \
    }                                                                                                                  \
    bool operator<(const S& a, const S& b)                                                                             \
    {                                                                                                                  \
        return CompareT<P>(a, b) < 0;                                                                                  \
    }                                                                                                                  \
    bool operator<(const S& a, const P* b)                                                                             \
    {                                                                                                                  \
        return CompareT<P>(a, SafePtr(b)) < 0;                                                                         \
    }                                                                                                                  \
    bool operator<(const P* a, const S& b)                                                                             \
    {                                                                                                                  \
        return CompareT<P>(SafePtr(a), b) < 0;                                                                         \
    }                                                                                                                  \
    bool operator<=(const S& a, const S& b)                                                                            \
    {                                                                                                                  \
        return CompareT<P>(a, b) <= 0;                                                                                 \
    }                                                                                                                  \
    bool operator<=(const S& a, const P* b)                                                                            \
    {                                                                                                                  \
        return CompareT<P>(a, SafePtr(b)) <= 0;                                                                        \
    }                                                                                                                  \
    bool operator<=(const P* a, const S& b)                                                                            \
    {                                                                                                                  \
        return CompareT<P>(SafePtr(a), b) <= 0;                                                                        \
    }                                                                                                                  \
    bool operator>(const S& a, const S& b)                                                                             \
    {                                                                                                                  \
        return CompareT<P>(a, b) > 0;                                                                                  \
    }                                                                                                                  \
    bool operator>(const S& a, const P* b)                                                                             \
    {                                                                                                                  \
        return CompareT<P>(a, SafePtr(b)) > 0;                                                                         \
    }                                                                                                                  \
    bool operator>(const P* a, const S& b)                                                                             \
    {                                                                                                                  \
        return CompareT<P>(SafePtr(a), b) > 0;                                                                         \
    }                                                                                                                  \
    bool operator>=(const S& a, const S& b)                                                                            \
    {                                                                                                                  \
        return CompareT<P>(a, b) >= 0;                                                                                 \
    }                                                                                                                  \
    bool operator>=(const S& a, const P* b)                                                                            \
    {                                                                                                                  \
        return CompareT<P>(a, SafePtr(b)) >= 0;                                                                        \
    }                                                                                                                  \
    bool operator>=(const P* a, const S& b)                                                                            \
    {                                                                                                                  \
        return CompareT<P>(SafePtr(a), b) >= 0;                                                                        \
    }

GROVE_STRING_RELATIONS(CString, char)
GROVE_STRING_RELATIONS(CWString, unsigned short)
#undef GROVE_STRING_RELATIONS

CString CFormated(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    // The result holds at most 2047 units.
    CString r = FormatNew(fmt, ap);
    va_end(ap);
    return r;
}

CWString CWFormated(const unsigned short* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    CWString r = FormatNew(fmt, ap);
    va_end(ap);
    return r;
}

CString CNum(int value, int hex)
{
    return NumT<char>(value, hex);
}
CWString CWNum(int value, int hex)
{
    return NumT<wu>(value, hex);
}

CString CECvt(double value, int digits)
{
    int dec = 0, sign = 0;
    // _ecvt gives the significant digits, the point's position dec and the sign. An empty digit
    // string is treated as "0".
    const char* e = _ecvt(value, digits, &dec, &sign);
    std::string t(e ? e : "");
    if (t.empty()) t = "0";
    // For 0.05 with 3 digits, "500" with dec = -1 becomes "00500" with dec = 1, then "0.0500",
    // then "0.05" after trailing zeros go.
    while (dec <= 0) {
        t.insert(t.begin(), '0');
        ++dec;
    }
    // a point beyond the significant digits stands for zeros up to it
    if (static_cast<size_t>(dec) > t.size()) t.append(static_cast<size_t>(dec) - t.size(), '0');
    t.insert(static_cast<size_t>(dec), 1, '.');
    while (t.size() > static_cast<size_t>(dec) + 1 && t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    if (sign) t.insert(t.begin(), '-');
    return Make(t.c_str(), static_cast<int>(t.size()));
}

void CopyC(char*& dst, const char*& src)
{
    *dst++ = *src++;
}
void CopyC(unsigned short*& dst, const unsigned short*& src)
{
    *dst++ = *src++;
}

void CopyMb(char*& dst, const char*& src)
{
    // a lead byte at the very end has no trail byte: copy it alone rather than the terminator
    int n = Tr<char>::Step(src);
    for (int i = 0; i < n; ++i) *dst++ = *src++;
}

const char* stristr(const char* s, const char* t)
{
    // Null for a null argument. An empty pattern gives s.
    if (!s || !t) return nullptr;
    return FindT(s, t, true);
}

const unsigned short* wcsistr(const unsigned short* s, const unsigned short* t)
{
    if (!s || !t) return nullptr;
    return FindT(s, t, true);
}

const char* rstrstr(const char* begin, const char* end, const char* t)
{
    // The narrow reverse searches scan forwards, keeping the last match that starts at a character
    // start.
    return RFindT(begin, end, t, false);
}
const char* rstristr(const char* begin, const char* end, const char* t)
{
    return RFindT(begin, end, t, true);
}
const unsigned short* rwcsstr(const unsigned short* begin, const unsigned short* end, const unsigned short* t)
{
    return RFindT(begin, end, t, false);
}
const unsigned short* rwcsistr(const unsigned short* begin, const unsigned short* end, const unsigned short* t)
{
    return RFindT(begin, end, t, true);
}
