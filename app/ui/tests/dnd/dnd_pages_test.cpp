// Drag and drop through the two pages: drops onto the extension page fill its fields, drops onto
// the executables page add executables, drags start from the lists with their pictures, and a
// page gives its drop target back before its window goes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/dnd/CFileDragSrc2.h"
#include "app/dnd/ShellObjects.h"
#include "app/res/resource.h"
#include "app/ui/AppLanguage.h"
#include "app/ui/CFileEDlg.h"
#include "app/ui/CSetDlg.h"
#include "app/ui/DragImage.h"
#include "app/ui/SettingsPath.h"

namespace {

std::string UniqueName(const char* stem)
{
    static int counter = 0;
    char text[128];
    std::snprintf(text, sizeof text, "%s%lu%lu%d", stem, ::GetCurrentProcessId(), ::GetTickCount() % 100000, ++counter);
    return text;
}

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

std::string MakeFile(const std::string& dir, const char* name)
{
    std::string path = dir + "\\" + name;
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    return path;
}

// A file-drop block with wide paths.
std::vector<BYTE> WideDropBlock(const std::vector<std::wstring>& paths)
{
    DROPFILES header = {};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::vector<BYTE> block(reinterpret_cast<const BYTE*>(&header), reinterpret_cast<const BYTE*>(&header + 1));
    for (const std::wstring& w : paths) {
        const BYTE* text = reinterpret_cast<const BYTE*>(w.c_str());
        block.insert(block.end(), text, text + (w.size() + 1) * 2);
    }
    block.push_back(0);
    block.push_back(0);
    return block;
}

std::wstring Wide(const std::string& s)
{
    return CWString(s.c_str()).GetW();
}

// Data as Explorer offers it: a wide file-drop list; copy, move and link allowed.
CDataObject2* ExplorerDrop(const std::vector<std::string>& paths)
{
    std::vector<std::wstring> wide;
    for (const std::string& p : paths) wide.push_back(Wide(p));
    auto* data = new CDataObject2();
    data->StoreBlock(CF_HDROP, WideDropBlock(wide));
    return data;
}

const DWORD kExplorerEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// With FEXTOR_SHOT_DIR set, the bitmap goes there as a 24-bit BMP file to be looked at.
void ShowIfAsked(HBITMAP bitmap, const char* name)
{
    char dir[MAX_PATH];
    if (!::GetEnvironmentVariableA("FEXTOR_SHOT_DIR", dir, MAX_PATH)) return;
    BITMAP bm = {};
    ::GetObjectA(bitmap, sizeof bm, &bm);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = bm.bmWidth;
    info.biHeight = bm.bmHeight;
    info.biPlanes = 1;
    info.biBitCount = 24;
    const int stride = (bm.bmWidth * 3 + 3) & ~3;
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * bm.bmHeight);
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, bitmap, 0, bm.bmHeight, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    std::string path = std::string(dir) + "\\" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&file, sizeof file, 1, f);
        std::fwrite(&info, sizeof info, 1, f);
        std::fwrite(pixels.data(), 1, pixels.size(), f);
        std::fclose(f);
    }
}

// Drives a whole drop onto a target: enter, over, drop, then the owner's loop.
DWORD DropOnto(CFileDropTrg2& target, IDataObject* data, DWORD offered)
{
    POINTL pt = {20, 20};
    DWORD effect = offered;
    target.DragEnter(data, MK_LBUTTON, pt, &effect);
    effect = offered;
    target.DragOver(MK_LBUTTON, pt, &effect);
    DWORD over = effect;
    effect = offered;
    target.Drop(data, 0, pt, &effect);
    Pump();
    return over;
}

class PagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        m_dir = std::string(temp) + UniqueName("fxdndpages");
        ::CreateDirectoryA(m_dir.c_str(), nullptr);
        FxSetDataFolder((m_dir + "\\").c_str());
        m_parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 700, nullptr, nullptr, nullptr, nullptr);
        m_ext = UniqueName("fxd");
    }

    void TearDown() override
    {
        if (::IsWindow(m_parent)) ::DestroyWindow(m_parent);
        Pump();
        FxSetDataFolder("");
        std::string from = m_dir;
        from.push_back('\0');
        SHFILEOPSTRUCTA op = {};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
        ::SHFileOperationA(&op);
    }

    // The extension page with one extension, selected when `select` says so.
    void OpenSetPage(CSetDlg& page, bool select)
    {
        page.Init(FxRes(IDD_SETPAGE_JA, IDD_SETPAGE_EN), m_parent, nullptr);
        page.Create(1);
        ASSERT_TRUE(page.IsWindow());
        page.Model().AppendNode()->ext = m_ext.c_str();
        page.RefreshExtList();
        if (select) page.ExtList().SetSelectIdx(0);
        Pump();
        ASSERT_EQ(select, page.HasSelectedExt());
    }

    void OpenFilePage(CFileEDlg& page)
    {
        page.Init(FxRes(IDD_FILEPAGE_JA, IDD_FILEPAGE_EN), m_parent, nullptr);
        page.Create(1);
        ASSERT_TRUE(page.IsWindow());
        Pump();
    }

    std::string m_dir;
    std::string m_ext;
    HWND m_parent = nullptr;
};

TEST_F(PagesTest, DroppedExecutableBecomesTheOpenCommand)
{
    CSetDlg page;
    OpenSetPage(page, true);
    std::string app = MakeFile(m_dir, "app.exe");
    CDataObject2* data = ExplorerDrop({app});
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_LINK), DropOnto(page.DropTarget(), data, kExplorerEffects));
    data->Release();
    EXPECT_STREQ((app + " \"%1\"").c_str(), page.ItemText(IDC_SET_COMMAND));
    EXPECT_FALSE(page.IsDropHover());
}

TEST_F(PagesTest, DroppedIconFillsTheIconFieldAndPreview)
{
    CSetDlg page;
    OpenSetPage(page, true);
    char shell32[MAX_PATH];
    ::GetSystemDirectoryA(shell32, MAX_PATH);
    std::string dll = std::string(shell32) + "\\shell32.dll";
    // As the icon list drags it: the executable and a record with the icon number.
    CFileDragSrc2 drag;
    ASSERT_EQ(0, drag.BeginWithKeys(MK_LBUTTON, DROPEFFECT_LINK, nullptr, nullptr));
    drag.SetUserFormat("Fxlink UserData");
    CItemIDList item;
    ASSERT_EQ(0, item.SetPath(dll.c_str(), nullptr));
    drag.AddShellItem(item);
    int number = 3;
    drag.AddUserRecord(&number, sizeof number);
    drag.Render();
    std::string before = static_cast<const char*>(page.ItemText(IDC_SET_COMMAND));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_LINK), DropOnto(page.DropTarget(), drag.GetDataObject(), DROPEFFECT_LINK));
    CString icon = page.ItemText(IDC_SET_ICON);
    EXPECT_STRCASEEQ((dll + ",3").c_str(), icon);
    EXPECT_NE(nullptr, page.Preview().GetIcon());
    EXPECT_STREQ(before.c_str(), page.ItemText(IDC_SET_COMMAND));  // the command stays
}

TEST_F(PagesTest, LongDroppedPathsReachTheFieldsWhole)
{
    CSetDlg page;
    OpenSetPage(page, true);
    std::string path = "C:\\";
    for (int i = 0; i < 70; ++i) path += "folder" + std::to_string(i) + "\\";
    path += "app.exe";
    ASSERT_GT(path.size(), 2u * MAX_PATH + 16);
    CDataObject2* data = ExplorerDrop({path});
    DropOnto(page.DropTarget(), data, kExplorerEffects);
    EXPECT_STREQ((path + " \"%1\"").c_str(), page.ItemText(IDC_SET_COMMAND));
    int number = 12;
    data->SetUserFormat("Fxlink UserData");
    ASSERT_EQ(0, data->StageUserRecord(&number, sizeof number));
    ASSERT_EQ(0, data->RenderStaged());
    DropOnto(page.DropTarget(), data, kExplorerEffects);
    data->Release();
    EXPECT_STREQ((path + ",12").c_str(), page.ItemText(IDC_SET_ICON));
}

TEST_F(PagesTest, RecordTooShortForAnIconNumberIsNoIcon)
{
    CSetDlg page;
    OpenSetPage(page, true);
    std::string app = MakeFile(m_dir, "tool.exe");
    CFileDragSrc2 drag;
    ASSERT_EQ(0, drag.BeginWithKeys(MK_LBUTTON, DROPEFFECT_LINK, nullptr, nullptr));
    drag.SetUserFormat("Fxlink UserData");
    CItemIDList item;
    ASSERT_EQ(0, item.SetPath(app.c_str(), nullptr));
    drag.AddShellItem(item);
    drag.AddUserRecord("\x05", 1);
    drag.Render();
    DropOnto(page.DropTarget(), drag.GetDataObject(), DROPEFFECT_LINK);
    EXPECT_STREQ("", page.ItemText(IDC_SET_ICON));
    EXPECT_STRCASEEQ((app + " \"%1\"").c_str(), page.ItemText(IDC_SET_COMMAND));
}

TEST_F(PagesTest, TextFileDropChangesNothing)
{
    CSetDlg page;
    OpenSetPage(page, true);
    page.SetItemText(IDC_SET_COMMAND, "before");
    std::string txt = MakeFile(m_dir, "notes.txt");
    CDataObject2* data = ExplorerDrop({txt});
    DropOnto(page.DropTarget(), data, kExplorerEffects);
    data->Release();
    EXPECT_STREQ("before", page.ItemText(IDC_SET_COMMAND));
    EXPECT_STREQ("", page.ItemText(IDC_SET_ICON));
}

TEST_F(PagesTest, NoExtensionSelectedRefusesTheDrop)
{
    CSetDlg page;
    OpenSetPage(page, false);
    std::string app = MakeFile(m_dir, "app.exe");
    CDataObject2* data = ExplorerDrop({app});
    POINTL pt = {5, 5};
    DWORD effect = kExplorerEffects;
    page.DropTarget().DragEnter(data, MK_LBUTTON, pt, &effect);
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
    EXPECT_TRUE(page.IsDropHover());  // the area still shows the drag is over it
    page.DropTarget().DragLeave();
    EXPECT_FALSE(page.IsDropHover());
    effect = kExplorerEffects;
    page.DropTarget().Drop(data, 0, pt, &effect);
    Pump();
    data->Release();
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
    EXPECT_STREQ("", page.ItemText(IDC_SET_COMMAND));
}

TEST_F(PagesTest, HoverColourOfTheDropArea)
{
    CSetDlg page;
    OpenSetPage(page, true);
    HWND area = ::GetDlgItem(page, IDC_SET_DROP_AREA);
    HDC dc = ::GetDC(area);
    auto brushColour = [&]() {
        HBRUSH brush = reinterpret_cast<HBRUSH>(
            ::SendMessageA(page, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(area)));
        LOGBRUSH lb = {};
        ::GetObjectA(brush, sizeof lb, &lb);
        return lb.lbColor;
    };
    EXPECT_EQ(0xB3B3B3u, brushColour());
    CDataObject2* data = ExplorerDrop({MakeFile(m_dir, "app.exe")});
    DWORD effect = kExplorerEffects;
    page.DropTarget().DragEnter(data, MK_LBUTTON, POINTL{1, 1}, &effect);
    EXPECT_EQ(0xFFC0C0u, brushColour());
    page.DropTarget().DragLeave();
    EXPECT_EQ(0xB3B3B3u, brushColour());
    data->Release();
    ::ReleaseDC(area, dc);
}

TEST_F(PagesTest, MixDroppedOnTheExecutablesPageAddsExeAndDllInOrder)
{
    CFileEDlg page;
    OpenFilePage(page);
    std::vector<std::string> dropped = {MakeFile(m_dir, "a.txt"), MakeFile(m_dir, "b.exe"), MakeFile(m_dir, "c.DLL"),
                                        MakeFile(m_dir, "d.png"), MakeFile(m_dir, "e.exe")};
    CDataObject2* data = ExplorerDrop(dropped);
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_LINK), DropOnto(page.DropTarget(), data, kExplorerEffects));
    data->Release();
    ASSERT_EQ(3, page.Executables().GetCount());
    EXPECT_STREQ(dropped[1].c_str(), page.Executables().Get(0));
    EXPECT_STREQ(dropped[2].c_str(), page.Executables().Get(1));
    EXPECT_STREQ(dropped[4].c_str(), page.Executables().Get(2));
    EXPECT_EQ(3, page.FileList().GetCount());
}

// A name with a character code page 932 lacks has no 8-bit spelling: its "?" form names no file,
// so it is neither listed nor made a command.
TEST_F(PagesTest, FileNamesTheCodePageCannotSpellAreLeftOut)
{
    const std::string plain = MakeFile(m_dir, "plain.exe");
    const std::wstring foreign = Wide(m_dir) + L"\\caf\u00E9\u0E01.exe";
    ::CloseHandle(::CreateFileW(foreign.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));

    CFileEDlg filePage;
    OpenFilePage(filePage);
    CDataObject2* data = new CDataObject2();
    data->StoreBlock(CF_HDROP, WideDropBlock({foreign, Wide(plain)}));
    DropOnto(filePage.DropTarget(), data, kExplorerEffects);
    ASSERT_EQ(2, filePage.DropTarget().GetFileCount());
    EXPECT_EQ(0, filePage.DropTarget().IsFileExact(0));
    EXPECT_EQ(1, filePage.DropTarget().IsFileExact(1));
    ASSERT_EQ(1, filePage.Executables().GetCount());
    EXPECT_STREQ(plain.c_str(), filePage.Executables().Get(0));

    CSetDlg setPage;
    OpenSetPage(setPage, true);
    CDataObject2* onlyForeign = new CDataObject2();
    onlyForeign->StoreBlock(CF_HDROP, WideDropBlock({foreign}));
    DropOnto(setPage.DropTarget(), onlyForeign, kExplorerEffects);
    EXPECT_STREQ("", setPage.ItemText(IDC_SET_COMMAND));
    onlyForeign->Release();
    data->Release();
    ::DeleteFileW(foreign.c_str());
}

TEST_F(PagesTest, ForgedDeferredDropMessageIsIgnored)
{
    CFileEDlg page;
    OpenFilePage(page);
    ::PostMessageA(page, WM_DEFERRED_DROP, 0, 0x1234);
    Pump();
    EXPECT_EQ(0, page.Executables().GetCount());
}

// Sees the page's last message and checks, while the window still exists, that OLE no longer
// holds a drop target for it.
struct RevokeProbe {
    int registerResult = -1;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
    {
        if (msg == WM_NCDESTROY) {
            auto* probe = reinterpret_cast<RevokeProbe*>(data);
            CFileDropTrg2 other;
            probe->registerResult = static_cast<int>(::RegisterDragDrop(hwnd, &other));
            if (probe->registerResult == S_OK) ::RevokeDragDrop(hwnd);
        }
        return ::DefSubclassProc(hwnd, msg, wParam, lParam);
    }
};

TEST_F(PagesTest, PagesRevokeTheirDropTargetWhenTheirWindowGoes)
{
    RevokeProbe fileProbe, setProbe;
    {
        CFileEDlg filePage;
        OpenFilePage(filePage);
        CSetDlg setPage;
        OpenSetPage(setPage, false);
        EXPECT_EQ(1, filePage.DropTarget().IsRegistered());
        EXPECT_EQ(1, setPage.DropTarget().IsRegistered());
        CFileDropTrg2 other;
        EXPECT_EQ(DRAGDROP_E_ALREADYREGISTERED, ::RegisterDragDrop(filePage, &other));
        ::SetWindowSubclass(filePage, RevokeProbe::Proc, 1, reinterpret_cast<DWORD_PTR>(&fileProbe));
        ::SetWindowSubclass(setPage, RevokeProbe::Proc, 1, reinterpret_cast<DWORD_PTR>(&setProbe));
        ::DestroyWindow(filePage);
        ::DestroyWindow(setPage);
        EXPECT_EQ(0, filePage.DropTarget().IsRegistered());
        EXPECT_EQ(0, setPage.DropTarget().IsRegistered());
    }
    EXPECT_EQ(S_OK, fileProbe.registerResult);
    EXPECT_EQ(S_OK, setProbe.registerResult);
}

TEST_F(PagesTest, DragImages)
{
    HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    HIMAGELIST large = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1);
    HICON icon16 = static_cast<HICON>(::LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_ICON, 16, 16, LR_SHARED));
    HICON icon32 = static_cast<HICON>(::LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_ICON, 32, 32, LR_SHARED));
    ImageList_AddIcon(small, icon16);
    ImageList_AddIcon(large, icon32);
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const CString path = "C:\\Program Files\\Tool\\tool.exe";

    HBITMAP row = FxMakeRowDragImage(small, 0, path, font);
    ASSERT_NE(nullptr, row);
    BITMAP bm = {};
    ::GetObjectA(row, sizeof bm, &bm);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE extent = {};
    CWString wide(path);
    ::GetTextExtentPoint32W(dc, wide.GetW(), wide.GetLength(), &extent);
    EXPECT_EQ(extent.cx + 17, bm.bmWidth);
    EXPECT_EQ(16, bm.bmHeight);
    ShowIfAsked(row, "drag_row.bmp");
    ::SelectObject(dc, row);
    int iconPixels = 0, textPixels = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) iconPixels += ::GetPixel(dc, x, y) != 0;
        for (int x = 17; x < bm.bmWidth; ++x) textPixels += ::GetPixel(dc, x, y) == 0x101010;
    }
    EXPECT_GT(iconPixels, 20);
    EXPECT_GT(textPixels, 20);
    EXPECT_EQ(0u, ::GetPixel(dc, bm.bmWidth - 1, 0));  // the key colour around the text

    HBITMAP picture = FxMakeIconDragImage(large, 0);
    ASSERT_NE(nullptr, picture);
    ::GetObjectA(picture, sizeof bm, &bm);
    EXPECT_EQ(32, bm.bmWidth);
    EXPECT_EQ(32, bm.bmHeight);
    ShowIfAsked(picture, "drag_icon.bmp");
    ::SelectObject(dc, picture);
    EXPECT_NE(0u, ::GetPixel(dc, 16, 16));
    EXPECT_EQ(0u, ::GetPixel(dc, 0, 31));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(row);
    ::DeleteObject(picture);
    ImageList_Destroy(small);
    ImageList_Destroy(large);
}

}  // namespace
