// String classes: the path members, narrow and wide, including Shift-JIS names whose trail byte is 0x5C.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "base/CString.h"
#include "base/tests/test_strings_support.h"

namespace {

// Turns the pieces into std::string values so that gtest can compare whole vectors and print them.
std::vector<std::string> Parts(Vector<CString>& v)
{
    std::vector<std::string> r;
    for (int i = 0; i < v.GetCount(); ++i) r.push_back(Bytes(v[i]));
    return r;
}

// Each wide piece is converted back to narrow first, so narrow and wide splits compare as the same
// type.
std::vector<std::string> Parts(Vector<CWString>& v)
{
    std::vector<std::string> r;
    for (int i = 0; i < v.GetCount(); ++i) r.push_back(Bytes(CString(v[i])));
    return r;
}

typedef std::vector<std::string> Strings;

}  // namespace

TEST(StringPath, GetDirAndGetDirEx)
{
    struct Case {
        const char* path;
        int n;
        int mode;
        const char* result;
    };
    // Observed modes: 0 keeps the trailing separator and gives "\\" for a bare name, 1 drops it
    // and gives "", and 2 keeps the separator as written ('/') and gives "" for a bare name.
    const Case dirs[] = {
        {"file.txt", 0, 0, "\\"},
        {"file.txt", 0, 1, ""},
        {"file.txt", 0, 2, ""},
        {"C:\\a\\b.txt", 0, 1, "C:\\a"},
        {"C:\\a\\b.txt", 0, 0, "C:\\a\\"},
        {"C:/a/b.txt", 0, 2, "C:/a/"},
        {"C:\\a\\", 0, 1, "C:\\a"},
    };
    for (const Case& c : dirs) {
        EXPECT_EQ(std::string(c.result), Bytes(CString(c.path).GetDir(c.mode))) << c.path << " " << c.mode;
        // The wide member, converted back, must produce the same bytes.
        EXPECT_EQ(std::string(c.result), Bytes(CString(CWString(c.path).GetDir(c.mode)))) << c.path;
    }
    // n counts separators from the left: 0 ends at the first and 1 at the second. Asking for one
    // that is not there, such as n = 2 in "C:\\a\\b" (two separators) or n = 0 in "abc", yields
    // "$ERROR$". Mode 1 drops the trailing separator.
    const Case prefixes[] = {
        {"C:\\a\\b", 0, 0, "C:\\"},  {"C:\\a\\b", 0, 1, "C:"},      {"C:\\a\\b", 1, 0, "C:\\a\\"},
        {"C:\\a\\b", 1, 1, "C:\\a"}, {"C:\\a\\b", 2, 0, "$ERROR$"}, {"C:\\a\\b", -3, 0, "C:\\"},
        {"abc", -1, 0, ""},          {"abc", 0, 0, "$ERROR$"},      {"/x/y", 1, 1, "/x"},
    };
    for (const Case& c : prefixes) {
        EXPECT_EQ(std::string(c.result), Bytes(CString(c.path).GetDirEx(c.n, c.mode))) << c.path << " " << c.n;
        EXPECT_EQ(std::string(c.result), Bytes(CString(CWString(c.path).GetDirEx(c.n, c.mode)))) << c.path;
    }
}

TEST(StringPath, NameExtensionAndFilter)
{
    struct Case {
        const char* path;
        const char* name;
        const char* stem;
        const char* ext;
        const char* renamed;
    };
    // The name is what follows the last separator. The extension comes only from the name, so the
    // dot in "dir.x" is ignored. ".hidden" has an empty stem. MakeName replaces only the last
    // extension, so "a.tar.gz" becomes "a.tar.new".
    const Case cases[] = {
        {"C:\\dir.x\\file", "file", "file", "", "C:\\dir.x\\file.new"},
        {"a.tar.gz", "a.tar.gz", "a.tar", "gz", "a.tar.new"},
        {"C:/d/b.TXT", "b.TXT", "b", "TXT", "C:/d/b.new"},
        {"noext", "noext", "noext", "", "noext.new"},
        {"dir\\", "", "", "", "dir\\.new"},
        {".hidden", ".hidden", "", "hidden", ".new"},
    };
    for (const Case& c : cases) {
        CString s(c.path);
        EXPECT_EQ(std::string(c.name), Bytes(s.GetName(0))) << c.path;
        EXPECT_EQ(std::string(c.stem), Bytes(s.GetName(1))) << c.path;
        EXPECT_EQ(std::string(c.ext), Bytes(s.GetExt())) << c.path;
        EXPECT_EQ(std::string(c.renamed), Bytes(s.MakeName("new"))) << c.path;
        CWString w(c.path);
        EXPECT_EQ(std::string(c.ext), Bytes(CString(w.GetExt()))) << c.path;
        EXPECT_EQ(std::string(c.renamed), Bytes(CString(w.MakeName(W(u"new"))))) << c.path;
    }

    struct FilterCase {
        const char* path;
        const char* ext;
        int result;
    };
    // An empty filter matches only names without an extension. Matching ignores case and looks
    // only at the last extension, so "tar.gz" fails against "a.tar.gz".
    const FilterCase filters[] = {
        {"README", "", 1},
        {"README", "txt", 0},
        {"a.txt", "TXT", 1},
        {"a.txt", "", 0},
        {"C:\\dir.txt\\file", "txt", 0},
        {"C:\\dir.txt\\file", "", 1},
        {"a.tar.gz", "gz", 1},
        {"a.tar.gz", "tar.gz", 0},
        // only the first 31 units of an extension take part
        {"a.0123456789012345678901234567890123", "0123456789012345678901234567890", 1},
    };
    for (const FilterCase& c : filters) {
        EXPECT_EQ(c.result, CString(c.path).Filter(c.ext)) << c.path << " " << c.ext;
        EXPECT_EQ(c.result, CWString(c.path).Filter(CWString(c.ext))) << c.path << " " << c.ext;
    }
}

TEST(StringPath, TrailingSeparatorAndRoots)
{
    struct Case {
        const char* path;
        const char* ensured;
        const char* removed;
        int full;
        int root;
    };
    // LastYMark(1) ensures a trailing separator, and "" becomes "\\". LastYMark(0) removes just
    // one, so "a\\\\" keeps one. Only drive paths count as full paths. "C:\\", "C:/" and a UNC
    // share are roots, while "C:" is not.
    const Case cases[] = {
        {"", "\\", "", 0, 0},
        {"C:", "C:\\", "C:", 1, 0},
        {"C:\\", "C:\\", "C:", 1, 1},
        {"C:/", "C:/", "C:", 1, 1},
        {"C:\\a", "C:\\a\\", "C:\\a", 1, 0},
        {"C:\\a\\", "C:\\a\\", "C:\\a", 1, 0},
        {"a\\\\", "a\\\\", "a\\", 0, 0},
        {"\\\\srv\\c:\\", "\\\\srv\\c:\\", "\\\\srv\\c:", 0, 1},
    };
    for (const Case& c : cases) {
        CString on(c.path), off(c.path);
        on.LastYMark(1);
        off.LastYMark(0);
        EXPECT_EQ(std::string(c.ensured), Bytes(on)) << c.path;
        EXPECT_EQ(std::string(c.removed), Bytes(off)) << c.path;
        EXPECT_EQ(c.full, CString(c.path).IsFullPath()) << c.path;
        EXPECT_EQ(c.root, CString(c.path).IsRootDir()) << c.path;
        EXPECT_EQ(c.root, CWString(c.path).IsRootDir()) << c.path;
        CWString won(c.path);
        won.LastYMark(1);
        EXPECT_EQ(std::string(c.ensured), Bytes(CString(won))) << c.path;
    }
}

TEST(StringPath, UpDir)
{
    struct Case {
        const char* path;
        const char* parent;
    };
    // A trailing separator is dropped before the parent is taken, and the parent keeps its own
    // separator. "C:" goes to "C:\\". Text with no usable separator before the name, including
    // "\\a", gives "".
    const Case cases[] = {
        {"C:\\a\\b\\", "C:\\a\\"},
        {"C:\\a\\b", "C:\\"},
        {"C:\\a", "C:\\"},
        {"C:\\", "C:\\"},
        {"C:", "C:\\"},
        {"a\\b", "a\\"},
        {"a/b/c", "a/"},
        {"a/b/c/", "a/b/"},
        {"abc", ""},
        {"a", ""},
        {"", ""},
        {"\\a", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.parent), Bytes(CString(c.path).UpDir())) << c.path;
        EXPECT_EQ(std::string(c.parent), Bytes(CString(CWString(c.path).UpDir()))) << c.path;
    }
}

TEST(StringPath, GetRelative)
{
    struct Case {
        const char* path;
        const char* base;
        const char* result;
    };
    // The base's file name is ignored and folders compare without case. From C:\a\c, one "..\\"
    // climbs to C:\a, then "b\\f.txt" follows. Different drives give "$ERROR$".
    const Case cases[] = {
        {"C:\\a\\b\\f.txt", "C:\\a\\c\\g.exe", "..\\b\\f.txt"},
        {"C:\\a\\f.txt", "C:\\a\\g.exe", "f.txt"},
        {"c:\\A\\b\\f.txt", "C:\\a\\g.exe", "b\\f.txt"},
        {"C:\\a\\f.txt", "C:\\a\\b\\c\\g.exe", "..\\..\\f.txt"},
        {"D:\\a\\f.txt", "C:\\a\\g.exe", "$ERROR$"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.result), Bytes(CString(c.path).GetRelative(c.base))) << c.path;
        EXPECT_EQ(std::string(c.result), Bytes(CString(CWString(c.path).GetRelative(CWString(c.base))))) << c.path;
    }
}

TEST(StringPath, SplitPathDirAndSplit)
{
    Vector<CString> v;
    // Each piece keeps its own separator, either '\\' or '/'.
    CString("C:\\a/b\\f.txt").SplitPathDir(v);
    EXPECT_EQ((Strings{"C:\\", "a/", "b\\", "f.txt"}), Parts(v));
    CString("x\\").SplitPathDir(v);  // appends
    EXPECT_EQ(5, v.GetCount());
    // SplitPathDir adds to v without clearing it, and index -1 here yields the fifth and last
    // piece.
    EXPECT_EQ("x\\", Bytes(v[-1]));

    struct Case {
        const char* text;
        const char* sep;
        Strings pieces;
    };
    // Empty pieces are dropped, separators may be longer than one character, empty text gives no
    // pieces and an empty separator gives the whole text.
    const Case cases[] = {
        {"a,b,,c,", ",", {"a", "b", "c"}}, {"a::b::::c", "::", {"a", "b", "c"}}, {"", ",", {}}, {"abc", "", {"abc"}},
        {"ソ\\表", "\\", {"ソ", "表"}},  // the trail byte of ソ is not a separator
    };
    for (const Case& c : cases) {
        Vector<CString> n;
        CString(c.text).Split(c.sep, n);
        EXPECT_EQ(c.pieces, Parts(n)) << c.text;
        Vector<CWString> w;
        CWString(c.text).Split(CWString(c.sep), w);
        EXPECT_EQ(c.pieces, Parts(w)) << c.text;
    }
}

TEST(StringPath, SeparatorsTurned)
{
    // Each call turns both separator kinds into one of them.
    EXPECT_EQ("a/b/c", Bytes(CString("a\\b/c").ToSlash()));
    EXPECT_EQ("a\\b\\c", Bytes(CString("a\\b/c").ToBackSlash()));
    EXPECT_EQ(u"a/b", Units(CWString(W(u"a\\b")).ToSlash()));
    // ソ keeps its trail byte
    EXPECT_EQ("ソ/表/", Bytes(CString("ソ\\表\\").ToSlash()));
}

// Shift-JIS names whose second byte is 0x5C ("\\"): ソ = 83 5C, 表 = 95 5C, 能 = 94 5C.
TEST(StringPath, DoubleByteNamesKeepTheirTrailByte)
{
    struct Case {
        const char* path;
        const char* dir1;
        const char* name;
        const char* up;
    };
    // Only stand-alone 0x5C bytes split the path. "C:\\表" has one real separator, so its folder is
    // "C:", and 能力 has none.
    const Case cases[] = {
        {"C:\\ソフト\\表", "C:\\ソフト", "表", "C:\\"},
        {"C:\\ソ\\表\\", "C:\\ソ\\表", "", "C:\\ソ\\"},
        {"C:\\表", "C:", "表", "C:\\"},
        {"表\\ソ", "表", "ソ", "表\\"},
        {"能力", "", "能力", ""},
    };
    for (const Case& c : cases) {
        CString s(c.path);
        EXPECT_EQ(std::string(c.dir1), Bytes(s.GetDir(1))) << c.path;
        EXPECT_EQ(std::string(c.name), Bytes(s.GetName(0))) << c.path;
        EXPECT_EQ(std::string(c.up), Bytes(s.UpDir())) << c.path;
    }
    CString dir("C:\\表");
    dir.LastYMark(1);
    EXPECT_EQ("C:\\表\\", Bytes(dir));
    dir = "C:\\ソ";
    dir.LastYMark(0);
    EXPECT_EQ("C:\\ソ", Bytes(dir));
    EXPECT_EQ(0, CString("C:\\ソ").IsRootDir());
    // "C:\\ソ" has only one real separator, so asking for the second one errors.
    EXPECT_EQ("$ERROR$", Bytes(CString("C:\\ソ").GetDirEx(1, 0)));
    EXPECT_EQ(1, CString("a.ソ").Filter("ソ"));
    EXPECT_EQ("ソ", Bytes(CString("a.ソ").GetExt()));
}

// The narrow result of every path member equals the wide member's result converted back.
TEST(StringPath, NarrowAgreesWithWideOnShiftJisPaths)
{
    // Paths mix trail-byte 0x5C names, UNC, bare drives, trailing separators and the empty string.
    const char* paths[] = {
        "C:\\ソフト\\表示.txt", "ソ\\表", "C:\\表\\",     "表",     "ソ.表", "\\\\srv\\ソ\\a.b\\表", "C:", "C:\\",
        "a/ソ/表.ソ",           "表\\",   "D:\\能\\ソ\\", "ソ表能", "",
    };
    const char* bases[] = {"C:\\ソフト\\x.exe", "ソ\\y", "C:\\表\\ソ\\z"};
    for (const char* p : paths) {
        CString n(p);
        CWString w(p);
        // The round trip is checked first, so any later mismatch comes from a path member and not
        // from the conversion.
        ASSERT_EQ(std::string(p), Bytes(CString(w))) << "round trip " << p;
        for (int mode = 0; mode <= 2; ++mode) {
            EXPECT_EQ(Bytes(n.GetDir(mode)), Bytes(CString(w.GetDir(mode)))) << p << " GetDir " << mode;
            // k from -1 to 3 covers a negative index, valid prefixes and indexes past the last
            // separator.
            for (int k = -1; k <= 3; ++k)
                EXPECT_EQ(Bytes(n.GetDirEx(k, mode)), Bytes(CString(w.GetDirEx(k, mode)))) << p << " GetDirEx " << k;
        }
        EXPECT_EQ(Bytes(n.GetName(0)), Bytes(CString(w.GetName(0)))) << p;
        EXPECT_EQ(Bytes(n.GetName(1)), Bytes(CString(w.GetName(1)))) << p;
        EXPECT_EQ(Bytes(n.GetExt()), Bytes(CString(w.GetExt()))) << p;
        EXPECT_EQ(Bytes(n.MakeName("ソ")), Bytes(CString(w.MakeName(CWString("ソ"))))) << p;
        EXPECT_EQ(Bytes(n.UpDir()), Bytes(CString(w.UpDir()))) << p;
        EXPECT_EQ(Bytes(n.ToSlash()), Bytes(CString(w.ToSlash()))) << p;
        EXPECT_EQ(Bytes(n.ToBackSlash()), Bytes(CString(w.ToBackSlash()))) << p;
        EXPECT_EQ(n.IsRootDir(), w.IsRootDir()) << p;
        EXPECT_EQ(n.IsFullPath(), w.IsFullPath()) << p;
        for (const char* ext : {"", "表", "ソ", "txt", "TXT"})
            EXPECT_EQ(n.Filter(ext), w.Filter(CWString(ext))) << p << " Filter " << ext;
        for (int mode = 0; mode <= 1; ++mode) {
            CString nm(n);
            CWString wm(w);
            nm.LastYMark(mode);
            wm.LastYMark(mode);
            EXPECT_EQ(Bytes(nm), Bytes(CString(wm))) << p << " LastYMark " << mode;
        }
        for (const char* b : bases)
            EXPECT_EQ(Bytes(n.GetRelative(b)), Bytes(CString(w.GetRelative(CWString(b))))) << p << " from " << b;
        Vector<CString> np;
        Vector<CWString> wp;
        n.SplitPathDir(np);
        w.SplitPathDir(wp);
        EXPECT_EQ(Parts(np), Parts(wp)) << p;
        // The first three tokens split on "\\" must agree between narrow and wide.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Bytes(n.GetToken(k, "\\", 1, 1)), Bytes(CString(w.GetToken(k, W(u"\\"), 1, 1)))) << p;
    }
}
