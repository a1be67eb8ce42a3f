// The executable files page.
#include "app/ui/CFileEDlg.h"

#include <shellapi.h>
#include <cstdio>
#include <cstring>

#include "app/res/resource.h"
#include "app/settings/SettingsStore.h"
#include "app/ui/AppLanguage.h"
#include "app/ui/CAboutDlg.h"
#include "app/ui/CSetDlg.h"
#include "app/ui/ProgramFolder.h"
#include "app/ui/SettingsPath.h"
#include "base/FileQuery.h"
#include "winlib/CFileDlg.h"

// Opened by OnDonate through the shell's "open" verb when the Donate link is clicked or activated
// with Enter.
const char kFxDonateUrl[] = "https://apps.microsoft.com/detail/9NFXTR7ASSOC";

namespace {

// Kept in the same order as m_buttons: OnInitDialog attaches kButtons[i] to m_buttons[i] for i
// from 0 to 4.
const int kButtons[] = {IDC_FILE_ADD, IDC_FILE_REMOVE, IDC_FILE_EXPORT, IDC_FILE_IMPORT, IDC_FILE_ABOUT};

struct Tip {
    int id;
    const char* ja;
    const char* en;
};

// Each entry is attached, in order, to the next slot of m_tips; FxText picks the Japanese or
// English text for the current language.
const Tip kTips[] = {
    {IDC_FILE_ADD, "関連付けのために登録する実行ファイルを選択します",
     "Please select the executable file to register for the association."},
    {IDC_FILE_REMOVE, "選択中の登録実行ファイルをリストから外します",
     "Remove the selected registered executable file from the list."},
    {IDC_FILE_LIST, "関連付ける実行ファイルを上のペインにドラッグアンドドロップして設定します",
     "Drag and drop the executable file you want to associate onto the upper pane to set it as the default "
     "application."},
    {IDC_FILE_ICONS, "関連付けるアイコンを上のペインにドラッグアンドドロップして設定します",
     "Drag and drop the icon you want to associate onto the upper pane to set it as the default icon."},
};

}  // namespace

CFileEDlg::CFileEDlg() = default;
CFileEDlg::~CFileEDlg() = default;

// A prompter set by a test wins; otherwise the message-box prompter is rebuilt around the current
// window handle on each call, so its boxes are owned by this page.
AssocPrompter& CFileEDlg::Prompter()
{
    if (m_prompter) return *m_prompter;
    m_boxPrompter = AssocMessageBoxPrompter(m_hWnd);
    return m_boxPrompter;
}

BOOL CFileEDlg::OnInitDialog()
{
    // The brush handed back for WM_CTLCOLORSTATIC; held in m_background so it lives as long as the
    // page.
    m_background.Reset(CreateSolidBrush(0x707070));
    m_list.Init(m_hWnd, IDC_FILE_LIST);
    m_iconList = ::GetDlgItem(m_hWnd, IDC_FILE_ICONS);
    // Both lists get drag-source hooks, while the page window itself is registered as the drop
    // target.
    m_fileDrag.Init(m_hWnd, IDC_FILE_LIST);
    m_iconDrag.Init(m_hWnd, IDC_FILE_ICONS);
    m_drop.RegisterTarget(m_hWnd, 0);
    m_labels[0].Init(m_hWnd, IDC_FILE_LIST_LABEL);
    m_labels[1].Init(m_hWnd, IDC_FILE_ICONS_LABEL);
    for (int i = 0; i < 5; ++i) AttachButton(m_buttons[i], kButtons[i]);
    // Nothing is selected yet; OnSelectionChanged enables Remove once a row is chosen.
    EnableItem(IDC_FILE_REMOVE, false);
    AttachTips();
    LITEM link = {};
    link.mask = LIF_ITEMINDEX | LIF_STATE;
    link.iLink = 0;
    link.state = LIS_DEFAULTCOLORS;
    link.stateMask = LIS_DEFAULTCOLORS;
    SendDlgItemMessageA(m_hWnd, IDC_FILE_DONATE, LM_SETITEM, 0, reinterpret_cast<LPARAM>(&link));
    // Fills the list from the settings file; returning FALSE keeps the dialog from setting the
    // default focus.
    LoadExecutables();
    return FALSE;
}

void CFileEDlg::AttachTips()
{
    int i = 0;
    // `i` walks m_tips in step with kTips, so tip n goes to slot n.
    for (const Tip& tip : kTips) AttachTip(m_tips[i++], tip.id, FxText(tip.ja, tip.en));
}

void CFileEDlg::OnDestroy()
{
    // OLE must not reach the drop target through a window that is going away.
    m_drop.RevokeTarget();
    // The list is saved first; the image lists are then detached from both controls before m_small
    // and m_large are released, so no control is left holding a freed list.
    SaveExecutables();
    m_list.SetImage(nullptr);
    if (m_iconList) ListView_SetImageList(m_iconList, nullptr, LVSIL_NORMAL);
    m_small.Reset();
    m_large.Reset();
}

void CFileEDlg::SaveExecutables()
{
    const CString ini = FxIniPath();
    SaveFileDlgDir(ini, m_lastDir);
    SaveFiles(ini, m_files.Paths());
}

BOOL CFileEDlg::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        // SetDlgRet(1) reports the background as erased, so the default erase does not paint over
        // the gradient.
        EraseWithGradient(reinterpret_cast<HDC>(wParam), 0x878787, 0x6E6E6E);
        SetDlgRet(1);
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, 0xFFFFFF);
        SetBkMode(dc, TRANSPARENT);
        // Static controls get white text on a transparent background; the brush returned here
        // fills whatever the text does not cover.
        return static_cast<BOOL>(reinterpret_cast<INT_PTR>(m_background.Get()));
    }
    case WM_FX_DESELECTED:
        // Posted from OnNotify when a row loses its selection; if another row has been selected by
        // the time it arrives, that select notification already refreshed the icons and nothing is
        // done.
        if (m_list.GetSelectIdx() < 0) OnSelectionChanged();
        return TRUE;
    default:
        // Every other message is also offered to the drop target; returning FALSE still lets
        // default handling run.
        m_drop.HandleMessage(msg, wParam, lParam);
        return FALSE;
    }
}

// ---- the list ------------------------------------------------------------------------------------

void CFileEDlg::AppendRow(const char* path)
{
    // A fallback icon replaces a failed extraction, so every row has an image; the index
    // ImageList_AddIcon returns becomes the row's image.
    IconHandle icon(FxExtractIcon(path, 0, false));
    if (!icon.Get()) icon.Reset(FxFallbackIcon(false));
    const int image = ImageList_AddIcon(m_small.Get(), icon.Get());
    m_list.AddItem(image, path);
}

void CFileEDlg::LoadExecutables()
{
    // All three views are emptied so a reload, such as after an import, starts from nothing.
    m_files.Clear();
    m_list.Clear();
    if (m_iconList) ListView_DeleteAllItems(m_iconList);
    const CString ini = FxIniPath();
    m_lastDir = LoadFileDlgDir(ini);
    // The list is detached from the old image list before m_small is recreated.
    m_list.SetImage(nullptr);
    m_small.Create(16);
    Vector<CString> stored;
    LoadFiles(ini, stored);
    for (int i = 0; i < stored.GetCount(); ++i) {
        const CString& path = stored[i];
        // A missing file is reported and skipped; since it never enters m_files, the next
        // SaveExecutables drops it from the settings.
        if (!CFileExist(path)) {
            char text[MAX_PATH * 2 + 64];
            std::snprintf(text, sizeof text, FxText("'%s'ファイルは存在しません。", "The '%s' file does not exist."),
                          static_cast<const char*>(path));
            Prompter().ShowError(text);
            continue;
        }
        // An icon is added only when Add accepts the path (a duplicate is refused), so image i
        // always belongs to m_files entry i, which the loop below relies on.
        if (m_files.Add(path)) {
            IconHandle icon(FxExtractIcon(path, 0, false));
            if (!icon.Get()) icon.Reset(FxFallbackIcon(false));
            ImageList_AddIcon(m_small.Get(), icon.Get());
        }
    }
    // The image list is attached only after it is full, then one row per accepted file is added
    // with its matching image index.
    m_list.SetImage(m_small.Get());
    for (int i = 0; i < m_files.GetCount(); ++i) m_list.AddItem(i, m_files.Get(i));
}

void CFileEDlg::AddExecutable(const char* path)
{
    // Null, empty and already-listed paths are ignored; only a new path gets a row.
    if (!path || !*path || !m_files.Add(path)) return;
    AppendRow(path);
}

void CFileEDlg::AddDroppedFiles(const char* const* paths, int count)
{
    // Each path is checked for the .exe or .dll extension on its own; null entries are skipped.
    for (int i = 0; i < count; ++i)
        if (paths[i] && (CString(paths[i]).Filter("exe") || CString(paths[i]).Filter("dll"))) AddExecutable(paths[i]);
}

void CFileEDlg::RefreshIconList()
{
    if (!m_iconList) return;
    // Items are removed and the image list detached before m_large is released.
    ListView_DeleteAllItems(m_iconList);
    ListView_SetImageList(m_iconList, nullptr, LVSIL_NORMAL);
    m_large.Reset();
    const int sel = m_list.GetSelectIdx();
    // With no selection the icon list stays empty.
    if (sel < 0) return;
    const CString path = ExecutableAt(sel);
    m_large.Create(32);
    // A count of zero or less leaves the image list empty and inserts no items, since the loop
    // below does not run either.
    const int n = FxIconCount(path);
    if (n >= 1) {
        for (int i = 0; i < n; ++i) {
            IconHandle icon(FxExtractIcon(path, i, true));
            if (!icon.Get()) icon.Reset(FxFallbackIcon(true));
            ImageList_AddIcon(m_large.Get(), icon.Get());
        }
    }
    ListView_SetImageList(m_iconList, m_large.Get(), LVSIL_NORMAL);
    // The list view's own arrangement then agrees with the explicit positions below.
    ListView_SetIconSpacing(m_iconList, 44, 55);
    for (int i = 0; i < n; ++i) {
        char caption[16];
        // The caption is the icon's number, which CIconListV parses back into the drag record.
        std::snprintf(caption, sizeof caption, "%d", i);
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.iImage = i;
        item.pszText = caption;
        const int at =
            static_cast<int>(::SendMessageA(m_iconList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        int x = 0, y = 0;
        // Each icon is placed at its computed grid cell instead of the list view's automatic
        // arrangement.
        FxIconGridPos(i, &x, &y);
        ListView_SetItemPosition32(m_iconList, at, x, y);
    }
}

void CFileEDlg::OnSelectionChanged()
{
    RefreshIconList();
    // Remove is enabled only while a row is selected.
    EnableItem(IDC_FILE_REMOVE, m_list.GetSelectIdx() >= 0);
}

// ---- commands ------------------------------------------------------------------------------------

void CFileEDlg::OnNotify(int id, NMHDR* header)
{
    if (m_list.IsSelChange(header)) {
        // A select refreshes at once; a deselect is deferred by posting WM_FX_DESELECTED, so a
        // selection moving from one row to another does not clear the icons between the two
        // notifications.
        if (RowList::IsSelect(header))
            OnSelectionChanged();
        else
            ::PostMessageA(m_hWnd, WM_FX_DESELECTED, 0, 0);
        return;
    }
    // The Donate link reacts to a click or to Enter.
    if (id == IDC_FILE_DONATE && header && (header->code == NM_CLICK || header->code == NM_RETURN)) OnDonate();
}

void CFileEDlg::OnCommand(int id, int)
{
    switch (id) {
    case IDC_FILE_ADD:
        OnAdd();
        break;
    case IDC_FILE_REMOVE:
        OnRemove();
        break;
    case IDC_FILE_EXPORT:
        OnExport();
        break;
    case IDC_FILE_IMPORT:
        OnImport();
        break;
    case IDC_FILE_ABOUT:
        OnAbout();
        break;
    default:
        break;
    }
}

void CFileEDlg::OnRemove()
{
    const int sel = m_list.GetSelectIdx();
    if (sel < 0) return;
    // The file entry and its row are removed at the same index, keeping m_files and the list
    // aligned.
    m_files.RemoveAt(sel);
    m_list.DelItem(sel);
    // The selection is gone with the row: its icons and the Remove button go with it.
    if (m_iconList) ListView_DeleteAllItems(m_iconList);
    EnableItem(IDC_FILE_REMOVE, false);
}

void CFileEDlg::OnAdd()
{
    CFileDlg dialog;
    dialog.Init(m_hWnd, 1, FxText("登録ファイル追加", "Add Registered File"),
                FxText("アプリケーション (*.exe)|*.exe|DLLファイル (*.dll)|*.dll||",
                       "Applications (*.exe)|*.exe|DLL files (*.dll)|*.dll||"),
                m_lastDir, "", "", 0);
    if (!dialog.DoModal()) return;
    const CString path = dialog.GetPath();
    // The chosen file's folder becomes the start folder of the next Add dialog and is saved with
    // the list.
    m_lastDir = path.GetDir(1);
    AddExecutable(path);
}

void CFileEDlg::OnExport()
{
    CFileDlg dialog;
    dialog.Init(m_hWnd, 0, FxText("設定のエクスポート", "Export settings"),
                FxText("設定ファイル (*.set)|*.set||", "Setting files (*.set)|*.set||"), "", "", "", 0);
    // The export runs only when the dialog was confirmed.
    if (dialog.DoModal()) ExportTo(dialog.GetPath());
}

void CFileEDlg::OnImport()
{
    CFileDlg dialog;
    dialog.Init(m_hWnd, 1, FxText("設定のインポート", "Import settings"),
                FxText("設定ファイル (*.set)|*.set||", "Setting files (*.set)|*.set||"), "", "", "", 0);
    if (dialog.DoModal()) ImportFrom(dialog.GetPath());
}

void CFileEDlg::OnAbout()
{
    // 0 selects the English About text, 1 the Japanese.
    CAboutDlg about(m_hWnd, FxIsEnglish() ? 0 : 1);
    about.DoModal();
}

void CFileEDlg::OnDonate()
{
    ShellExecuteA(m_hWnd, "open", kFxDonateUrl, nullptr, nullptr, SW_SHOWNORMAL);
}

bool CFileEDlg::RunPacker(const CString& parameters)
{
    if (m_packer) {
        const RegToolRunner::Result r = m_packer->Run(parameters);
        // A tool that started but exited with a nonzero code counts as a failure, the same as one
        // that never started.
        return r.started && r.exitCode == 0;
    }
    // Without a test runner, the packer is the executable in the program folder, run through the
    // shell.
    ShellRegToolRunner packer(m_hWnd, FxProgramFolder() + "Crateforge.exe");
    const RegToolRunner::Result r = packer.Run(parameters);
    return r.started && r.exitCode == 0;
}

bool CFileEDlg::ExportTo(const CString& setPath)
{
    // The packer packs the file as it is on disk: this run's changes go there first.
    if (m_extPage) m_extPage->SaveExts();
    SaveExecutables();
    const CString ini = FxIniPath();
    char parameters[MAX_PATH * 4 + 32];
    // Packing reads the settings file and writes the chosen .set file; both paths are quoted so
    // spaces survive.
    std::snprintf(parameters, sizeof parameters, "pack FXLK \"%s\" \"%s\"", static_cast<const char*>(ini),
                  static_cast<const char*>(setPath));
    const bool ok = RunPacker(parameters);
    if (ok)
        Prompter().ShowInfo(FxText("設定をエクスポートしました。", "Settings have been exported."));
    else
        Prompter().ShowError(FxText("設定のエクスポートに失敗しました。", "Failed to export settings."));
    return ok;
}

bool CFileEDlg::ImportFrom(const CString& setPath)
{
    const CString ini = FxIniPath();
    char parameters[MAX_PATH * 4 + 32];
    // Unpacking takes the arguments in the opposite order: the .set file is read and the settings
    // file is written.
    std::snprintf(parameters, sizeof parameters, "unpack FXLK \"%s\" \"%s\"", static_cast<const char*>(setPath),
                  static_cast<const char*>(ini));
    const bool ok = RunPacker(parameters);
    if (!ok) {
        Prompter().ShowError(FxText("設定のインポートに失敗しました。", "Failed to import settings."));
        return false;
    }
    // The rewritten settings are reloaded; no row is selected afterwards, so the icon list empties
    // and Remove is disabled, and the other page reloads its own part.
    LoadExecutables();
    RefreshIconList();
    EnableItem(IDC_FILE_REMOVE, false);
    if (m_extPage) m_extPage->LoadExts();
    Prompter().ShowInfo(FxText("設定をインポートしました。", "Settings have been imported."));
    return true;
}
