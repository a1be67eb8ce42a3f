// The automatic tool tip: showing and hiding, hover from the host's own messages, and the table
// of subclassed hosts.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include "winlib/CATip.h"
#include "winlib/tests/controls/controls_host.h"

namespace {

using ctltest::Host;

// Returns the text of the tip's first tool.
std::string TipText(HWND tip)
{
    char text[256] = "";
    TTTOOLINFOA info = {};
    info.cbSize = sizeof info;
    ::SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&info));
    info.lpszText = text;
    ::SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    return text;
}

TEST(AutoTip, ShowsAtAPointAndHides)
{
    Host host(200, 100, true);
    CATip tip;
    // With 0 as the second argument the host is not subclassed, so the host count below stays 0.
    // Init returns 0 on success.
    ASSERT_EQ(0, tip.Init(host, 0, 50));
    ASSERT_TRUE(::IsWindow(tip));
    EXPECT_EQ(host.Get(), ::GetWindow(tip, GW_OWNER));
    EXPECT_TRUE(tip.GetWindowLongA(GWL_STYLE) & TTS_ALWAYSTIP);
    // The tip is expected to have a maximum width of 1024 and initial and auto-pop delays of
    // 0xFFFF, so it does not appear or vanish on its own timers.
    EXPECT_EQ(1024, ::SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0));
    EXPECT_EQ(0xFFFF, ::SendMessageA(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
    EXPECT_EQ(0xFFFF, ::SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
    EXPECT_EQ(0, CATip::GetHostCount());
    POINT at = {300, 200};
    tip.ShowTip("Shown text", &at);
    ctltest::Drain();
    EXPECT_TRUE(::IsWindowVisible(tip));
    EXPECT_EQ("Shown text", TipText(tip));
    RECT rc;
    ::GetWindowRect(tip, &rc);
    // The tip's corner should land within 2 pixels of the screen point given to ShowTip.
    EXPECT_NEAR(300, rc.left, 2);
    EXPECT_NEAR(200, rc.top, 2);
    tip.HideTip();
    ctltest::Drain();
    EXPECT_FALSE(::IsWindowVisible(tip));
}

TEST(AutoTip, HostMessagesShowTheTextOnHoverAndHideOnLeave)
{
    Host host(200, 100, true);
    // Counts the mouse moves that reach the host's own handler through the subclass.
    int hostMoves = 0;
    host.hook = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_MOUSEMOVE) ++hostMoves;
        return false;
    };
    CATip tip;
    // A second argument of 1 subclasses the host and adds it to the shared host table.
    ASSERT_EQ(0, tip.Init(host, 1, 50));
    EXPECT_EQ(1, CATip::GetHostCount());
    // SetText formats its arguments in printf style.
    tip.SetText("item %d", 7);
    EXPECT_STREQ("item 7", tip.GetText());
    ::SendMessageA(host, WM_MOUSEMOVE, 0, ctltest::Point(5, 5));
    EXPECT_EQ(1, hostMoves) << "the host still gets its messages";
    ::SendMessageA(host, WM_MOUSEHOVER, 0, ctltest::Point(5, 5));
    ctltest::Drain();
    EXPECT_TRUE(::IsWindowVisible(tip));
    EXPECT_EQ("item 7", TipText(tip));
    ::SendMessageA(host, WM_MOUSELEAVE, 0, 0);
    ctltest::Drain();
    EXPECT_FALSE(::IsWindowVisible(tip));
    host.hook = nullptr;
}

TEST(AutoTip, HostTableIsCleanedByEitherSide)
{
    Host host;
    // The host's own window procedure, kept so the test can check that it is restored.
    WNDPROC own = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC));
    {
        CATip tip;
        ASSERT_EQ(0, tip.Init(host, 1, 100));
        EXPECT_EQ(1, CATip::GetHostCount());
        EXPECT_NE(own, reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC)));
        // Init again lets go of the first subclassing before taking the host again.
        ASSERT_EQ(0, tip.Init(host, 1, 100));
        EXPECT_EQ(1, CATip::GetHostCount());
    }
    // The destructor removed the table entry and put the original procedure back.
    EXPECT_EQ(0, CATip::GetHostCount());
    EXPECT_EQ(own, reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC)));

    // The host goes first: its entry leaves the table and the tip forgets it.
    Host shortLived;
    CATip tip;
    ASSERT_EQ(0, tip.Init(shortLived, 1, 100));
    EXPECT_EQ(1, CATip::GetHostCount());
    ::DestroyWindow(shortLived);
    EXPECT_EQ(0, CATip::GetHostCount());
    EXPECT_EQ(nullptr, tip.GetHost());
    EXPECT_FALSE(tip.IsWindow()) << "the tip window went with its owner";
}

TEST(AutoTip, SecondTipOnTheSameHostTakesItOver)
{
    Host host(200, 100, true);
    WNDPROC own = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC));
    int moves = 0;
    host.hook = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_MOUSEMOVE) ++moves;
        return false;
    };
    {
        CATip first, second;
        ASSERT_EQ(0, first.Init(host, 1, 100));
        // The second Init on the same host takes the one table entry. The first tip loses its host
        // and the count stays 1.
        ASSERT_EQ(0, second.Init(host, 1, 100));
        EXPECT_EQ(1, CATip::GetHostCount());
        EXPECT_EQ(nullptr, first.GetHost());
        EXPECT_EQ(host.Get(), second.GetHost());
        // Were both chained on the shared procedure, this message would never come back.
        ::SendMessageA(host, WM_MOUSEMOVE, 0, ctltest::Point(3, 3));
        // Exactly one move reached the host's handler, so the message did not go round the
        // procedures again.
        EXPECT_EQ(1, moves);
        second.SetText("second");
        ::SendMessageA(host, WM_MOUSEHOVER, 0, ctltest::Point(3, 3));
        ctltest::Drain();
        EXPECT_TRUE(::IsWindowVisible(second));
        // Only the tip that now holds the host shows on hover.
        EXPECT_FALSE(::IsWindowVisible(first));
    }
    EXPECT_EQ(0, CATip::GetHostCount());
    EXPECT_EQ(own, reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC)));
    host.hook = nullptr;
}

TEST(AutoTip, LongTextIsCutAtAWholeCharacter)
{
    Host host;
    CATip tip;
    ASSERT_EQ(0, tip.Init(host, 0, 100));
    // 1022 single bytes and then a double-byte character that would end at byte 1024.
    std::string text(1022, 'a');
    text += "\x82\xa0";
    tip.SetText("%s", text.c_str());
    // The double-byte character is dropped whole rather than split, leaving the 1022 single bytes.
    EXPECT_EQ(1022, tip.GetText().GetLength());
}

}  // namespace
