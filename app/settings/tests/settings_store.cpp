// The extension model and the load/save of the four "Fxlink.ini" sections, including damaged
// and hostile files and saves that fail.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>

#include "app/settings/IniFile.h"
#include "app/settings/SetDlgModel.h"
#include "app/settings/SettingsStore.h"
#include "app/settings/tests/settings_test_files.h"

using settings_test::ReadBytes;
using settings_test::ScratchDir;
using settings_test::Visible;
using settings_test::WriteBytes;

namespace {

// The extension section as the profile functions read it, the behaviour the store must keep.
void LoadExtsThroughProfile(const std::string& path, SetDlgModel& model, int cap)
{
    // The reference loader reads Max with default "0" and parses it with strtol. Junk gives 0, a
    // negative count runs no loop at all, and a count past the cap is clamped to the cap; each
    // field of each node is then read with an empty default.
    model.ClearNodes();
    char buf[256];
    GetPrivateProfileStringA("Exts", "Max", "0", buf, sizeof buf, path.c_str());
    // strtol stops at the first non-digit, so "12abc" gives 12. A number past the range of long
    // saturates, and the cap below bounds it.
    int n = static_cast<int>(strtol(buf, nullptr, 10));
    if (n > cap) n = cap;
    auto read = [&](const char* stem, int i) {
        char key[48];
        // %02d pads to two digits but never cuts, so index 5 gives "Ext05" and index 100 gives
        // "Ext100".
        snprintf(key, sizeof key, "%s%02d", stem, i);
        GetPrivateProfileStringA("Exts", key, "", buf, sizeof buf, path.c_str());
        return CString(buf);
    };
    for (int i = 0; i < n; i++) {
        SetDlgModel::Node* node = model.AppendNode();
        node->ext = read("Ext", i);
        node->com = read("ExtCom", i);
        node->icon = read("ExtIcon", i);
        node->exp = read("ExtExp", i);
        node->newFlg = read("ExtNewFlg", i).GetInt();
        node->newTemp = read("ExtNewTemp", i);
        node->newCom = read("ExtNewCom", i);
    }
}

// The count is asserted first, so a mismatch ends the comparison before GetNode is called with an
// index the shorter model lacks.
void ExpectSameNodes(SetDlgModel& expected, SetDlgModel& actual)
{
    ASSERT_EQ(expected.GetNodeCount(), actual.GetNodeCount());
    for (int i = 0; i < expected.GetNodeCount(); i++) {
        SetDlgModel::Node* e = expected.GetNode(i);
        SetDlgModel::Node* a = actual.GetNode(i);
        SCOPED_TRACE(i);
        EXPECT_STREQ(e->ext, a->ext);
        EXPECT_STREQ(e->com, a->com);
        EXPECT_STREQ(e->icon, a->icon);
        EXPECT_STREQ(e->exp, a->exp);
        EXPECT_EQ(e->newFlg, a->newFlg);
        EXPECT_STREQ(e->newTemp, a->newTemp);
        EXPECT_STREQ(e->newCom, a->newCom);
    }
}

// newTemp is set only for flag 2 and newCom only for flag 3; any other flag leaves both empty.
void Fill(SetDlgModel::Node* n, const char* ext, const char* com, const char* exp, int flg = 0)
{
    n->ext = ext;
    n->com = com;
    n->icon = "C:\\Tools\\app.exe,0";
    n->exp = exp;
    n->newFlg = flg;
    n->newTemp = flg == 2 ? "C:\\Templates\\t.txt" : "";
    n->newCom = flg == 3 ? "C:\\Tools\\app.exe /new \"%1\"" : "";
}

// ---- the model ----

TEST(SetDlgModel, AppendGetRemoveFindAndClear)
{
    SetDlgModel m;
    SetDlgModel::Node* first = m.AppendNode();
    EXPECT_STREQ("", first->ext);
    EXPECT_EQ(0, first->newFlg);
    first->ext = "txt";
    m.AppendNode()->ext = "TXT";
    m.AppendNode()->ext = "txt";
    EXPECT_EQ(3, m.GetNodeCount());
    EXPECT_EQ(0, m.FindNode("txt"));  // duplicates: the first one wins
    EXPECT_EQ(1, m.FindNode("TXT"));  // case-sensitive
    EXPECT_EQ(-1, m.FindNode("tx"));
    EXPECT_EQ(-1, m.FindNode(" txt"));
    EXPECT_STREQ("txt", m.GetNode(-1)->ext);

    m.RemoveNode(0);
    EXPECT_EQ(2, m.GetNodeCount());
    EXPECT_STREQ("TXT", m.GetNode(0)->ext);
    EXPECT_EQ(1, m.FindNode("txt"));

    // With 202 nodes the capacity stands at 256. ClearNodes then drops it back to 64, not just the
    // count to 0.
    for (int i = 0; i < 200; i++) m.AppendNode();
    EXPECT_EQ(256, m.Nodes().GetCapacity());
    m.ClearNodes();
    EXPECT_EQ(0, m.GetNodeCount());
    EXPECT_EQ(64, m.Nodes().GetCapacity());
    EXPECT_EQ(-1, m.FindNode(""));
}

// ---- section "Exts" ----

class ExtsStore : public ::testing::Test
{
protected:
    // dir is declared before path, so it is built first; path's initializer calls dir.File and
    // depends on that order.
    ScratchDir dir;
    std::string path = dir.File("Fxlink.ini");
};

// In the file each value is quoted, so a command already in quotes gets one more outer pair. The
// flag -7 checks that a sign survives the round trip.
TEST_F(ExtsStore, RoundTripKeepsQuotesBlanksAndModes)
{
    SetDlgModel m;
    Fill(m.AppendNode(), "txt", "\"C:\\Program Files\\Ed\\ed.exe\" \"%1\"", " leading blank");
    Fill(m.AppendNode(), "Log", "notepad.exe %1", "trailing blank ", 2);
    Fill(m.AppendNode(), "'q'", "'single'", "\"quoted\"", 3);
    Fill(m.AppendNode(), "dat", "", "", 1);
    m.GetNode(3)->newFlg = -7;
    ASSERT_TRUE(SaveExtsTo(path.c_str(), m));

    SetDlgModel back;
    LoadExtsFrom(path.c_str(), back);
    ExpectSameNodes(m, back);

    std::string bytes = ReadBytes(path);
    EXPECT_NE(std::string::npos, bytes.find("[Exts]\r\nMax=4\r\nExt00=\"txt\"\r\n"
                                            "ExtCom00=\"\"C:\\Program Files\\Ed\\ed.exe\" \"%1\"\"\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("ExtNewFlg01=\"2\"\r\nExtNewTemp01=\"C:\\Templates\\t.txt\"\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("ExtExp00=\" leading blank\"\r\n"));
}

// Max=3 with no Ext01 still gives three nodes; the node at index 1 has empty strings and flag 0.
TEST_F(ExtsStore, MissingKeysGiveEmptyNodes)
{
    WriteBytes(path, "[Exts]\r\nMax=3\r\nExt00=\"a\"\r\nExt02=\"c\"\r\n");
    SetDlgModel m;
    LoadExtsFrom(path.c_str(), m);
    ASSERT_EQ(3, m.GetNodeCount());
    EXPECT_STREQ("a", m.GetNode(0)->ext);
    EXPECT_STREQ("", m.GetNode(1)->ext);
    EXPECT_STREQ("", m.GetNode(1)->com);
    EXPECT_EQ(0, m.GetNode(1)->newFlg);
    EXPECT_STREQ("c", m.GetNode(2)->ext);
}

// 101 nodes give indexes 0 to 100, so the key names grow from two digits (Ext05) to three
// (Ext100), and the load must find both.
TEST_F(ExtsStore, KeysUseTwoOrMoreDigits)
{
    SetDlgModel m;
    for (int i = 0; i < 101; i++) m.AppendNode()->ext = CFormated("e%d", i);
    ASSERT_TRUE(SaveExtsTo(path.c_str(), m));
    std::string bytes = ReadBytes(path);
    EXPECT_NE(std::string::npos, bytes.find("\r\nExt05=\"e5\"\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("\r\nExt100=\"e100\"\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("\r\nExtNewCom100=\"\"\r\n"));
    SetDlgModel back;
    LoadExtsFrom(path.c_str(), back);
    ASSERT_EQ(101, back.GetNodeCount());
    EXPECT_STREQ("e5", back.GetNode(5)->ext);
    EXPECT_STREQ("e100", back.GetNode(100)->ext);
}

// After index 1 is removed twice, the nodes are a and d. The second save writes Max=2 and
// Ext01="d", while the old Ext02 and Ext03 lines stay; the load stops at Max and never reaches
// them.
TEST_F(ExtsStore, ShrinkingLeavesStaleKeysThatAreNotRead)
{
    SetDlgModel m;
    for (const char* e : {"a", "b", "c", "d"}) m.AppendNode()->ext = e;
    ASSERT_TRUE(SaveExtsTo(path.c_str(), m));
    m.RemoveNode(1);
    m.RemoveNode(1);
    ASSERT_TRUE(SaveExtsTo(path.c_str(), m));

    std::string bytes = ReadBytes(path);
    EXPECT_NE(std::string::npos, bytes.find("Max=2\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("Ext03=\"d\"\r\n"));  // stale, left in place
    SetDlgModel back;
    LoadExtsFrom(path.c_str(), back);
    ASSERT_EQ(2, back.GetNodeCount());
    EXPECT_STREQ("a", back.GetNode(0)->ext);
    EXPECT_STREQ("d", back.GetNode(1)->ext);
}

// Max=8 makes index 7 the last node. The stored flag loses blanks and one pair of quotes before
// its leading sign and digits are parsed, so "12abc" gives 12 and "x" or nothing gives 0.
TEST_F(ExtsStore, NewMenuFlagIsReadAsNumber)
{
    const struct {
        const char* stored;
        int expected;
    } cases[] = {{"\"2\"", 2},   {"2", 2},          {"\"x\"", 0},   {"x", 0},
                 {" \"3\" ", 3}, {"\"12abc\"", 12}, {"\"-1\"", -1}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteBytes(path, std::string("[Exts]\r\nMax=8\r\nExtNewFlg07=") + c.stored + "\r\n");
        SetDlgModel m;
        LoadExtsFrom(path.c_str(), m);
        ASSERT_EQ(8, m.GetNodeCount());
        EXPECT_EQ(c.expected, m.GetNode(7)->newFlg);
    }
}

// Existing keys are replaced on their own lines, and missing ones go after the section's last line
// (after Custom=keep). The sections before and after keep their bytes.
TEST_F(ExtsStore, SaveKeepsOtherSectionsAndReplacesInPlace)
{
    WriteBytes(path, "[Files]\r\nMax=1\r\nFile00=C:\\a.exe\r\n[Exts]\r\nMax=1\r\nExt00=\"old\"\r\n"
                     "Custom=keep\r\n[Window]\r\nX=5\r\nY=6\r\n");
    SetDlgModel m;
    m.AppendNode()->ext = "new";
    ASSERT_TRUE(SaveExtsTo(path.c_str(), m));
    EXPECT_EQ("[Files]\r\nMax=1\r\nFile00=C:\\a.exe\r\n[Exts]\r\nMax=1\r\nExt00=\"new\"\r\n"
              "Custom=keep\r\nExtCom00=\"\"\r\nExtIcon00=\"\"\r\nExtExp00=\"\"\r\n"
              "ExtNewFlg00=\"0\"\r\nExtNewTemp00=\"\"\r\nExtNewCom00=\"\"\r\n[Window]\r\nX=5\r\nY=6\r\n",
              ReadBytes(path));
}

// The load clears the nodes already in the model even when the file is missing. The save then
// makes a file holding only the header and Max=0.
TEST_F(ExtsStore, MissingFileLoadsEmptyAndSaveCreatesIt)
{
    SetDlgModel m;
    m.AppendNode()->ext = "stale";
    LoadExtsFrom(path.c_str(), m);
    EXPECT_EQ(0, m.GetNodeCount());
    ASSERT_TRUE(SaveExtsTo(path.c_str(), m));
    EXPECT_EQ("[Exts]\r\nMax=0\r\n", ReadBytes(path));
}

// A value line longer than the read limit is cut, and a description that has line breaks in
// memory cannot turn into keys of its own in the file.
TEST_F(ExtsStore, LongValuesAreCutAndLineBreaksCannotInjectKeys)
{
    // The 400-character command reads back as its first 255. Each of the four line-break
    // characters in the description reads back as a blank, so the node count stays 1.
    SetDlgModel m;
    Fill(m.AppendNode(), "txt", std::string(400, 'c').c_str(), "evil\r\nExt01=\"pwn\"\r\nMax=99");
    ASSERT_TRUE(SaveExtsTo(path.c_str(), m));
    SetDlgModel back;
    LoadExtsFrom(path.c_str(), back);
    ASSERT_EQ(1, back.GetNodeCount());
    EXPECT_EQ(std::string(255, 'c'), std::string(back.GetNode(0)->com));
    EXPECT_STREQ("evil  Ext01=\"pwn\"  Max=99", back.GetNode(0)->exp);
}

// ---- hostile files: the store gives what the profile functions give, without crash or hang ----

class HostileExts : public ExtsStore
{
protected:
    // Writes the bytes, loads them through the reference loader with the same cap and through
    // LoadExtsFrom, and requires equal nodes field by field.
    void ExpectLikeProfile(const std::string& content)
    {
        WriteBytes(path, content);
        SetDlgModel expected, actual;
        LoadExtsThroughProfile(path, expected, kSettingsListCap);
        LoadExtsFrom(path.c_str(), actual);
        ExpectSameNodes(expected, actual);
    }
};

TEST_F(HostileExts, DamagedFilesLoadLikeTheProfileFunctions)
{
    // Covers negative and non-numeric Max, a duplicate key, a later duplicate section, names in
    // other letter case, UTF-8 and UTF-16 files, a 70000-byte value, zero bytes in values and
    // names, and bare CR or LF line ends.
    const std::string cases[] = {
        "[Exts]\r\nMax=-5\r\nExt00=\"a\"\r\n",
        "[Exts]\r\nMax=junk\r\nExt00=\"a\"\r\n",
        "[Exts]\r\nMax=2\r\nExt00=\"a\"\r\nExt00=\"dup\"\r\n[Exts]\r\nExt01=\"hidden\"\r\n",
        "[exts]\r\nmax=2\r\next01=\"lower\"\r\nEXTCOM01=\"upper\"",
        "\xEF\xBB\xBF[Exts]\r\nMax=1\r\nExt00=\"bom\"\r\n",
        SETTINGS_BYTES("\xFF\xFE[\0E\0x\0t\0s\0]\0\r\0\n\0M\0a\0x\0=\0"
                       "1\0\r\0\n\0E\0x\0t\0"
                       "0\0"
                       "0\0=\0z\0"),
        "[Exts]\r\nMax=2\r\nExt00=\"" + std::string(70000, 'L') + "\"\r\nExt01=\"after\"\r\n",
        SETTINGS_BYTES("[Exts]\r\nMax=2\r\nExt00=a\0b\r\nExt\0"
                       "01=c\r\n"),
        "[Exts]\nMax=3\rExt00=a\n\rExt01=b",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(Visible(c.substr(0, 80)));
        ExpectLikeProfile(c);
    }
}

TEST_F(HostileExts, BinaryJunkLoadsLikeTheProfileFunctions)
{
    // A fixed seed builds the same junk on every run, so a failure repeats. Each step is a linear
    // congruential update, and bits 16 to 23 of the state give the byte.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0xFF;
    };
    for (int round = 0; round < 8; round++) {
        std::string junk;
        for (int i = 0; i < 20000; i++) {
            // Bytes below 40, about one in six, are replaced by one of the seven characters in the
            // string, chosen by b % 7.
            unsigned b = next();
            // sprinkle the structure characters so junk forms sections, keys and values
            if (b < 40)
                junk += "\r\n=[]\"'"[b % 7];
            else
                junk += static_cast<char>(b);
            // At i = 1000, 5000, 9000, 13000 and 17000 a real header with Max=4 is spliced in,
            // with its Ext01 value left at an open quote.
            if (i % 4000 == 1000) junk += "\r\n[Exts]\r\nMax=4\r\nExt01=\"x\r\nExt02=";
        }
        SCOPED_TRACE(round);
        ExpectLikeProfile(junk);
    }
}

TEST_F(HostileExts, HugeMaxIsBoundedByTheKeysPresent)
{
    // Max near the int limit, with Ext00 and Ext05 present, gives six nodes: the highest present
    // index plus one.
    WriteBytes(path, "[Exts]\r\nMax=2147483647\r\nExt00=\"a\"\r\nExt05=\"f\"\r\n");
    SetDlgModel m;
    LoadExtsFrom(path.c_str(), m);
    ASSERT_EQ(6, m.GetNodeCount());
    EXPECT_STREQ("f", m.GetNode(5)->ext);

    WriteBytes(path, "[Exts]\r\nMax=99999999999999\r\n");
    LoadExtsFrom(path.c_str(), m);
    EXPECT_EQ(0, m.GetNodeCount());

    // an index key beyond the cap does not lift the bound
    WriteBytes(path, "[Exts]\r\nMax=900000000\r\nExt00=\"a\"\r\nExt999999999=\"z\"\r\n");
    // Ext999999999 lies beyond the bound, so only Ext00 counts and one node results.
    LoadExtsFrom(path.c_str(), m);
    EXPECT_EQ(1, m.GetNodeCount());

    // a plausible Max is honoured in full, every index a node
    WriteBytes(path, "[Exts]\r\nMax=5000\r\n");
    // With Max=5000 and no index keys there are still 5000 nodes, so the bound from present keys
    // does not apply at this size.
    LoadExtsFrom(path.c_str(), m);
    EXPECT_EQ(5000, m.GetNodeCount());

    // the executable list would report every missing entry to the user: same bound
    WriteBytes(path, "[Files]\r\nMax=2000000000\r\nFile00=C:\\a.exe\r\nfile02=C:\\c.exe\r\n");
    Vector<CString> files;
    LoadFiles(path.c_str(), files);
    ASSERT_EQ(3, files.GetCount());
    EXPECT_STREQ("/*error*/", files[1]);
    EXPECT_STREQ("C:\\c.exe", files[2]);

    // A key line without "=" is nothing a read can find, so it does not count as present: the
    // profile functions give no entries here, where seven would mean seven error boxes at start.
    WriteBytes(path, "[Files]\r\nMax=999999\r\nFile6\r\n");
    // File6 has no "=", so no key is present and the huge Max gives an empty list.
    LoadFiles(path.c_str(), files);
    EXPECT_EQ(0, files.GetCount());
}

// ---- sections "Files", "FileDlg", "Window" ----

TEST_F(ExtsStore, FilesKeepTrailingBlanksAsWritten)
{
    // Unquoted, as the profile functions write it: the blank is in the file (it reads back
    // without it, as there).
    Vector<CString> files;
    files.Add("trail ");
    ASSERT_TRUE(SaveFiles(path.c_str(), files));
    EXPECT_EQ("[Files]\r\nMax=1\r\nFile00=trail \r\n", ReadBytes(path));
}

TEST_F(ExtsStore, FilesRoundTripAndMissingKeysReadAsError)
{
    // Paths are written unquoted even with blanks, and the load drops the stale entry already in
    // back.
    Vector<CString> files;
    files.Add("C:\\Program Files\\Ed\\ed.exe");
    files.Add("D:\\tools\\x.exe");
    ASSERT_TRUE(SaveFiles(path.c_str(), files));
    EXPECT_EQ("[Files]\r\nMax=2\r\nFile00=C:\\Program Files\\Ed\\ed.exe\r\nFile01=D:\\tools\\x.exe\r\n",
              ReadBytes(path));
    Vector<CString> back;
    back.Add("stale");
    LoadFiles(path.c_str(), back);
    ASSERT_EQ(2, back.GetCount());
    EXPECT_STREQ("D:\\tools\\x.exe", back[1]);

    WriteBytes(path, "[Files]\r\nMax=3\r\nFile01=C:\\b.exe\r\n");
    LoadFiles(path.c_str(), back);
    ASSERT_EQ(3, back.GetCount());
    EXPECT_STREQ("/*error*/", back[0]);
    EXPECT_STREQ("C:\\b.exe", back[1]);
    EXPECT_STREQ("/*error*/", back[2]);
}

TEST_F(ExtsStore, FileDlgAndWindowRoundTripWithDefaults)
{
    // x and y start at 1, so the expected 0 shows the load overwrote them with defaults when there
    // is no file.
    int x = 1, y = 1;
    LoadWindowPos(path.c_str(), x, y);
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    EXPECT_STREQ("", LoadFileDlgDir(path.c_str()));

    // Each save adds its section at the end in call order, so Window comes before FileDlg; a value
    // ending in a backslash is kept as it is.
    ASSERT_TRUE(SaveWindowPos(path.c_str(), -120, 340));
    ASSERT_TRUE(SaveFileDlgDir(path.c_str(), "C:\\Program Files\\"));
    EXPECT_EQ("[Window]\r\nX=-120\r\nY=340\r\n[FileDlg]\r\nDir=C:\\Program Files\\\r\n", ReadBytes(path));
    LoadWindowPos(path.c_str(), x, y);
    EXPECT_EQ(-120, x);
    EXPECT_EQ(340, y);
    EXPECT_STREQ("C:\\Program Files\\", LoadFileDlgDir(path.c_str()));
}

// ---- saving ----

TEST_F(ExtsStore, FailedSavesLeaveTheOldFileAndNoTemporaryFile)
{
    // Three saves fail in turn: a read-only target, a target held open without sharing, and a
    // target in a folder that does not exist. Each must leave the old bytes.
    const std::string old = "[Exts]\r\nMax=1\r\nExt00=\"old\"\r\n";
    SetDlgModel m;
    m.AppendNode()->ext = "new";

    WriteBytes(path, old);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(SaveExtsTo(path.c_str(), m));
    EXPECT_EQ(old, ReadBytes(path));
    // Restoring normal attributes lets the later saves reach the file again.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    // the target is held open without sharing, so it can be neither read nor replaced
    {
        // A share mode of 0 denies every other open of the file while h is held.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        EXPECT_FALSE(SaveExtsTo(path.c_str(), m));
        CloseHandle(h);
    }
    EXPECT_EQ(old, ReadBytes(path));

    const std::string nowhere = dir.File("missing\\Fxlink.ini");
    EXPECT_FALSE(SaveExtsTo(nowhere.c_str(), m));
    // ReadBytes gives "<missing>" for a file that does not exist, so the failed save created
    // nothing.
    EXPECT_EQ("<missing>", ReadBytes(nowhere));

    // Only the target should remain after the three failures, and the successful save must also
    // leave just that one entry.
    EXPECT_EQ(1u, dir.List("*").size()) << "temporary files left behind";
    ASSERT_TRUE(SaveExtsTo(path.c_str(), m));
    EXPECT_NE(std::string::npos, ReadBytes(path).find("Ext00=\"new\""));
    EXPECT_EQ(1u, dir.List("*").size());
}

TEST_F(ExtsStore, UnchangedContentIsNotRewritten)
{
    // LF endings, a comment and no final line break: loading and saving the same model must leave
    // these bytes exactly.
    const std::string original = "; hand-written\n[Exts]\nMax=1\nExt00=\"a\"\nExtCom00=\"\"\n"
                                 "ExtIcon00=\"\"\nExtExp00=\"\"\nExtNewFlg00=\"0\"\nExtNewTemp00=\"\"\n"
                                 "ExtNewCom00=\"\"";
    WriteBytes(path, original);
    SetDlgModel m;
    LoadExtsFrom(path.c_str(), m);
    ASSERT_TRUE(SaveExtsTo(path.c_str(), m));
    EXPECT_EQ(original, ReadBytes(path));
}

TEST(DataFolder, IsUnderApplicationDataAndExists)
{
    // appData is joined to "Fextor" with no separator, so the expected paths take it to end with
    // one.
    CString appData;
    appData.SetSpecialDir(CSIDL_APPDATA);
    ASSERT_GT(appData.GetLength(), 0);
    // The folder is made on demand; one this test made goes again (an empty one only: a real
    // user's settings are never touched).
    const CString own = appData + "Fextor";
    const bool existed = GetFileAttributesA(own) != INVALID_FILE_ATTRIBUTES;
    // The destructor runs at every exit, a failed ASSERT included. RemoveDirectoryA removes only
    // an empty folder, so a folder with files in it stays; folder refers to own, which is declared
    // first and outlives it.
    struct RemoveIfMade {
        const CString& folder;
        bool existed;
        ~RemoveIfMade()
        {
            if (!existed) RemoveDirectoryA(folder);
        }
    } removeIfMade{own, existed};
    // The folder must exist after this call, and Fxlink.ini must be the settings file directly
    // inside it.
    CString dir = GetFextorDataDir();
    EXPECT_STREQ(appData + "Fextor\\", dir);
    DWORD attrs = GetFileAttributesA(dir);
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attrs);
    EXPECT_TRUE(attrs & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_STREQ(dir + "Fxlink.ini", GetFextorIniPath());
}

}  // namespace
