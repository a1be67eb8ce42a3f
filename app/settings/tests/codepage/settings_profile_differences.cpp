// Where the profile functions lose or change bytes in their own conversion, the store keeps the
// file's bytes. Each case names what the profile functions do (Wine, as measured), and pins what
// the store does instead.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/settings/IniFile.h"
#include "app/settings/tests/settings_test_files.h"

namespace {

using settings_test::ReadBytes;
using settings_test::ScratchDir;
using settings_test::WriteBytes;

// Loads content, writes c=3 to section S, saves, and returns the saved bytes.
std::string RewriteWithOneMoreKey(const std::string& content, CIniFile& ini)
{
    ScratchDir dir;
    const std::string path = dir.File("d.ini");
    WriteBytes(path, content);
    ini.Load(path.c_str());
    ini.WriteString("S", "c", "3");
    EXPECT_TRUE(ini.Save(path.c_str()));
    return ReadBytes(path);
}

TEST(ProfileDifferences, ALoneLeadByteKeepsItsLineBreak)
{
    // Code page 932: the profile functions convert 0x81 together with the line break after it,
    // read "a" as 0x81 followed by a stray letter and rewrite the line so. The store keeps the
    // byte and the line; in code page 1252 both read the plain byte.
    const std::string file = "[S]\r\na=\x81\r\nb=2\r\n";
    CIniFile ini;
    EXPECT_EQ(file + "c=3\r\n", RewriteWithOneMoreKey(file, ini));
    EXPECT_EQ("\x81", ini.GetString("S", "a", "<default>"));
    EXPECT_EQ("2", ini.GetString("S", "b", "<default>"));
}

TEST(ProfileDifferences, InvalidUtf8BytesAreKept)
{
    // The profile functions rewrite a UTF-8 file's byte 0xFF as EF BF BD (U+FFFD); the store
    // writes the byte back as it found it.
    const std::string file = "\xEF\xBB\xBF[S]\r\na=\xFF\r\nb=2\r\n";
    CIniFile ini;
    EXPECT_EQ(file + "c=3\r\n", RewriteWithOneMoreKey(file, ini));
    EXPECT_EQ(CIniFile::kUtf8, ini.GetEncoding());
}

TEST(ProfileDifferences, ALoneUtf16SurrogateIsKept)
{
    // A high surrogate without its low half (D800) in a UTF-16 file: converted, it would come
    // back as U+FFFD; the store writes the unit back unchanged.
    const std::string file = SETTINGS_BYTES("\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0\x00\xD8\r\0\n\0");
    CIniFile ini;
    EXPECT_EQ(file + SETTINGS_BYTES("c\0=\0003\0\r\0\n\0"), RewriteWithOneMoreKey(file, ini));
}

}  // namespace
