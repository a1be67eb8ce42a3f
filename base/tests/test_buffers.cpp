// Byte buffers: aligned and packed layouts, records, cursor, offset writes, growth and hostile lengths.
#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "base/CBinDat.h"
#include "base/CFile.h"
#include "test_file_util.h"

namespace {

typedef std::vector<unsigned char> Bytes;

enum class OpKind { Char, Bool, Short, Int, Float, Double, Int64, Ptr, Str, WStr };

// Tagged record: kind selects which of num, real, text or wtext is meaningful, and the other
// fields stay zero or null.
struct Op {
    OpKind kind;
    long long num;
    double real;
    const char* text;
    const wchar_t* wtext;
};

Op Ch(char c)
{
    return {OpKind::Char, c, 0, nullptr, nullptr};
}
Op Bo(bool b)
{
    return {OpKind::Bool, b, 0, nullptr, nullptr};
}
Op Sh(short v)
{
    return {OpKind::Short, v, 0, nullptr, nullptr};
}
Op In(int v)
{
    return {OpKind::Int, v, 0, nullptr, nullptr};
}
Op Fl(float v)
{
    return {OpKind::Float, 0, v, nullptr, nullptr};
}
Op Db(double v)
{
    return {OpKind::Double, 0, v, nullptr, nullptr};
}
Op I64(long long v)
{
    return {OpKind::Int64, v, 0, nullptr, nullptr};
}
// Takes an unsigned value, which Write and ReadBack cast back to a pointer, so each expected byte
// layout stays fixed.
Op Pt(unsigned v)
{
    return {OpKind::Ptr, v, 0, nullptr, nullptr};
}
Op St(const char* s)
{
    return {OpKind::Str, 0, 0, s, nullptr};
}
Op Ws(const wchar_t* s)
{
    return {OpKind::WStr, 0, 0, nullptr, s};
}

// The casts pick the exact operator<< overload, and the overload decides how many bytes are
// written and how they are aligned. Pointers go through Add rather than <<.
template <typename B> void Write(B& b, const std::vector<Op>& ops)
{
    for (const Op& op : ops) {
        switch (op.kind) {
        case OpKind::Char:
            b << static_cast<char>(op.num);
            break;
        case OpKind::Bool:
            b << (op.num != 0);
            break;
        case OpKind::Short:
            b << static_cast<short>(op.num);
            break;
        case OpKind::Int:
            b << static_cast<int>(op.num);
            break;
        case OpKind::Float:
            b << static_cast<float>(op.real);
            break;
        case OpKind::Double:
            b << op.real;
            break;
        case OpKind::Int64:
            b << op.num;
            break;
        case OpKind::Ptr:
            b.Add(reinterpret_cast<void*>(static_cast<uintptr_t>(op.num)));
            break;
        case OpKind::Str:
            // Text is wrapped in CString or CWString so that the string-record overloads run.
            b << CString(op.text);
            break;
        case OpKind::WStr:
            b << CWString(op.wtext);
            break;
        }
    }
}

// Reads the same sequence back and checks every value and the final cursor.
template <typename B> void ReadBack(B& b, const std::vector<Op>& ops)
{
    for (const Op& op : ops) {
        switch (op.kind) {
        case OpKind::Char:
            EXPECT_EQ(b.GetChar(), static_cast<char>(op.num));
            break;
        case OpKind::Bool:
            EXPECT_EQ(b.GetBool(), op.num != 0);
            break;
        case OpKind::Short:
            EXPECT_EQ(b.GetShort(), static_cast<short>(op.num));
            break;
        case OpKind::Int:
            EXPECT_EQ(b.GetInt(), static_cast<int>(op.num));
            break;
        case OpKind::Float:
            // An exact comparison is fine here because the value passed through the same float
            // cast on both sides.
            EXPECT_EQ(b.GetFloat(), static_cast<float>(op.real));
            break;
        case OpKind::Double:
            EXPECT_EQ(b.GetDouble(), op.real);
            break;
        case OpKind::Int64:
            EXPECT_EQ(b.GetInt64(), op.num);
            break;
        case OpKind::Ptr:
            EXPECT_EQ(b.GetVoidP(), reinterpret_cast<void*>(static_cast<uintptr_t>(op.num)));
            break;
        case OpKind::Str:
            EXPECT_STREQ(b.GetString(), op.text);
            break;
        case OpKind::WStr:
            EXPECT_TRUE(b.GetWString() == CWString(op.wtext));
            break;
        }
    }
}

// Copies the bytes from the start of the buffer up to GetSize, which is what has been written so
// far.
template <typename B> Bytes Content(const B& b)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.GetP());
    return Bytes(p, p + b.GetSize());
}

// Marks a padding byte in the expected layouts. A written 0xFF, such as the two bytes of short -1,
// is spelled out literally instead.
const unsigned char FF = 0xFF;

// aligned is the byte layout expected from CBinDat, and packed is the layout expected from
// CByteBuffer.
struct LayoutCase {
    const char* name;
    std::vector<Op> ops;
    Bytes aligned;
    Bytes packed;
};

// "日本" in Shift-JIS is 93 FA 96 7B.
const std::vector<LayoutCase>& LayoutCases()
{
    // In "byte then int", the aligned layout puts 'A' at 0, pads 1 to 3 with FF and writes the int
    // little-endian at 4, 8 bytes in all; the packed layout puts the int at 1, 5 bytes in all. For
    // aligned strings the length counts the terminator and rounds up to 4, so "abcd" becomes 8.
    // Packed strings drop the terminator. Doubles and 64-bit values align only to 4.
    static const std::vector<LayoutCase> cases = {
        {"byte then int",
         {Ch('A'), In(0x11223344)},
         {0x41, FF, FF, FF, 0x44, 0x33, 0x22, 0x11},
         {0x41, 0x44, 0x33, 0x22, 0x11}},
        {"byte then short", {Ch('A'), Sh(0x0102)}, {0x41, FF, 0x02, 0x01}, {0x41, 0x02, 0x01}},
        {"bool then short then byte then short",
         {Bo(true), Sh(-1), Ch(7), Sh(0x0304)},
         {0x01, FF, 0xFF, 0xFF, 0x07, FF, 0x04, 0x03},
         {0x01, 0xFF, 0xFF, 0x07, 0x04, 0x03}},
        {"byte then 64-bit at 4",
         {Ch('A'), I64(0x0807060504030201LL)},
         {0x41, FF, FF, FF, 1, 2, 3, 4, 5, 6, 7, 8},
         {0x41, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"short then double at 4",
         {Sh(1), Db(1.0)},
         {1, 0, FF, FF, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F},
         {1, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"byte then float", {Ch(0), Fl(1.0f)}, {0, FF, FF, FF, 0, 0, 0x80, 0x3F}, {0, 0, 0, 0x80, 0x3F}},
        {"pointer never aligned",
         {Ch('A'), Pt(0x12345678)},
         {0x41, 0x78, 0x56, 0x34, 0x12},
         {0x41, 0x78, 0x56, 0x34, 0x12}},
        {"string abc", {St("abc")}, {4, 0, 0, 0, 'a', 'b', 'c', 0}, {3, 0, 0, 0, 'a', 'b', 'c'}},
        {"string abcd padded",
         {St("abcd")},
         {8, 0, 0, 0, 'a', 'b', 'c', 'd', 0, FF, FF, FF},
         {4, 0, 0, 0, 'a', 'b', 'c', 'd'}},
        {"empty string", {St("")}, {4, 0, 0, 0, 0, FF, FF, FF}, {0, 0, 0, 0}},
        {"string after a byte starts at 4",
         {Ch('x'), St("ab")},
         {'x', FF, FF, FF, 4, 0, 0, 0, 'a', 'b', 0, FF},
         {'x', 2, 0, 0, 0, 'a', 'b'}},
        {"double-byte text",
         {St("日本")},
         {8, 0, 0, 0, 0x93, 0xFA, 0x96, 0x7B, 0, FF, FF, FF},
         {4, 0, 0, 0, 0x93, 0xFA, 0x96, 0x7B}},
        {"wide string", {Ws(L"ab")}, {8, 0, 0, 0, 'a', 0, 'b', 0, 0, 0, FF, FF}, {4, 0, 0, 0, 'a', 0, 'b', 0}},
        {"wide string filling its record", {Ws(L"a")}, {4, 0, 0, 0, 'a', 0, 0, 0}, {2, 0, 0, 0, 'a', 0}},
    };
    return cases;
}

}  // namespace

TEST(BufferLayout, AlignedAndPackedBytesMatchByteForByte)
{
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        CBinDat dat;
        Write(dat, c.ops);
        EXPECT_EQ(Content(dat), c.aligned);
        // GetSize includes the padding bytes as well as the values.
        EXPECT_EQ(dat.GetSize(), static_cast<int>(c.aligned.size()));

        CByteBuffer buf;
        Write(buf, c.ops);
        EXPECT_EQ(Content(buf), c.packed);
        EXPECT_EQ(buf.GetSize(), static_cast<int>(c.packed.size()));
    }
}

TEST(BufferLayout, EverySequenceReadsBackToItsValues)
{
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        CBinDat dat;
        Write(dat, c.ops);
        // The end is recorded before rewinding. Reading must skip exactly the same padding so that
        // the cursor lands back there.
        int end = dat.GetSize();
        dat.SetPos(0);
        ReadBack(dat, c.ops);
        EXPECT_EQ(dat.GetPos(), end);

        CByteBuffer buf;
        Write(buf, c.ops);
        end = buf.GetSize();
        buf.SetPos(0);
        ReadBack(buf, c.ops);
        EXPECT_EQ(buf.GetPos(), end);
    }
}

// A bare const char* could also convert to bool. The expected bytes are the string records from
// the layout table, not a one-byte bool.
TEST(BufferLayout, TextLiteralsAreStringRecordsNotBooleans)
{
    CByteBuffer buf;
    buf << "abc";
    EXPECT_EQ(Content(buf), (Bytes{3, 0, 0, 0, 'a', 'b', 'c'}));
    CBinDat dat;
    dat << "abc";
    EXPECT_EQ(Content(dat), (Bytes{4, 0, 0, 0, 'a', 'b', 'c', 0}));
}

// AddStr writes the text, its terminator, then FF padding up to n bytes, with no length prefix.
// With n of -1 it writes only the text and the terminator.
TEST(BufferLayout, AddStrPadsToTheGivenSizeWithoutLengthPrefix)
{
    struct Case {
        const char* text;
        int n;
        Bytes expected;
    };
    const Case cases[] = {
        {"ab", 8, {'a', 'b', 0, FF, FF, FF, FF, FF}},
        {"ab", -1, {'a', 'b', 0}},
        {"ab", 3, {'a', 'b', 0}},
        // too small a size would cut the terminator off; the text is kept whole
        {"abc", 2, {'a', 'b', 'c', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.n));
        CBinDat dat;
        dat.AddStr(c.text, c.n);
        EXPECT_EQ(Content(dat), c.expected);
    }
}

TEST(BufferLayout, SetAlignPadsWithFF)
{
    CBinDat dat;
    dat << 'a';
    // After one byte, aligning to 8 adds seven FF bytes. After 'b' the cursor is at 9, so aligning
    // to 2 adds one more.
    dat.SetAlign(8);
    dat << 'b';
    dat.SetAlign(2);
    EXPECT_EQ(Content(dat), (Bytes{'a', FF, FF, FF, FF, FF, FF, FF, 'b', FF}));
}

TEST(BufferCursor, OffsetReadsLeaveTheCursorDefaultReadsAdvance)
{
    CByteBuffer buf;
    buf << 10 << 20 << 30;
    buf.SetPos(0);
    // A read with an offset is relative to the cursor and leaves the cursor in place. Once the
    // cursor is at 4, offset 0 reads 20 and offset -4 reads 10.
    EXPECT_EQ(buf.GetInt(0), 10);
    EXPECT_EQ(buf.GetInt(8), 30);
    EXPECT_EQ(buf.GetPos(), 0);
    EXPECT_EQ(buf.GetInt(), 10);
    EXPECT_EQ(buf.GetPos(), 4);
    EXPECT_EQ(buf.GetInt(0), 20);
    EXPECT_EQ(buf.GetInt(-4), 10);

    char raw[4] = {};
    // Get with an offset keeps the cursor; without one it advances by the byte count.
    buf.Get(raw, 4, 0);
    EXPECT_EQ(buf.GetPos(), 4);
    buf.Get(raw, 4);
    EXPECT_EQ(buf.GetPos(), 8);
}

TEST(BufferCursor, AlignedDefaultReadPadsLikeAWrite)
{
    CBinDat dat;
    dat << 'a' << 5;
    dat.SetPos(0);
    EXPECT_EQ(dat.GetChar(), 'a');
    // The aligned read skips the three pad bytes after 'a' before the int, so the cursor ends at
    // 8, not 5.
    EXPECT_EQ(dat.GetInt(), 5);
    EXPECT_EQ(dat.GetPos(), 8);
}

TEST(BufferCursor, MovesNeverGoBelowZero)
{
    struct Case {
        const char* name;
        int start;
        void (*move)(CByteBuffer&);
        int expected;
    };
    // Every move clamps at zero, so 3 minus 10 gives 0, not -7. Adding a negative amount clamps
    // the same way.
    const Case cases[] = {
        {"-- at 0", 0, [](CByteBuffer& b) { --b; }, 0},
        {"-- at 3", 3, [](CByteBuffer& b) { --b; }, 2},
        {"++ at 3", 3, [](CByteBuffer& b) { ++b; }, 4},
        {"-= past 0", 3, [](CByteBuffer& b) { b -= 10; }, 0},
        {"+= negative past 0", 3, [](CByteBuffer& b) { b += -10; }, 0},
        {"+= 5", 3, [](CByteBuffer& b) { b += 5; }, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CByteBuffer b;
        b.SetPos(c.start);
        c.move(b);
        EXPECT_EQ(b.GetPos(), c.expected);
    }
    CBinDat d;
    --d;
    d -= 4;
    EXPECT_EQ(d.GetPos(), 0);
}

TEST(BufferCursor, MovingPastTheCapacityGrows)
{
    CByteBuffer b;
    // Moving the cursor past the allocation grows it. A GetRemain that stays non-negative shows
    // the capacity covers the cursor.
    b.SetPos(CByteBuffer::DefaultCapacity);
    ++b;
    EXPECT_GE(b.GetRemain(), 0);
    b += 20000;
    EXPECT_GE(b.GetRemain(), 0);
    b.SetPos(100000);
    EXPECT_GE(b.GetRemain(), 0);
    b << 1;
    EXPECT_EQ(b.GetInt(-4), 1);
}

TEST(BufferGrowth, CapacityBecomesNeededPlusOneStep)
{
    struct Case {
        const char* name;
        bool aligned;
        int n;
        int expected;
    };
    // After growing, the capacity is the size needed plus one default step. The numbers imply a
    // step of 262144 bytes for CBinDat and 8192 for CByteBuffer. A size that exactly equals the
    // capacity causes no growth.
    const Case cases[] = {
        {"aligned default", true, 262145, 262145 + 262144},
        {"aligned fits", true, 262144, 262144},
        {"packed default", false, 8193, 8193 + 8192},
        {"packed fits", false, 8192, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> data(static_cast<size_t>(c.n), 'x');
        data.back() = 'z';
        if (c.aligned) {
            CBinDat b;
            b.Add(data.data(), c.n);
            // After Add the cursor sits at the end of the data, so cursor plus remaining space
            // equals the capacity.
            EXPECT_EQ(b.GetPos() + b.GetRemain(), c.expected);
            EXPECT_EQ(b.GetP()[c.n - 1], 'z');
        } else {
            CByteBuffer b;
            b.Add(data.data(), c.n);
            EXPECT_EQ(b.GetPos() + b.GetRemain(), c.expected);
            EXPECT_EQ(b.GetP()[c.n - 1], 'z');
        }
    }
}

// A size the buffer cannot hold is refused before anything is copied or written: the buffer
// keeps its data and stays usable.
TEST(BufferGrowth, ImpossibleGrowthIsRefusedWithoutTouchingTheData)
{
    CBinDat d;
    d << 7;
    // Neither a position near INT_MAX nor INT_MAX - 2 more bytes after 4 written can be held, so
    // each call is expected to throw std::bad_alloc.
    EXPECT_THROW(d.SetPos(INT_MAX - 8), std::bad_alloc);
    EXPECT_THROW(d.Add("x", INT_MAX - 2), std::bad_alloc);
    EXPECT_EQ(4, d.GetPos());
    EXPECT_EQ(7, d.GetInt(-4));
    d << 8;
    EXPECT_EQ(8, d.GetInt(-4));
}

TEST(BufferGrowth, FixedAndExternalBuffersAreNeverGrown)
{
    // A buffer constructed with a size keeps that allocation: four ints fill 16 bytes exactly and
    // the pointer is unchanged.
    CByteBuffer fixed(16);
    char* before = fixed.GetP();
    for (int i = 0; i < 4; ++i) fixed << i;
    EXPECT_EQ(fixed.GetP(), before);
    EXPECT_EQ(fixed.GetRemain(), 0);

    char mem[32];
    // Built on caller memory, both buffer kinds write into mem in place. For CBinDat the int after
    // 'a' is padded to offset 4.
    CByteBuffer ext(mem);
    ext << 7 << 8;
    EXPECT_EQ(ext.GetP(), mem);
    int v;
    std::memcpy(&v, mem + 4, 4);
    EXPECT_EQ(v, 8);

    CBinDat dat(mem);
    dat << 'a' << 9;
    EXPECT_EQ(dat.GetP(), mem);
    std::memcpy(&v, mem + 4, 4);
    EXPECT_EQ(v, 9);
}

TEST(BufferOffsetWrites, SetAlignsTheCursorAndRaisesTheHighWaterMark)
{
    CBinDat dat;
    dat << 'x';
    // Set writes at an offset from the cursor. CBinDat first aligns the cursor, moving it from 1
    // to 4. The short at offset 8 lands at 12 and 13, so SetOffsetCur moves the cursor to the high
    // mark of 14.
    dat.Set(7, 0);
    EXPECT_EQ(dat.GetPos(), 4);
    EXPECT_EQ(dat.GetSize(), 4);
    dat.Set(static_cast<short>(2), 8);
    dat.Set(1, 4);  // lower than the mark: the mark stays
    dat.SetOffsetCur();
    EXPECT_EQ(dat.GetPos(), 14);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(dat.GetP());
    EXPECT_EQ(Bytes(p, p + 14), (Bytes{'x', FF, FF, FF, 7, 0, 0, 0, 1, 0, 0, 0, 2, 0}));

    CByteBuffer buf;
    buf << 'x';
    buf.Set(7, 0);
    // The packed buffer does not align: the int goes at 1 through 4 and the mark becomes 5.
    EXPECT_EQ(buf.GetPos(), 1);
    buf.SetOffsetCur();
    EXPECT_EQ(buf.GetPos(), 5);
    EXPECT_EQ(buf.GetInt(-4), 7);
}

TEST(BufferOffsetWrites, ValuesBeyondTheCursorSurviveGrowth)
{
    CByteBuffer buf;
    // The cursor stays at 0 while offset 50000 forces growth. The copy has to carry bytes beyond
    // the cursor for the values at 0 and 100 to survive.
    buf.Set(0x11111111, 0);
    buf.Set(0x22222222, 100);
    buf.Set(0x33333333, 50000);  // grows the buffer
    EXPECT_EQ(buf.GetInt(0), 0x11111111);
    EXPECT_EQ(buf.GetInt(100), 0x22222222);
    EXPECT_EQ(buf.GetInt(50000), 0x33333333);

    // bytes left behind after moving the cursor back stay as well
    CByteBuffer seq;
    for (int i = 0; i < 100; ++i) seq << i;
    seq.SetPos(0);
    seq += 9000;
    EXPECT_EQ(seq.GetInt(-9000 + 396), 99);
}

TEST(BufferOffsetWrites, OffsetAddShiftsEveryValueFromTheCursorToTheMark)
{
    CByteBuffer buf;
    buf.Set(10, 0);
    buf.Set(20, 4);
    buf.Set(30, 8);
    // OffsetAdd adds its argument to each int from the cursor up to the mark. With the cursor at 0
    // and the mark at 12, all three ints gain 100.
    buf.OffsetAdd(100);
    EXPECT_EQ(buf.GetInt(0), 110);
    EXPECT_EQ(buf.GetInt(4), 120);
    EXPECT_EQ(buf.GetInt(8), 130);

    buf.SetPos(4);
    // From cursor 4 only the ints at 4 and 8 change, and the int before the cursor stays 110. The
    // cast selects the long overload.
    buf.OffsetAdd(static_cast<long>(-1));
    EXPECT_EQ(buf.GetInt(-4), 110);
    EXPECT_EQ(buf.GetInt(0), 119);
    EXPECT_EQ(buf.GetInt(4), 129);

    buf.SetOffsetCur();
    buf.OffsetAdd(5);  // cursor at the mark: nothing to shift
    EXPECT_EQ(buf.GetInt(-4), 129);
}

TEST(BufferOwnership, CopiesAreIndependent)
{
    CByteBuffer a;
    a << 1 << 2;
    // The copy owns separate storage. After rewinding and writing 99, its GetSize is 4, because
    // GetSize follows the cursor rather than the mark.
    CByteBuffer b(a);
    b.SetPos(0);
    b << 99;
    EXPECT_EQ(a.GetInt(-8), 1);
    EXPECT_NE(a.GetP(), b.GetP());
    EXPECT_EQ(b.GetSize(), 4);

    CBinDat c;
    c << 5;
    CBinDat d;
    d = c;
    d.SetPos(0);
    d << 6;
    EXPECT_EQ(c.GetInt(-4), 5);
    // Self-assignment must leave the data intact.
    d = d;
    EXPECT_EQ(d.GetInt(-4), 6);
}

TEST(BufferOwnership, ClearStartsAgainEmpty)
{
    char mem[16];
    CByteBuffer b(mem);
    b << 1;
    // Clear drops the external memory for a fresh default-capacity allocation. It also resets the
    // mark, so SetOffsetCur afterwards gives 0.
    b.Clear();
    EXPECT_EQ(b.GetPos(), 0);
    EXPECT_NE(b.GetP(), mem);
    EXPECT_EQ(b.GetRemain(), CByteBuffer::DefaultCapacity);
    b.Set(1, 10);
    b.Clear();
    b.SetOffsetCur();
    EXPECT_EQ(b.GetPos(), 0);

    CBinDat d;
    d << 1;
    d.Clear();
    EXPECT_EQ(d.GetRemain(), CBinDat::DefaultCapacity);
}

TEST(BufferEditing, AppendAndInsert)
{
    CByteBuffer a, b;
    a.Add("abc", 3);
    b.Add("de", 2);
    b << static_cast<char>('f');
    b.SetPos(2);
    // Appending a buffer copies its bytes only up to its cursor, so the 'f' at 2 is left out.
    a += b;  // only up to b's cursor
    EXPECT_EQ(std::string(a.GetP(), a.GetSize()), "abcde");

    // Insert shifts the tail right. Inserting at GetSize appends at the end.
    a.Insert(1, "XY", 2);
    EXPECT_EQ(std::string(a.GetP(), a.GetSize()), "aXYbcde");
    a.Insert(a.GetSize(), "!", 1);
    EXPECT_EQ(std::string(a.GetP(), a.GetSize()), "aXYbcde!");

    CBinDat d;
    d << 1;
    d.Add(reinterpret_cast<void*>(0x01020304));
    EXPECT_EQ(d.GetSize(), 8);
    // d += d doubles the size to 16 bytes, copying the pointer at 4 to 7 into 12 to 15.
    d += d;
    EXPECT_EQ(d.GetSize(), 16);
    EXPECT_EQ(d.GetVoidP(-4), reinterpret_cast<void*>(0x01020304));

    // appending a buffer to itself while it grows
    CByteBuffer self;
    for (int i = 0; i < 2000; ++i) self << i;
    // 2000 ints are 8000 bytes, and doubling to 16000 needs more room, so source and destination
    // are one buffer whose storage changes during the append. The checks confirm both halves hold
    // the right values.
    self += self;
    ASSERT_EQ(self.GetSize(), 16000);
    EXPECT_EQ(self.GetInt(-4), 1999);
    EXPECT_EQ(self.GetInt(-8000), 0);
}

TEST(ByteBufferRecords, BytesAndStringsRoundTrip)
{
    CByteBuffer buf;
    // AddBytes writes a 4-byte length followed by the raw bytes. A zero-length record is allowed.
    buf.AddBytes("xyz", 3);
    buf.AddBytes("", 0);
    buf << CString("日本語") << CWString(L"日本");
    buf.SetPos(0);

    int n = -5;
    // GetBytes sets n to the record length, whatever n held before, and returns an allocation that
    // is released with FreeBytes.
    char* p = buf.GetBytes(n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, n), "xyz");
    CByteBuffer::FreeBytes(p);

    p = buf.GetBytes(n);
    ASSERT_NE(p, nullptr);  // an empty record is not a failure
    EXPECT_EQ(n, 0);
    CByteBuffer::FreeBytes(p);

    EXPECT_STREQ(buf.GetString(), "日本語");
    EXPECT_TRUE(buf.GetWString() == CWString(L"日本"));
}

TEST(ByteBufferRecords, HostileLengthsNeverReadPastTheData)
{
    struct Case {
        const char* name;
        Bytes data;
    };
    // Each length prefix is negative, longer than the data that follows, or cut short. Every
    // reader must then return null or empty, set n to 0 and leave the cursor at 0.
    const Case cases[] = {
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}},
        {"huge length", {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'}},
        {"one byte too long", {3, 0, 0, 0, 'a', 'b'}},
        {"length cut short", {2, 0}},
        {"nothing at all", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is sized exactly to the case's bytes, so any read beyond them would leave the
        // allocation. The empty case allocates nothing.
        CByteBuffer buf(static_cast<int>(c.data.size()));
        if (!c.data.empty()) std::memcpy(buf.GetP(), c.data.data(), c.data.size());

        int n = 77;
        EXPECT_EQ(buf.GetBytes(n), nullptr);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(buf.GetPos(), 0);
        EXPECT_STREQ(buf.GetString(), "");
        EXPECT_EQ(buf.GetWString().GetLength(), 0);
        EXPECT_EQ(buf.GetPos(), 0);
    }

    // exactly fitting is fine
    CByteBuffer exact(6);
    // A prefix of 2 plus 2 bytes fills the 6-byte allocation exactly.
    std::memcpy(exact.GetP(), "\x02\0\0\0ab", 6);
    int n = 0;
    char* p = exact.GetBytes(n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, n), "ab");
    CByteBuffer::FreeBytes(p);
}

// A buffer read from a file holds whatever the file held; reading a value that is not wholly
// inside the allocation must not touch memory beyond it.
TEST(ByteBufferRecords, ValuesPastTheAllocationReadAsZero)
{
    struct Case {
        const char* name;
        int pos;
        int (*read)(CByteBuffer&);
        int expected;
        int endPos;
    };
    // The buffer holds 6 bytes. A value not wholly inside reads as 0, yet the cursor advances as
    // if it had been read: an int at 4 covers 4 to 7, returns 0, and leaves the cursor at 8.
    // Offset reads never move the cursor. A raw Get that runs off the end zeroes the target,
    // overwriting the -1.
    const Case cases[] = {
        {"whole int inside", 0, [](CByteBuffer& b) { return b.GetInt(); }, 0x04030201, 4},
        {"int running off the end", 4, [](CByteBuffer& b) { return b.GetInt(); }, 0, 8},
        {"int wholly past the end", 6, [](CByteBuffer& b) { return b.GetInt(); }, 0, 10},
        {"short at the last two bytes", 4, [](CByteBuffer& b) { return static_cast<int>(b.GetShort()); }, 0x0605, 6},
        {"offset read past the end", 0, [](CByteBuffer& b) { return b.GetInt(1000); }, 0, 0},
        {"offset read before the start", 2, [](CByteBuffer& b) { return b.GetInt(-6); }, 0, 2},
        {"double running off the end", 0, [](CByteBuffer& b) { return static_cast<int>(b.GetDouble()); }, 0, 8},
        {"raw bytes running off the end", 3,
         [](CByteBuffer& b) {
             int v = -1;
             b.Get(&v, 4);
             return v;
         },
         0, 7},
        {"raw bytes at an offset", 0,
         [](CByteBuffer& b) {
             int v = -1;
             b.Get(&v, 4, 4);
             return v;
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CByteBuffer buf(6);
        std::memcpy(buf.GetP(), "\x01\x02\x03\x04\x05\x06", 6);
        buf.SetPos(c.pos);
        EXPECT_EQ(c.read(buf), c.expected);
        EXPECT_EQ(buf.GetPos(), c.endPos);
    }
}

TEST(BinDatRecords, StringTextStaysInsideItsRecord)
{
    struct Case {
        const char* name;
        Bytes data;
        const char* expected;
        int endPos;
    };
    // A record whose length exceeds the allocation, or is negative, gives empty text with the
    // cursor unmoved. A record with no terminator inside it is cut to its 4 bytes, and the cursor
    // still skips the whole record.
    const Case cases[] = {
        {"terminated", {4, 0, 0, 0, 'a', 'b', 0, FF}, "ab", 8},
        {"no terminator in the record", {4, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 0, 0}, "abcd", 8},
        {"length past the allocation", {0, 0, 0x10, 0, 'a', 'b', 'c', 'd'}, "", 0},
        {"negative length", {0xFC, 0xFF, 0xFF, 0xFF, 'a', 0, 0, 0}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBinDat dat;
        // Add copies the raw bytes so the test controls the record exactly; SetPos rewinds to read
        // it.
        dat.Add(c.data.data(), static_cast<int>(c.data.size()));
        dat.SetPos(0);
        EXPECT_STREQ(dat.GetString(), c.expected);
        EXPECT_EQ(dat.GetPos(), c.endPos);
    }
}

TEST(ByteBufferFile, ReadsTheWholeFileWithTheCursorAtZero)
{
    fxtest::TempDir dir("bbfile");
    std::string content;
    // 20000 bytes with varying values, more than the 8192-byte default step.
    for (int i = 0; i < 20000; ++i) content += static_cast<char>(i * 7);
    fxtest::WriteBytes(dir / "data.bin", content);

    CFile f;
    ASSERT_EQ(f.Open((dir / "data.bin").c_str(), "rb"), 1);
    // Built from an open CFile, the buffer holds the whole file with the cursor at 0. GetSize is
    // therefore 0, and GetRemain equals the file length.
    CByteBuffer buf(f);
    f.Close();
    EXPECT_EQ(buf.GetSize(), 0);
    EXPECT_EQ(buf.GetRemain(), 20000);
    EXPECT_EQ(std::string(buf.GetP(), 20000), content);
    buf.SetPos(20000);
    buf << 1;  // still growable
    EXPECT_EQ(buf.GetInt(-4), 1);
    // The int occupies 20000 to 20003 and leaves the cursor at 20004. Offset 19999 - 20004, which
    // is -5, reads the last file byte, showing that growth kept the file data.
    EXPECT_EQ(buf.GetChar(19999 - 20004), content[19999]);
}

TEST(ByteBufferFile, EmptyClosedOrUnreadableFilesGiveAnEmptyBuffer)
{
    fxtest::TempDir dir("bbempty");
    fxtest::WriteBytes(dir / "empty.bin", "");
    fxtest::WriteBytes(dir / "full.bin", "0123456789");

    struct Case {
        const char* name;
        const char* file;
        const char* mode;
    };
    // A file that is empty, never opened, or opened for appending only yields a zero-capacity
    // buffer, which still grows on the first write.
    const Case cases[] = {
        {"empty file", "empty.bin", "rb"},
        {"closed object", nullptr, nullptr},
        {"write-only stream", "full.bin", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFile f;
        if (c.file) {
            ASSERT_EQ(f.Open((dir / c.file).c_str(), c.mode), 1);
        }
        CByteBuffer buf(f);
        f.Close();
        EXPECT_EQ(buf.GetSize(), 0);
        EXPECT_EQ(buf.GetRemain(), 0);
        int n = 5;
        EXPECT_EQ(buf.GetBytes(n), nullptr);
        EXPECT_EQ(n, 0);
        buf << 42;
        EXPECT_EQ(buf.GetInt(-4), 42);
    }
}

TEST(ByteBufferFile, WriteFileWritesUpToTheCursor)
{
    fxtest::TempDir dir("bbwrite");
    CByteBuffer buf;
    buf << CString("abc") << 'z';
    // The mark reaches 14, but WriteFile stops at the cursor: the 4-byte length, "abc" and 'z'
    // make 8 bytes, and it returns that count.
    buf.Set(0x55555555, 10);  // beyond the cursor: not written
    CFile f;
    ASSERT_EQ(f.Open((dir / "out.bin").c_str(), "wb"), 1);
    EXPECT_EQ(buf.WriteFile(f), 8);
    f.Close();
    EXPECT_EQ(fxtest::ReadBytes(dir / "out.bin"), std::string("\x03\0\0\0abcz", 8));
}
