// String classes: values taken from the system (module, folders, temporary names) and the pixel-width ellipsis.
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
    if (expected.back() != '\\')
        expected += '\\';
    EXPECT_EQ(expected, Bytes(c));

    // the root of a drive gets no second separator
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    CString root;
    root.SetCurDir();
    SetCurrentDirectoryA(cur);
    EXPECT_EQ("C:\\", Bytes(root));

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

TEST(StringSystem, FixPixelWidthKeepsBothEnds)
{
    HWND wnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr, GetModuleHandleA(nullptr),
                               nullptr);
    ASSERT_NE(nullptr, wnd);
    HDC dc = GetDC(wnd);
    SIZE full = {0, 0};
    const char* text = "C:\\Program Files\\Some Vendor\\Some Application\\program.exe";
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &full);
    ReleaseDC(wnd, dc);

    CString wide(text);
    wide.FixPixelW(wnd, 3, full.cx);
    EXPECT_EQ(std::string(text), Bytes(wide));  // fits: unchanged

    CString s(text);
    s.FixPixelW(wnd, 3, full.cx / 2);
    std::string r = Bytes(s);
    ASSERT_LT(r.size(), std::strlen(text));
    EXPECT_EQ("C:\\...", r.substr(0, 6));
    std::string tail = r.substr(6);
    EXPECT_EQ(tail, std::string(text).substr(std::strlen(text) - tail.size()));

    CString shortText("ab");
    shortText.FixPixelW(wnd, 3, 1);
    EXPECT_EQ("ab", Bytes(shortText));  // not longer than the kept head

    CString kanji("表表表表表表表表表表表表表表表表表表表表");
    kanji.FixPixelW(wnd, 3, 40);
    std::string k = Bytes(kanji);
    EXPECT_EQ("表表...", k.substr(0, 7));  // the head is cut after whole characters
    EXPECT_EQ(0u, (k.size() - 7) % 2);

    CWString w(text);
    w.FixPixelW(wnd, 3, full.cx / 2);
    EXPECT_EQ(r, Bytes(CString(w)));
    DestroyWindow(wnd);
}
