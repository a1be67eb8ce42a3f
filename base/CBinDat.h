// Growable byte buffers with typed writing and reading at a cursor: CBinDat aligns its values,
// CByteBuffer packs them. Both share their storage, cursor and growth rules through CBinBase.
#pragma once
#include <climits>
#include "base/GroveBase.h"
#include "base/CString.h"

class CFile;

// Storage, cursor and growth shared by both buffer kinds. Values are little-endian with no type tag.
// Reads are not checked against the written data (callers keep offsets inside it), but never
// leave an owned allocation: a value that is not wholly inside it reads as zero, and the
// length-prefixed records check their length against the allocation.
class GROVEBASE_API CBinBase
{
public:
    // The offset argument of the readers that means "at the cursor, and advance".
    enum : int { AtCursor = INT_MAX };

    virtual ~CBinBase();

    char* GetP() const { return m_buf; }
    char* GetCurP() const { return m_buf + m_pos; }
    char* GetOffP(int off) const { return m_buf + off; }
    int GetPos() const { return m_pos; }
    int GetSize() const { return m_pos; }
    int GetRemain() const { return m_cap - m_pos; }
    // Moves the cursor; grows the buffer when p lies beyond the capacity.
    void SetPos(int p);
    // Moves the cursor to the end of the data written by Set.
    void SetOffsetCur() { m_pos = m_high; }
    // Adds delta to every 32-bit value from the cursor up to the end of the Set data.
    void OffsetAdd(int delta);
    void OffsetAdd(long delta);
    // Writes the bytes before the cursor; returns the count written.
    int WriteFile(CFile& file) const;

    // Releases an owned buffer and starts again with an empty owned one of the default capacity.
    void Clear();

    // The pointer value itself (4 bytes, never aligned).
    void Add(void* p);
    // n raw bytes at the cursor.
    void Add(const void* data, int n);
    // Makes room for n bytes at pos by moving the bytes from pos onwards up by n, then writes
    // data there; the cursor and the Set end move along when they lie at or after pos.
    void Insert(int pos, const void* data, int n);

    // Readers: with the default offset the value is read at the cursor (aligned first where the
    // buffer aligns) and the cursor advances; with any other offset it is read at cursor + offset
    // and the cursor stays.
    char GetChar(int off = AtCursor);
    unsigned char GetUChar(int off = AtCursor);
    bool GetBool(int off = AtCursor);
    short GetShort(int off = AtCursor);
    unsigned short GetUShort(int off = AtCursor);
    int GetInt(int off = AtCursor);
    unsigned int GetUInt(int off = AtCursor);
    long GetLong(int off = AtCursor);
    unsigned long GetULong(int off = AtCursor);
    float GetFloat(int off = AtCursor);
    double GetDouble(int off = AtCursor);
    long long GetInt64(int off = AtCursor);
    unsigned long long GetU64(int off = AtCursor);
    void* GetVoidP(int off = AtCursor);
    void Get(void* dst, int n, int off = AtCursor);

    // Writers at cursor + off that leave the cursor where it is (after aligning it for the value
    // where the buffer aligns); they raise the Set end when they write past it.
    void Set(char v, int off);
    void Set(unsigned char v, int off);
    void Set(bool v, int off);
    void Set(short v, int off);
    void Set(unsigned short v, int off);
    void Set(int v, int off);
    void Set(unsigned int v, int off);
    void Set(long v, int off);
    void Set(unsigned long v, int off);
    void Set(float v, int off);
    void Set(double v, int off);
    void Set(long long v, int off);
    void Set(unsigned long long v, int off);
    void Set(void* v, int off);

protected:
    CBinBase(int capacity, int growStep, bool aligned);
    CBinBase(char* external, int growStep, bool aligned);
    // A deep copy of an owned buffer; an external one stays the caller's memory.
    CBinBase(const CBinBase& o);
    CBinBase& operator=(const CBinBase& o);

    // Grows so that n + extra bytes fit after the cursor (not for external or fixed buffers).
    void CheckAdd(int n, int extra = 0);
    // Moves the cursor up to a multiple of a, filling the gap with 0xFF.
    void CheckBound(int a);

    // Where the buffer aligns, the alignment of a value of the given size.
    int AlignOf(int size) const;
    void PutVal(const void* v, int size, bool alignable);
    void ReadVal(void* dst, int size, int off, bool alignable);
    // n bytes from offset at into dst, or n zero bytes when they are not all inside the allocation.
    void CopyOut(void* dst, int at, int n) const;
    void SetVal(const void* v, int size, int off);
    // Bytes that may be read from pos without leaving the allocation (unknown for caller memory).
    int Readable(int pos) const;

    void MoveBy(int n);
    void Step(int n);

    char* m_buf;
    int m_pos;
    int m_high;
    int m_cap;
    bool m_external;
    bool m_fixed;

private:
    void Reset();
    void CopyFrom(const CBinBase& o);

    int m_growStep;
    bool m_aligned;
};

// Aligned buffer: 16-bit values at even offsets, 32- and 64-bit values at multiples of 4, with 0xFF
// padding; strings as a 4-aligned record of a padded length and the terminated text.
class GROVEBASE_API CBinDat : public CBinBase
{
public:
    enum : int { DefaultCapacity = 262144 };

    CBinDat();
    // Over caller memory: never grown, never released; the caller guarantees the room.
    explicit CBinDat(char* external);
    CBinDat(const CBinDat& o) : CBinBase(o) {}
    CBinDat& operator=(const CBinDat& o)
    {
        CBinBase::operator=(o);
        return *this;
    }
    ~CBinDat() override;

    CBinDat& operator<<(char v)
    {
        PutVal(&v, 1, true);
        return *this;
    }
    CBinDat& operator<<(unsigned char v)
    {
        PutVal(&v, 1, true);
        return *this;
    }
    CBinDat& operator<<(bool v)
    {
        unsigned char b = v ? 1 : 0;
        PutVal(&b, 1, true);
        return *this;
    }
    CBinDat& operator<<(short v)
    {
        PutVal(&v, 2, true);
        return *this;
    }
    CBinDat& operator<<(unsigned short v)
    {
        PutVal(&v, 2, true);
        return *this;
    }
    CBinDat& operator<<(int v)
    {
        PutVal(&v, 4, true);
        return *this;
    }
    CBinDat& operator<<(unsigned int v)
    {
        PutVal(&v, 4, true);
        return *this;
    }
    CBinDat& operator<<(long v)
    {
        PutVal(&v, 4, true);
        return *this;
    }
    CBinDat& operator<<(unsigned long v)
    {
        PutVal(&v, 4, true);
        return *this;
    }
    CBinDat& operator<<(float v)
    {
        PutVal(&v, 4, true);
        return *this;
    }
    CBinDat& operator<<(double v)
    {
        PutVal(&v, 8, true);
        return *this;
    }
    CBinDat& operator<<(long long v)
    {
        PutVal(&v, 8, true);
        return *this;
    }
    CBinDat& operator<<(unsigned long long v)
    {
        PutVal(&v, 8, true);
        return *this;
    }
    CBinDat& operator<<(const CString& s);
    CBinDat& operator<<(const CWString& s);
    // Text literals are string records too (rather than falling through to bool).
    CBinDat& operator<<(const char* s) { return *this << CString(s); }
    CBinDat& operator<<(const unsigned short* s) { return *this << CWString(s); }

    // n bytes: the text, its terminator, then 0xFF up to n (n < 0: text length + 1).
    void AddStr(const char* str, int n = -1);
    // Aligns the cursor to a multiple of a now, padding with 0xFF.
    void SetAlign(int a) { CheckBound(a); }

    CString GetString();
    CWString GetWString();

    CBinDat& operator+=(const CBinDat& o)
    {
        Add(o.GetP(), o.GetPos());
        return *this;
    }
    CBinDat& operator++()
    {
        Step(1);
        return *this;
    }
    CBinDat& operator++(int)
    {
        Step(1);
        return *this;
    }
    CBinDat& operator--()
    {
        MoveBy(-1);
        return *this;
    }
    CBinDat& operator--(int)
    {
        MoveBy(-1);
        return *this;
    }
    CBinDat& operator+=(int n)
    {
        Step(n);
        return *this;
    }
    CBinDat& operator-=(int n)
    {
        MoveBy(-n);
        return *this;
    }
};

// Packed buffer: values back to back; strings as a 32-bit byte count and the bytes, no terminator.
class GROVEBASE_API CByteBuffer : public CBinBase
{
public:
    enum : int { DefaultCapacity = 8192 };

    CByteBuffer();
    // Over caller memory: never grown, never released; the caller guarantees the room.
    explicit CByteBuffer(char* external);
    // An owned buffer of exactly n bytes that is never grown.
    explicit CByteBuffer(int n);
    // The whole content of an open file; the cursor stays at 0. An empty, closed or unreadable
    // file gives an empty growable buffer whose capacity is the number of bytes actually read.
    explicit CByteBuffer(CFile& file);
    CByteBuffer(const CByteBuffer& o) : CBinBase(o) {}
    CByteBuffer& operator=(const CByteBuffer& o)
    {
        CBinBase::operator=(o);
        return *this;
    }
    ~CByteBuffer() override;

    CByteBuffer& operator<<(char v)
    {
        PutVal(&v, 1, true);
        return *this;
    }
    CByteBuffer& operator<<(unsigned char v)
    {
        PutVal(&v, 1, true);
        return *this;
    }
    CByteBuffer& operator<<(bool v)
    {
        unsigned char b = v ? 1 : 0;
        PutVal(&b, 1, true);
        return *this;
    }
    CByteBuffer& operator<<(short v)
    {
        PutVal(&v, 2, true);
        return *this;
    }
    CByteBuffer& operator<<(unsigned short v)
    {
        PutVal(&v, 2, true);
        return *this;
    }
    CByteBuffer& operator<<(int v)
    {
        PutVal(&v, 4, true);
        return *this;
    }
    CByteBuffer& operator<<(unsigned int v)
    {
        PutVal(&v, 4, true);
        return *this;
    }
    CByteBuffer& operator<<(long v)
    {
        PutVal(&v, 4, true);
        return *this;
    }
    CByteBuffer& operator<<(unsigned long v)
    {
        PutVal(&v, 4, true);
        return *this;
    }
    CByteBuffer& operator<<(float v)
    {
        PutVal(&v, 4, true);
        return *this;
    }
    CByteBuffer& operator<<(double v)
    {
        PutVal(&v, 8, true);
        return *this;
    }
    CByteBuffer& operator<<(long long v)
    {
        PutVal(&v, 8, true);
        return *this;
    }
    CByteBuffer& operator<<(unsigned long long v)
    {
        PutVal(&v, 8, true);
        return *this;
    }
    CByteBuffer& operator<<(const CString& s);
    CByteBuffer& operator<<(const CWString& s);
    // Text literals are string records too (rather than falling through to bool).
    CByteBuffer& operator<<(const char* s) { return *this << CString(s); }
    CByteBuffer& operator<<(const unsigned short* s) { return *this << CWString(s); }

    // A 32-bit count n, then the n bytes.
    void AddBytes(const void* data, int n);
    // Reads a count into n and returns a copy of the bytes that follow (release it with
    // FreeBytes), advancing past them. A count that is negative or reaches past the buffer gives
    // null with n = 0 and leaves the cursor where it was.
    char* GetBytes(int& n);
    static void FreeBytes(void* p);

    // A string record; a count that is negative or reaches past the buffer gives an empty string
    // and leaves the cursor where it was.
    CString GetString();
    CWString GetWString();

    CByteBuffer& operator+=(const CByteBuffer& o)
    {
        Add(o.GetP(), o.GetPos());
        return *this;
    }
    CByteBuffer& operator++()
    {
        Step(1);
        return *this;
    }
    CByteBuffer& operator++(int)
    {
        Step(1);
        return *this;
    }
    CByteBuffer& operator--()
    {
        MoveBy(-1);
        return *this;
    }
    CByteBuffer& operator--(int)
    {
        MoveBy(-1);
        return *this;
    }
    CByteBuffer& operator+=(int n)
    {
        Step(n);
        return *this;
    }
    CByteBuffer& operator-=(int n)
    {
        MoveBy(-n);
        return *this;
    }

private:
    // The length-checked part of the record readers: the count at the cursor, or -1 when it is
    // not a usable count.
    int PeekRecordLength() const;
};
