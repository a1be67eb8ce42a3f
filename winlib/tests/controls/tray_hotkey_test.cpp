// The tray icon through a recording shell seam (retries, texts cut at whole characters,
// events) and the global hot key.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <cstring>
#include <string>
#include <vector>
#include "winlib/CHotKey.h"
#include "winlib/CTaskTray.h"
#include "winlib/tests/controls/controls_host.h"

namespace {

using ctltest::Host;

// Stands in for the shell. It records every notification and wait, and it can make a set number of
// NIM_ADD calls fail.
class RecordingShell : public CTaskTray::Shell
{
public:
    BOOL Notify(DWORD message, void* data) override
    {
        NOTIFYICONDATAA copy;
        // Keeps a copy of the whole structure, so the checks can read its fields after the
        // caller's data has gone.
        memcpy(&copy, data, sizeof copy);
        calls.push_back(Call{message, copy});
        // Only NIM_ADD can fail, and each failure uses up one count, so failures = n makes the
        // first n adds fail.
        if (message == NIM_ADD && failures > 0) {
            --failures;
            return FALSE;
        }
        return TRUE;
    }
    void Wait(DWORD ms) override { waited.push_back(ms); }
    void Report(HWND, const char* text) override { reports.push_back(text); }
    struct Call {
        DWORD message;
        NOTIFYICONDATAA data;
    };
    std::vector<Call> calls;
    std::vector<DWORD> waited;
    std::vector<std::string> reports;
    int failures = 0;
};

class TrayIcon : public ::testing::Test
{
protected:
    // Sends every tray call to the recorder for the length of one test. TearDown resets it to
    // nullptr.
    void SetUp() override { CTaskTray::SetShell(&shell); }
    void TearDown() override { CTaskTray::SetShell(nullptr); }
    RecordingShell shell;
    Host host;
};

TEST_F(TrayIcon, RegistersWithTheRecordAndVersionThree)
{
    CTaskTray tray;
    // Init takes the host, the icon id 7, 9999 and the tip text. On success it makes exactly two
    // shell calls, the add and then the version.
    ASSERT_EQ(0, tray.Init(host, 7, 9999, "Tip"));
    ASSERT_EQ(2u, shell.calls.size());
    const NOTIFYICONDATAA& add = shell.calls[0].data;
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), shell.calls[0].message);
    EXPECT_EQ(508u, add.cbSize);
    EXPECT_EQ(static_cast<HWND>(host), add.hWnd);
    EXPECT_EQ(7u, add.uID);
    EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), add.uFlags);
    // The callback message recorded at registration. TaskMessage later answers only for this same
    // value.
    EXPECT_EQ(0x5F4u, add.uCallbackMessage);
    EXPECT_STREQ("Tip", add.szTip);
    EXPECT_EQ(static_cast<DWORD>(NIM_SETVERSION), shell.calls[1].message);
    EXPECT_EQ(3u, shell.calls[1].data.uVersion);
    EXPECT_TRUE(shell.waited.empty());
    EXPECT_EQ(static_cast<HWND>(host), tray.GetHost());
    // Delete sends NIM_DELETE and clears the host.
    tray.Delete();
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), shell.calls.back().message);
    EXPECT_EQ(nullptr, tray.GetHost());
}

TEST_F(TrayIcon, RetriesEightTimesThenReportsAndGoesOnWithoutIcon)
{
    struct Case {
        int failures, result, adds, waits, reports;
    } cases[] = {{3, 0, 4, 3, 0}, {7, 0, 8, 7, 0}, {8, -1, 8, 7, 1}};
    for (const Case& c : cases) {
        shell.calls.clear();
        shell.waited.clear();
        shell.reports.clear();
        shell.failures = c.failures;
        CTaskTray tray;
        EXPECT_EQ(c.result, tray.Init(host, 1, 1, "My tool")) << c.failures;
        int adds = 0;
        for (const auto& call : shell.calls) adds += call.message == NIM_ADD;
        EXPECT_EQ(c.adds, adds) << c.failures;
        EXPECT_EQ(static_cast<size_t>(c.waits), shell.waited.size()) << c.failures;
        for (DWORD ms : shell.waited) EXPECT_EQ(1000u, ms);
        ASSERT_EQ(static_cast<size_t>(c.reports), shell.reports.size()) << c.failures;
        if (c.reports) {
            // The report quotes the tip text.
            EXPECT_NE(std::string::npos, shell.reports[0].find("'My tool'"));
            EXPECT_EQ(nullptr, tray.GetHost());
        }
    }
}

// Returns 1 only when the text splits into complete characters. Walking by lead bytes reaches
// exactly the end only if the last character is complete.
int WholeChars(const char* text)
{
    int at = 0, n = static_cast<int>(strlen(text));
    while (at < n) at += ::IsDBCSLeadByteEx(932, static_cast<BYTE>(text[at])) ? 2 : 1;
    return at == n;
}

TEST_F(TrayIcon, TextsAreCutAtWholeCharactersToTheirFields)
{
    // Each text: one single byte and then double-byte characters, so every even cut splits one.
    std::string tip = "a", title = "a", text = "a";
    // Each string is 1 + 200 × 2 = 401 bytes, longer than every field it is cut to.
    for (int i = 0; i < 200; ++i) tip += "\x82\xa0", title += "\x82\xa0", text += "\x82\xa0";
    CTaskTray tray;
    ASSERT_EQ(0, tray.Init(host, 1, 1, tip.c_str()));
    const NOTIFYICONDATAA& add = shell.calls[0].data;
    // 127 bytes is "a" followed by 63 two-byte characters.
    EXPECT_EQ(127u, strlen(add.szTip));
    EXPECT_TRUE(WholeChars(add.szTip));
    tray.Info(title.c_str(), text.c_str(), CTaskTray::IconWarning, nullptr);
    const NOTIFYICONDATAA& info = shell.calls.back().data;
    EXPECT_EQ(static_cast<UINT>(NIF_INFO), info.uFlags);
    // 63 bytes is "a" plus 31 characters, and the 255 bytes below are "a" plus 127 characters.
    EXPECT_EQ(63u, strlen(info.szInfoTitle));
    EXPECT_EQ(255u, strlen(info.szInfo));
    EXPECT_TRUE(WholeChars(info.szInfoTitle));
    EXPECT_TRUE(WholeChars(info.szInfo));
    EXPECT_EQ(10000u, info.uTimeout);
    EXPECT_EQ(static_cast<DWORD>(NIIF_WARNING), info.dwInfoFlags);

    // The failure report: a tip too long for the 1024-byte message is cut at a whole character.
    shell.failures = 8;
    std::string huge = "b";
    // 1 + 600 × 2 = 1201 bytes, more than the report may hold.
    for (int i = 0; i < 600; ++i) huge += "\x82\xa0";
    CTaskTray failing;
    EXPECT_EQ(-1, failing.Init(host, 2, 1, huge.c_str()));
    ASSERT_EQ(1u, shell.reports.size());
    EXPECT_LE(shell.reports[0].size(), 1023u);
    EXPECT_TRUE(WholeChars(shell.reports[0].c_str()));
}

TEST_F(TrayIcon, BalloonKindsAndEmptyTitle)
{
    CTaskTray tray;
    ASSERT_EQ(0, tray.Init(host, 1, 1, "t"));
    // The same user icon is passed in every case. Only the IconUser case is expected to forward
    // it.
    HICON user = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    struct Case {
        CTaskTray::Icon kind;
        DWORD flags;
    } cases[] = {{CTaskTray::IconError, NIIF_ERROR},
                 {CTaskTray::IconInfo, NIIF_INFO},
                 {CTaskTray::IconNone, NIIF_NONE},
                 {CTaskTray::IconUser, NIIF_USER},
                 {CTaskTray::IconWarning, NIIF_WARNING}};
    for (const Case& c : cases) {
        tray.Info("Title", "Text", c.kind, user);
        EXPECT_EQ(c.flags, shell.calls.back().data.dwInfoFlags) << c.kind;
        EXPECT_EQ(c.kind == CTaskTray::IconUser ? user : nullptr, shell.calls.back().data.hBalloonIcon);
    }
    size_t before = shell.calls.size();
    // Sent after the loop, so before counts every earlier call. An empty title sends nothing to
    // the shell.
    tray.Info("", "Text", CTaskTray::IconInfo, nullptr);
    EXPECT_EQ(before, shell.calls.size()) << "an empty title changes nothing";
}

// Appends one letter for each tray callback, so the order of events can be compared as a string.
class EventTray : public CTaskTray
{
public:
    void OnClick(POINT*) override { events += "c"; }
    void OnDblClick(POINT*) override { events += "d"; }
    void OnRClick(POINT*) override { events += "r"; }
    void OnBalloonClick(POINT*) override { events += "b"; }
    void OnBalloonTimeOut(POINT*) override { events += "t"; }
    std::string events;
};

TEST_F(TrayIcon, CallbackEventsAndShellRestart)
{
    EventTray tray;
    ASSERT_EQ(0, tray.Init(host, 4, 1, "tip"));
    struct Case {
        LPARAM what;
        const char* events;
        bool modifies;
    } cases[] = {
        {WM_LBUTTONUP, "c", false},         {WM_LBUTTONDBLCLK, "cd", false},       {WM_RBUTTONUP, "cdr", false},
        {NIN_BALLOONTIMEOUT, "cdrt", true}, {NIN_BALLOONUSERCLICK, "cdrtb", true}, {NIN_BALLOONHIDE, "cdrtb", true},
        {WM_MOUSEMOVE, "cdrtb", false},
    };
    for (const Case& c : cases) {
        size_t before = shell.calls.size();
        EXPECT_EQ(1, tray.TaskMessage(0x5F4, 4, c.what));
        EXPECT_EQ(c.events, tray.events);
        EXPECT_EQ(c.modifies, shell.calls.size() > before) << c.what;
        if (c.modifies) EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), shell.calls.back().message);
    }
    // A different icon id or a different message answers 0 and runs no callback.
    EXPECT_EQ(0, tray.TaskMessage(0x5F4, 5, WM_LBUTTONUP)) << "another icon";
    EXPECT_EQ(0, tray.TaskMessage(WM_USER, 4, WM_LBUTTONUP));

    // After RestoreInit, the registered TaskbarCreated message makes the tray add its icon again
    // with the saved tip.
    CTaskTray::RestoreInit();
    UINT restarted = ::RegisterWindowMessageA("TaskbarCreated");
    shell.calls.clear();
    EXPECT_EQ(1, tray.TaskMessage(restarted, 0, 0));
    ASSERT_FALSE(shell.calls.empty());
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), shell.calls[0].message);
    EXPECT_STREQ("tip", shell.calls[0].data.szTip);
    // When the re-add fails all eight tries, the tray reports once and drops its host, yet still
    // answers 1.
    shell.failures = 8;
    EXPECT_EQ(1, tray.TaskMessage(restarted, 0, 0));
    ASSERT_EQ(1u, shell.reports.size());
    EXPECT_EQ(nullptr, tray.GetHost());

    tray.Set(-1, "");
    // CopyIcon gives the tray its own handle, separate from the shared system icon.
    HICON replaced = ::CopyIcon(::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)));
    tray.Set(replaced, "new tip");
    EXPECT_EQ(replaced, tray.GetIcon());
    EXPECT_STREQ("new tip", tray.GetTip());
    tray.Set(-1, "");
    // Set with -1 and an empty string leaves both the icon and the tip as they were.
    EXPECT_EQ(replaced, tray.GetIcon()) << "a negative identifier keeps the icon";
    EXPECT_STREQ("new tip", tray.GetTip()) << "an empty tip keeps the tip";
}

TEST(HotKey, RegistersRecognisesAndRemoves)
{
    Host host;
    CHotKey key;
    EXPECT_EQ(0, key.GetHotKey(WM_HOTKEY, 1)) << "not registered";
    // Init takes the window, the id 0x51, the modifiers and the key, and returns 0 on success.
    ASSERT_EQ(0, key.Init(host, 0x51, MOD_CONTROL | MOD_ALT, VK_F9));
    // GetHotKey answers 1 only for WM_HOTKEY carrying the registered id.
    EXPECT_EQ(1, key.GetHotKey(WM_HOTKEY, 0x51));
    EXPECT_EQ(0, key.GetHotKey(WM_HOTKEY, 0x52));
    EXPECT_EQ(0, key.GetHotKey(WM_KEYDOWN, 0x51));
    CHotKey same;
    // Registering the same key combination a second time fails with -1 until the first one is
    // removed.
    EXPECT_EQ(-1, same.Init(host, 0x52, MOD_CONTROL | MOD_ALT, VK_F9)) << "the key is taken";
    key.Remove();
    EXPECT_EQ(0, key.GetHotKey(WM_HOTKEY, 0x51));
    EXPECT_EQ(0, same.Init(host, 0x52, MOD_CONTROL | MOD_ALT, VK_F9)) << "free again";
    // A null window makes Init fail with -1.
    EXPECT_EQ(-1, key.Init(nullptr, 1, 0, VK_F9));
}

}  // namespace
