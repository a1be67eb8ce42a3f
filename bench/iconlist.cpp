// Icon list benchmark: the paint time of CCListV holding 100, 10,000 and 100,000 rows in the same
// window size (scrolled to the middle), beside a report-mode ListView (virtual, the same row count,
// one column, 16-pixel icons) showing the same number of rows.
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cwchar>
#include "app/ui/CCListV.h"

namespace {

// Both lists get the same 300 x 400 window. Each figure is the mean of kPaints forced repaints.
const int kWidth = 300, kHeight = 400, kPaints = 300;

double Now()
{
    LARGE_INTEGER f, t;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&t);
    // Returns seconds: counter ticks divided by ticks per second.
    return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NOTIFY) {
        NMHDR* h = reinterpret_cast<NMHDR*>(lParam);
        // The virtual ListView (LVS_OWNERDATA) stores no rows. It asks its parent for each row it
        // shows, and the reply is built here from the row index alone.
        if (h->code == LVN_GETDISPINFOW) {
            NMLVDISPINFOW* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
            // The buffer is static so the pointer placed in pszText still points at live memory
            // after the handler returns.
            static wchar_t text[64];
            if (info->item.mask & LVIF_TEXT) {
                // This is the same text IconList builds for row i, so both lists draw equal
                // strings.
                swprintf(text, 64, L".ext%d  C:\\Program Files\\App\\app.exe", info->item.iItem);
                info->item.pszText = text;
            }
            // Rows alternate between the two icons, matching IconList's AddItem(i % 2, ...).
            if (info->item.mask & LVIF_IMAGE) info->item.iImage = info->item.iItem % 2;
            return 0;
        }
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND MakeHost()
{
    // The window class is registered on the first call only; later hosts reuse it.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"IconListBenchHost";
        ::RegisterClassW(&wc);
        registered = true;
    }
    HWND host = ::CreateWindowExW(0, L"IconListBenchHost", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                  nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    // The host's pending creation and paint messages are handled here, before any timing.
    Pump();
    return host;
}

double TimePaints(HWND window)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    ::GdiFlush();
    double t0 = Now();
    for (int i = 0; i < kPaints; ++i)
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    ::GdiFlush();
    // Gives milliseconds per paint: 0.6 s over 300 paints is 2 ms.
    return (Now() - t0) * 1000.0 / kPaints;
}

HIMAGELIST Icons()
{
    // The list holds 16 x 16 masked icons. The -1 index appends, so image 0 is the application
    // icon and image 1 the warning icon.
    HIMAGELIST list = ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2);
    for (HICON icon : {::LoadIconA(nullptr, IDI_APPLICATION), ::LoadIconA(nullptr, IDI_WARNING)})
        ::ImageList_ReplaceIcon(list, -1, icon);
    return list;
}

double IconList(int rows, HIMAGELIST icons)
{
    HWND host = MakeHost();
    CCListV list;
    list.Create(host, 10, ::GetModuleHandleW(nullptr));
    ::MoveWindow(list, 0, 0, kWidth, kHeight, TRUE);
    list.SetImage(icons, 1);
    list.LockUpdate(1);
    wchar_t text[64];
    for (int i = 0; i < rows; ++i) {
        swprintf(text, 64, L".ext%d  C:\\Program Files\\App\\app.exe", i);
        list.AddItem(i % 2, text);
    }
    list.LockUpdate(0);
    // The list is scrolled to the middle row, as the ListView is with LVM_ENSUREVISIBLE, so both
    // paint rows from mid-list.
    list.EnsureVisible(list.GetItem(rows / 2));
    Pump();
    double ms = TimePaints(list);
    ::DestroyWindow(host);
    Pump();
    return ms;
}

double ListView(int rows, HIMAGELIST icons)
{
    HWND host = MakeHost();
    // LVS_SHAREIMAGELISTS stops the control from destroying the image list with its window. The
    // one list from Icons() is reused for every row count and destroyed once at the end.
    HWND lv = ::CreateWindowExW(
        0, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHAREIMAGELISTS,
        0, 0, kWidth, kHeight, host, reinterpret_cast<HMENU>(11), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(lv, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons));
    LVCOLUMNW col = {};
    col.mask = LVCF_WIDTH;
    // There is one column, 280 pixels wide (300 - 20).
    col.cx = kWidth - 20;
    ::SendMessageW(lv, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    ::SendMessageW(lv, LVM_SETITEMCOUNT, rows, 0);
    ::SendMessageW(lv, LVM_ENSUREVISIBLE, rows / 2, FALSE);
    Pump();
    double ms = TimePaints(lv);
    ::DestroyWindow(host);
    Pump();
    return ms;
}

}  // namespace

// The ratio divides CCListV time by ListView time. Above 1 means CCListV is slower: 3 ms against
// 1.5 ms prints 2.00.
int main()
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    HIMAGELIST icons = Icons();
    std::printf("Paint time of a %d x %d list scrolled to its middle, mean of %d paints\n", kWidth, kHeight, kPaints);
    std::printf("  %8s  %14s  %22s  %8s\n", "rows", "CCListV ms", "ListView (report) ms", "ratio");
    for (int rows : {100, 10000, 100000}) {
        // For each row count the two lists are built one after the other, each in its own host
        // window, which is destroyed before the next is made.
        double mine = IconList(rows, icons);
        double reference = ListView(rows, icons);
        std::printf("  %8d  %14.3f  %22.3f  %8.2f\n", rows, mine, reference, mine / reference);
    }
    ::ImageList_Destroy(icons);
    return 0;
}
