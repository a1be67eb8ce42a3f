/* Helper of real_drag.sh: where a control of the running Fextor sits on the screen, and its text.
   ControlRects rect <id>  -> "x y width height" in screen pixels
   ControlRects text <id>  -> the control's text */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

static int g_id;
static HWND g_found;

static BOOL CALLBACK FindId(HWND hwnd, LPARAM unused)
{
    (void)unused;
    if (GetDlgCtrlID(hwnd) == g_id && IsWindowVisible(hwnd)) {
        g_found = hwnd;
        return FALSE;
    }
    return TRUE;
}

int main(int argc, char** argv)
{
    HWND main;
    if (argc < 3) return 2;
    main = FindWindowA(NULL, "Fextor - File Type Associator");
    if (!main) return 3;
    g_id = atoi(argv[2]);
    EnumChildWindows(main, FindId, 0);
    if (!g_found) return 4;
    if (strcmp(argv[1], "rect") == 0) {
        RECT r;
        GetWindowRect(g_found, &r);
        printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    } else {
        char text[1024] = "";
        SendMessageA(g_found, WM_GETTEXT, sizeof text, (LPARAM)text);
        printf("%s\n", text);
    }
    return 0;
}
