// Runs one table of INI files with quirks through the Windows profile functions and through
// CIniFile, and checks that both read the same values and leave the same file bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/settings/IniFile.h"
#include "app/settings/tests/settings_test_files.h"

using settings_test::ReadBytes;
using settings_test::ScratchDir;
using settings_test::Visible;
using settings_test::WriteBytes;

namespace {

// Short alias for contents that hold zero bytes. A plain literal turned into std::string would end
// at the first zero, so those rows go through SETTINGS_BYTES instead.
#define BYTES SETTINGS_BYTES
// Compared by text, not by address. A case whose content equals these characters gets no files at
// all, so both readers start from a missing file.
const char* const kNoFile = "<no file>";
// As the value of a Write: read the key at this point instead of writing it.
const char* const kReadHere = "<read here>";

// One lookup run against both readers. def goes to both as the default, and because it is not
// empty, a missing key reads differently from a key with an empty value.
struct Read {
    const char* section;
    const char* key;
    const char* def = "<default>";
};
// One change applied to both files in table order. value is compared to kReadHere by pointer, so
// only that very constant turns a row into a read; an equal string does not.
struct Write {
    const char* section;
    const char* key;
    const char* value;  // null deletes the key (or the section when key is null too)
};
// One row of the table: the starting bytes, the reads done before any write and again after the
// save, and the writes.
struct CompatCase {
    const char* name;
    std::string content;  // kNoFile: the file does not exist
    std::vector<Read> reads;
    std::vector<Write> writes;
};

// The 256-byte buffer lets the profile function return at most 255 characters plus the terminator.
// Any longer value is cut here, and the store must cut at the same place for the long-value rows
// to match.
std::string ProfileRead(const std::string& path, const Read& r)
{
    char buf[256];
    GetPrivateProfileStringA(r.section, r.key, r.def, buf, sizeof buf, path.c_str());
    return buf;
}

// Reads only the store's in-memory state and never touches the file, so its result depends on
// which Load or WriteString calls ran before.
std::string StoreRead(CIniFile& ini, const Read& r)
{
    return ini.GetString(r.section, r.key, r.def);
}

// Lengths set around the 256-byte read buffer: 300 is longer than it, and the quoted values are
// 256 and 258 bytes with their quotes. The 70000-byte line is far past any buffer, with a key
// after it to show the reader finds its way on.
const std::string kLong300(300, 'x');
const std::string kQuoted254 = "\"" + std::string(254, 'q') + "\"";
const std::string kQuoted256 = "\"" + std::string(256, 'q') + "\"";
const std::string kLine70k(70000, 'z');

// The table is rebuilt on each call and indexed by the test parameter, so a row's position is its
// identity. The test body, the range and the name generator each call this and must see the same
// order.
std::vector<CompatCase> Cases()
{
    return {
        {"missing file", kNoFile, {{"S", "k"}}, {{"S", "k", "v"}, {"T", "a", "1"}, {"S", "k2", "2"}}},
        {"quotes",
         "[S]\r\na=\"x\"\r\nb='y'\r\nc=\"x'\r\nd=\"\r\ne=\"\"\r\nf=  \" sp \"  \r\n"
         "g=\"a\" \"b\"\r\ni=''\r\nj=\"\"\"\r\nk='x\"\r\nl=\"'\r\nm=\"x\"  \r\n",
         {{"S", "a"},
          {"S", "b"},
          {"S", "c"},
          {"S", "d"},
          {"S", "e"},
          {"S", "f"},
          {"S", "g"},
          {"S", "i"},
          {"S", "j"},
          {"S", "k"},
          {"S", "l"},
          {"S", "m"}},
         {{"S", "g", "\"\"C:\\p.exe\" \"%1\"\""}}},
        {"blanks",
         "  [ S ]  \r\n \t a \t=\t v \t \r\nb\x1a=\x0b\x0c w\x1a\r\nc=\x1c x \x1f\r\n"
         "d=\xa0y\xa0\r\ne=  \r\nf\r\n",
         {{"S", "a"}, {" S ", " a "}, {"S", "b"}, {"S", "c"}, {"S", "d"}, {"S", "e"}, {"S", "f"}},
         {{"S", "a", "  lead"}, {" S ", "g", "7"}}},
        {"case-different names",
         "[exts]\r\nMAX=2\r\next00=\"one\"\r\n[EXTS]\r\nmax=9\r\n",
         {{"Exts", "Max"}, {"EXTS", "Ext00"}, {"exts", "ext01"}},
         {{"Exts", "Max", "3"}, {"eXtS", "EXT00", "\"two\""}, {"EXTS", "Ext01", "\"x\""}}},
        {"duplicate sections and keys",
         "[S]\r\na=1\r\na=2\r\n[T]\r\nt=1\r\n[S]\r\nb=3\r\na=4\r\n[s]\r\nc=5\r\n",
         {{"S", "a"}, {"S", "b"}, {"S", "c"}, {"T", "t"}},
         {{"S", "a", "9"}, {"S", "b", "8"}, {"S", "a", nullptr}, {"S", "q", "1"}}},
        {"comments and blank lines",
         "; head\r\n\r\n[S]\r\n; comment=1\r\n# hash\r\nk=1\r\n\r\n\r\n[T]\r\n;c\r\nx=1\r\n",
         {{"S", "; comment"}, {"S", "k"}, {"S", "# hash"}, {"T", "x"}},
         {{"S", "k", "2"}, {"T", "y", "3"}}},
        {"unchanged value keeps the file untouched",
         "[S]\nk=1\n\n\n[T]\nx=1",
         {{"S", "k"}},
         {{"S", "k", "1"}, {"T", "x", "  1"}}},
        {"no final line break", "[S]\r\na=1\r\n[T]\r\nx=1", {{"T", "x"}}, {{"T", "x", "2"}, {"T", "y", "3"}}},
        {"line endings",
         "[S]\r\r\na=1\n\rb=2\r\r\r\nc\x1a=3\rd=4\n[T]\re=5",
         {{"S", "a"}, {"S", "b"}, {"S", "c"}, {"S", "d"}, {"T", "e"}},
         {{"S", "a", "9"}}},
        {"utf-8 bom",
         "\xEF\xBB\xBF[S]\r\na=1\r\nj=\xE3\x82\xA2\xE3\x82\xA4\r\n",
         {{"S", "a"}},
         {{"S", "a", "2"}, {"S", "b", "3"}}},
        {"utf-8 bom only", "\xEF\xBB\xBF", {{"S", "a"}}, {{"S", "a", "2"}}},
        {"utf-16le bom",
         BYTES("\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0\"\0x\0\"\0\r\0\n\0j\0=\0\xA2\x30\r\0\n\0"),
         {{"S", "a"}},
         {{"S", "a", "2"}}},
        {"utf-16be bom",
         BYTES("\xFE\xFF\0[\0S\0]\0\r\0\n\0a\0=\0"
               "1\0\r\0\n"),
         {{"S", "a"}},
         {{"S", "b", "2"}}},
        {"utf-16 without bom",
         BYTES("[\0S\0]\0\r\0\n\0a\0=\0"
               "1\0\r\0\n\0"),
         {{"S", "a"}, {"", "a"}},
         {{"S", "a", "2"}}},
        {"long values",
         "[S]\r\nl=" + kLong300 + "\r\nq254=" + kQuoted254 + "\r\nq256=" + kQuoted256 + "\r\nbig=" + kLine70k +
             "\r\nafter=1\r\n",
         {{"S", "l"}, {"S", "q254"}, {"S", "q256"}, {"S", "big"}, {"S", "after"}},
         {{"S", "after", "2"}, {"S", "new", kLong300.c_str()}}},
        {"zero bytes",
         BYTES("[S]\r\na=1\0zz\r\nb\0q=2\r\n\0x=5\r\nc\r\n[\0T]\r\nt=1\r\n"),
         {{"S", "a"}, {"S", "b"}, {"S", ""}, {"S", "c"}, {"", "t"}},
         {{"S", "d", "3"}, {"S", "t", "4"}}},
        {"odd headers",
         "[S] junk\r\na=1\r\n[Bad\r\nz=1\r\n[X]]\r\ny=2\r\n[]\r\nb=2\r\n[ ]\r\nc=3\r\n"
         "[S] ; x ] y\r\nw=1\r\n",
         {{"S", "a"}, {"S", "z"}, {"S", "[Bad"}, {"X]", "y"}, {"X", "y"}, {"", "b"}, {"S ; x", "w"}, {"S] ; x", "w"}},
         {{"S", "a", "9"}, {"X]", "b", "7"}, {"S", "c", "8"}}},
        {"nameless keys",
         "=0\r\n=00\r\n[S]\r\n=1\r\n=2\r\na=3\r\n=4\r\n  =5\r\n",
         {{"S", ""}, {"", ""}},
         {{"S", "a", "9"}, {"S", "", "6"}}},
        {"keys before the first section",
         "x=1\r\n[S]\r\na=1\r\n",
         {{"", "x"}, {"S", "x"}},
         {{"", "x", "2"}, {"", "y", "3"}}},
        {"key without equals sign", "[S]\r\nk\r\nl=\r\n", {{"S", "k"}, {"S", "l"}}, {{"S", "k", "1"}, {"S", "l", ""}}},
        {"delete section",
         "[S]\r\na=1\r\n[T]\r\nc=3\r\n[S]\r\nd=4\r\n",
         {{"S", "d"}},
         {{"S", nullptr, nullptr}, {"T", "e", "5"}}},
        {"re-read between writes",
         BYTES("[S]\r\na=1\r\n[]\r\nb=2\r\n[ T ]\r\nc=1 \0x\r\n"),
         {{"S", "b"}, {"", "b"}, {"T", "c"}},
         {{"S", "x", "v  "}, {"S", "b", "3"}, {"T", "c", "1"}, {"S", "y", "1"}, {"S", "x", "v"}}},
        {"empty file", "", {{"S", "a"}}, {{"S", "a", "1"}}},
        {"high bytes",
         "[S]\r\na=\x81\x40x\x81\x40\r\n\x83\x41=1\r\n",
         {{"S", "a"}, {"S", "\x83\x41"}},
         {{"S", "a", "\x82\xa0"}}},
        // In code page 932 the trail byte 0x5D of a double-byte character is no "]".
        {"trail byte 0x5D after a header",
         "[S] \x83\x5D\r\nk=1\r\n",
         {{"S", "k"}, {"S] \x83", "k"}},
         {{"S", "k2", "2"}}},
        {"trail byte 0x5D as the only bracket",
         "[\x83\x5D\r\nk=1\r\n[T]\r\nx=1\r\n",
         {{"", "k"}, {"", "[\x83\x5D"}, {"T", "x"}},
         {{"T", "x", "2"}}},
        {"blank before a zero byte in a key name",
         BYTES("[S]\r\nk \0=v\r\nj\t\0=w\r\n"),
         {{"S", "k"}, {"S", "k "}, {"S", "j"}},
         {{"S", "x", "1"}}},
        {"defaults of blanks", kNoFile, {{"S", "k", " "}, {"S", "k", "   "}, {"S", "k", " x  "}, {"S", "k", ""}}, {}},
        {"delete from a later duplicate section", "[S]\r\na=1\r\n[S]\r\nb=2\r\n", {{"S", "b"}}, {{"S", "b", nullptr}}},
        {"deletes take names as given",
         "[S]\r\na=1\r\nk\t=2\r\n",
         {{"S", "a"}, {"S", "k"}},
         {{" S", "a", nullptr}, {"S", "k\t", nullptr}, {"S ", "a", nullptr}}},
        {"nameless head section deleted and written again",
         "x=1\r\n[S]\r\na=1\r\n",
         {{"", "x"}},
         {{"", nullptr, nullptr}, {"", "y", "2"}}},
        // the same after an earlier write, when the content already reads as the written file
        {"nameless head section deleted after a write",
         "x=1\r\n[S]\r\na=1\r\n",
         {{"", "x"}},
         {{"S", "a", "2"}, {"S", "b", "3"}, {"", nullptr, nullptr}, {"", "y", "2"}}},
        {"delete a key before the first section", "x=1\r\nz=2\r\n[S]\r\na=1\r\n", {{"", "x"}}, {{"", "x", nullptr}}},
        {"names that read back differently",
         kNoFile,
         {{"S", "k"}, {"S", "a"}, {"S", "b"}, {"S", "[x"}, {"x", "=v"}},
         {{"S", "k=j", "v"}, {"S", "[x", "w"}, {"S", "[x]", "v"}, {"S", "a\nb", "v"}}},
        {"header written with a tab", kNoFile, {{"S", "k"}}, {{"S\t", "k", "v"}}},
        // A read re-reads the written file but does not rewrite it: the raw text stays on disk.
        {"header with a tab read before the save", kNoFile, {{"S", "k"}}, {{"S\t", "k", "v"}, {"S", "k", kReadHere}}},
        {"value with a trailing blank read before the save",
         kNoFile,
         {{"Files", "File00"}},
         {{"Files", "Max", "1"}, {"Files", "File00", "trail "}, {"Files", "File00", kReadHere}}},
        {"value with a trailing blank written last",
         kNoFile,
         {{"Files", "File00"}},
         {{"Files", "Max", "1"}, {"Files", "File00", "trail "}}},
    };
}

class ProfileCompat : public ::testing::TestWithParam<int>
{};

TEST_P(ProfileCompat, ReadsAndWritesMatchTheProfileFunctions)
{
    const CompatCase c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    // ref is used only by the profile functions and own only by the store. Both get the same
    // starting bytes, so any later difference comes from the writers.
    ScratchDir dir;
    const std::string ref = dir.File("ref.ini");
    const std::string own = dir.File("own.ini");
    // For kNoFile neither file is written, so both sides start with a missing file and the first
    // write creates it.
    if (c.content != kNoFile) {
        WriteBytes(ref, c.content);
        WriteBytes(own, c.content);
    }

    // Only own is loaded. Every profile call reads ref from disk, so the store's parse is checked
    // against the file itself.
    CIniFile ini;
    ini.Load(own.c_str());
    for (const Read& r : c.reads)
        EXPECT_EQ(ProfileRead(ref, r), StoreRead(ini, r)) << "[" << r.section << "] " << r.key;

    // The profile function changes ref on disk at once, while WriteString changes only memory
    // until the Save below. A null value deletes the key, or the whole section when the key is
    // null as well.
    for (const Write& w : c.writes) {
        // A read taken mid-way compares the store's memory with a ref file that already holds
        // every earlier write.
        if (w.value == kReadHere) {
            const Read r{w.section, w.key};
            EXPECT_EQ(ProfileRead(ref, r), StoreRead(ini, r)) << "between writes: [" << w.section << "] " << w.key;
            continue;
        }
        WritePrivateProfileStringA(w.section, w.key, w.value, ref.c_str());
        ini.WriteString(w.section, w.key, w.value);
    }
    // The saved own file must equal ref byte for byte; both sides pass through Visible the same
    // way.
    EXPECT_TRUE(ini.Save(own.c_str()));
    EXPECT_EQ(Visible(ReadBytes(ref)), Visible(ReadBytes(own)));

    // Whatever was written must read back alike from the written file.
    CIniFile reloaded;
    // A fresh store loaded from the saved file must read like ref, so the saved bytes must also
    // parse back to the same values.
    reloaded.Load(own.c_str());
    for (const Read& r : c.reads)
        EXPECT_EQ(ProfileRead(ref, r), StoreRead(reloaded, r)) << "after writes: [" << r.section << "] " << r.key;
    // Section deletes have a null key and nothing to read back, so they are skipped.
    for (const Write& w : c.writes) {
        if (!w.key) continue;
        Read r{w.section, w.key};
        EXPECT_EQ(ProfileRead(ref, r), StoreRead(reloaded, r)) << "written: [" << w.section << "] " << w.key;
    }
    // Writes without a change of value must also read alike without a save in between.
    for (const Write& w : c.writes) {
        // The first store, never reloaded after Save, must agree too; this covers writes that
        // leave memory and disk out of step.
        if (!w.key) continue;
        Read r{w.section, w.key};
        EXPECT_EQ(ProfileRead(ref, r), StoreRead(ini, r)) << "in memory: [" << w.section << "] " << w.key;
    }
}

// One test per row, from 0 to the table size. The name maps each byte that is not a letter or
// digit to an underscore, so "utf-8 bom" becomes utf_8_bom, and row names must stay distinct after
// this mapping.
INSTANTIATE_TEST_SUITE_P(Table, ProfileCompat, ::testing::Range(0, static_cast<int>(Cases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string n = Cases()[info.param].name;
                             // The cast to unsigned char keeps isalnum defined for bytes above
                             // 0x7F, which are negative in a signed char.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
