// The executable files page: the list and its icons, and export and import through the real
// packer.
#include "app/ui/tests/ui_fixture.h"

#include "app/settings/SettingsStore.h"
#include "app/ui/ProgramFolder.h"
#include "base/FileQuery.h"

namespace {

using ui_test::Pump;

// Two system files that exist on any Windows install; shell32.dll has to carry more than seven
// icons, since the icon-grid test asserts that.
const char kShell32[] = "C:\\windows\\system32\\shell32.dll";
const char kNotepad[] = "C:\\windows\\system32\\notepad.exe";

// The page is reached through the main window, so Page() and IconCount() only work after OpenMain
// has created it.
class FilePageTest : public ui_test::UiTest
{
protected:
    CFileEDlg& Page() { return main->FilePage(); }
    int IconCount() { return ListView_GetItemCount(Page().IconList()); }
};

// The settings list holds an existing file, a missing one, then another existing one; opening
// shows exactly one box for the missing path and keeps the other two in order.
TEST_F(FilePageTest, MissingExecutablesAreReportedAndDropped)
{
    Vector<CString> files;
    *files.AddNew() = kNotepad;
    *files.AddNew() = "C:\\no\\such\\program.exe";
    *files.AddNew() = kShell32;
    SaveFiles(FxIniPath(), files);
    OpenMain();
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("The 'C:\\no\\such\\program.exe' file does not exist.", boxes.shown[0].text);
    ASSERT_EQ(2, Page().Executables().GetCount());
    EXPECT_STREQ(kShell32, Page().Executables().Get(1));
    EXPECT_EQ(2, Page().FileList().GetCount());
    // The surviving shell32 row moves up to row 1 and shows icon 1, so icons follow the kept rows
    // and leave no gap for the dropped path.
    EXPECT_EQ(1, Page().FileList().GetItemIcon(1));
    CloseMain();
    Vector<CString> saved;
    // Closing writes the list back, and only the two existing paths come back from the file.
    LoadFiles(FxIniPath(), saved);
    EXPECT_EQ(2, saved.GetCount());
}

TEST_F(FilePageTest, DuplicatesIgnoredAndDropsFiltered)
{
    OpenMain();
    // The second add of the same path is ignored, so the list stays at one row.
    Page().AddExecutable(kNotepad);
    Page().AddExecutable(kNotepad);
    EXPECT_EQ(1, Page().FileList().GetCount());
    const char* dropped[] = {"C:\\a\\readme.txt", kShell32, "C:\\b\\tool.EXE", kNotepad, "C:\\c\\noext"};
    // Of the five drops, readme.txt and noext are filtered out and notepad is already listed;
    // shell32 and tool.EXE are appended (the upper-case extension still counts), for 3 executables
    // in all.
    Page().AddDroppedFiles(dropped, 5);
    ASSERT_EQ(3, Page().Executables().GetCount());
    EXPECT_STREQ(kShell32, Page().Executables().Get(1));
    EXPECT_STREQ("C:\\b\\tool.EXE", Page().Executables().Get(2));
    // Every row shows the icon extracted for its own path.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(i, Page().FileList().GetItemIcon(i));
}

TEST_F(FilePageTest, IconsOfTheSelectionInRowsOfSixAndRemoveClearsThem)
{
    OpenMain();
    Page().AddExecutable(kShell32);
    EXPECT_FALSE(Enabled(Page(), IDC_FILE_REMOVE));
    Page().FileList().SetSelectIdx(0);
    Pump();
    EXPECT_TRUE(Enabled(Page(), IDC_FILE_REMOVE));
    const int n = IconCount();
    ASSERT_GT(n, 7);
    // Index 5 ends the first row, and 6 and 7 begin the second; with steps of 44 and 55 pixels,
    // item 7 lies at (44, 55) from item 0.
    for (int i : {0, 5, 6, 7}) {
        POINT p = {};
        ListView_GetItemPosition(Page().IconList(), i, &p);
        POINT first = {};
        ListView_GetItemPosition(Page().IconList(), 0, &first);
        EXPECT_EQ((i % 6) * 44, p.x - first.x) << i;
        EXPECT_EQ((i / 6) * 55, p.y - first.y) << i;
        char caption[16] = "";
        ListView_GetItemText(Page().IconList(), i, 0, caption, sizeof caption);
        // Each icon's caption is its own index as text.
        EXPECT_EQ(std::to_string(i), caption);
    }

    // Removing the only selected row empties both lists and disables the button again.
    Click(Page(), IDC_FILE_REMOVE);
    EXPECT_EQ(0, Page().FileList().GetCount());
    EXPECT_EQ(0, IconCount());
    EXPECT_FALSE(Enabled(Page(), IDC_FILE_REMOVE));
}

TEST_F(FilePageTest, ExportCarriesThisRunsChangesAndImportReloadsBothPages)
{
    const std::string e = NewExt("ex");
    OpenMain();
    // Export and import run the real packer, so its executable must sit in the program folder.
    ASSERT_TRUE(CFileExist(FxProgramFolder() + "Crateforge.exe"));
    // Changes of this run, not yet written by an exit.
    Page().AddExecutable(kNotepad);
    Type(main->ExtPage(), IDC_SET_EXT, e);
    Click(main->ExtPage(), IDC_SET_ADD);
    const std::string set = dataFolder + "saved settings.set";
    ASSERT_TRUE(Page().ExportTo(set.c_str()));
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("Settings have been exported.", boxes.shown.back().text);

    // Forget both, then import: the exported file brings them back.
    main->ExtPage().ExtList().SetSelectIdx(0);
    Click(main->ExtPage(), IDC_SET_DELETE);
    Page().FileList().SetSelectIdx(0);
    Click(Page(), IDC_FILE_REMOVE);
    CloseMain();
    // Reopening reads back what the close wrote: no executables and no node for the extension.
    OpenMain();
    ASSERT_EQ(0, Page().Executables().GetCount());
    ASSERT_EQ(-1, main->ExtPage().Model().FindNode(e.c_str()));

    // The success box comes after both pages have been reloaded.
    struct Probe : AssocPrompter {
        CMainWnd* w = nullptr;
        std::string e;
        int files = -1, ext = -2;
        std::vector<std::string> infos;
        bool AskYesNo(const CString&) override { return false; }
        void ShowError(const CString& t) override { infos.push_back("E:" + std::string(t)); }
        void ShowInfo(const CString& t) override
        {
            files = w->FilePage().Executables().GetCount();
            ext = w->ExtPage().Model().FindNode(e.c_str());
            infos.push_back(std::string(t));
        }
    } probe;
    probe.w = main.get();
    probe.e = e;
    Page().SetPrompter(&probe);
    ASSERT_TRUE(Page().ImportFrom(set.c_str()));
    ASSERT_EQ(1u, probe.infos.size());
    EXPECT_EQ("Settings have been imported.", probe.infos[0]);
    EXPECT_EQ(1, probe.files);
    EXPECT_EQ(0, probe.ext);
    EXPECT_EQ(1, Page().FileList().GetCount());
    EXPECT_EQ(1, main->ExtPage().ExtList().GetCount());
    // With the prompter reset, messages go to boxes again, which the damaged-file check below
    // reads.
    Page().SetPrompter(nullptr);

    // A damaged settings file fails and changes nothing.
    const std::string bad = dataFolder + "bad.set";
    // The file holds plain text rather than packer output, so the unpack fails.
    FILE* f = std::fopen(bad.c_str(), "wb");
    std::fputs("not a settings file", f);
    std::fclose(f);
    boxes.shown.clear();
    EXPECT_FALSE(Page().ImportFrom(bad.c_str()));
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("Failed to import settings.", boxes.shown[0].text);
    EXPECT_EQ(1, Page().FileList().GetCount());
}

TEST_F(FilePageTest, MissingPackerIsAFailure)
{
    // This runner records the parameters it gets and reports failure. Pack takes the ini and then
    // the target, and unpack the reverse. Each path is quoted, which the space in "x y" needs.
    struct Missing : RegToolRunner {
        Result Run(const CString& p) override
        {
            params = std::string(p);
            return {false, 0};
        }
        std::string params;
    } packer;
    OpenMain();
    Page().SetPackerRunner(&packer);
    EXPECT_FALSE(Page().ExportTo("C:\\x y\\s.set"));
    EXPECT_EQ("pack FXLK \"" + std::string(FxIniPath()) + "\" \"C:\\x y\\s.set\"", packer.params);
    EXPECT_EQ("Failed to export settings.", boxes.shown.back().text);
    EXPECT_FALSE(Page().ImportFrom("C:\\x y\\s.set"));
    EXPECT_EQ("unpack FXLK \"C:\\x y\\s.set\" \"" + std::string(FxIniPath()) + "\"", packer.params);
    // The local runner goes out of scope at the end of the test, so the page goes back to its
    // default runner here.
    Page().SetPackerRunner(nullptr);
}

}  // namespace
