// CIniFile behaviour that the profile functions of the test machine cannot show: the read limit
// at character boundaries, double-byte names, quotes at the limit and the encodings kept on save.
#include <gtest/gtest.h>

#include <string>

#include "app/settings/IniFile.h"
#include "app/settings/tests/settings_test_files.h"

namespace {

const unsigned kShiftJis = 932;

std::string ReadFrom(const std::string& file, const char* section, const char* key, unsigned codePage = kShiftJis)
{
    CIniFile ini(codePage);
    ini.Parse(file.data(), file.size());
    return ini.GetString(section, key, "<default>");
}

TEST(IniFileRead, LimitCutsWholeCharactersAfterTheQuotes)
{
    const std::string a254(254, 'a'), a255(255, 'a');
    const struct {
        const char* name;
        std::string stored;
        std::string expected;
    } cases[] = {
        // the enclosing quotes do not count against the 255 bytes
        {"quoted 255", "\"" + a255 + "\"", a255},
        {"quoted 256", "\"" + a255 + "b\"", a255},
        {"unquoted 256", a255 + "b", a255},
        // a double-byte character straddling the limit is left out whole
        {"straddling", a254 + "\x82\xa0", a254},
        {"fitting", std::string(253, 'a') + "\x82\xa0", std::string(253, 'a') + "\x82\xa0"},
        {"quoted straddling", "\"" + a254 + "\x82\xa0\"", a254},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, ReadFrom("[S]\r\nk=" + c.stored + "\r\n", "S", "k"));
    }
}

TEST(IniFileRead, DoubleByteNamesFoldOnlyRealLetters)
{
    // 0x83 0x41 and 0x83 0x61 are two different katakana; their trail bytes look like A and a
    const std::string file = "[\x83\x41]\r\nk=1\r\n[\x83\x61]\r\nk=2\r\n[Ab]\r\nk=3\r\n";
    EXPECT_EQ("1", ReadFrom(file, "\x83\x41", "k"));
    EXPECT_EQ("2", ReadFrom(file, "\x83\x61", "k"));
    EXPECT_EQ("3", ReadFrom(file, "aB", "K"));
}

TEST(IniFileRead, DefaultLosesTrailingSpacesAndOneQuotePair)
{
    CIniFile ini;
    EXPECT_EQ("x", ini.GetString("S", "k", "\"x\"  "));
    EXPECT_EQ("", ini.GetString("S", "k", nullptr));
    EXPECT_EQ(0, ini.GetInt("S", "k", "junk"));
    EXPECT_EQ(-12, ini.GetInt("S", "k", "  -12xyz"));
}

TEST(IniFileWrite, UnicodeFilesKeepTheirEncodingAndForeignCharacters)
{
    settings_test::ScratchDir dir;
    const std::string path = dir.File("u.ini");
    // a Hangul syllable that no ANSI code page of this program can hold, in an untouched line
    const std::string le = SETTINGS_BYTES("\xFF\xFE[\0S\0]\0\r\0\n\0h\0=\0\x5C\xD5\r\0\n\0");
    settings_test::WriteBytes(path, le);
    CIniFile ini(kShiftJis);
    ASSERT_TRUE(ini.Load(path.c_str()));
    EXPECT_EQ(CIniFile::kUtf16LE, ini.GetEncoding());
    ini.WriteString("S", "j", "\x83\x41");  // katakana A, stored as U+30A2
    ASSERT_TRUE(ini.Save(path.c_str()));
    EXPECT_EQ(le + SETTINGS_BYTES("j\0=\0\xA2\x30\r\0\n\0"), settings_test::ReadBytes(path));

    CIniFile back(kShiftJis);
    back.Load(path.c_str());
    EXPECT_EQ("\x83\x41", back.GetString("S", "j", ""));
}

}  // namespace
