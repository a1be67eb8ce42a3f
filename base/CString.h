// CString (Shift-JIS bytes) and CWString (UTF-16 units): the string types of every interface in the system.
#pragma once
#include "base/GroveBase.h"
#include "base/Vector.h"

#ifndef _WINDEF_
struct HWND__;
typedef struct HWND__* HWND;
#endif

class CWString;

// One owned, zero-terminated heap array per object; never null, never shared. Lengths and
// positions count bytes. The array is reused only when the current text is at least as long as
// the new one, otherwise it is replaced by one of exactly the new length + 1.
// Members that look for particular units (separators, quotes, delimiters, substrings) step over
// double-byte characters as a whole, so a trail byte such as the 0x5C of "ソ" is never taken for
// a "\\". Results longer than a working buffer (2047 units formatted, 1024 per line or token,
// 259 expanded) are cut, never in the middle of a double-byte character.
class GROVEBASE_API CString
{
public:
    CString();
    CString(const CString& s);
    CString(const char* s);
    CString(const CWString& s);
    CString(const unsigned short* s);
    CString(char c);
    ~CString();

    CString& operator=(const CString& s);
    CString& operator=(const char* s);
    CString& operator=(const CWString& s);
    CString& operator=(const unsigned short* s);
    CString& operator=(char c);

    operator const char*() const { return m_str; }

    // A writable array with room for n bytes plus the terminator.
    char* GetBuffer(int n);
    // Shrinks the array to exactly the current length + 1.
    void ReleaseBuffer();

    CString& operator+=(const CString& s);
    CString& operator+=(const char* s);
    CString& operator+=(char c);

    void Format(const char* fmt, ...);
    void AppendFormat(const char* fmt, ...);

    int GetLength() const;
    char GetAt(int i) const { return m_str[i]; }
    char operator[](int i) const { return m_str[i]; }
    void SetAt(int i, char c) { m_str[i] = c; }

    int Compare(const char* s) const;
    int StrCmp(const char* s) const;
    int StrICmp(const char* s) const;
    int StrNCmp(const char* s, int n) const;
    int StrNICmp(const char* s, int n) const;
    int GetInt() const;
    long StrToL(int base) const;
    float StrToF() const;

    int StrChr(char c) const;
    int StrLastChr(char c) const;
    int StrStr(const char* s) const;
    int StrIStr(const char* s) const;
    int ChrCnt(char c) const;
    int CheckPathInclude(const char* p) const;
    int Filter(const char* ext) const;

    CString Mid(int start, int n = -1) const;
    CString DelLeft(int n) const;
    void Delete(int pos, int n = 1);
    void Insert(int pos, char c);
    void Insert(int pos, const char* text);
    CString DelChr(char c) const;
    CString ChangeChr(char a, char b) const;
    CString SpTrim(int left = 1, int right = 1) const;
    CString FixLen(int width, char fill = ' ', int cut = 1) const;
    void MakeLower();
    void MakeUpper();
    CString ToSlash() const;
    CString ToBackSlash() const;
    CString ExpandEnv() const;

    CString GetDir(int mode = 0) const;
    CString GetDirEx(int n, int mode = 0) const;
    CString GetName(int noExt = 0) const;
    CString GetExt() const;
    CString MakeName(const char* ext) const;
    void LastYMark(int mode = 1);
    int IsFullPath() const;
    int IsRootDir() const;
    CString UpDir() const;
    CString GetRelative(const char* base) const;
    void SplitPathDir(Vector<CString>& vec) const;
    void Split(const char* sep, Vector<CString>& vec) const;
    CString GetLine(int n, int keepBreaks = 0) const;
    CString GetToken(int n, const char* delims, int quotes = 0, int strip = 0) const;

    void SetModuleFile();
    void SetModuleDir();
    void SetCurDir();
    void SetTempDir();
    void SetSpecialDir(int csidl);
    void SetFileTemp(const char* dir, const char* prefix);
    void SetFileTemp(int inModuleDir, const char* prefix, unsigned int unique);
    void SetByteToStr(int bytes);
    void SetLToStrComma(long value, int digits = -1);
    void FixPixelW(HWND hwnd, int keep, int width);

private:
    friend class CStringAccess;
    char* m_str;
};

// The UTF-16 twin of CString; units are unsigned short (wchar_t is 16-bit on this platform).
class GROVEBASE_API CWString
{
public:
    CWString();
    CWString(const CWString& s);
    CWString(const unsigned short* s);
    CWString(const wchar_t* s);
    CWString(const CString& s);
    CWString(const char* s);
    CWString(unsigned short c);
    ~CWString();

    CWString& operator=(const CWString& s);
    CWString& operator=(const unsigned short* s);
    CWString& operator=(const wchar_t* s);
    CWString& operator=(const CString& s);
    CWString& operator=(const char* s);
    CWString& operator=(unsigned short c);

    operator const unsigned short*() const { return m_str; }
    const wchar_t* GetW() const { return reinterpret_cast<const wchar_t*>(m_str); }

    unsigned short* GetBuffer(int n);
    void ReleaseBuffer();

    CWString& operator+=(const CWString& s);
    CWString& operator+=(const unsigned short* s);
    CWString& operator+=(unsigned short c);

    void Format(const unsigned short* fmt, ...);
    void AppendFormat(const unsigned short* fmt, ...);

    int GetLength() const;
    unsigned short GetAt(int i) const { return m_str[i]; }
    unsigned short operator[](int i) const { return m_str[i]; }
    void SetAt(int i, unsigned short c) { m_str[i] = c; }

    int Compare(const unsigned short* s) const;
    int StrCmp(const unsigned short* s) const;
    int StrICmp(const unsigned short* s) const;
    int StrNCmp(const unsigned short* s, int n) const;
    int StrNICmp(const unsigned short* s, int n) const;
    int GetInt() const;
    long StrToL(int base) const;
    float StrToF() const;

    int StrChr(unsigned short c) const;
    int StrLastChr(unsigned short c) const;
    int StrStr(const unsigned short* s) const;
    int StrIStr(const unsigned short* s) const;
    int ChrCnt(unsigned short c) const;
    int CheckPathInclude(const unsigned short* p) const;
    int Filter(const unsigned short* ext) const;

    CWString Mid(int start, int n = -1) const;
    CWString DelLeft(int n) const;
    void Delete(int pos, int n = 1);
    void Insert(int pos, unsigned short c);
    void Insert(int pos, const unsigned short* text);
    CWString DelChr(unsigned short c) const;
    CWString ChangeChr(unsigned short a, unsigned short b) const;
    CWString SpTrim(int left = 1, int right = 1) const;
    CWString FixLen(int width, unsigned short fill = ' ', int cut = 1) const;
    void MakeLower();
    void MakeUpper();
    CWString ToSlash() const;
    CWString ToBackSlash() const;
    CWString ExpandEnv() const;

    CWString GetDir(int mode = 0) const;
    CWString GetDirEx(int n, int mode = 0) const;
    CWString GetName(int noExt = 0) const;
    CWString GetExt() const;
    CWString MakeName(const unsigned short* ext) const;
    void LastYMark(int mode = 1);
    int IsFullPath() const;
    int IsRootDir() const;
    CWString UpDir() const;
    CWString GetRelative(const unsigned short* base) const;
    void SplitPathDir(Vector<CWString>& vec) const;
    void Split(const unsigned short* sep, Vector<CWString>& vec) const;
    CWString GetLine(int n, int keepBreaks = 0) const;
    CWString GetToken(int n, const unsigned short* delims, int quotes = 0, int strip = 0) const;

    void SetModuleFile();
    void SetModuleDir();
    void SetCurDir();
    void SetTempDir();
    void SetSpecialDir(int csidl);
    void SetFileTemp(const unsigned short* dir, const unsigned short* prefix);
    void SetFileTemp(int inModuleDir, const unsigned short* prefix, unsigned int unique);
    void SetByteToStr(int bytes);
    void SetLToStrComma(long value, int digits = -1);
    void FixPixelW(HWND hwnd, int keep, int width);

private:
    friend class CStringAccess;
    unsigned short* m_str;
};

// Concatenation: a new string from the left operand, then += the right one.
GROVEBASE_API CString operator+(const CString& a, const CString& b);
GROVEBASE_API CString operator+(const CString& a, const char* b);
GROVEBASE_API CString operator+(const CString& a, char b);
GROVEBASE_API CString operator+(const char* a, const CString& b);
GROVEBASE_API CString operator+(char a, const CString& b);
GROVEBASE_API CWString operator+(const CWString& a, const CWString& b);
GROVEBASE_API CWString operator+(const CWString& a, const unsigned short* b);
GROVEBASE_API CWString operator+(const CWString& a, unsigned short b);
GROVEBASE_API CWString operator+(const unsigned short* a, const CWString& b);
GROVEBASE_API CWString operator+(unsigned short a, const CWString& b);

// Comparisons in unsigned unit order (bytes 0x80 and above sort after ASCII).
GROVEBASE_API bool operator==(const CString& a, const CString& b);
GROVEBASE_API bool operator==(const CString& a, const char* b);
GROVEBASE_API bool operator==(const char* a, const CString& b);
GROVEBASE_API bool operator!=(const CString& a, const CString& b);
GROVEBASE_API bool operator!=(const CString& a, const char* b);
GROVEBASE_API bool operator!=(const char* a, const CString& b);
GROVEBASE_API bool operator<(const CString& a, const CString& b);
GROVEBASE_API bool operator<(const CString& a, const char* b);
GROVEBASE_API bool operator<(const char* a, const CString& b);
GROVEBASE_API bool operator<=(const CString& a, const CString& b);
GROVEBASE_API bool operator<=(const CString& a, const char* b);
GROVEBASE_API bool operator<=(const char* a, const CString& b);
GROVEBASE_API bool operator>(const CString& a, const CString& b);
GROVEBASE_API bool operator>(const CString& a, const char* b);
GROVEBASE_API bool operator>(const char* a, const CString& b);
GROVEBASE_API bool operator>=(const CString& a, const CString& b);
GROVEBASE_API bool operator>=(const CString& a, const char* b);
GROVEBASE_API bool operator>=(const char* a, const CString& b);

GROVEBASE_API bool operator==(const CWString& a, const CWString& b);
GROVEBASE_API bool operator==(const CWString& a, const unsigned short* b);
GROVEBASE_API bool operator==(const unsigned short* a, const CWString& b);
GROVEBASE_API bool operator!=(const CWString& a, const CWString& b);
GROVEBASE_API bool operator!=(const CWString& a, const unsigned short* b);
GROVEBASE_API bool operator!=(const unsigned short* a, const CWString& b);
GROVEBASE_API bool operator<(const CWString& a, const CWString& b);
GROVEBASE_API bool operator<(const CWString& a, const unsigned short* b);
GROVEBASE_API bool operator<(const unsigned short* a, const CWString& b);
GROVEBASE_API bool operator<=(const CWString& a, const CWString& b);
GROVEBASE_API bool operator<=(const CWString& a, const unsigned short* b);
GROVEBASE_API bool operator<=(const unsigned short* a, const CWString& b);
GROVEBASE_API bool operator>(const CWString& a, const CWString& b);
GROVEBASE_API bool operator>(const CWString& a, const unsigned short* b);
GROVEBASE_API bool operator>(const unsigned short* a, const CWString& b);
GROVEBASE_API bool operator>=(const CWString& a, const CWString& b);
GROVEBASE_API bool operator>=(const CWString& a, const unsigned short* b);
GROVEBASE_API bool operator>=(const unsigned short* a, const CWString& b);

// A new string formatted printf-style (bounded to 2047 units; longer results are cut).
GROVEBASE_API CString CFormated(const char* fmt, ...);
GROVEBASE_API CWString CWFormated(const unsigned short* fmt, ...);
// value with "%x" when hex != 0, else "%d".
GROVEBASE_API CString CNum(int value, int hex = 0);
GROVEBASE_API CWString CWNum(int value, int hex = 0);
// A double as plain decimal text with `digits` significant digits, trailing zeros dropped.
GROVEBASE_API CString CECvt(double value, int digits);

// Copy one unit and advance both pointers by one.
GROVEBASE_API void CopyC(char*& dst, const char*& src);
GROVEBASE_API void CopyC(unsigned short*& dst, const unsigned short*& src);
// Copy one character (two bytes when the first is a lead byte) and advance both pointers.
GROVEBASE_API void CopyMb(char*& dst, const char*& src);

// First occurrence of t in s ignoring case (double-byte characters compared unchanged), or null.
GROVEBASE_API const char* stristr(const char* s, const char* t);
GROVEBASE_API const unsigned short* wcsistr(const unsigned short* s, const unsigned short* t);
// Last occurrence of t that starts in [begin, end), or null.
GROVEBASE_API const char* rstrstr(const char* begin, const char* end, const char* t);
GROVEBASE_API const char* rstristr(const char* begin, const char* end, const char* t);
GROVEBASE_API const unsigned short* rwcsstr(const unsigned short* begin, const unsigned short* end,
                                            const unsigned short* t);
GROVEBASE_API const unsigned short* rwcsistr(const unsigned short* begin, const unsigned short* end,
                                             const unsigned short* t);
