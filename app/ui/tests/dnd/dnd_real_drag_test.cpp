// Real drags in the main window: mouse input synthesised with SendInput from a helper thread
// presses on a row of the executables list (then on an icon of the icon list), moves onto the
// extension page and lets go, while OLE's modal drag loop runs on the window's thread.
#include "app/ui/tests/ui_fixture.h"

#include <commctrl.h>
#include <ole2.h>
#include <string>

namespace {

struct Path {
    POINT from;
    POINT to;
    bool done = false;
};

void Send(DWORD flags, POINT at)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>(at.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = static_cast<LONG>(at.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    ::SendInput(1, &in, sizeof in);
}

DWORD WINAPI DragMouse(void* parameter)
{
    auto* path = static_cast<Path*>(parameter);
    Send(0, path->from);
    ::Sleep(300);
    Send(MOUSEEVENTF_LEFTDOWN, path->from);
    ::Sleep(400);
    for (int step = 1; step <= 10; ++step) {
        POINT p = {path->from.x + (path->to.x - path->from.x) * step / 10,
                   path->from.y + (path->to.y - path->from.y) * step / 10};
        Send(0, p);
        ::Sleep(100);
    }
    ::Sleep(300);
    Send(MOUSEEVENTF_LEFTUP, path->to);
    ::Sleep(300);
    path->done = true;
    return 0;
}

// Moves the mouse from a thread of its own while this thread runs the window's messages, as the
// drag's modal loop needs; true when the whole movement was made.
bool RunDrag(Path& path)
{
    path.done = false;
    HANDLE mouse = ::CreateThread(nullptr, 0, DragMouse, &path, 0, nullptr);
    if (!mouse) return false;
    const DWORD deadline = ::GetTickCount() + 15000;
    while (::GetTickCount() < deadline &&
           ::MsgWaitForMultipleObjects(1, &mouse, FALSE, 50, QS_ALLINPUT) != WAIT_OBJECT_0)
        ui_test::Pump();
    ::WaitForSingleObject(mouse, 5000);
    ::CloseHandle(mouse);
    for (int i = 0; i < 10; ++i) {
        ui_test::Pump();
        ::Sleep(50);
    }
    return path.done;
}

using RealDragTest = ui_test::UiTest;

TEST_F(RealDragTest, RowAndIconOfTheExecutablesPageDroppedOnTheExtensionPage)
{
    CMainWnd& window = OpenMain(true);
    CSetDlg& extPage = window.ExtPage();
    CFileEDlg& filePage = window.FilePage();
    extPage.Model().AppendNode()->ext = "fxrealdrag";
    extPage.RefreshExtList();
    extPage.ExtList().SetSelectIdx(0);
    char system[MAX_PATH];
    ::GetSystemDirectoryA(system, MAX_PATH);
    const std::string exe = std::string(system) + "\\shell32.dll";
    filePage.AddExecutable(exe.c_str());
    ::SetForegroundWindow(window);
    ui_test::Pump();

    HWND list = ::GetDlgItem(filePage, IDC_FILE_LIST);
    RECT row = {};
    ASSERT_TRUE(ListView_GetItemRect(list, 0, &row, LVIR_LABEL));
    Path path;
    path.from = {row.left + 10, (row.top + row.bottom) / 2};
    ::ClientToScreen(list, &path.from);
    RECT area = {};
    ::GetWindowRect(::GetDlgItem(extPage, IDC_SET_DROP_AREA), &area);
    path.to = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};

    ASSERT_TRUE(RunDrag(path));
    EXPECT_EQ(exe + " \"%1\"", Text(extPage, IDC_SET_COMMAND));
    EXPECT_FALSE(extPage.IsDropHover());

    // The row is selected now, so the icon list shows the file's icons: drag the second one.
    HWND icons = ::GetDlgItem(filePage, IDC_FILE_ICONS);
    ASSERT_GE(ListView_GetItemCount(icons), 2);
    RECT icon = {};
    ASSERT_TRUE(ListView_GetItemRect(icons, 1, &icon, LVIR_ICON));
    path.from = {(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    ::ClientToScreen(icons, &path.from);
    ASSERT_TRUE(RunDrag(path));
    EXPECT_EQ(exe + ",1", Text(extPage, IDC_SET_ICON));
    EXPECT_NE(nullptr, extPage.Preview().GetIcon());
}

}  // namespace
