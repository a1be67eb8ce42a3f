// The extension settings page: the registered extensions, the fields of the selected one, and
// the commands that add, copy, delete, associate and remove them (alone or all at once).
#pragma once
#include <memory>

#include "app/settings/AssocPrompter.h"
#include "app/settings/RegToolRunner.h"
#include "app/settings/SetDlgModel.h"
#include "app/ui/CSetFileDrop.h"
#include "app/ui/IconSource.h"
#include "app/ui/PageBase.h"
#include "app/ui/RowList.h"
#include "app/ui/CExLabel.h"
#include "winlib/CStatic.h"
#include "winlib/GdiOwner.h"

class CSetDlg;
class PageEngine;

// The icon preview: a framed grey square with the shown icon at its centre.
class CSetIconV : public CStatic
{
public:
    // The icon stays the page's; the preview only draws it.
    void SetIcon(HICON icon);
    HICON GetIcon() const { return m_icon; }
    int OnPaint(CDc& dc) override;

private:
    HICON m_icon = nullptr;
};

class CSetDlg : public FxPage
{
public:
    using Node = SetDlgModel::Node;

    CSetDlg();
    ~CSetDlg() override;

    BOOL Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnNotify(int id, NMHDR* header) override;
    void OnDestroy() override;

    void LoadExts();
    void SaveExts();
    void Associate(bool refreshList);
    void RemoveAssociation(bool refreshList);
    void RefreshExtList();
    // Negative: the list's current selection.
    void ShowExt(int index);
    void UpdateNewMenuFields();
    int FindExt();
    void CopyExt(const CString& ext);

    // Drop hooks: what a dropped executable or icon does to the fields. Both do nothing while no
    // extension is selected.
    bool HasSelectedExt();
    void SetCommandFromFile(const char* path);
    void SetIconFromFile(const char* path, int number);
    // True while a drag is over the page: the drop area is drawn in its hover colour.
    void SetDropHover(bool hover);
    bool IsDropHover() const { return m_hover; }
    CSetFileDrop& DropTarget() { return m_drop; }

    SetDlgModel& Model() { return m_model; }
    RowList& ExtList() { return m_list; }
    CSetIconV& Preview() { return m_preview; }
    int GetMode();
    // Without the cache every extension's icon is extracted anew (kept for comparison runs).
    void SetIconCache(bool on) { m_iconCache = on; }
    // Seams for tests: null restores the message boxes and the registry tool.
    void SetPrompter(AssocPrompter* prompter) { m_prompter = prompter; }
    void SetRegToolRunner(RegToolRunner* runner) { m_runner = runner; }

private:
    enum class Removal { AskForeign, KeepForeign };

    void RemoveAssociationAs(bool refreshList, Removal rule);
    void OnSelectionChanged();
    void UpdateAddButtons();
    void OnAdd();
    void OnDelete();
    void OnAssociateAll();
    void OnRemoveAll();
    void OnBrowseTemplate();
    void AttachTips();
    void SetMode(int mode);
    void ShowPreview(HICON icon, int number);
    Node FieldsOf(const CString& ext);
    // The fields ShowExt shows for model row `index`: the model's values, the registry's where the
    // model has none; `iconSpec` gets the registry's icon, when there is one.
    Node ShownFields(int index, CString* iconSpec, bool* haveSpec);
    CString SelectedExt();
    AssocPrompter& Prompter();
    RegToolRunner& Runner();
    PageEngine& Engine(std::unique_ptr<PageEngine>& holder);

    SetDlgModel m_model;
    CSetIconV m_preview;
    RowList m_list;
    ImageListHandle m_images;
    IconHandle m_shownIcon;
    int m_shownNumber = 0;
    CExLabel m_labels[7];
    CCGlimmer m_buttons[8];
    CATip m_tips[18];
    gdi::Brush m_dropBrush, m_labelBrush, m_extLabelBrush, m_hoverBrush;
    bool m_hover = false;
    CSetFileDrop m_drop{*this};
    bool m_iconCache = true;

    AssocMessageBoxPrompter m_boxPrompter{nullptr};
    AssocPrompter* m_prompter = nullptr;
    std::unique_ptr<ShellRegToolRunner> m_shellRunner;
    RegToolRunner* m_runner = nullptr;
    // Set while an "all" command runs, so the shell hears of the changes once at the end.
    PageEngine* m_batch = nullptr;
};
