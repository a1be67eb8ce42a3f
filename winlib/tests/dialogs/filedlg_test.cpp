// File dialogs driven from a helper thread: filters, open and save results, the overwrite
// question, the hook template and moving the dialog into a folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>
#include <cstring>
#include <string>
#include <vector>
#include "winlib/CApp.h"
#include "winlib/CFileDlg.h"
#include "winlib/tests/dialogs/dialogs_test_res.h"
#include "winlib/tests/dialogs/dialogs_test_util.h"

namespace {

// The file-name field of the system dialog (the combo form on newer systems).
HWND NameField(HWND dialog)
{
    HWND field = ::GetDlgItem(dialog, edt1);
    if (!field) field = ::GetDlgItem(dialog, cmb13);
    return field;
}

// Types a name into the dialog and presses OK; true when the dialog then closed.
bool EnterName(HWND dialog, const std::string& name)
{
    ::SendMessageA(NameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    dlgtest::Press(dialog, IDOK);
    return dlgtest::WaitGone(dialog, 5000);
}

std::string Bytes(const char* list)
{
    std::string out;
    // Up to and including the two ending zeros.
    for (size_t i = 0;; ++i) {
        out += list[i];
        if (list[i] == '\0' && i > 0 && list[i - 1] == '\0') return out;
    }
}

// A literal with its own terminator: the expected list including both ending zeros.
#define LIST(text) std::string(text, sizeof(text))

TEST(FileFilter, BecomesAListEndedByTwoZeros)
{
    struct Case {
        const char* text;
        std::string expected;
    } cases[] = {
        {"Setting files (*.set)|*.set||", LIST("Setting files (*.set)\0*.set\0")},
        {"Setting files (*.set)|*.set|", LIST("Setting files (*.set)\0*.set\0")},
        // Without the closing "|" the list still ends with two zeros inside its own copy.
        {"Setting files (*.set)|*.set", LIST("Setting files (*.set)\0*.set\0")},
        // "ポ" is 0x83 0x7C: its second byte is no separator.
        {"ポスト (*.p)|*.p||", LIST("ポスト (*.p)\0*.p\0")},
    };
    for (const Case& c : cases) {
        char* list = CMakeFileFilter(c.text);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Bytes(list), c.expected) << c.text;
        delete[] list;
    }
    EXPECT_EQ(CMakeFileFilter(""), nullptr);
    wchar_t* wide = CMakeFileFilterW(L"A|*.a");
    EXPECT_EQ(std::memcmp(wide, L"A\0*.a\0\0", 7 * sizeof(wchar_t)), 0);
    delete[] wide;
}

class FileDlgTest : public ::testing::Test
{
protected:
    CApp app;
    dlgtest::TempFolder folder{"filedlg"};
};

TEST_F(FileDlgTest, TwoPairFilterOffersBothTypesFirstSelected)
{
    std::string title = "Pick " + std::to_string(::GetTickCount());
    std::vector<std::string> types;
    int selected = -2;
    CFileDlg dlg;
    dlg.Init(nullptr, 1, title.c_str(), "Applications (*.exe)|*.exe|DLL files (*.dll)|*.dll||", folder.Path().c_str(),
             "exe", "before.exe", 0);
    INT_PTR result;
    {
        dlgtest::Driver driver([&](DWORD thread) {
            HWND dialog = dlgtest::WaitDialog(thread, title.c_str(), 15000);
            if (!dialog) return;
            HWND combo = ::GetDlgItem(dialog, cmb1);
            int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                char text[256] = {};
                ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                types.push_back(text);
            }
            selected = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
            dlgtest::Press(dialog, IDCANCEL);
        });
        result = dlg.DoModal();
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(types, (std::vector<std::string>{"Applications (*.exe)", "DLL files (*.dll)"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(std::string(dlg.GetPath()), "before.exe") << "a cancel leaves the file name";
}

TEST_F(FileDlgTest, OpenReturnsTheChosenFile)
{
    std::string file = folder.File("chosen.set", "x");
    std::string title = "Open " + std::to_string(::GetTickCount());
    CFileDlg dlg;
    dlg.Init(nullptr, 1, title.c_str(), "Setting files (*.set)|*.set||", folder.Path().c_str(), "set", "", 0);
    bool closed = false;
    INT_PTR result;
    {
        dlgtest::Driver driver([&](DWORD thread) {
            if (HWND dialog = dlgtest::WaitDialog(thread, title.c_str(), 15000)) closed = EnterName(dialog, file);
        });
        result = dlg.DoModal();
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, 1);
    EXPECT_STRCASEEQ(dlg.GetPath(), file.c_str());
}

// Saving over an existing file: mode 0 asks first, mode 1 does not.
TEST_F(FileDlgTest, SaveModeOneDoesNotAskBeforeOverwriting)
{
    std::string file = folder.File("existing.set", "old");
    for (int saveMode : {1, 0}) {
        std::string title = "Save " + std::to_string(saveMode) + " " + std::to_string(::GetTickCount());
        CFileDlg dlg;
        dlg.Init(nullptr, 0, title.c_str(), "Setting files (*.set)|*.set||", folder.Path().c_str(), "set", "",
                 saveMode);
        bool asked = false;
        INT_PTR result;
        {
            dlgtest::Driver driver([&](DWORD thread) {
                HWND dialog = dlgtest::WaitDialog(thread, title.c_str(), 15000);
                if (!dialog) return;
                ::SendMessageA(NameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
                dlgtest::Press(dialog, IDOK);
                // The question is a second dialog of the same thread.
                if (HWND question = dlgtest::WaitDialog(thread, nullptr, 3000, dialog)) {
                    asked = true;
                    dlgtest::Press(question, IDYES);
                }
                dlgtest::WaitGone(dialog, 5000);
            });
            result = dlg.DoModal();
        }
        EXPECT_EQ(result, 1) << "mode " << saveMode;
        EXPECT_EQ(asked, saveMode == 0) << "mode " << saveMode;
        EXPECT_STRCASEEQ(dlg.GetPath(), file.c_str());
    }
}

TEST_F(FileDlgTest, WideFormReturnsTheChosenFile)
{
    std::string file = folder.File("wide.set", "x");
    std::string title = "Wide " + std::to_string(::GetTickCount());
    CWFileDlg dlg;
    dlg.Init(nullptr, 1, CWString(title.c_str()), CWString("Setting files (*.set)|*.set||"),
             CWString(folder.Path().c_str()), CWString("set"), CWString(""), 0);
    INT_PTR result;
    {
        dlgtest::Driver driver([&](DWORD thread) {
            if (HWND dialog = dlgtest::WaitDialog(thread, title.c_str(), 15000)) EnterName(dialog, file);
        });
        result = dlg.DoModal();
    }
    EXPECT_EQ(result, 1);
    EXPECT_STRCASEEQ(CString(dlg.GetPath()), file.c_str());
}

// The hook template is handled as the dialog object: it is attached inside the system dialog,
// sees its own button, and SelFolder moves the system dialog while keeping the typed name.
class HookDlg : public CFileDlg
{
public:
    BOOL OnInitDialog() override
    {
        attached = m_hWnd != nullptr && ::GetParent(m_hWnd) != nullptr;
        PostMessageA(WM_APP, 0, 0);
        return TRUE;
    }
    void OnCommand(int id, int) override
    {
        if (id == IDC_DT_HOOKBTN) ++clicks;
    }
    BOOL Message(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_APP) {
            HWND system = ::GetParent(m_hWnd);
            ::SendMessageA(NameField(system), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed.set"));
            SelFolder(target.c_str());
            char path[MAX_PATH] = {};
            ::SendMessageA(system, CDM_GETFOLDERPATH, sizeof path, reinterpret_cast<LPARAM>(path));
            folderAfter = path;
            nameAfter = dlgtest::WindowText(NameField(system));
            ::SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_DT_HOOKBTN, BN_CLICKED), 0);
            ::PostMessageA(system, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        }
        return CFileDlg::Message(msg, wParam, lParam);
    }
    std::string target;
    bool attached = false;
    int clicks = 0;
    std::string folderAfter, nameAfter;
};

TEST_F(FileDlgTest, HookTemplateIsTheDialogObjectAndSelFolderMovesIt)
{
    ::CreateDirectoryA((folder.Path() + "\\inner").c_str(), nullptr);
    HookDlg dlg;
    dlg.target = folder.Path() + "\\inner";
    dlg.Init(nullptr, 1, "Hooked", "All files (*.*)|*.*||", folder.Path().c_str(), "", "", 0);
    dlg.SetHook(IDD_DT_HOOK);
    INT_PTR result;
    {
        // Only a safety net: the dialog cancels itself.
        dlgtest::Driver driver([](DWORD thread) {
            if (HWND dialog = dlgtest::WaitDialog(thread, "Hooked", 15000)) dlgtest::WaitGone(dialog, 15000);
        });
        result = dlg.DoModal();
    }
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(dlg.attached);
    EXPECT_EQ(dlg.clicks, 1);
    EXPECT_STRCASEEQ(dlg.folderAfter.c_str(), dlg.target.c_str());
    EXPECT_EQ(dlg.nameAfter, "typed.set");
    EXPECT_EQ(dlg.GetParent(), nullptr) << "the object is detached after the dialog";
    EXPECT_FALSE(dlg.IsValid());
}

}  // namespace
