// Tests of dialogs: modal ending through OK and Cancel, the handlers a dialog receives, and the
// lifetime of modeless dialogs.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <ostream>
#include <string>
#include <vector>
#include "winlib/CApp.h"
#include "winlib/CDc.h"
#include "winlib/CDlg.h"
#include "winlib/tests/window/framework_test_res.h"
#include "winlib/tests/window/framework_test_util.h"

namespace {

// The safety timer's id and result differ from the results the tests expect (1, 0 and 3), so a
// dialog that only the timer ended fails the result check.
const int kSafetyTimerId = 99;
const int kSafetyResult = -5;

// Records handler calls; a timer ends a dialog that nothing else ends.
class LogDlg : public CDlg
{
public:
    explicit LogDlg(int templateId = IDD_FW_MODAL) : CDlg(templateId, nullptr, nullptr) {}
    // Each dialog starts a 5000 ms timer that ends it if the test's own steps fail to. The onInit
    // hook then acts inside the modal loop once the dialog exists, and TRUE keeps the default
    // initial focus.
    BOOL OnInitDialog() override
    {
        log.push_back("init");
        ::SetTimer(*this, kSafetyTimerId, 5000, nullptr);
        if (onInit) onInit(*this);
        return TRUE;
    }
    void OnCommand(int id, int code) override
    {
        // Only ids 1, 2 and 33 are logged, so the log shows just the commands the tests send.
        if (id == IDOK || id == IDCANCEL || id == 33)
            log.push_back("command " + std::to_string(id) + " " + std::to_string(code));
    }
    void IdOk() override
    {
        log.push_back("idok");
        // The base IdOk ends a modal dialog with 1 and leaves a modeless one open, as the OK test
        // on a modeless dialog expects.
        CDlg::IdOk();
    }
    void IdCancel() override
    {
        log.push_back("idcancel");
        CDlg::IdCancel();
    }
    void OnNotify(int id, NMHDR* header) override
    {
        log.push_back("notify " + std::to_string(id) + " " + std::to_string(header->code));
    }
    void OnPaint(CDc&) override { painted = true; }
    void OnSize(int, int width, int height) override
    {
        sizeW = width;
        sizeH = height;
    }
    void OnClose() override
    {
        log.push_back("close");
        // Result 3 tells an ending through WM_CLOSE apart from OK (1) and Cancel (0).
        EndDialog(3);
    }
    void OnDestroy() override { log.push_back("destroy"); }
    BOOL Message(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The safety timer is handled ahead of the base so that it ends the dialog whatever else
        // the dialog does.
        if (msg == WM_TIMER && wParam == kSafetyTimerId) {
            ::KillTimer(*this, kSafetyTimerId);
            EndDialog(kSafetyResult);
            return TRUE;
        }
        if (msg == WM_APP && onApp) {
            onApp(*this);
            return TRUE;
        }
        return CDlg::Message(msg, wParam, lParam);
    }
    std::vector<std::string> log;
    bool painted = false;
    int sizeW = -1, sizeH = -1;
    // The hooks are plain function pointers, so the tests' lambdas must be captureless; a value
    // they need is passed through a global such as g_key.
    void (*onInit)(LogDlg&) = nullptr;
    void (*onApp)(LogDlg&) = nullptr;
};

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override { fwtest::DrainQueue(); }
    void TearDown() override { fwtest::DrainQueue(); }
    // The CApp member gives each test an application object whose modeless list the assertions
    // query.
    CApp app;
};

struct KeyCase {
    WPARAM key;
    const char* command;
    const char* handler;
    INT_PTR result;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.handler;
}

class ModalKeys : public DialogTest, public ::testing::WithParamInterface<KeyCase>
{};

WPARAM g_key = 0;

TEST_P(ModalKeys, KeyCallsOnCommandThenTheHandlerThatEndsTheDialog)
{
    const KeyCase& c = GetParam();
    g_key = c.key;
    // The key is posted to the first edit, not to the dialog itself, from OnInitDialog.
    LogDlg dlg;
    // The key goes through the dialog's own modal loop, as a typed key would.
    dlg.onInit = [](LogDlg& d) { ::PostMessageA(::GetDlgItem(d, IDC_FW_EDIT1), WM_KEYDOWN, g_key, 1); };
    EXPECT_EQ(c.result, dlg.DoModal());
    // The log must show OnCommand for the key before the OK or Cancel handler, and destruction
    // last.
    EXPECT_EQ((std::vector<std::string>{"init", c.command, c.handler, "destroy"}), dlg.log);
    EXPECT_FALSE(dlg.IsValid());
}

// Return becomes command IDOK (1) with code 0 and ends the dialog with 1; Escape becomes IDCANCEL
// (2) and ends it with 0.
INSTANTIATE_TEST_SUITE_P(Cases, ModalKeys,
                         ::testing::Values(KeyCase{VK_RETURN, "command 1 0", "idok", 1},
                                           KeyCase{VK_ESCAPE, "command 2 0", "idcancel", 0}));

TEST_F(DialogTest, ModalDialogReceivesSizeNotifyPaintAndClose)
{
    LogDlg dlg;
    dlg.onInit = [](LogDlg& d) { ::PostMessageA(d, WM_APP, 0, 0); };
    dlg.onApp = [](LogDlg& d) {
        // The dialog loop shows the dialog only once its queue is empty; this message came first.
        ::ShowWindow(d, SW_SHOW);
        ::SetWindowPos(d, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
        // The NMHDR fields are the sender window, id 33 and code 12, which OnNotify logs as
        // "notify 33 12".
        NMHDR header = {d, 33, 12};
        ::SendMessageA(d, WM_NOTIFY, 33, reinterpret_cast<LPARAM>(&header));
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(33, 0), 0);
        ::InvalidateRect(d, nullptr, TRUE);
        ::UpdateWindow(d);
        ::PostMessageA(d, WM_CLOSE, 0, 0);
    };
    // 3 is the result OnClose passes to EndDialog, so the posted WM_CLOSE is what ended the
    // dialog.
    EXPECT_EQ(3, dlg.DoModal());
    EXPECT_EQ((std::vector<std::string>{"init", "notify 33 12", "command 33 0", "close", "destroy"}), dlg.log);
    EXPECT_TRUE(dlg.painted);
    EXPECT_GT(dlg.sizeW, 0);
    EXPECT_GT(dlg.sizeH, 0);
}

// Template 9999 does not exist: DoModal returns -1, Create leaves the object without a window, and
// the modeless list gains no null entry.
TEST_F(DialogTest, MissingTemplateFailsWithoutAttaching)
{
    LogDlg modal(9999);
    EXPECT_EQ(-1, modal.DoModal());
    LogDlg modeless(9999);
    modeless.Create(0);
    EXPECT_FALSE(modeless.IsValid());
    EXPECT_EQ(-1, app.MsgFindDlg(nullptr));
}

// On a modeless dialog, the IdOk and IdCancel handlers run for OK and Cancel, but the window stays
// open.
TEST_F(DialogTest, OkOnAModelessDialogLeavesItOpen)
{
    LogDlg dlg(IDD_FW_MODELESS);
    dlg.Create(0);
    ASSERT_TRUE(dlg.IsValid());
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(::IsWindow(dlg));
    EXPECT_EQ((std::vector<std::string>{"init", "command 1 0", "idok", "command 2 0", "idcancel"}), dlg.log);
}

// A modeless dialog leaves the app's list both through Destroy and when its object goes out of
// scope; in the second case the window is destroyed and the handle is gone from the CWnd list too.
TEST_F(DialogTest, ModelessDialogLeavesTheListWhenDestroyedOrDeleted)
{
    HWND first, second;
    {
        LogDlg dlg(IDD_FW_MODELESS);
        dlg.Create(0);
        first = dlg;
        EXPECT_EQ(0, app.MsgFindDlg(first));
        dlg.Destroy();
        EXPECT_EQ(-1, app.MsgFindDlg(first));
        EXPECT_EQ("destroy", dlg.log.back());
    }
    {
        LogDlg dlg(IDD_FW_MODELESS);
        dlg.Create(0);
        second = dlg;
        EXPECT_EQ(0, app.MsgFindDlg(second));
    }
    EXPECT_FALSE(::IsWindow(second));
    EXPECT_EQ(-1, app.MsgFindDlg(second));
    EXPECT_EQ(nullptr, CWnd::SearchList(second));
}

TEST_F(DialogTest, NcPaintResultTellsWhetherTheDialogPaintedItsFrame)
{
    struct NcDlg : LogDlg {
        NcDlg() : LogDlg(IDD_FW_MODELESS) {}
        int OnNcPaint(CDc& dc) override
        {
            dcType = ::GetObjectType(static_cast<HDC>(dc));
            return paints;
        }
        int paints = 0;
        DWORD dcType = 0;
    };
    // OnNcPaint returning 0 makes the dialog function return FALSE, so default frame painting
    // runs. Any nonzero value, 7 here, gives TRUE. Create(1) keeps these dialogs out of the
    // modeless list.
    for (int paints : {0, 7}) {
        NcDlg dlg;
        dlg.paints = paints;
        dlg.Create(1);
        ASSERT_TRUE(dlg.IsValid());
        // For WM_NCPAINT, wParam 1 means the whole window region. The recorded type OBJ_DC shows
        // that OnNcPaint received a real device context.
        EXPECT_EQ(paints ? TRUE : FALSE, CDlgDialogFunc(dlg, WM_NCPAINT, 1, 0)) << paints;
        EXPECT_EQ(static_cast<DWORD>(OBJ_DC), dlg.dcType);
        // Painting returns 1 without passing the message on.
        EXPECT_EQ(TRUE, CDlgDialogFunc(dlg, WM_PAINT, 0, 0));
        EXPECT_TRUE(dlg.painted);
        dlg.Destroy();
    }
}

TEST_F(DialogTest, SetDlgRetStoresTheMessageResult)
{
    LogDlg dlg(IDD_FW_MODELESS);
    dlg.Create(1);
    ASSERT_TRUE(dlg.IsValid());
    // SetDlgRet writes DWLP_MSGRESULT, the window slot holding the result a dialog procedure hands
    // back for the message being processed.
    dlg.SetDlgRet(1234);
    EXPECT_EQ(1234, ::GetWindowLongA(dlg, DWLP_MSGRESULT));
}

TEST_F(DialogTest, PropertyPageFindsItsObjectInThePageRecord)
{
    LogDlg page(IDD_FW_PAGE);
    PROPSHEETPAGEA psp = {};
    psp.dwSize = sizeof psp;
    psp.hInstance = ::GetModuleHandleA(nullptr);
    psp.pszTemplate = MAKEINTRESOURCEA(IDD_FW_PAGE);
    psp.pfnDlgProc = CPropDlgDialogFunc;
    // The page record's lParam carries the page object, and CPropDlgDialogFunc uses it to attach
    // the object to the page window.
    psp.lParam = reinterpret_cast<LPARAM>(&page);
    PROPSHEETHEADERA psh = {};
    psh.dwSize = sizeof psh;
    // With PSH_MODELESS, PropertySheetA returns the sheet window at once instead of running its
    // own modal loop.
    psh.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
    psh.hInstance = ::GetModuleHandleA(nullptr);
    psh.pszCaption = "sheet";
    psh.nPages = 1;
    psh.ppsp = &psp;
    HWND sheet = reinterpret_cast<HWND>(::PropertySheetA(&psh));
    ASSERT_NE(nullptr, sheet);
    // Destroying the sheet afterwards destroys the page as well, which detaches the object and
    // logs "destroy" last.
    ASSERT_TRUE(page.IsValid());
    EXPECT_EQ("init", page.log.front());
    EXPECT_EQ(&page, CWnd::SearchList(page));
    ::DestroyWindow(sheet);
    EXPECT_FALSE(page.IsValid());
    EXPECT_EQ("destroy", page.log.back());
}

}  // namespace
