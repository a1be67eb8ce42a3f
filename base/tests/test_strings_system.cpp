// String classes: values taken from the system (module, folders, temporary names). The pixel-width
// ellipsis needs a window and is tested with the window tests (strings_pixel_width_test.cpp).
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <cstring>
#include <string>
#include "base/CString.h"
#include "base/tests/test_strings_support.h"

TEST(StringSystem, ModuleFileAndDirectory)
{
    CString file;
    file.SetModuleFile();
    EXPECT_EQ(1, file.IsFullPath());
    EXPECT_EQ(1, file.Filter("exe"));
    CString dir;
    dir.SetModuleDir();
    EXPECT_EQ(Bytes(file.GetDir(0)), Bytes(dir));
    EXPECT_EQ('\\', dir.GetAt(dir.GetLength() - 1));
    CWString wdir;
    wdir.SetModuleDir();
    EXPECT_EQ(Bytes(dir), Bytes(CString(wdir)));
}

TEST(StringSystem, CurrentAndTemporaryDirectories)
{
    char cur[MAX_PATH] = {0};
    GetCurrentDirectoryA(MAX_PATH, cur);
    CString c;
    c.SetCurDir();
    std::string expected = cur;
    if (expected.back() != '\\') expected += '\\';
    EXPECT_EQ(expected, Bytes(c));

    // the root of a drive gets no second separator; the folder goes back however the case ends
    {
        struct CurrentFolderScope {
            const char* previous;
            ~CurrentFolderScope() { SetCurrentDirectoryA(previous); }
        } scope{cur};
        ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
        CString root;
        root.SetCurDir();
        EXPECT_EQ("C:\\", Bytes(root));
    }

    CString t;
    t.SetTempDir();
    EXPECT_EQ(1, t.IsFullPath());
    EXPECT_NE(0u, GetFileAttributesA(t) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(-1, t.StrChr('~'));  // long form
    CWString wt;
    wt.SetTempDir();
    EXPECT_EQ(Bytes(t), Bytes(CString(wt)));
}

TEST(StringSystem, SpecialFolders)
{
    CString appData;
    appData.SetSpecialDir(CSIDL_APPDATA);
    EXPECT_EQ(1, appData.IsFullPath());
    EXPECT_EQ('\\', appData.GetAt(appData.GetLength() - 1));
    CString programs;
    programs.SetSpecialDir(CSIDL_PROGRAM_FILES);
    EXPECT_EQ(1, programs.IsFullPath());
    EXPECT_EQ('\\', programs.GetAt(programs.GetLength() - 1));
    // an unknown folder leaves the text as it was
    CString kept("unchanged");
    kept.SetSpecialDir(0x7F);
    EXPECT_EQ("unchanged", Bytes(kept));
    CWString wkept(W(u"unchanged"));
    wkept.SetSpecialDir(0x7F);
    EXPECT_EQ(u"unchanged", Units(wkept));
}

TEST(StringSystem, TemporaryNames)
{
    CString temp;
    temp.SetTempDir();
    CString name;
    name.SetFileTemp(temp, "fxs");
    ASSERT_GT(name.GetLength(), temp.GetLength());
    EXPECT_EQ(0, name.StrNCmp(temp, temp.GetLength()));
    EXPECT_EQ(0, name.GetName(0).StrNCmp("fxs", 3));
    EXPECT_EQ(-1, name.StrStr("XXXXXX"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(name));
    // a name taken in that folder is not handed out again
    HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
    CString second;
    second.SetFileTemp(temp, "fxs");
    EXPECT_NE(Bytes(name), Bytes(second));
    DeleteFileA(name);

    CString made;
    made.SetFileTemp(0, "fxs", 0);  // unique 0: the service creates the file
    ASSERT_GT(made.GetLength(), 0);
    EXPECT_EQ(1, made.CheckPathInclude(temp));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(made));
    DeleteFileA(made);

    CWString wname;
    wname.SetFileTemp(CWString(temp), W(u"fxw"));
    EXPECT_EQ(0, wname.GetName(0).StrNCmp(W(u"fxw"), 3));
}
