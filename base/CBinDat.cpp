// Growable byte buffers: storage and cursor rules shared by CBinDat and CByteBuffer, and their records.
#include "base/CBinDat.h"
#include <cstddef>
#include <cstring>
#include "base/CFile.h"
#include "base/SWalloc.h"

#include <new>

namespace {

// The allocation is never zero bytes, so an empty buffer still has a distinct pointer.
// Never null: a failed allocation (once the allocation-failure handler, where installed, gave up)
// throws before anything is copied into it.
char* AllocBytes(int n)
{
    void* p = SWalloc(n > 0 ? static_cast<size_t>(n) : 1);
    if (!p) throw std::bad_alloc();
    return static_cast<char*>(p);
}

// Fills alignment gaps and the unused tail of string records.
const unsigned char Pad = 0xFF;

}  // namespace

CBinBase::CBinBase(int capacity, int growStep, bool aligned)
    : m_buf(AllocBytes(capacity)), m_pos(0), m_high(0), m_cap(capacity), m_external(false), m_fixed(false),
      m_growStep(growStep), m_aligned(aligned)
{}

// Capacity 0 and the external flag mean CheckAdd never grows this buffer and Readable treats every
// offset as readable.
CBinBase::CBinBase(char* external, int growStep, bool aligned)
    : m_buf(external), m_pos(0), m_high(0), m_cap(0), m_external(true), m_fixed(true), m_growStep(growStep),
      m_aligned(aligned)
{}

// Starts from a null buffer so that CopyFrom allocates fresh storage instead of releasing
// anything.
CBinBase::CBinBase(const CBinBase& o)
    : m_buf(nullptr), m_pos(0), m_high(0), m_cap(0), m_external(false), m_fixed(false), m_growStep(o.m_growStep),
      m_aligned(o.m_aligned)
{
    CopyFrom(o);
}

CBinBase& CBinBase::operator=(const CBinBase& o)
{
    // The self-check matters: Reset would release the very buffer CopyFrom is about to copy from.
    if (this != &o) {
        Reset();
        CopyFrom(o);
    }
    return *this;
}

CBinBase::~CBinBase()
{
    Reset();
}

void CBinBase::Reset()
{
    // Caller memory is only forgotten, never released.
    if (!m_external) SWfree(m_buf);
    m_buf = nullptr;
}

// Two owners of one allocation would release it twice, so an owned buffer is copied whole.
void CBinBase::CopyFrom(const CBinBase& o)
{
    m_pos = o.m_pos;
    m_high = o.m_high;
    m_cap = o.m_cap;
    m_external = o.m_external;
    m_fixed = o.m_fixed;
    m_growStep = o.m_growStep;
    m_aligned = o.m_aligned;
    if (o.m_external) {
        m_buf = o.m_buf;
    } else {
        m_buf = AllocBytes(o.m_cap);
        if (o.m_cap > 0) std::memcpy(m_buf, o.m_buf, static_cast<size_t>(o.m_cap));
    }
}

void CBinBase::Clear()
{
    Reset();
    // Clear drops the external and fixed states, so afterwards every buffer is owned and growable
    // at its grow step (262144 bytes for CBinDat, 8192 for CByteBuffer).
    m_buf = AllocBytes(m_growStep);
    m_cap = m_growStep;
    m_pos = 0;
    m_high = 0;
    m_external = false;
    m_fixed = false;
}

// The whole old allocation is carried over, not only the bytes before the cursor: values written
// by Set beyond the cursor, or bytes left behind after moving the cursor back, stay intact.
void CBinBase::CheckAdd(int n, int extra)
{
    // Summed in 64 bits so a huge n cannot wrap around and pass the capacity test.
    long long needed = static_cast<long long>(m_pos) + n + extra;
    // External and fixed buffers return without growing; their room is the caller's concern.
    if (needed <= m_cap || m_external || m_fixed) return;
    // A buffer this class can't address is refused before anything is written past it.
    if (needed > INT_MAX) throw std::bad_alloc();
    // The grow step is added as headroom: a CByteBuffer at cursor 8190 with capacity 8192 writing
    // 4 bytes needs 8194 and grows to 16386.
    long long newCap = needed + m_growStep;
    if (newCap > INT_MAX) newCap = INT_MAX;
    char* grown = AllocBytes(static_cast<int>(newCap));
    if (m_cap > 0) std::memcpy(grown, m_buf, static_cast<size_t>(m_cap));
    SWfree(m_buf);
    m_buf = grown;
    m_cap = static_cast<int>(newCap);
}

void CBinBase::CheckBound(int a)
{
    if (a <= 1) return;
    // Rounds the cursor up: cursor 5 with a = 4 gives 8 and three 0xFF bytes.
    int aligned = (m_pos + a - 1) / a * a;
    int gap = aligned - m_pos;
    if (gap <= 0) return;
    CheckAdd(gap);
    std::memset(m_buf + m_pos, Pad, static_cast<size_t>(gap));
    m_pos = aligned;
}

int CBinBase::AlignOf(int size) const
{
    if (!m_aligned) return 1;
    if (size == 2) return 2;
    // 8-byte values get 4-byte alignment as well.
    if (size >= 4) return 4;
    return 1;
}

int CBinBase::Readable(int pos) const
{
    if (pos < 0) return 0;
    // The size of caller memory is unknown, so everything up to INT_MAX counts as readable.
    if (m_external) return INT_MAX - pos;
    return pos < m_cap ? m_cap - pos : 0;
}

void CBinBase::PutVal(const void* v, int size, bool alignable)
{
    // For CByteBuffer AlignOf is always 1, so CheckBound returns at once and values stay packed.
    if (alignable) CheckBound(AlignOf(size));
    CheckAdd(size);
    std::memcpy(m_buf + m_pos, v, static_cast<size_t>(size));
    m_pos += size;
}

void CBinBase::ReadVal(void* dst, int size, int off, bool alignable)
{
    // Only the cursor form aligns and advances; an explicit offset reads at cursor + off
    // unaligned.
    if (off == AtCursor) {
        if (alignable) CheckBound(AlignOf(size));
        CopyOut(dst, m_pos, size);
        m_pos += size;
    } else {
        CopyOut(dst, m_pos + off, size);
    }
}

// A buffer may hold a hostile file, so a value that does not lie wholly inside the allocation
// reads as zero bytes instead of whatever lies beyond it.
void CBinBase::CopyOut(void* dst, int at, int n) const
{
    if (Readable(at) >= n)
        std::memcpy(dst, m_buf + at, static_cast<size_t>(n));
    else
        std::memset(dst, 0, static_cast<size_t>(n));
}

void CBinBase::SetVal(const void* v, int size, int off)
{
    // Aligning writes the padding and moves the cursor, so off counts from the aligned cursor.
    CheckBound(AlignOf(size));
    // Growing for off + size past the cursor makes cursor + off + size fit.
    CheckAdd(off, size);
    std::memcpy(m_buf + m_pos + off, v, static_cast<size_t>(size));
    int end = m_pos + off + size;
    // The furthest byte written by Set, used by SetOffsetCur, OffsetAdd and Insert.
    if (end > m_high) m_high = end;
}

void CBinBase::SetPos(int p)
{
    // CheckAdd(p - m_pos) makes the needed size exactly p; a p within the capacity only moves the
    // cursor.
    if (p > m_cap) CheckAdd(p - m_pos);
    m_pos = p;
}

void CBinBase::MoveBy(int n)
{
    m_pos += n;
    // Moving back stops at 0; moving forward does not grow, which is why Step grows first.
    if (m_pos < 0) m_pos = 0;
}

void CBinBase::Step(int n)
{
    if (n > 0) CheckAdd(n);
    MoveBy(n);
}

void CBinBase::OffsetAdd(int delta)
{
    // Steps in whole 4-byte values: cursor 8 with Set end 18 patches 8 and 12 and leaves bytes 16
    // and 17 alone; memcpy handles unaligned positions.
    for (int p = m_pos; p + 4 <= m_high; p += 4) {
        int v;
        std::memcpy(&v, m_buf + p, 4);
        v += delta;
        std::memcpy(m_buf + p, &v, 4);
    }
}

void CBinBase::OffsetAdd(long delta)
{
    OffsetAdd(static_cast<int>(delta));
}

int CBinBase::WriteFile(CFile& file) const
{
    // Set data beyond the cursor is not written unless SetOffsetCur moved the cursor there first.
    return file.Write(m_buf, m_pos);
}

void CBinBase::Add(void* p)
{
    PutVal(&p, sizeof(p), false);
}

void CBinBase::Add(const void* data, int n)
{
    if (n <= 0) return;
    // the source may be this very buffer, which growing releases
    const char* src = static_cast<const char*>(data);
    // The offset is taken before growing, because CheckAdd may release the old allocation; the
    // source is rebased onto the new one.
    bool inside = src >= m_buf && src < m_buf + m_cap;
    ptrdiff_t at = src - m_buf;
    CheckAdd(n);
    if (inside) src = m_buf + at;
    // memmove because, without growth, source and destination may overlap.
    std::memmove(m_buf + m_pos, src, static_cast<size_t>(n));
    m_pos += n;
}

void CBinBase::Insert(int pos, const void* data, int n)
{
    if (n <= 0) return;
    // The bytes shifted run from pos to the furthest of cursor, Set end and pos: pos 4, cursor 10,
    // Set end 12, n 3 moves bytes 4 to 11 up to 7, then cursor becomes 13 and Set end 15.
    int end = m_pos > m_high ? m_pos : m_high;
    if (end < pos) end = pos;
    // grow relative to the cursor so that end + n fits
    const char* src = static_cast<const char*>(data);
    bool inside = src >= m_buf && src < m_buf + m_cap;
    ptrdiff_t at = src - m_buf;
    // The needed size becomes end + n, measured from the cursor the way CheckAdd counts.
    CheckAdd(end + n - m_pos);
    if (inside) src = m_buf + at;
    if (end > pos) std::memmove(m_buf + pos + n, m_buf + pos, static_cast<size_t>(end - pos));
    std::memmove(m_buf + pos, src, static_cast<size_t>(n));
    // A cursor exactly at pos moves past the inserted bytes; the Set end moves only when it lies
    // beyond pos.
    if (m_pos >= pos) m_pos += n;
    if (m_high > pos) m_high += n;
}

char CBinBase::GetChar(int off)
{
    char v;
    ReadVal(&v, 1, off, true);
    return v;
}
unsigned char CBinBase::GetUChar(int off)
{
    unsigned char v;
    ReadVal(&v, 1, off, true);
    return v;
}
bool CBinBase::GetBool(int off)
{
    unsigned char v;
    ReadVal(&v, 1, off, true);
    return v != 0;
}
short CBinBase::GetShort(int off)
{
    short v;
    ReadVal(&v, 2, off, true);
    return v;
}
unsigned short CBinBase::GetUShort(int off)
{
    unsigned short v;
    ReadVal(&v, 2, off, true);
    return v;
}
int CBinBase::GetInt(int off)
{
    int v;
    ReadVal(&v, 4, off, true);
    return v;
}
unsigned int CBinBase::GetUInt(int off)
{
    unsigned int v;
    ReadVal(&v, 4, off, true);
    return v;
}
long CBinBase::GetLong(int off)
{
    long v;
    ReadVal(&v, 4, off, true);
    return v;
}
unsigned long CBinBase::GetULong(int off)
{
    unsigned long v;
    ReadVal(&v, 4, off, true);
    return v;
}
float CBinBase::GetFloat(int off)
{
    float v;
    ReadVal(&v, 4, off, true);
    return v;
}
double CBinBase::GetDouble(int off)
{
    double v;
    ReadVal(&v, 8, off, true);
    return v;
}
long long CBinBase::GetInt64(int off)
{
    long long v;
    ReadVal(&v, 8, off, true);
    return v;
}
unsigned long long CBinBase::GetU64(int off)
{
    unsigned long long v;
    ReadVal(&v, 8, off, true);
    return v;
}
void* CBinBase::GetVoidP(int off)
{
    void* v;
    // Pointers are read unaligned, matching Add(void*) and Set(void*).
    ReadVal(&v, sizeof(v), off, false);
    return v;
}

void CBinBase::Get(void* dst, int n, int off)
{
    // Raw bytes are never aligned, even in CBinDat.
    if (n <= 0) return;
    if (off == AtCursor) {
        CopyOut(dst, m_pos, n);
        m_pos += n;
    } else {
        CopyOut(dst, m_pos + off, n);
    }
}

void CBinBase::Set(char v, int off)
{
    SetVal(&v, 1, off);
}
void CBinBase::Set(unsigned char v, int off)
{
    SetVal(&v, 1, off);
}
void CBinBase::Set(bool v, int off)
{
    unsigned char b = v ? 1 : 0;
    SetVal(&b, 1, off);
}
void CBinBase::Set(short v, int off)
{
    SetVal(&v, 2, off);
}
void CBinBase::Set(unsigned short v, int off)
{
    SetVal(&v, 2, off);
}
void CBinBase::Set(int v, int off)
{
    SetVal(&v, 4, off);
}
void CBinBase::Set(unsigned int v, int off)
{
    SetVal(&v, 4, off);
}
void CBinBase::Set(long v, int off)
{
    SetVal(&v, 4, off);
}
void CBinBase::Set(unsigned long v, int off)
{
    SetVal(&v, 4, off);
}
void CBinBase::Set(float v, int off)
{
    SetVal(&v, 4, off);
}
void CBinBase::Set(double v, int off)
{
    SetVal(&v, 8, off);
}
void CBinBase::Set(long long v, int off)
{
    SetVal(&v, 8, off);
}
void CBinBase::Set(unsigned long long v, int off)
{
    SetVal(&v, 8, off);
}

// A pointer is stored unaligned wherever it goes.
void CBinBase::Set(void* v, int off)
{
    // Unlike SetVal, the cursor is not aligned first.
    CheckAdd(off, sizeof(v));
    std::memcpy(m_buf + m_pos + off, &v, sizeof(v));
    int end = m_pos + off + static_cast<int>(sizeof(v));
    if (end > m_high) m_high = end;
}

// ---- CBinDat ----

CBinDat::CBinDat() : CBinBase(DefaultCapacity, DefaultCapacity, true) {}

CBinDat::CBinDat(char* external) : CBinBase(external, DefaultCapacity, true) {}

CBinDat::~CBinDat() = default;

namespace {

// Record size of a text of `bytes` bytes including its terminator, rounded up to 4.
int PaddedSize(int bytes)
{
    return (bytes + 3) / 4 * 4;
}

}  // namespace

CBinDat& CBinDat::operator<<(const CString& s)
{
    // The record starts 4-aligned; "abc" takes 4 bytes with no padding, "abcd" takes 8: five bytes
    // of text and terminator, then three 0xFF.
    CheckBound(4);
    int n = PaddedSize(s.GetLength() + 1);
    // Already aligned, so the count is written without another alignment step.
    PutVal(&n, 4, false);
    AddStr(s, n);
    return *this;
}

CBinDat& CBinDat::operator<<(const CWString& s)
{
    CheckBound(4);
    // Two bytes per unit including the terminator: two characters give 6 bytes, padded to 8.
    int text = (s.GetLength() + 1) * 2;
    int n = PaddedSize(text);
    PutVal(&n, 4, false);
    CheckAdd(n);
    std::memcpy(m_buf + m_pos, static_cast<const unsigned short*>(s), static_cast<size_t>(text));
    std::memset(m_buf + m_pos + text, Pad, static_cast<size_t>(n - text));
    m_pos += n;
    return *this;
}

void CBinDat::AddStr(const char* str, int n)
{
    int text = static_cast<int>(std::strlen(str)) + 1;
    if (n < 0) n = text;
    // a too small n would cut the terminator; the record keeps its text whole
    if (n < text) n = text;
    CheckAdd(n);
    std::memcpy(m_buf + m_pos, str, static_cast<size_t>(text));
    std::memset(m_buf + m_pos + text, Pad, static_cast<size_t>(n - text));
    m_pos += n;
}

// The text runs to its terminator, but never past the record or the allocation.
CString CBinDat::GetString()
{
    CheckBound(4);
    // The cursor has already been aligned; with no room for the count, an empty string comes back
    // and the cursor stays there.
    if (Readable(m_pos) < 4) return CString();
    int n;
    std::memcpy(&n, m_buf + m_pos, 4);
    // A negative count or one that reaches past the allocation gives an empty string without
    // consuming the record.
    if (n < 0 || n > Readable(m_pos + 4)) return CString();
    m_pos += 4;
    const char* text = m_buf + m_pos;
    int len = 0;
    while (len < n && text[len] != '\0') ++len;
    CString s;
    char* out = s.GetBuffer(len);
    std::memcpy(out, text, static_cast<size_t>(len));
    out[len] = '\0';
    // Advances over the whole record, skipping the terminator and the padding.
    m_pos += n;
    return s;
}

CWString CBinDat::GetWString()
{
    CheckBound(4);
    if (Readable(m_pos) < 4) return CWString();
    int n;
    std::memcpy(&n, m_buf + m_pos, 4);
    if (n < 0 || n > Readable(m_pos + 4)) return CWString();
    m_pos += 4;
    const char* text = m_buf + m_pos;
    int units = 0;
    for (;; ++units) {
        // Stops before a unit that would cross the record end, so an odd count leaves its last
        // byte unread.
        if ((units + 1) * 2 > n) break;
        unsigned short u;
        std::memcpy(&u, text + units * 2, 2);
        if (u == 0) break;
    }
    CWString s;
    unsigned short* out = s.GetBuffer(units);
    std::memcpy(out, text, static_cast<size_t>(units) * 2);
    out[units] = 0;
    m_pos += n;
    return s;
}

// ---- CByteBuffer ----

CByteBuffer::CByteBuffer() : CBinBase(DefaultCapacity, DefaultCapacity, false) {}

CByteBuffer::CByteBuffer(char* external) : CBinBase(external, DefaultCapacity, false) {}

// An owned buffer of exactly n bytes (n = 0 still allocates one byte but has capacity 0); the
// fixed flag stops CheckAdd from growing it.
CByteBuffer::CByteBuffer(int n) : CBinBase(n > 0 ? n : 0, DefaultCapacity, false)
{
    m_fixed = true;
}

CByteBuffer::CByteBuffer(CFile& file) : CBinBase(0, DefaultCapacity, false)
{
    FILE* fp = file;
    if (fp == nullptr) return;
    // A failed seek to the end leaves the empty buffer.
    if (file.Seek(0, SEEK_END) != 0) return;
    long length = file.GetPos();
    file.Seek(0, SEEK_SET);
    if (length <= 0) return;
    char* data = AllocBytes(static_cast<int>(length));
    int got = file.Read(data, static_cast<int>(length));
    // Releases the one-byte allocation made by the base constructor.
    SWfree(m_buf);
    m_buf = data;
    // only what was really read counts as the buffer's content
    m_cap = got > 0 ? got : 0;
}

CByteBuffer::~CByteBuffer() = default;

CByteBuffer& CByteBuffer::operator<<(const CString& s)
{
    // No terminator is stored; the count is the text length.
    AddBytes(static_cast<const char*>(s), s.GetLength());
    return *this;
}

CByteBuffer& CByteBuffer::operator<<(const CWString& s)
{
    // The count is in bytes, two per unit.
    AddBytes(static_cast<const unsigned short*>(s), s.GetLength() * 2);
    return *this;
}

void CByteBuffer::AddBytes(const void* data, int n)
{
    // A negative count is stored as 0, and Add then writes nothing.
    if (n < 0) n = 0;
    PutVal(&n, 4, false);
    Add(data, n);
}

int CByteBuffer::PeekRecordLength() const
{
    // The count is only peeked; the cursor moves only when a caller accepts the record.
    if (Readable(m_pos) < 4) return -1;
    int n;
    std::memcpy(&n, m_buf + m_pos, 4);
    if (n < 0 || n > Readable(m_pos + 4)) return -1;
    return n;
}

char* CByteBuffer::GetBytes(int& n)
{
    int len = PeekRecordLength();
    if (len < 0) {
        n = 0;
        return nullptr;
    }
    // A zero-length record still gets a one-byte allocation, so a valid empty record returns
    // non-null; release it with FreeBytes.
    char* copy = AllocBytes(len);
    if (len > 0) std::memcpy(copy, m_buf + m_pos + 4, static_cast<size_t>(len));
    // Skips the count and the bytes.
    m_pos += 4 + len;
    n = len;
    return copy;
}

void CByteBuffer::FreeBytes(void* p)
{
    SWfree(p);
}

CString CByteBuffer::GetString()
{
    int len = PeekRecordLength();
    if (len < 0) return CString();
    CString s;
    char* out = s.GetBuffer(len);
    std::memcpy(out, m_buf + m_pos + 4, static_cast<size_t>(len));
    // Embedded zero bytes are copied as they are; the terminator is added after them.
    out[len] = '\0';
    m_pos += 4 + len;
    return s;
}

CWString CByteBuffer::GetWString()
{
    int len = PeekRecordLength();
    if (len < 0) return CWString();
    // An odd byte count drops the last byte but still advances past it: count 5 gives two units
    // and moves the cursor by 9.
    int units = len / 2;
    CWString s;
    unsigned short* out = s.GetBuffer(units);
    std::memcpy(out, m_buf + m_pos + 4, static_cast<size_t>(units) * 2);
    out[units] = 0;
    m_pos += 4 + len;
    return s;
}
