// Screenshot fixture, not run by the suite: shows the colour dialog and message boxes for a few
// seconds each so a person can capture the screen (run with --gtest_also_run_disabled_tests).
#include <gtest/gtest.h>
#include <windows.h>
#include "winlib/CApp.h"
#include "winlib/CColorDlg.h"
#include "winlib/CMessageBox.h"
#include "winlib/tests/dialogs/dialogs_test_util.h"

namespace {

const int kShowMs = 4000;

void CloseAfter(DWORD thread) {
  if (HWND dialog = dlgtest::WaitDialog(thread, nullptr, 15000)) {
    ::Sleep(kShowMs);
    dlgtest::Press(dialog, IDCANCEL);
    dlgtest::Press(dialog, IDOK);
    dlgtest::Press(dialog, IDNO);
  }
}

TEST(Screens, DISABLED_ColourDialog) {
  CApp app;
  CColorDlg dlg(nullptr, "", 1);
  dlg.SetColor(64, 160, 220, 200);
  dlgtest::Driver driver(CloseAfter);
  dlg.DoModal();
}

TEST(Screens, DISABLED_MessageBoxes) {
  {
    dlgtest::Driver driver(CloseAfter);
    CMessageYNBox(nullptr, "設定ファイル %s を上書きしますか?", "Fxlink.set");
  }
  {
    dlgtest::Driver driver(CloseAfter);
    CMessageEBox(nullptr, "Cannot open the settings file %s.", "Fxlink.set");
  }
  {
    dlgtest::Driver driver(CloseAfter);
    CMessageMemEBox(nullptr);
  }
}

}  // namespace
