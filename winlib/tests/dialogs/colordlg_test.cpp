// The colour dialog: its arithmetic, and changes made through its controls reaching the owner
// as 0x81F4 messages; cancel sends the starting colour again.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <vector>
#include "winlib/CApp.h"
#include "winlib/CColorDlg.h"
#include "winlib/CColorMath.h"
#include "winlib/resource.h"
#include "winlib/tests/window/framework_test_util.h"

namespace {

TEST(ColorMath, BrightnessRescalesBySumAndTurnsBlackGrey)
{
    // Brightness is the mean of the three components. Setting it rescales each one: (30,60,90) has
    // a mean of 60, and 120 doubles it to (60,120,180). For (200,100,0) the mean is 100, and 200
    // gives (400,200,0) with red limited to 255.
    struct Case {
        COLORREF colour;
        int brightness;
        COLORREF expected;
    } cases[] = {
        {RGB(30, 60, 90), 120, RGB(60, 120, 180)},  {RGB(200, 100, 0), 200, RGB(255, 200, 0)},  // limited to 255
        {RGB(0, 0, 0), 100, RGB(100, 100, 100)},     // black has no hue: a grey
        {RGB(0, 0, 0) | 0x80000000, 0, 0x80000000},  // alpha kept
        {RGB(10, 20, 30), 0, RGB(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSetColorBrightness(c.colour, c.brightness), c.expected) << std::hex << c.colour;
    // (30 + 60 + 90) / 3 = 60.
    EXPECT_EQ(CGetColorBrightness(RGB(30, 60, 90)), 60);
}

TEST(ColorMath, HueWheelAndField)
{
    // 256 steps per sixth of the wheel lead through yellow, green, cyan, blue and magenta, and
    // 1536 comes back to red. -256 wraps round to magenta.
    EXPECT_EQ(CGetHueColor(0), RGB(255, 0, 0));
    EXPECT_EQ(CGetHueColor(256), RGB(255, 255, 0));
    EXPECT_EQ(CGetHueColor(512), RGB(0, 255, 0));
    EXPECT_EQ(CGetHueColor(768), RGB(0, 255, 255));
    EXPECT_EQ(CGetHueColor(1024), RGB(0, 0, 255));
    EXPECT_EQ(CGetHueColor(1280), RGB(255, 0, 255));
    EXPECT_EQ(CGetHueColor(1536), RGB(255, 0, 0));
    EXPECT_EQ(CGetHueColor(-256), RGB(255, 0, 255));
    // The top row of the field is the pure hue at x 0 and the bottom row (49 of 50) is white. A
    // field of zero size gives black.
    EXPECT_EQ(CGetHueFieldColor(0, 0, 100, 50), RGB(255, 0, 0));
    EXPECT_EQ(CGetHueFieldColor(0, 49, 100, 50), RGB(255, 255, 255));
    EXPECT_EQ(CGetHueFieldColor(5, 5, 0, 0), RGB(0, 0, 0));
}

// The colours received by the owner in order. Each Owner clears the list when it is built.
std::vector<COLORREF> g_sent;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Records the colour carried in lParam of each change message.
    if (msg == CColorDlgChanged) {
        g_sent.push_back(static_cast<COLORREF>(lParam));
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A hidden owner window that records the colours it is sent.
class Owner
{
public:
    Owner()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "GroveColourOwner";
        ::RegisterClassA(&wc);
        m_hwnd = ::CreateWindowA("GroveColourOwner", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                 nullptr);
        g_sent.clear();
    }
    ~Owner() { ::DestroyWindow(m_hwnd); }
    HWND Get() const { return m_hwnd; }

private:
    HWND m_hwnd;
};

// Runs script once the dialog is up, inside its own message handling, then ends it with press.
class ScriptedColorDlg : public CColorDlg
{
public:
    ScriptedColorDlg(HWND owner, int withAlpha) : CColorDlg(owner, "Colour test", withAlpha) {}
    BOOL OnInitDialog() override
    {
        BOOL result = CColorDlg::OnInitDialog();
        // Posted rather than run now, so the script runs from the dialog's message loop once
        // initialisation has returned.
        PostMessageA(WM_APP, 0, 0);
        return result;
    }
    BOOL Message(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_APP) {
            if (script) script(m_hWnd);
            ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED), 0);
            return TRUE;
        }
        return CColorDlg::Message(msg, wParam, lParam);
    }
    std::function<void(HWND)> script;
    int press = IDOK;
};

void Key(HWND control, UINT key)
{
    ::SendMessageA(control, WM_KEYDOWN, key, 0);
    ::SendMessageA(control, WM_KEYUP, key, 0);
}

void Click(HWND control, int x, int y)
{
    ::SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

class ColorDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { fwtest::DrainQueue(); }
    void TearDown() override { fwtest::DrainQueue(); }
    CApp app;
    Owner owner;
};

TEST_F(ColorDlgTest, EveryControlSendsTheNewColour)
{
    ScriptedColorDlg dlg(owner.Get(), 1);
    // Starts from red 10, green 20, blue 30 and alpha 255.
    dlg.SetColor(10, 20, 30, 255);
    struct Step {
        const char* what;
        std::function<void(HWND)> act;
        COLORREF expected;
    };
    // Expected values carry alpha in the top byte. For example, 0xFF1E140B is alpha 255, blue 30,
    // green 20 and red 11 after one step right on red. Each step starts from the colour the one
    // before it left. The web text "#102030FF" gives 0xFF302010, so the text reads red, green,
    // blue, alpha.
    std::vector<Step> steps = {
        {"red track bar, one step right", [](HWND d) { Key(::GetDlgItem(d, IDC_COL_RTRACK), VK_RIGHT); }, 0xFF1E140B},
        {"green number typed", [](HWND d) { ::SetDlgItemTextA(d, IDC_COL_GEDIT, "200"); }, 0xFF1EC80B},
        {"blue up arrow",
         [](HWND d) {
             HWND spin = ::GetDlgItem(d, IDC_COL_BSPIN);
             RECT rc;
             ::GetClientRect(spin, &rc);
             // A click at the top of the spin is the up arrow, which raises blue from 30 to 31
             // (0x1F).
             Click(spin, rc.right / 2, 1);
         },
         0xFF1FC80B},
        {"web colour typed", [](HWND d) { ::SetDlgItemTextA(d, IDC_COL_WEB, "#102030FF"); }, 0xFF302010},
        {"hue field top-left", [](HWND d) { Click(::GetDlgItem(d, IDC_COL_HUE), 0, 0); }, 0xFF0000FF},
        {"alpha bar left end", [](HWND d) { Click(::GetDlgItem(d, IDC_COL_ABAR), 0, 2); }, 0x000000FF},
        {"black", [](HWND d) { ::SetDlgItemTextA(d, IDC_COL_WEB, "#000000FF"); }, 0xFF000000},
        {"brightness of black",
         [](HWND d) {
             HWND track = ::GetDlgItem(d, IDC_COL_BRIGHT);
             ::SendMessageA(track, TBM_SETPOS, TRUE, 99);
             Key(track, VK_RIGHT);
         },
         0xFF646464},
    };
    // For each step, the last colour sent and how many were sent.
    std::vector<COLORREF> last(steps.size(), 0);
    std::vector<size_t> counts(steps.size(), 0);
    dlg.script = [&](HWND d) {
        for (size_t i = 0; i < steps.size(); ++i) {
            size_t before = g_sent.size();
            steps[i].act(d);
            counts[i] = g_sent.size() - before;
            // If a step sends nothing, this keeps the previous colour, and the count check fails.
            if (!g_sent.empty()) last[i] = g_sent.back();
        }
    };
    // DoModal answers 1 when the dialog ends with OK.
    EXPECT_EQ(dlg.DoModal(), 1);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_GE(counts[i], 1u) << steps[i].what;
        EXPECT_EQ(last[i], steps[i].expected) << steps[i].what << std::hex << " got " << last[i];
    }
    EXPECT_EQ(dlg.GetColor(), 0xFF646464u);
    EXPECT_EQ(dlg.GetColR(), 100);
    EXPECT_EQ(dlg.GetColA(), 255);
}

TEST_F(ColorDlgTest, CancelSendsTheStartingColourAndAnswersZero)
{
    ScriptedColorDlg dlg(owner.Get(), 0);
    // The one-argument SetColor with no alpha, since this dialog is built without an alpha row.
    dlg.SetColor(RGB(1, 2, 3));
    HWND alphaTrackVisible = nullptr;
    dlg.script = [&](HWND d) {
        ::SetDlgItemTextA(d, IDC_COL_REDIT, "250");
        // Records the dialog only if the alpha track is visible. It should stay null.
        if (::IsWindowVisible(::GetDlgItem(d, IDC_COL_ATRACK))) alphaTrackVisible = d;
    };
    dlg.press = IDCANCEL;
    EXPECT_EQ(dlg.DoModal(), 0);
    ASSERT_GE(g_sent.size(), 2u);
    // The colour typed in comes second to last, and cancel then sends the starting colour again.
    EXPECT_EQ(g_sent[g_sent.size() - 2], RGB(250, 2, 3));
    EXPECT_EQ(g_sent.back(), RGB(1, 2, 3));
    EXPECT_EQ(dlg.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(alphaTrackVisible, nullptr) << "no alpha row without alpha";
}

}  // namespace
