// Under a Japanese user-interface language: the program picks menu 101 and dialogs 106/109.
#include "app/ui/tests/process_fixture.h"
#include "app/ui/tests/ui_fixture.h"

namespace {

TEST_F(ProcessTest, JapaneseProgramShowsJapanesePagesAndSavesOnClose)
{
    // 0x0411 is the Japanese user-interface language. Asserting it first stops the test before
    // RunAndClose(false) compares the Japanese page texts and the saved settings.
    ASSERT_EQ(0x0411, GetUserDefaultUILanguage());
    RunAndClose(false);
}

class JapanesePages : public ui_test::UiTest
{};

TEST_F(JapanesePages, TextsAndMenuAreJapanese)
{
    CMainWnd& w = OpenMain(false);
    wchar_t text[256] = L"";
    GetDlgItemTextW(w.ExtPage(), IDC_SET_DROP_AREA, text, 256);
    EXPECT_STREQ(L"左のリストから拡張子を選んでください", text);
    GetDlgItemTextW(w.ExtPage(), IDC_SET_ADD, text, 256);
    EXPECT_STREQ(L"%2拡張子追加", text);
    GetDlgItemTextW(w.FilePage(), IDC_FILE_EXPORT, text, 256);
    EXPECT_STREQ(L"%9設定のエクスポート", text);

    // The Japanese caption menu is loaded straight from the executable's resources, so its item
    // text can be read without opening the menu. A menu loaded this way belongs to no window, so
    // it is destroyed here.
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDM_CAPTION_JA));
    ASSERT_NE(nullptr, menu);
    GetMenuStringW(GetSubMenu(menu, 0), ID_FILE_ABOUT, text, 256, MF_BYCOMMAND);
    EXPECT_STREQ(L"%0このソフトについて", text);
    DestroyMenu(menu);

    // A missing executable is reported in Japanese.
    w.FilePage().SetPrompter(nullptr);
    CloseMain();
    // Reopening with a saved list that names a nonexistent executable makes the page report it in
    // a message box. Clearing boxes.shown just before keeps that report as the only entry.
    Vector<CString> files;
    *files.AddNew() = "C:\\no\\such.exe";
    SaveFiles(FxIniPath(), files);
    boxes.shown.clear();
    OpenMain(false);
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("'C:\\no\\such.exe'ファイルは存在しません。", boxes.shown[0].text);
}

}  // namespace
