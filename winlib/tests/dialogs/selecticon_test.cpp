// The shell's icon picker: DoModal answers 1 whenever the shell library loads, and the file and
// index hold what the picker left; a cancelled (or, in this Wine, stubbed) picker leaves them as
// given, so the path must survive the round trip through UTF-16 unchanged.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "winlib/CSelectIconDlg.h"
#include "winlib/tests/dialogs/dialogs_test_util.h"

namespace {

TEST(SelectIconDlg, CancelKeepsFileAndIndexThroughTheWideRoundTrip)
{
    const char* paths[] = {"shell32.dll", "C:\\設定ファイル\\アイコン.dll"};
    for (const char* path : paths) {
        CSelectIconDlg dlg(nullptr, path, 7);
        int result;
        {
            dlgtest::Driver driver([](DWORD thread) {
                if (HWND dialog = dlgtest::WaitDialog(thread, nullptr, 2000)) {
                    dlgtest::Press(dialog, IDCANCEL);
                    dlgtest::WaitGone(dialog, 5000);
                }
            });
            result = dlg.DoModal();
        }
        EXPECT_EQ(result, 1);
        EXPECT_STREQ(dlg.GetIconFile(), path);
        EXPECT_EQ(dlg.GetIndex(), 7u);
    }
}

}  // namespace
