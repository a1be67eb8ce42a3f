// The markup view (links reported to the parent, scrolling to the end) and the About box: OK
// ends it with 1, the site link goes to the shell seam and leaves it open, other targets do
// nothing.
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "app/res/resource.h"
#include "app/ui/AboutText.h"
#include "app/ui/CAboutDlg.h"
#include "app/ui/COutDispV.h"
#include "app/ui/tests/ui_host.h"
#include "winlib/tests/window/framework_test_util.h"

using uitest::Host;

namespace {

class FakeOpener : public ShellOpener
{
public:
    void Open(HWND, const char* target) override { opened.push_back(target); }
    std::vector<std::string> opened;
};

// The centre of the first rectangle of the link with this target, after a paint; (-1, -1) if none.
POINT LinkPoint(COutDispV& view, const char* target)
{
    ::RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    for (const CStmlDisp::Link& link : view.Engine().GetLinks())
        if (link.target.StrCmp(target) == 0 && !link.rects.empty()) {
            const RECT& r = link.rects[0];
            return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
    return POINT{-1, -1};
}

void Click(HWND window, POINT p)
{
    ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
}

TEST(COutDispV, ReportsLinkClicksAndScrollsToTheEnd)
{
    Host host(300, 200);
    host.AddChild("STATIC", 40, "", 0, 0, 200, 100);
    COutDispV view;
    view.Init(host.Get(), 40);
    EXPECT_EQ(0x50000100L, view.GetWindowLongA(GWL_STYLE) & ~(WS_HSCROLL | WS_VSCROLL));
    view.SetMaxLines(100);
    view.SetTagChr('<');
    view.SetWrapToWidth(1);
    view.AddText("<a\"first target\">%s</a> and more", "link");
    host.ShowAndPaint();
    POINT p = LinkPoint(view, "first target");
    ASSERT_GE(p.x, 0);
    Host::Log().clear();
    Click(view, p);
    ASSERT_EQ(1u, Host::Log().size());
    EXPECT_EQ(static_cast<UINT>(WM_NOTIFY), Host::Log()[0].msg);
    EXPECT_EQ("first target", Host::Log()[0].text);
    // A click away from links reports no link (the static's own click notice aside).
    Host::Log().clear();
    Click(view, POINT{190, 90});
    for (const uitest::Received& r : Host::Log()) EXPECT_NE(static_cast<UINT>(WM_NOTIFY), r.msg);
    // Many lines: the vertical bar shows and stands at the end.
    for (int i = 0; i < 40; ++i) view.AddText("\nline %d", i);
    EXPECT_GT(view.GetScrollY(), 0);
    int w = 0, h = 0;
    view.Engine().Measure(static_cast<HWND>(view), &w, &h);
    RECT rc;
    ::GetClientRect(view, &rc);
    EXPECT_EQ(h - rc.bottom, view.GetScrollY());
}

// The About box with a script run once it is up (or after FEXTOR_SHOWCASE_MS, for a picture).
class ScriptedAbout : public CAboutDlg
{
public:
    ScriptedAbout(int japanese, ShellOpener* opener, std::function<void(ScriptedAbout&)> script)
        : CAboutDlg(nullptr, japanese, opener, ::GetModuleHandleA(nullptr)), m_script(std::move(script))
    {}
    BOOL OnInitDialog() override
    {
        BOOL r = CAboutDlg::OnInitDialog();
        const char* hold = std::getenv("FEXTOR_SHOWCASE_MS");
        ::SetTimer(m_hWnd, kScriptTimer, hold ? std::atoi(hold) : 50, nullptr);
        return r;
    }
    BOOL Message(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_TIMER && wParam == kScriptTimer) {
            ::KillTimer(m_hWnd, kScriptTimer);
            m_script(*this);
            return TRUE;
        }
        return CAboutDlg::Message(msg, wParam, lParam);
    }
    HWND Hwnd() const { return m_hWnd; }

private:
    static const UINT_PTR kScriptTimer = 4242;
    std::function<void(ScriptedAbout&)> m_script;
};

TEST(CAboutDlg, OkLinkEndsTheBoxWithOne)
{
    fwtest::SafetyTimer safety(20000);
    FakeOpener opener;
    bool ran = false;
    int japanese = ::GetUserDefaultUILanguage() == 0x0411;
    ScriptedAbout dlg(japanese, &opener, [&](ScriptedAbout& d) {
        ran = true;
        ASSERT_NE(nullptr, d.View());
        // Borderless, filled by the view.
        LONG style = ::GetWindowLongA(d.Hwnd(), GWL_STYLE);
        EXPECT_EQ(0, style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME));
        RECT client, view;
        ::GetClientRect(d.Hwnd(), &client);
        ::GetClientRect(*d.View(), &view);
        EXPECT_EQ(client.right, view.right);
        EXPECT_EQ(client.bottom, view.bottom);
        POINT ok = LinkPoint(*d.View(), "IDOK");
        ASSERT_GE(ok.x, 0);
        Click(*d.View(), ok);
    });
    EXPECT_EQ(1, dlg.DoModal());
    EXPECT_TRUE(ran);
    EXPECT_TRUE(opener.opened.empty());
    fwtest::DrainQueue();
}

TEST(CAboutDlg, SiteLinkGoesToTheShellAndOtherTargetsDoNothing)
{
    fwtest::SafetyTimer safety(20000);
    FakeOpener opener;
    ScriptedAbout dlg(0, &opener, [&](ScriptedAbout& d) {
        POINT site = LinkPoint(*d.View(), kAboutSiteUrl);
        ASSERT_GE(site.x, 0);
        Click(*d.View(), site);
        ASSERT_EQ(1u, opener.opened.size());
        EXPECT_STREQ(kAboutSiteUrl, opener.opened[0].c_str());
        EXPECT_TRUE(::IsWindowVisible(d.Hwnd()));
        for (const char* other : {"IDCANCEL", "ftp://example.org/", "mailto:someone@example.org", "", "idok"})
            d.OnLink(other);
        d.OnLink("http://plain.example.org/");
        EXPECT_EQ(2u, opener.opened.size());
        EXPECT_TRUE(::IsWindowVisible(d.Hwnd()));
        d.OnLink("IDOK");
    });
    EXPECT_EQ(1, dlg.DoModal());
    fwtest::DrainQueue();
}

TEST(AboutText, NamesTheProgramVersionAndSiteInBothLanguages)
{
    for (int japanese : {0, 1}) {
        std::vector<CString> pieces = AboutTextPieces(japanese, "1.2.3");
        ASSERT_EQ(8u, pieces.size());
        EXPECT_STREQ("\n<C><B(0)>\n", pieces[0]);
        EXPECT_STREQ("<C><b><c(b0a0ff)>Version 1.2.3\n", pieces[2]);
        EXPECT_GE(pieces[5].StrStr(kAboutSiteUrl), 0);
        EXPECT_GE(pieces[5].StrStr(japanese ? "サイト" : "Our site"), 0);
        EXPECT_STREQ("<C><b><c(e0e0ff)><a\"IDOK\">OK</a>\n", pieces[7]);
    }
}

}  // namespace
