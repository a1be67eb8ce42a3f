// The executable files page: the registered executables, the icons of the selected one, and
// export, import and About.
#pragma once
#include <memory>

#include "app/settings/AssocPrompter.h"
#include "app/settings/RegToolRunner.h"
#include "app/ui/CFileFileDrop.h"
#include "app/ui/CFileListV.h"
#include "app/ui/CIconListV.h"
#include "app/ui/CExLabel.h"
#include "app/ui/IconSource.h"
#include "app/ui/PageBase.h"
#include "app/ui/PageLogic.h"
#include "app/ui/RowList.h"
#include "winlib/GdiOwner.h"

class CSetDlg;

class CFileEDlg : public FxPage
{
public:
    CFileEDlg();
    ~CFileEDlg() override;

    BOOL Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnNotify(int id, NMHDR* header) override;
    void OnDestroy() override;

    void SetExtPage(CSetDlg* page) { m_extPage = page; }
    // Appends one executable unless the same path is listed already.
    void AddExecutable(const char* path);
    // Drop hook: the .exe and .dll files among `count` dropped paths are added in order.
    void AddDroppedFiles(const char* const* paths, int count);
    void LoadExecutables();
    void RefreshIconList();
    // Writes sections "Files" and "FileDlg".
    void SaveExecutables();

    // Export and import with the packer, the settings written first; false when it failed (the
    // user has been told either way).
    bool ExportTo(const CString& setPath);
    bool ImportFrom(const CString& setPath);
    // Drag hooks: the path of row `index` of the executables list, and the selected one.
    CString ExecutableAt(int index)
    {
        return index >= 0 && index < m_files.GetCount() ? m_files.Get(index) : CString();
    }
    CString SelectedExecutable() { return ExecutableAt(m_list.GetSelectIdx()); }

    ExecutableList& Executables() { return m_files; }
    RowList& FileList() { return m_list; }
    HWND IconList() const { return m_iconList; }
    CFileFileDrop& DropTarget() { return m_drop; }
    CFileListV& FileListDrag() { return m_fileDrag; }
    CIconListV& IconListDrag() { return m_iconDrag; }
    // Seams for tests: null restores the message boxes and the real packer.
    void SetPrompter(AssocPrompter* prompter) { m_prompter = prompter; }
    void SetPackerRunner(RegToolRunner* runner) { m_packer = runner; }

private:
    void OnSelectionChanged();
    void OnAdd();
    void OnRemove();
    void OnExport();
    void OnImport();
    void OnAbout();
    void OnDonate();
    void AttachTips();
    void AppendRow(const char* path);
    bool RunPacker(const CString& parameters);
    AssocPrompter& Prompter();

    CSetDlg* m_extPage = nullptr;
    ExecutableList m_files;
    RowList m_list;
    HWND m_iconList = nullptr;
    ImageListHandle m_small;
    ImageListHandle m_large;
    CString m_lastDir;
    CExLabel m_labels[2];
    CCGlimmer m_buttons[5];
    CATip m_tips[5];
    gdi::Brush m_background;
    CFileFileDrop m_drop{*this};
    CFileListV m_fileDrag{*this};
    CIconListV m_iconDrag{*this};

    AssocMessageBoxPrompter m_boxPrompter{nullptr};
    AssocPrompter* m_prompter = nullptr;
    RegToolRunner* m_packer = nullptr;
};

// The store page the Donate link opens.
extern const char kFxDonateUrl[];
