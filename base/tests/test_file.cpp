// CFile: line reading, multibyte characters, formatted and filled writes, positions and pipes.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "base/CFile.h"
#include "base/ProcessSetup.h"
#include "test_file_util.h"

namespace {

// Multibyte reading needs the process code page that the set-up selects.
class FileTest : public ::testing::Test
{
protected:
    // Each test runs between one set-up and one teardown, so the code page is selected and the
    // nesting stays balanced.
    void SetUp() override { GroveProcessSetup(); }
    void TearDown() override { GroveProcessTeardown(); }

    // Writes the bytes into the scratch folder and returns the full path; reusing a name
    // overwrites the earlier file.
    std::string Make(const std::string& name, const std::string& bytes)
    {
        std::string path = m_dir / name;
        fxtest::WriteBytes(path, bytes);
        return path;
    }

    // Collects each line Gets returns until end of file; a file that fails to open gives no lines.
    std::vector<std::string> ReadLines(const std::string& path)
    {
        std::vector<std::string> lines;
        CFile f;
        if (!f.Open(path.c_str(), "rb")) return lines;
        for (;;) {
            CString line = f.Gets();
            // Empty text with Eof set means nothing more was read. Empty text without Eof is a
            // blank line and is kept.
            if (line.GetLength() == 0 && f.Eof()) break;
            lines.push_back(static_cast<const char*>(line));
            // Stops after a last line that has no line break, since Eof is already set.
            if (f.Eof()) break;
        }
        f.Close();
        return lines;
    }

    fxtest::TempDir m_dir{"file"};
};

}  // namespace

TEST_F(FileTest, GetsSplitsAtEveryKindOfLineBreak)
{
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    };
    // 1023 bytes is the most Gets returns in one call: a 1500-byte line comes back as 1023 + 477.
    const std::string x1023(1023, 'x');
    // CR, LF and CRLF each end one line, so "\r\n\n" makes two breaks. A final break adds no empty
    // line. A line of exactly 1023 bytes still takes its own break, so no extra empty line appears
    // after it.
    const std::vector<Case> cases = {
        {"crlf", "abc\r\ndef\r\n", {"abc", "def"}},
        {"lf", "abc\ndef\n", {"abc", "def"}},
        {"cr alone", "a\rb\rc", {"a", "b", "c"}},
        {"mixed", "a\r\n\nb\rc\n", {"a", "", "b", "c"}},
        {"no final break", "abc\ndef", {"abc", "def"}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"empty file", "", {}},
        {"double-byte text", "日本語\r\nｶﾅ\n", {"日本語", "ｶﾅ"}},
        {"long line comes in pieces", std::string(1500, 'y') + "\n", {std::string(1023, 'y'), std::string(477, 'y')}},
        {"longest line keeps its crlf", x1023 + "\r\nz", {x1023, "z"}},
        {"longest line keeps its lf", x1023 + "\n\nz", {x1023, "", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadLines(Make("lines.txt", c.content)), c.lines);
    }
}

TEST_F(FileTest, GetsNeverSplitsADoubleByteCharacter)
{
    // 1022 single bytes, then a two-byte character that would end at byte 1024
    std::string content = std::string(1022, 'x') + "日" + "\n";
    // The two-byte character would need bytes 1023 and 1024, so the first piece stops at 1022 and
    // the character starts the next one.
    std::vector<std::string> lines = ReadLines(Make("dbcs.txt", content));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(1022, 'x'));
    EXPECT_EQ(lines[1], "日");
}

TEST_F(FileTest, WideLinesAndWritesConvertThroughTheCodePage)
{
    std::string path = Make("wide.txt", "日本\r\nabc");
    CFile f;
    ASSERT_EQ(f.Open(path.c_str(), "rb"), 1);
    // WGets converts each line through the code page into wide text, without the line break.
    EXPECT_TRUE(f.WGets() == CWString(L"日本"));
    EXPECT_TRUE(f.WGets() == CWString(L"abc"));
    f.Close();

    std::string out = m_dir / "wout.txt";
    ASSERT_EQ(f.Open(out.c_str(), "wb"), 1);
    // WPuts converts back to code page bytes and can be mixed with Puts in the same stream.
    f.WPuts(CWString(L"語x"));
    f.Puts("y");
    f.Close();
    EXPECT_EQ(fxtest::ReadBytes(out), "語xy");
}

TEST_F(FileTest, MultibyteCharactersReadAndWrite)
{
    // 'a', "日" (93 FA), half-width katakana "ｱ" (B1), 'b'
    std::string path = Make("mb.bin", "a\x93\xFA\xB1"
                                      "b");
    CFile f;
    ASSERT_EQ(f.Open(path.c_str(), "rb"), 1);
    // GetMb packs a double-byte character as lead + trail*256; single-byte characters, half-width
    // katakana included, come back as one byte.
    EXPECT_EQ(f.GetMb(), 'a');
    EXPECT_EQ(f.GetMb(), 0x93 + 0xFA * 256);
    EXPECT_EQ(f.GetMb(), 0xB1);
    EXPECT_EQ(f.GetMb(), 'b');
    EXPECT_EQ(f.GetMb(), EOF);

    // Origin 0 counts from the start of the file, so this rewinds.
    f.Seek(0, 0);
    // GetWC decodes through the code page to UTF-16 values.
    EXPECT_EQ(f.GetWC(), 'a');
    EXPECT_EQ(f.GetWC(), 0x65E5);
    EXPECT_EQ(f.GetWC(), 0xFF71);
    EXPECT_EQ(f.GetWC(), 'b');
    EXPECT_EQ(f.GetWC(), EOF);
    f.Close();

    std::string out = m_dir / "mbout.bin";
    ASSERT_EQ(f.Open(out.c_str(), "wb"), 1);
    f.PutMb('a');
    f.PutMb(0x93 + 0xFA * 256);
    f.PutWC(0x65E5);
    f.PutWC(0xFF71);
    f.PutWC(0x20AC);  // the euro sign has no code page 932 form
    f.PutC('z');
    f.Close();
    // PutMb writes the low byte first. PutWC converts through the code page, and a character with
    // no code page form becomes '?'.
    EXPECT_EQ(fxtest::ReadBytes(out), "a\x93\xFA\x93\xFA\xB1?z");
}

TEST_F(FileTest, LeadByteAtTheEndOfTheFile)
{
    std::string path = Make("cut.bin", "a\x93");
    CFile f;
    ASSERT_EQ(f.Open(path.c_str(), "rb"), 1);
    EXPECT_EQ(f.GetMb(), 'a');
    // A lead byte with no trail byte comes back alone, and the next call reports EOF.
    EXPECT_EQ(f.GetMb(), 0x93);
    EXPECT_EQ(f.GetMb(), EOF);
    f.Seek(0, 0);
    // Gets keeps the lone lead byte in the line.
    EXPECT_STREQ(f.Gets(), "a\x93");
    f.Close();
}

TEST_F(FileTest, PrintWritesTheWholeTextAndFillRepeatsAByte)
{
    std::string out = m_dir / "print.txt";
    CFile f;
    ASSERT_EQ(f.Open(out.c_str(), "wb"), 1);
    std::string longText(3000, 'p');
    // Print returns the bytes written: 2 + 1 + 3000 + 1 = 3004, and the whole text must reach the
    // file.
    EXPECT_EQ(f.Print("%d-%s|", 42, longText.c_str()), 3004);
    // Fill writes the byte count times and returns the count; a count of 0 writes nothing.
    EXPECT_EQ(f.Fill(0xAB, 1500), 1500);
    EXPECT_EQ(f.Fill('x', 0), 0);
    f.Close();
    EXPECT_EQ(fxtest::ReadBytes(out), "42-" + longText + "|" + std::string(1500, '\xAB'));
}

TEST_F(FileTest, PositionsSizeAndRawReads)
{
    std::string path = Make("pos.bin", "0123456789");
    CFile f;
    ASSERT_EQ(f.Open(path.c_str(), "rb"), 1);
    EXPECT_EQ(f.Seek(4, 0), 0);
    EXPECT_EQ(f.GetPos(), 4);
    EXPECT_EQ(f.GetC(), '4');
    // GetSize reports 10 but leaves the position at 0, not at 5 where GetC left it.
    EXPECT_EQ(f.GetSize(), 10);
    EXPECT_EQ(f.GetPos(), 0);
    // Origin 2 counts from the end: 10 - 3 = 7.
    EXPECT_EQ(f.SeekL(-3, 2), 0);
    EXPECT_EQ(f.GetPosL(), 7);
    char buf[8] = {};
    // Only three bytes remain, so Read returns 3 and sets Eof.
    EXPECT_EQ(f.Read(buf, 8), 3);
    EXPECT_STREQ(buf, "789");
    EXPECT_EQ(f.Eof(), 1);
    EXPECT_NE(static_cast<FILE*>(f), nullptr);
    // The copy holds the same FILE* rather than opening the file again.
    CFile copy(f);  // shares the stream
    EXPECT_EQ(static_cast<FILE*>(copy), static_cast<FILE*>(f));
    f.Close();
    EXPECT_EQ(static_cast<FILE*>(f), nullptr);
}

TEST_F(FileTest, OpenFailureKeepsWhatTheObjectHeld)
{
    CFile f;
    // A failed open on an empty object leaves it empty.
    EXPECT_EQ(f.Open((m_dir / "missing\\none.txt").c_str(), "rb"), 0);
    EXPECT_EQ(static_cast<FILE*>(f), nullptr);

    std::string path = Make("keep.txt", "k");
    ASSERT_EQ(f.Open(path.c_str(), "rb"), 1);
    // A failed open over an open stream keeps that stream open at its position, so 'k' is still
    // read.
    EXPECT_EQ(f.Open((m_dir / "missing\\none.txt").c_str(), "rb"), 0);
    EXPECT_EQ(f.GetC(), 'k');
    f.Close();
}

TEST_F(FileTest, OpenOverAnOpenStreamClosesTheOldOne)
{
    const std::string first = Make("first.txt", "1");
    const std::string second = Make("second.txt", "2");
    CFile f;
    ASSERT_EQ(f.Open(first.c_str(), "rb"), 1);
    // A successful open first closes the stream the object held; the delete of the first file
    // checks that no open handle is left on it.
    ASSERT_EQ(f.Open(second.c_str(), "rb"), 1);
    EXPECT_EQ(f.GetC(), '2');
    // the first stream was closed, not lost: its file can go
    EXPECT_TRUE(DeleteFileA(first.c_str()));
    f.Close();
}

TEST_F(FileTest, WidePathsOpenFilesWithJapaneseNames)
{
    // Built as wide text so the Japanese name never passes through the ANSI code page.
    CWString path = CWString(m_dir.Path().c_str()) + CWString(L"\\データ.txt");
    CFile f;
    ASSERT_EQ(f.Open(static_cast<const unsigned short*>(path), CWString(L"wb")), 1);
    f.Puts("w");
    f.Close();
    CFile back;
    ASSERT_EQ(back.Open(static_cast<const unsigned short*>(path), CWString(L"rb")), 1);
    EXPECT_EQ(back.GetC(), 'w');
    EXPECT_EQ(back.GetC(), EOF);
    back.Close();
}

TEST_F(FileTest, PipeReportsTheCommandStatus)
{
    CFile f;
    // The shell echoes a line and then exits with status 3.
    ASSERT_EQ(f.POpen("echo piped&exit 3", "r"), 1);
    CString line = f.Gets();
    // StrStr returns the offset of the match; 0 means the line starts with "piped".
    EXPECT_EQ(line.StrStr("piped"), 0);
    // PClose returns the command's exit status. A second call has no stream left and returns -1.
    EXPECT_EQ(f.PClose(), 3);
    EXPECT_EQ(f.PClose(), -1);
}
