// The folder picker, shell file operations and the font dialog, each driven from a helper
// thread where the system shows a window.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include "winlib/CChooseFontDlg.h"
#include "winlib/CDirDlg.h"
#include "winlib/CFileOpDlg.h"
#include "winlib/tests/dialogs/dialogs_test_util.h"

namespace {

bool Exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs the folder picker on initial and presses the given button as soon as it shows.
template <class Dlg> int PickFolder(Dlg& dlg, int press)
{
    dlgtest::Driver driver([press](DWORD thread) {
        if (HWND dialog = dlgtest::WaitDialog(thread, nullptr, 15000)) {
            // The picker fills its tree and selects the initial folder after it shows.
            HWND tree = ::FindWindowExA(dialog, nullptr, WC_TREEVIEWA, nullptr);
            for (int i = 0; i < 200 && tree && !::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0); ++i) ::Sleep(50);
            ::Sleep(200);
            dlgtest::Press(dialog, press);
            dlgtest::WaitGone(dialog, 5000);
        }
    });
    return dlg.DoModal();
}

TEST(DirDlg, ChosenFolderEndsWithExactlyOneBackslash)
{
    // Under the drive root: the picker finds its way there in every Wine prefix.
    dlgtest::TempFolder folder("dirdlg", "C:\\");
    // "表" is 0x95 0x5C: a folder name ending in it still needs its backslash.
    std::string table = folder.Path() + "\\一覧表";
    ::CreateDirectoryA(table.c_str(), nullptr);
    struct Case {
        std::string initial;
        std::string expected;
    } cases[] = {{"C:\\", "C:\\"}, {folder.Path(), folder.Path() + "\\"}, {table, table + "\\"}};
    for (const Case& c : cases) {
        // Only a system whose code page is 932 stores the name as 表; elsewhere its 0x5C is a separator.
        if (c.initial == table && ::GetACP() != 932) continue;
        CDirDlg dlg(nullptr, "Folder", c.initial.c_str());
        EXPECT_EQ(PickFolder(dlg, IDOK), 1) << c.initial;
        EXPECT_STRCASEEQ(dlg.GetPath(), c.expected.c_str());
    }
}

TEST(DirDlg, CancelAnswersZeroAndWideFormMatches)
{
    dlgtest::TempFolder folder("wdirdlg", "C:\\");
    CDirDlg cancelled(nullptr, "Folder", folder.Path().c_str());
    EXPECT_EQ(PickFolder(cancelled, IDCANCEL), 0);
    EXPECT_STREQ(cancelled.GetPath(), folder.Path().c_str());
    CWDirDlg wide(nullptr, CWString("Folder"), CWString(folder.Path().c_str()));
    EXPECT_EQ(PickFolder(wide, IDOK), 1);
    EXPECT_STRCASEEQ(CString(wide.GetPath()), (folder.Path() + "\\").c_str());
}

// Where Wine keeps the recycle bin: the desktop's trash folder below the Unix home, which Wine
// names "\\??\\Z:\\home\\user" (drive Z: is the Unix root).
std::string TrashPath(const std::string& name, const char* part, const char* suffix)
{
    const char* home = getenv("WINEHOMEDIR");
    std::string path = home && std::strlen(home) > 4 ? std::string(home + 4) : "";
    path += std::string("/.local/share/Trash/") + part + "/" + name + suffix;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// The caller asks for no undo; the class still sends the file to the recycle bin.
TEST(FileOpDlg, DeleteGoesToTheRecycleBin)
{
    dlgtest::TempFolder folder("fileop");
    std::string name =
        "gone_" + std::to_string(::GetCurrentProcessId()) + "_" + std::to_string(::GetTickCount()) + ".txt";
    std::string file = folder.File(name.c_str(), "x");
    CFileOpDlg op(nullptr, FO_DELETE, FOF_NOCONFIRMATION | FOF_SILENT);
    op.AddFile(file.c_str());
    EXPECT_EQ(op.Operation(), 0);
    EXPECT_FALSE(Exists(file));
    std::string trashed = TrashPath(name, "files", "");
    EXPECT_TRUE(Exists(trashed)) << trashed;
    ::DeleteFileA(trashed.c_str());
    ::DeleteFileA(TrashPath(name, "info", ".trashinfo").c_str());
}

TEST(FileOpDlg, CopiesToAFolderOrToNamedDestinations)
{
    dlgtest::TempFolder folder("fileopcopy");
    std::string a = folder.File("a.txt", "a"), b = folder.File("b.txt", "b");
    std::string target = folder.Path() + "\\to";
    ::CreateDirectoryA(target.c_str(), nullptr);
    const WORD quiet = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;

    CFileOpDlg toFolder(nullptr, FO_COPY, quiet);
    toFolder.AddFile(a.c_str());
    toFolder.AddFile(b.c_str());
    toFolder.SetToDir(target.c_str());
    EXPECT_EQ(toFolder.Operation(), 0);
    EXPECT_TRUE(Exists(target + "\\a.txt"));
    EXPECT_TRUE(Exists(target + "\\b.txt"));

    CWFileOpDlg named(nullptr, FO_COPY, quiet);
    named.AddFile(CWString(a.c_str()));
    named.AddFile(CWString(b.c_str()));
    named.SetToDir(CWString((target + "\\").c_str()));
    named.AddToFile(CWString("one.txt"));
    named.AddToFile(CWString("two.txt"));
    EXPECT_EQ(named.Operation(), 0);
    EXPECT_TRUE(Exists(target + "\\one.txt"));
    EXPECT_TRUE(Exists(target + "\\two.txt"));

    // After ClearFile only the new source moves.
    CFileOpDlg move(nullptr, FO_MOVE, quiet);
    move.AddFile(a.c_str());
    move.ClearFile();
    move.AddFile(b.c_str());
    move.SetToDir(folder.Path().c_str());
    move.AddToFile("moved.txt");
    EXPECT_EQ(move.Operation(), 0);
    EXPECT_TRUE(Exists(a));
    EXPECT_FALSE(Exists(b));
    EXPECT_TRUE(Exists(folder.Path() + "\\moved.txt"));
}

TEST(ChooseFontDlg, ConfirmedDialogGivesBackTheInitialFont)
{
    SWFont initial = {};
    initial.height = 20;
    initial.weight = 700;
    initial.italic = 1;
    initial.underline = 1;
    initial.charset = ANSI_CHARSET;
    // A face fontconfig gives every test machine, with bold and oblique forms.
    std::strcpy(initial.face, "DejaVu Sans");
    CChooseFontDlg dlg(nullptr, 1);
    dlg.SetInitFont(&initial);
    dlg.SetInitColor(RGB(128, 0, 0));
    int result;
    {
        dlgtest::Driver driver([](DWORD thread) {
            if (HWND dialog = dlgtest::WaitDialog(thread, nullptr, 15000)) {
                dlgtest::Press(dialog, IDOK);
                dlgtest::WaitGone(dialog, 5000);
            }
        });
        result = dlg.DoModal();
    }
    EXPECT_NE(result, 0);
    SWFont chosen = {};
    dlg.GetFont(&chosen);
    EXPECT_STREQ(chosen.face, "DejaVu Sans");
    EXPECT_GT(chosen.height, 0);
    EXPECT_EQ(chosen.weight, 700);
    EXPECT_EQ(chosen.italic, 1);
    EXPECT_EQ(chosen.underline, 1);
    EXPECT_EQ(dlg.GetColor(), RGB(128, 0, 0));
}

TEST(ChooseFontDlg, CancelAnswersZeroAndKeepsTheStartFont)
{
    CChooseFontDlg dlg(nullptr, 0);
    SWFont before = {};
    dlg.GetFont(&before);
    EXPECT_GT(before.height, 0) << "starts from the system menu font";
    int result;
    {
        dlgtest::Driver driver([](DWORD thread) {
            if (HWND dialog = dlgtest::WaitDialog(thread, nullptr, 15000)) dlgtest::Press(dialog, IDCANCEL);
        });
        result = dlg.DoModal();
    }
    EXPECT_EQ(result, 0);
    SWFont after = {};
    dlg.GetFont(&after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

}  // namespace
