// CString::FixPixelW measures text in a window's font, so it is tested here with the window
// tests rather than in the logic-only foundation tests.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "base/CString.h"
#include "base/tests/test_strings_support.h"

TEST(StringSystem, FixPixelWidthKeepsBothEnds)
{
    HWND wnd =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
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
