// String classes: arrays and their reuse, conversions, concatenation, formatting, comparison, searching and editing.
#include <gtest/gtest.h>
#include <windows.h>
#include <climits>
#include <cstring>
#include <string>
#include "base/CString.h"
#include "base/tests/test_strings_support.h"

// AddGlobalTestEnvironment takes ownership of the object and runs its SetUp before the first test.
// The Shift-JIS expectations throughout this file depend on that setup.
static ::testing::Environment* const g_japanese = ::testing::AddGlobalTestEnvironment(new JapaneseLocaleEnvironment);

// ---- arrays ----

TEST(CStringArray, EmptyAssignedFromEmptyKeepsItsArray)
{
    CString s;
    // The array address is kept, so later checks can tell reuse of the array from reallocation.
    const char* before = s;
    s = "";
    EXPECT_EQ(before, static_cast<const char*>(s));
    // Neither an empty literal nor an empty object replaces the existing array.
    s = CString();
    EXPECT_EQ(before, static_cast<const char*>(s));
}

TEST(CStringArray, ShorterReusesLongerReallocates)
{
    CString s("abcdef");
    const char* before = s;
    s = "abc";
    // "abc" is shorter than the 6 characters held, so it is copied into the same array.
    EXPECT_EQ(before, static_cast<const char*>(s));
    // the array is 7 bytes but the text is now 3: a 5-byte text does not fit by the class's rule
    s = "abcde";
    EXPECT_NE(before, static_cast<const char*>(s));
    EXPECT_EQ("abcde", Bytes(s));
}

TEST(CStringArray, SelfAssignmentAndOverlappingSource)
{
    CString s("hello");
    const char* before = s;
    // Self-assignment must keep both the array and the text.
    s = s;
    EXPECT_EQ(before, static_cast<const char*>(s));
    EXPECT_EQ("hello", Bytes(s));
    // The source starts 2 bytes into the string's own array, yet the result must still be "llo".
    s = static_cast<const char*>(s) + 2;  // a suffix of its own array
    EXPECT_EQ("llo", Bytes(s));
}

TEST(CStringArray, GetBufferReusesOnlyWhenTheTextIsLongEnough)
{
    CString s("abcd");
    const char* before = s;
    // The text is already 4 long, so a request for 4 returns the same array. A request for 10
    // returns a new one.
    EXPECT_EQ(before, s.GetBuffer(4));
    char* p = s.GetBuffer(10);
    EXPECT_NE(before, p);
    EXPECT_STREQ("abcd", p);  // the text is carried over
    std::strcpy(p, "0123456789");
    // The length reflects the 10 characters written through the buffer even before ReleaseBuffer.
    EXPECT_EQ(10, s.GetLength());
    p[2] = 0;
    // ReleaseBuffer cuts the text at the terminator written at index 2, leaving "01".
    s.ReleaseBuffer();
    EXPECT_EQ("01", Bytes(s));
    EXPECT_NE(p, static_cast<const char*>(s));  // always a fresh array of the exact size
}

TEST(CStringArray, AppendAlwaysMakesANewArray)
{
    CString s("abc");
    // Delete(1, 2) removes "bc" from "abc".
    s.Delete(1, 2);  // "a" in a 4-byte array
    const char* before = s;
    s += 'b';
    EXPECT_NE(before, static_cast<const char*>(s));
    EXPECT_EQ("ab", Bytes(s));
    // Appending a string to itself reads the whole source before it is replaced, giving "abab".
    s += s;
    EXPECT_EQ("abab", Bytes(s));
}

TEST(CStringArray, CopiesAreDeep)
{
    CString a("x");
    CString b(a);
    // A copy owns its own array, so SetAt on b leaves a at "x". The wide copy below is checked the
    // same way.
    EXPECT_NE(static_cast<const char*>(a), static_cast<const char*>(b));
    b.SetAt(0, 'y');
    EXPECT_EQ("x", Bytes(a));
    CWString wa(W(u"x"));
    CWString wb(wa);
    EXPECT_NE(static_cast<const unsigned short*>(wa), static_cast<const unsigned short*>(wb));
}

TEST(CWStringArray, FormatReusesWhenLongEnough)
{
    CWString w(W(u"abcdef"));
    const unsigned short* before = w;
    // "42" fits the array of "abcdef" and reuses it.
    w.Format(W(u"%d"), 42);
    EXPECT_EQ(before, static_cast<const unsigned short*>(w));
    EXPECT_EQ(u"42", Units(w));
    // The text is now 2 units long, so the 6-unit "123456" gets a new array even though the
    // original array once held 6 units. Reuse follows the current text length and not the size of
    // the array.
    w.Format(W(u"%d"), 123456);
    EXPECT_NE(before, static_cast<const unsigned short*>(w));
    EXPECT_EQ(u"123456", Units(w));
}

// ---- conversions ----

TEST(StringConversion, ShiftJisRoundTrip)
{
    struct Case {
        const char* narrow;
        const char16_t* wide;
    };
    // Cases cover the empty string, ASCII, names whose trail byte is the backslash byte,
    // single-byte katakana and plain kanji.
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"ソフト\\表示.txt", u"ソフト\\表示.txt"},
        {"ｶﾅ", u"ｶﾅ"},  // single-byte katakana
        {"日本語テキスト", u"日本語テキスト"},
    };
    for (const Case& c : cases) {
        // Each case goes narrow to wide, back to narrow, and also narrow straight from the wide
        // literal, and all three must agree.
        CWString w(c.narrow);
        EXPECT_EQ(std::u16string(c.wide), Units(w)) << c.narrow;
        CString back(w);
        EXPECT_EQ(std::string(c.narrow), Bytes(back)) << c.narrow;
        CString fromWide(W(c.wide));
        EXPECT_EQ(std::string(c.narrow), Bytes(fromWide)) << c.narrow;
    }
}

TEST(StringConversion, AssignmentConvertsBothWays)
{
    CString n;
    // Assigning across widths converts, as the constructors do.
    n = CWString(W(u"表"));
    EXPECT_EQ("表", Bytes(n));
    CWString w;
    w = CString("ソ");
    EXPECT_EQ(u"ソ", Units(w));
    w = "x";
    EXPECT_EQ(u"x", Units(w));
}

TEST(StringConversion, UnrepresentableAndBrokenTextDoNotOverrun)
{
    // a lone lead byte at the end and a character outside code page 932
    CWString w("ab\x83");
    EXPECT_LE(w.GetLength(), 3);
    CString n(W(u"a\u0101b"));
    // the character outside the code page becomes exactly one "?", nothing else changes
    EXPECT_EQ("a?b", Bytes(n));
}

// ---- concatenation and units ----

TEST(StringConcat, OperatorsBothOrders)
{
    CString a("ab");
    EXPECT_EQ("abcd", Bytes(a + CString("cd")));
    EXPECT_EQ("abcd", Bytes(a + "cd"));
    EXPECT_EQ("abc", Bytes(a + 'c'));
    EXPECT_EQ("xab", Bytes("x" + a));
    // A character on the left of + builds the string as well as one on the right.
    EXPECT_EQ("xab", Bytes('x' + a));
    CWString w(W(u"ab"));
    EXPECT_EQ(u"abcd", Units(w + W(u"cd")));
    EXPECT_EQ(u"abc", Units(w + static_cast<unsigned short>('c')));
    EXPECT_EQ(u"xab", Units(W(u"x") + w));
    EXPECT_EQ(u"xab", Units(static_cast<unsigned short>('x') + w));
}

TEST(StringConcat, InsertAndDelete)
{
    CString s("abcd");
    // Inserting at 0 gives ">abcd". Index 5 is its end, so "<<" is appended. Inserting "--" at 2
    // then gives ">a--bcd<<".
    s.Insert(0, '>');
    s.Insert(5, "<<");
    s.Insert(2, "--");
    EXPECT_EQ(">a--bcd<<", Bytes(s));
    // Delete(2, 2) removes the "--". Delete(5, 2) then removes the trailing "<<".
    s.Delete(2, 2);
    EXPECT_EQ(">abcd<<", Bytes(s));
    s.Delete(5, 2);
    EXPECT_EQ(">abcd", Bytes(s));
    CWString w(W(u"ac"));
    w.Insert(1, static_cast<unsigned short>('b'));
    EXPECT_EQ(u"abc", Units(w));
}

// ---- formatting ----

TEST(StringFormat, FormatAppendAndFreeFunctions)
{
    CString s;
    // %03d pads 7 to "007". AppendFormat then adds "/ff" without clearing the text.
    s.Format("%s-%03d", "id", 7);
    EXPECT_EQ("id-007", Bytes(s));
    s.AppendFormat("/%x", 255);
    EXPECT_EQ("id-007/ff", Bytes(s));
    EXPECT_EQ("a=1", Bytes(CFormated("%c=%d", 'a', 1)));
    EXPECT_EQ(u"表=2", Units(CWFormated(W(u"%s=%d"), W(u"表"), 2)));
    CWString w;
    // %% yields one '%', and AppendFormat works with no arguments at all.
    w.Format(W(u"%d%%"), 50);
    w.AppendFormat(W(u"!"));
    EXPECT_EQ(u"50%!", Units(w));
}

TEST(StringFormat, NumbersDecimalAndHex)
{
    struct Case {
        int value;
        int hex;
        const char* text;
    };
    // INT_MIN must print in full. -1 in hex prints as the 32-bit pattern ffffffff.
    const Case cases[] = {{0, 0, "0"}, {-5, 0, "-5"}, {255, 1, "ff"}, {INT_MIN, 0, "-2147483648"}, {-1, 1, "ffffffff"}};
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.text), Bytes(CNum(c.value, c.hex)));
        // The wide result converted back to narrow must give the same text.
        EXPECT_EQ(std::string(c.text), Bytes(CString(CWNum(c.value, c.hex))));
    }
}

TEST(StringFormat, LongResultsAreCutAtTheWorkingBuffer)
{
    std::string big(5000, 'x');
    CString s;
    s.Format("%s", big.c_str());
    // The 5000-character argument is cut to 2047 characters, which leaves room for a terminator in
    // a 2048-unit working buffer.
    EXPECT_EQ(2047, s.GetLength());
    s.AppendFormat("%s", big.c_str());
    // AppendFormat adds its own cut result of 2047 characters: 2047 + 2047 = 4094.
    EXPECT_EQ(4094, s.GetLength());
    // The first argument fills the buffer, so "tail" is lost entirely.
    EXPECT_EQ(2047, CFormated("%s%s", big.c_str(), "tail").GetLength());

    std::u16string wbig(5000, u'y');
    EXPECT_EQ(2047, CWFormated(W(u"%s"), W(wbig.c_str())).GetLength());
    CWString w;
    w.Format(W(u"%s"), W(wbig.c_str()));
    EXPECT_EQ(2047, w.GetLength());
}

TEST(StringFormat, CutNeverSplitsADoubleByteCharacter)
{
    std::string kanji;
    // 1500 characters of 2 bytes each make 3000 bytes. Byte 2046 is a lead byte, so keeping 2047
    // bytes would split a character. The cut falls at 2046 bytes instead, which is 1023 whole
    // characters.
    for (int i = 0; i < 1500; ++i) kanji += "表";
    CString s;
    s.Format("%s", kanji.c_str());
    ASSERT_EQ(2046, s.GetLength());
    EXPECT_EQ(kanji.substr(0, 2046), Bytes(s));
    // the text still converts completely: no dangling lead byte
    EXPECT_EQ(1023, CWString(s).GetLength());
}

// ---- comparison ----

TEST(StringCompare, UnsignedUnitOrder)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Bytes compare as unsigned: 0x81 and 0xB1 sort after 'z' (0x7A) and 'a' (0x61).
    const Case cases[] = {
        {"", "", 0},      {"a", "b", -1}, {"abc", "ab", 1}, {"z", "\x81\x40", -1},  // bytes 0x80 and above after ASCII
        {"\xB1", "a", 1},                                                           // single-byte katakana too
        {"表", "表", 0},
    };
    for (const Case& c : cases) {
        CString a(c.a), b(c.b);
        // Compare and StrCmp must return exactly -1, 0 or 1, not just a value of the right sign.
        EXPECT_EQ(c.order, a.Compare(c.b)) << c.a << " / " << c.b;
        EXPECT_EQ(c.order, a.StrCmp(c.b));
        EXPECT_EQ(c.order == 0, a == b);
        EXPECT_EQ(c.order != 0, a != c.b);
        EXPECT_EQ(c.order < 0, a < b);
        // These operators also accept a plain const char* on either side.
        EXPECT_EQ(c.order <= 0, c.a <= b);
        EXPECT_EQ(c.order > 0, a > c.b);
        EXPECT_EQ(c.order >= 0, a >= b);
        CWString wa(c.a), wb(c.b);
        // Wide order is checked only against the operators, because Shift-JIS bytes turn into
        // unrelated units.
        int wideOrder = wa.Compare(wb);
        EXPECT_EQ(wideOrder == 0, wa == wb);
        EXPECT_EQ(wideOrder < 0, wa < wb);
        EXPECT_EQ(wideOrder > 0, static_cast<const unsigned short*>(wa) > wb);
    }
    // wide units above 0x7FFF sort after ASCII as well
    EXPECT_EQ(1, CWString(W(u"\u8868")).Compare(W(u"z")));
}

TEST(StringCompare, IgnoringCase)
{
    CString s("Hello.TXT");
    EXPECT_EQ(0, s.StrICmp("hello.txt"));
    // "hello.txt" against "hello.u" first differs at 't' < 'u', so the result is negative.
    EXPECT_LT(s.StrICmp("hello.u"), 0);
    EXPECT_EQ(0, s.StrNICmp("HELLO", 5));
    // StrNCmp is case-sensitive. With a count of 3, only "Hel" is compared.
    EXPECT_NE(0, s.StrNCmp("HELLO", 5));
    EXPECT_EQ(0, s.StrNCmp("Help", 3));
    // ア (83 41) and ヂ (83 61) differ only in a trail byte that looks like a letter
    EXPECT_NE(0, CString("\x83\x41").StrICmp("\x83\x61"));
    // The first byte differs only in case and is folded, but the following trail bytes 0x41 and
    // 0x61 must stay distinct.
    EXPECT_NE(0, CString("x\x83\x41").StrNICmp("X\x83\x61", 3));
    CWString w(W(u"\u00c4Bc"));
    // Wide case folding reaches beyond ASCII, so Ä matches ä. With a count of 2, 'c' against 'X'
    // is never compared.
    EXPECT_EQ(0, w.StrICmp(W(u"\u00e4bC")));
    EXPECT_EQ(0, w.StrNICmp(W(u"\u00e4bX"), 2));
}

TEST(StringCompare, NumbersFromText)
{
    // GetInt skips leading spaces and stops at the first non-digit. Text starting with a letter
    // gives 0.
    EXPECT_EQ(42, CString("  42abc").GetInt());
    EXPECT_EQ(0, CString("x1").GetInt());
    EXPECT_EQ(-7, CString("-7").GetInt());
    EXPECT_EQ(255, CString("ff").StrToL(16));
    EXPECT_FLOAT_EQ(1.5f, CString("1.5").StrToF());
    EXPECT_EQ(12, CWString(W(u" 12")).GetInt());
    // StrToL takes the base, so "10" read in base 8 is 8.
    EXPECT_EQ(8, CWString(W(u"10")).StrToL(8));
    EXPECT_FLOAT_EQ(-0.25f, CWString(W(u"-0.25")).StrToF());
}

// ---- searching ----

TEST(StringSearch, CharactersAndSubstrings)
{
    CString s("a.b.c");
    // Positions count from 0: StrChr finds the first match and StrLastChr the last one.
    EXPECT_EQ(1, s.StrChr('.'));
    EXPECT_EQ(3, s.StrLastChr('.'));
    EXPECT_EQ(-1, s.StrChr('x'));
    EXPECT_EQ(2, s.ChrCnt('.'));
    EXPECT_EQ(2, s.StrStr("b.c"));
    EXPECT_EQ(-1, s.StrStr("cc"));
    EXPECT_EQ(2, CString("xxABC").StrIStr("abc"));
    EXPECT_EQ(-1, CString("xxABC").StrIStr("abd"));
    CWString w(W(u"表ソ表"));
    // Wide positions count units, so the two 表 sit at 0 and 2.
    EXPECT_EQ(2, w.StrLastChr(u'表'));
    EXPECT_EQ(1, w.StrStr(W(u"ソ表")));
    EXPECT_EQ(2, w.ChrCnt(u'表'));
    EXPECT_EQ(1, CWString(W(u"x\u00c4B")).StrIStr(W(u"\u00e4b")));
}

TEST(StringSearch, SubstringsStartOnCharacterBoundaries)
{
    // 0x5C inside ソ and "a" inside ヂ are trail bytes, not text
    EXPECT_EQ(-1, CString("ソ").StrStr("\\"));
    EXPECT_EQ(-1, CString("\x83\x61").StrIStr("a"));
    EXPECT_EQ(nullptr, stristr("\x83\x61", "A"));
    // The real backslash after the 2-byte ソ sits at byte 2 and is found.
    EXPECT_EQ(2, CString("ソ\\").StrStr("\\"));
}

TEST(StringSearch, UnitSearchesSkipTrailBytes)
{
    // ソ = 83 5C and 表 = 95 5C end in the byte of "\\"; ヂ = 83 61 ends in "a"
    CString s("ソ\\表\\\x83\x61"
              "a");
    EXPECT_EQ(2, s.StrChr('\\'));
    EXPECT_EQ(5, s.StrLastChr('\\'));
    EXPECT_EQ(2, s.ChrCnt('\\'));
    EXPECT_EQ(8, s.StrChr('a'));
    EXPECT_EQ(1, s.ChrCnt('a'));
    // DelChr and ChangeChr return changed copies and leave s as it was, which is why the last
    // check still finds the backslashes in s.
    EXPECT_EQ("ソ表\x83\x61"
              "a",
              Bytes(s.DelChr('\\')));
    EXPECT_EQ("ソ/表/\x83\x61"
              "a",
              Bytes(s.ChangeChr('\\', '/')));
    // Only the 'a' at byte 8 is removed. The 0x61 inside ヂ stays.
    EXPECT_EQ("ソ\\表\\\x83\x61", Bytes(s.DelChr('a')));
}

TEST(StringSearch, FreeSearchFunctions)
{
    const char* s = "abcABCabc";
    // The search starts at s + 1 and finds "ABC" at 3, ignoring case.
    EXPECT_EQ(s + 3, stristr(s + 1, "aBc"));
    EXPECT_EQ(nullptr, stristr(s, "abd"));
    // rstrstr searches backward from the end pointer and returns the last match, at 6.
    EXPECT_EQ(s + 6, rstrstr(s, s + 9, "abc"));
    // Case-sensitive, so the "ABC" at 3 does not match either, and the result is s + 0.
    EXPECT_EQ(s + 0, rstrstr(s, s + 6, "abc"));  // must start before end
    EXPECT_EQ(s + 6, rstristr(s, s + 9, "ABC"));
    // Ignoring case, the last match wholly before s + 6 is the "ABC" at 3.
    EXPECT_EQ(s + 3, rstristr(s, s + 6, "abc"));
    EXPECT_EQ(nullptr, rstrstr(s + 1, s + 3, "abc"));  // must not start before begin
    const unsigned short* w = W(u"xyXYxy");
    // Starting at w + 1, the first case-insensitive "XY" is found at 2.
    EXPECT_EQ(w + 2, wcsistr(w + 1, W(u"XY")));
    EXPECT_EQ(w + 4, rwcsstr(w, w + 6, W(u"xy")));
    // Case-sensitive, so only the uppercase "XY" at 2 matches.
    EXPECT_EQ(w + 2, rwcsstr(w, w + 6, W(u"XY")));
    EXPECT_EQ(w + 4, rwcsistr(w, w + 6, W(u"XY")));
    EXPECT_EQ(nullptr, rwcsistr(w, w + 6, W(u"zz")));
}

TEST(StringSearch, CopyHelpersAdvanceByUnitOrCharacter)
{
    // The source holds 表 (2 bytes), 'a', a lone lead byte 0x83 and then the terminator. Each
    // CopyMb call copies one character and advances both pointers by its size: 2, then 1, then 1.
    const char* src = "表a\x83";
    char buf[8] = {0};
    char* dst = buf;
    CopyMb(dst, src);
    EXPECT_EQ(buf + 2, dst);
    CopyMb(dst, src);
    EXPECT_EQ(buf + 3, dst);
    // a lead byte with nothing after it is copied alone; the terminator is never skipped
    CopyMb(dst, src);
    EXPECT_EQ(buf + 4, dst);
    EXPECT_EQ(0, *src);
    CopyC(dst, src);
    // buf was zero-filled, so it is terminated right after the four copied bytes.
    EXPECT_STREQ("表a\x83", buf);
    const unsigned short* ws = W(u"ab");
    unsigned short wbuf[3] = {0};
    unsigned short* wd = wbuf;
    // CopyC copies one unit and advances by exactly one.
    CopyC(wd, ws);
    EXPECT_EQ(wbuf + 1, wd);
    EXPECT_EQ('a', wbuf[0]);
}

// ---- editing ----

TEST(StringEdit, MidAndDelLeft)
{
    struct Case {
        int start;
        int n;
        const char* mid;
    };
    // A count of -1 or one past the end runs to the end of the text. A start equal to the length
    // gives "".
    const Case cases[] = {{2, -1, "cdef"}, {2, 100, "cdef"}, {2, 2, "cd"}, {0, 0, ""}, {6, 1, ""}, {0, 6, "abcdef"}};
    CString s("abcdef");
    for (const Case& c : cases) EXPECT_EQ(std::string(c.mid), Bytes(s.Mid(c.start, c.n))) << c.start << "," << c.n;
    // Each DelLeft works on the unchanged "abcdef": a zero or negative count removes nothing, and
    // 6 removes everything.
    EXPECT_EQ("abcdef", Bytes(s.DelLeft(0)));
    EXPECT_EQ("abcdef", Bytes(s.DelLeft(-3)));
    EXPECT_EQ("def", Bytes(s.DelLeft(3)));
    EXPECT_EQ("", Bytes(s.DelLeft(6)));
    EXPECT_EQ(u"cdef", Units(CWString(W(u"abcdef")).Mid(2, -1)));
}

TEST(StringEdit, CopiesWithChangedUnits)
{
    CString s(" \ta b\t ");
    // The two flags select the left and right ends. Both spaces and tabs are trimmed.
    EXPECT_EQ("a b", Bytes(s.SpTrim(1, 1)));
    EXPECT_EQ("a b\t ", Bytes(s.SpTrim(1, 0)));
    EXPECT_EQ(" \ta b", Bytes(s.SpTrim(0, 1)));
    // Text made only of blanks trims to empty.
    EXPECT_EQ("", Bytes(CString(" \t ").SpTrim(1, 1)));
    EXPECT_EQ("ab", Bytes(CString("a-b-").DelChr('-')));
    EXPECT_EQ("a+b+", Bytes(CString("a-b-").ChangeChr('-', '+')));
    // The wide DelChr removes a whole unit, here the unit of 表.
    EXPECT_EQ(u"ab", Units(CWString(W(u"a表b")).DelChr(u'表')));
    EXPECT_EQ(u"a b", Units(CWString(W(u"\ta b ")).SpTrim(1, 1)));
}

TEST(StringEdit, FixLen)
{
    struct Case {
        const char* text;
        int width;
        char fill;
        int cut;
        const char* result;
    };
    // Short text is padded with fill up to width. A cut of 1 truncates longer text and a cut of 0
    // leaves it whole. For 表示 at width 3, 示 would need bytes 2 and 3, so only 表 is kept and one
    // '.' fills the third byte.
    const Case cases[] = {
        {"abc", 5, '.', 1, "abc.."},
        {"abc", 3, '.', 1, "abc"},
        {"abcdef", 3, '.', 1, "abc"},
        {"abcdef", 3, '.', 0, "abcdef"},
        {"", 2, '0', 0, "00"},
        // a cut never keeps half of a double-byte character: the width is made up with fill
        {"表示", 3, '.', 1, "表."},
        {"a表", 2, '.', 1, "a."},
        {"表示", 2, '.', 1, "表"},
        {"表示", 1, '.', 1, "."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.result), Bytes(CString(c.text).FixLen(c.width, c.fill, c.cut))) << c.text;
    EXPECT_EQ(u"ab**", Units(CWString(W(u"ab")).FixLen(4, u'*', 1)));
}

TEST(StringEdit, CaseMappingLeavesDoubleByteCharactersAlone)
{
    // ア = 83 41, ヂ = 83 61: their trail bytes must not be case-mapped
    CString s("Ab\x83\x41z\x83\x61");
    // Only the ASCII 'A' and 'Z' change case.
    s.MakeLower();
    EXPECT_EQ("ab\x83\x41z\x83\x61", Bytes(s));
    s.MakeUpper();
    EXPECT_EQ("AB\x83\x41Z\x83\x61", Bytes(s));
    CWString w(W(u"a\u00c4表"));
    // Upper-casing changes only 'a'. The following lower-casing maps Ä to ä, and 表 has no case.
    w.MakeUpper();
    EXPECT_EQ(u"A\u00c4表", Units(w));
    w.MakeLower();
    EXPECT_EQ(u"a\u00e4表", Units(w));
}

TEST(StringEdit, ExpandEnvironmentVariables)
{
    SetEnvironmentVariableA("FX_STRTEST_VAR", "value");
    EXPECT_EQ("<value>", Bytes(CString("<%FX_STRTEST_VAR%>").ExpandEnv()));
    EXPECT_EQ(u"<value>", Units(CWString(W(u"<%FX_STRTEST_VAR%>")).ExpandEnv()));
    // An undefined variable is left as written, percent signs included.
    EXPECT_EQ("%FX_STRTEST_NONE%", Bytes(CString("%FX_STRTEST_NONE%").ExpandEnv()));
    // results hold at most 259 units
    SetEnvironmentVariableA("FX_STRTEST_VAR", std::string(400, 'v').c_str());
    // The 400-character value is cut to 259 units, both narrow and wide.
    EXPECT_EQ(259, CString("%FX_STRTEST_VAR%").ExpandEnv().GetLength());
    EXPECT_EQ(259, CWString(W(u"%FX_STRTEST_VAR%")).ExpandEnv().GetLength());
    // Passing nullptr deletes the variable, so later tests do not see it.
    SetEnvironmentVariableA("FX_STRTEST_VAR", nullptr);
}
