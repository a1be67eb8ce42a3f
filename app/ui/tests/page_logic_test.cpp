// What the pages and the frame decide without a window.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/ui/AppLanguage.h"
#include "app/ui/ExceptionNames.h"
#include "app/ui/MainFrame.h"
#include "app/ui/PageLogic.h"
#include "app/ui/WindowPlacement.h"

TEST(PageLogic, TypedLeadingDotsAreDropped)
{
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"txt", "txt"}, {".txt", "txt"}, {"..txt", "txt"}, {".", ""}, {"", ""}, {"tar.gz", "tar.gz"}};
    // Every leading dot is dropped but inner dots are kept, so "." and "" both give an empty
    // extension.
    for (const Case& c : cases) EXPECT_STREQ(c.stored, FxExtFromInput(c.typed)) << c.typed;
}

TEST(PageLogic, AddIsOfferedForNewTextsOnlyComparedWithCase)
{
    SetDlgModel model;
    model.AppendNode()->ext = "txt";
    EXPECT_FALSE(FxCanAddExt(model, "txt"));
    // The text is compared after the dots are dropped and with case: ".txt" is the existing "txt",
    // "TXT" is new, and "..." is empty, which is never offered.
    EXPECT_FALSE(FxCanAddExt(model, ".txt"));  // the same extension once the dot is dropped
    EXPECT_TRUE(FxCanAddExt(model, "TXT"));
    EXPECT_TRUE(FxCanAddExt(model, "md"));
    EXPECT_FALSE(FxCanAddExt(model, ""));
    EXPECT_FALSE(FxCanAddExt(model, "..."));
}

TEST(PageLogic, ExecutablesKeepOrderAndIgnoreExactDuplicates)
{
    ExecutableList list;
    EXPECT_TRUE(list.Add("C:\\a.exe"));
    EXPECT_TRUE(list.Add("C:\\b.exe"));
    EXPECT_FALSE(list.Add("C:\\a.exe"));
    // Duplicates are found by exact, case-sensitive comparison. Add returns false for a duplicate
    // and leaves the list unchanged.
    EXPECT_TRUE(list.Add("C:\\A.exe"));  // another spelling is another entry
    ASSERT_EQ(3, list.GetCount());
    list.RemoveAt(0);
    EXPECT_STREQ("C:\\b.exe", list.Get(0));
    EXPECT_STREQ("C:\\A.exe", list.Get(1));
    // An index past the end is ignored. Index 0 was removed above, so "C:\\a.exe" can be added
    // again.
    list.RemoveAt(7);  // out of range: nothing
    EXPECT_EQ(2, list.GetCount());
    EXPECT_TRUE(list.Add("C:\\a.exe"));
}

TEST(PageLogic, IconsSitInRowsOfSix)
{
    struct Case {
        int index, x, y;
    } cases[] = {{0, 0, 0}, {5, 220, 0}, {6, 0, 55}, {13, 44, 110}};
    for (const Case& c : cases) {
        int x = -1, y = -1;
        FxIconGridPos(c.index, &x, &y);
        EXPECT_EQ(c.x, x) << c.index;
        EXPECT_EQ(c.y, y) << c.index;
    }
}

TEST(Language, OnlyJapaneseUiLanguageGivesJapanese)
{
    EXPECT_FALSE(FxLanguageIsEnglish(0x0411));
    // Only the exact value 0x0411 gives Japanese. Every other value tried, including 0x0000, gives
    // English.
    for (LANGID other : {LANGID(0x0409), LANGID(0x0809), LANGID(0x0011), LANGID(0x0404), LANGID(0x0000)})
        EXPECT_TRUE(FxLanguageIsEnglish(other)) << other;
    // The choice is a global setting: FxText and FxRes pick their first argument for Japanese and
    // the second for English. The test leaves English set when it ends.
    FxSetEnglish(false);
    EXPECT_STREQ("ja", FxText("ja", "en"));
    EXPECT_EQ(109, FxRes(109, 119));
    FxSetEnglish(true);
    EXPECT_STREQ("en", FxText("ja", "en"));
    EXPECT_EQ(119, FxRes(109, 119));
}

TEST(ExceptionNames, TableAndReportLine)
{
    // The table holds 23 names. Codes outside it, including 0, give nullptr.
    EXPECT_EQ(23, FxExceptionNameCount());
    EXPECT_STREQ("ACCESS_VIOLATION", FxExceptionName(0xC0000005));
    EXPECT_STREQ("HEAP_CORRUPTION", FxExceptionName(0xC0000374));
    EXPECT_STREQ("SINGLE_STEP", FxExceptionName(0x80000004));
    EXPECT_EQ(nullptr, FxExceptionName(0xE06D7363));
    EXPECT_EQ(nullptr, FxExceptionName(0));

    char text[kCrashTextSize];
    FxFormatCrashText(text, reinterpret_cast<void*>(0x00401A2B), 0xC0000094, "INTEGER_DIVIDE_BY_ZERO");
    EXPECT_STREQ("ExceptionAddress : 00401A2B, ExceptionCode : INTEGER_DIVIDE_BY_ZERO(C0000094)", text);
    // A null address prints as 00000000 and a null name as <unknown>. The code always follows in
    // parentheses as 8 hex digits.
    FxFormatCrashText(text, nullptr, 0xE0000001, nullptr);
    EXPECT_STREQ("ExceptionAddress : 00000000, ExceptionCode : <unknown>(E0000001)", text);
}

TEST(MainFrame, BlendMixesEachChannelWithGrey)
{
    struct Case {
        COLORREF in;
        float t;
        COLORREF out;
    } cases[] = {
        {0xC0C0C0, 0.0f, 0xC0C0C0},        {0xC0C0C0, 1.0f, 0x808080},
        {0xFF0000, 0.5f, 0xBF4040},         // 255*0.5+64 = 191.5 -> 191; 0*0.5+64 = 64
        {0xAAAAAA, 30.0f / 600, 0xA7A7A7},  // 170*(1-0.05)+6.4 = 167.9 -> 167
        {0xFFFFFF, 2.0f, 0x010101},         // 255*(-1)+256 = 1
        {0x000000, -1.0f, 0x000000},        // -128 clamped to 0
        {0x12345678, 0.0f, 0x345678},       // the top byte is dropped
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, FxFrameBlend(c.in, c.t)) << std::hex << c.in << " " << c.t;
}

TEST(MainFrame, HotAreasAreSixteenPixelSquares)
{
    const int w = 630;
    struct Case {
        int dx, dy;
        FrameHotArea area;
    } cases[] = {
        {12, 7, FrameHotArea::Menu},      {27, 22, FrameHotArea::Menu},        {11, 7, FrameHotArea::None},
        {28, 7, FrameHotArea::None},      {12, 6, FrameHotArea::None},         {12, 23, FrameHotArea::None},
        {w - 28, 6, FrameHotArea::Close}, {w - 13, 21, FrameHotArea::Close},   {w - 12, 6, FrameHotArea::None},
        {w - 28, 22, FrameHotArea::None}, {w - 48, 6, FrameHotArea::Minimize}, {w - 33, 21, FrameHotArea::Minimize},
        {w - 32, 10, FrameHotArea::None}, {w - 49, 10, FrameHotArea::None},    {300, 10, FrameHotArea::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(c.area), static_cast<int>(FxFrameHotArea(c.dx, c.dy, w))) << c.dx << "," << c.dy;
}

TEST(WindowPlacement, PositionsOffEveryMonitorComeBack)
{
    const SIZE size = {630, 824};
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const POINT inside = {work.left + 10, work.top + 20};
    // A point inside the work area comes back unchanged.
    POINT p = FxPosOnMonitor(inside, size);
    EXPECT_EQ(inside.x, p.x);
    EXPECT_EQ(inside.y, p.y);

    // Each far-away point is moved so the whole 630x824 rectangle touches a monitor and starts no
    // further left or up than the work area.
    for (POINT away : {POINT{-30000, -30000}, POINT{40000, 100}, POINT{100, 40000}, POINT{-32000, -32000}}) {
        p = FxPosOnMonitor(away, size);
        RECT r = {p.x, p.y, p.x + size.cx, p.y + size.cy};
        EXPECT_NE(nullptr, MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) << away.x << "," << away.y;
        EXPECT_GE(p.x, work.left);
        EXPECT_GE(p.y, work.top);
    }
    // Partly visible is visible enough: the user put it there.
    const POINT edge = {work.right - 100, work.top + 10};
    // The window sticks out past the right edge of the work area, yet x is kept because part of it
    // is still on screen.
    p = FxPosOnMonitor(edge, size);
    EXPECT_EQ(edge.x, p.x);
}
