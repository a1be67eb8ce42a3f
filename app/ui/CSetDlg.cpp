// The extension settings page.
#include "app/ui/CSetDlg.h"

#include <map>
#include <string>

#include "app/res/resource.h"
#include "app/settings/AssocBackup.h"
#include "app/settings/AssocEngine.h"
#include "app/settings/AssocTexts.h"
#include "app/settings/SettingsStore.h"
#include "app/ui/AppLanguage.h"
#include "app/ui/PageLogic.h"
#include "app/ui/SettingsPath.h"
#include "winlib/CDc.h"
#include "winlib/CFileDlg.h"
#include "winlib/CRegistory.h"

// The engine as the page drives it: during an "all" command the shell is told of the changes
// once, at the end, as the engine's own batches do.
class PageEngine : public AssocEngine
{
public:
    PageEngine(AssocPrompter& prompter, RegToolRunner& runner)
        : AssocEngine(m_backup, prompter, !FxIsEnglish()), m_backup(FxDataFolder(), runner, prompter, !FxIsEnglish())
    {}
    // Between BeginBatch and EndBatch, NotifyShell calls only record that a notification is owed.
    void BeginBatch() { m_batching = true; }
    // Sends at most one notification for the whole batch, and only if one was recorded; clearing
    // m_pending means a second EndBatch sends nothing.
    void EndBatch()
    {
        m_batching = false;
        if (m_pending) AssocEngine::NotifyShell();
        m_pending = false;
    }

protected:
    // While batching, the notification is only marked as pending, so a run over every row tells
    // the shell once.
    void NotifyShell() override
    {
        if (m_batching)
            m_pending = true;
        else
            AssocEngine::NotifyShell();
    }

private:
    // Built before the engine uses it: the engine only keeps the reference while constructing.
    AssocBackup m_backup;
    bool m_batching = false;
    bool m_pending = false;
};

namespace {

// The order matches m_buttons: OnInitDialog attaches kButtons[i] to m_buttons[i] for all 8 slots.
const int kButtons[] = {IDC_SET_ADD,           IDC_SET_DELETE, IDC_SET_ASSOCIATE, IDC_SET_REMOVE,
                        IDC_SET_ASSOCIATE_ALL, IDC_SET_COPY,   IDC_SET_BROWSE,    IDC_SET_REMOVE_ALL};
// The index is the mode number: 0 none, 1 empty file, 2 template, 3 command. GetMode, SetMode and
// UpdateNewMenuFields all rely on this order, and ShownFields uses the same numbers for newFlg.
const int kModeIds[] = {IDC_SET_NEW_NONE, IDC_SET_NEW_EMPTY, IDC_SET_NEW_TEMPLATE, IDC_SET_NEW_COMMAND};

struct Tip {
    int id;
    const char* ja;
    const char* en;
};

// AttachTips fills m_tips in table order, one slot per entry. The 17 entries here fit the 18
// slots, and the table must not grow past that.
const Tip kTips[] = {
    {1017, "エクスプローラーの新規作成メニューに追加しない", "Do not add to the Explorer's new context menu."},
    {1018, "エクスプローラーの新規作成メニューで空のファイルを作成する",
     "Create an empty file in the Explorer's new context menu."},
    {1019, "エクスプローラーの新規作成メニューでテンプレートファイルを追加する",
     "Add a template file to the Explorer's new context menu."},
    {1020, "エクスプローラーの新規作成メニューでコマンドを実行する",
     "Execute a command in the Explorer's new context menu."},
    {1021, "エクスプローラーの新規作成メニューで作成するテンプレートファイルをフルパスで指定します",
     "Specify the full path of the template file to create in the Explorer's new context menu."},
    {1022,
     "エクスプローラーの新規作成メニューで実行するコマンドを指定します\n文字列「%1」が新規ファイル名に変換されます",
     "Specify the command to execute in the Explorer's new context menu.\nThe string '%1' will be replaced with the "
     "new file name."},
    {1004, "設定内容が空の新しい拡張子を追加します", "Add a new extension with empty settings."},
    {1011, "選択中の拡張子の設定をコピーして新しい拡張子を追加します",
     "Copy the settings of the selected extension and add a new extension."},
    {1005, "選択中の拡張子の削除します", "Delete the selected extension."},
    {1009, "現在の設定内容で拡張子の関連付けを行い、設定を保存します",
     "Associate the current settings with the extension and save the configuration."},
    {1010, "現在の拡張子の関連付けを解除し、設定を保存します",
     "Remove the association of the current extension and save the configuration."},
    {1015, "すべての拡張子の関連付けを行います", "Associate all extensions."},
    {1016, "すべての拡張子の関連付け解除を行います", "Disassociate all extensions."},
    {1013, "ここに拡張子入力し、下のボタンで操作を選びます",
     "Enter the extension here and choose the operation with the buttons below."},
    {1023, "拡張子の説明を入力します", "Enter the description of the extension."},
    {1006, "拡張子に関連付ける実行ファイルのパスと引数を入力します\n引数は「%1」として入力します",
     "Enter the path and arguments of the executable file to associate with the extension.\nEnter the arguments as "
     "\"%1\"."},
    {1007,
     "拡張子に関連付ける実行ファイルのアイコンを入力します\n'[実行ファイルパス],[アイコン番号]'のように入力します",
     "Enter the icon of the executable file associated with the extension.\nEnter in the format '[Path to the "
     "executable file],[Icon number]'."},
};

const char kPickCaptionJa[] = "左のリストから拡張子を選んでください";
const char kPickCaptionEn[] = "Please select an extension from the left list";
const char kDropCaptionJa[] = "ここに登録ファイルやアイコンをドロップします";
const char kDropCaptionEn[] = "Drag and drop the registration file or icon here";

// The value of a key's default entry, empty when it cannot be read.
CString DefaultValue(CRegistory& key)
{
    CString value;
    // A non-zero result is a failed read, and the value is cleared so that nothing partly read is
    // returned.
    if (key.GetStr("", value) != 0) value = "";
    return value;
}

// The icon an icon specification ("path,number") names at the given size, or null.
HICON IconOfSpec(const CString& spec, bool large)
{
    // The engine splits the spec into its path and number. `large` picks the big icon, used by the
    // preview, or the small one, used by the list.
    return FxExtractIcon(AssocEngine::GetIconPath(spec), AssocEngine::GetIconIndex(spec), large);
}

}  // namespace

// ---- preview -------------------------------------------------------------------------------------

void CSetIconV::SetIcon(HICON icon)
{
    // Only the handle is kept; the page destroys it through m_shownIcon. The whole view is
    // invalidated with erase so the old icon disappears.
    m_icon = icon;
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}

int CSetIconV::OnPaint(CDc& dc)
{
    RECT r = {};
    ::GetClientRect(m_hWnd, &r);
    const int w = r.right, h = r.bottom;
    // This draws a bevelled square: a light top and left edge over a grey fill, with a dark bottom
    // and right edge.
    dc.Fill(0, 0, w, h, 0xC0C0C0);
    dc.Line(0, 0, w, 0, 0xE4E4E4, 1);
    dc.Line(0, 0, 0, h, 0xE4E4E4, 1);
    dc.Line(0, h - 1, w, h - 1, 0x444444, 1);
    dc.Line(w - 1, 0, w - 1, h, 0x444444, 1);
    // The icon is drawn at 32x32 and centred. For example, a 48x40 client area puts it at (8, 4).
    if (m_icon) DrawIconEx(dc, (w - 32) / 2, (h - 32) / 2, m_icon, 32, 32, 0, nullptr, DI_NORMAL);
    // Validating after painting marks the whole view as drawn, so the same area does not raise
    // another paint.
    ValidateRect(m_hWnd, nullptr);
    return 1;
}

// ---- page ----------------------------------------------------------------------------------------

CSetDlg::CSetDlg() = default;
CSetDlg::~CSetDlg() = default;

AssocPrompter& CSetDlg::Prompter()
{
    // A test's prompter takes precedence; otherwise the message-box prompter is rebuilt for the
    // page window on each call.
    if (m_prompter) return *m_prompter;
    m_boxPrompter = AssocMessageBoxPrompter(m_hWnd);
    return m_boxPrompter;
}

RegToolRunner& CSetDlg::Runner()
{
    // The shell runner is created on first use and then reused for the life of the page.
    if (m_runner) return *m_runner;
    if (!m_shellRunner) m_shellRunner = std::make_unique<ShellRegToolRunner>(m_hWnd);
    return *m_shellRunner;
}

PageEngine& CSetDlg::Engine(std::unique_ptr<PageEngine>& holder)
{
    // During an "all" command every caller shares the batch engine, so shell notifications are
    // deferred. Otherwise a fresh engine is placed in the caller's holder and lives only as long
    // as the caller's scope.
    if (m_batch) return *m_batch;
    holder = std::make_unique<PageEngine>(Prompter(), Runner());
    return *holder;
}

BOOL CSetDlg::OnInitDialog()
{
    // These brushes back the WM_CTLCOLORSTATIC answers in Message.
    m_dropBrush.Reset(CreateSolidBrush(0xB3B3B3));
    m_labelBrush.Reset(CreateSolidBrush(0x999999));
    m_extLabelBrush.Reset(CreateSolidBrush(0x949494));
    m_hoverBrush.Reset(CreateSolidBrush(0xFFC0C0));

    m_list.Init(m_hWnd, IDC_SET_LIST);
    m_preview.Init(m_hWnd, IDC_SET_PREVIEW);
    SetMode(0);
    EnableItem(IDC_SET_DROP_AREA, false);
    m_drop.RegisterTarget(m_hWnd, 0);
    m_drop.SetUserFormat(kFxlinkUserFormat);
    SendDlgItemMessageA(m_hWnd, IDC_SET_EXT, EM_LIMITTEXT, 32, 0);
    // The 7 label controls have consecutive IDs starting at IDC_SET_LIST_LABEL.
    for (int i = 0; i < 7; ++i) m_labels[i].Init(m_hWnd, IDC_SET_LIST_LABEL + i);
    for (int i = 0; i < 8; ++i) AttachButton(m_buttons[i], kButtons[i]);
    // These buttons need a selection or a valid typed extension; OnSelectionChanged and
    // UpdateAddButtons enable them later.
    for (int id : {IDC_SET_ADD, IDC_SET_DELETE, IDC_SET_ASSOCIATE, IDC_SET_REMOVE, IDC_SET_COPY}) EnableItem(id, false);
    AttachTips();
    LoadExts();
    return FALSE;
}

void CSetDlg::AttachTips()
{
    int i = 0;
    // FxText picks the Japanese or the English text according to the interface language.
    for (const Tip& tip : kTips) AttachTip(m_tips[i++], tip.id, FxText(tip.ja, tip.en));
}

void CSetDlg::OnDestroy()
{
    // OLE must not reach the drop target through a window that is going away.
    m_drop.RevokeTarget();
    // Edits are written to the ini file at close, after the drop target has been revoked.
    SaveExts();
    // The list lets go of the image list before it is released, and the preview clears its handle
    // before the icon is destroyed, so neither is left drawing a freed handle.
    m_list.SetImage(nullptr);
    m_images.Reset();
    m_preview.SetIcon(nullptr);
    m_shownIcon.Reset();
}

void CSetDlg::LoadExts()
{
    // ShowExt(-1) fills the fields from the current selection, or clears and disables them when
    // nothing is selected.
    LoadExtsFrom(FxIniPath(), m_model);
    RefreshExtList();
    UpdateNewMenuFields();
    ShowExt(-1);
}

void CSetDlg::SaveExts()
{
    SaveExtsTo(FxIniPath(), m_model);
}

BOOL CSetDlg::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        // The background is painted as a gradient, and the result 1 reports that erasing is done.
        EraseWithGradient(reinterpret_cast<HDC>(wParam), 0xB4B4B4, 0x878787);
        SetDlgRet(1);
        return TRUE;
    // Static controls get white text on a transparent background, and the returned brush fills
    // each control's background.
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, 0xFFFFFF);
        SetBkMode(dc, TRANSPARENT);
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        HBRUSH brush = m_labelBrush.Get();
        // The drop area uses the hover colour while m_hover is set; SetDropHover sets it and
        // repaints the area.
        if (id == IDC_SET_DROP_AREA)
            brush = m_hover ? m_hoverBrush.Get() : m_dropBrush.Get();
        else if (id == IDC_SET_EXT_LABEL)
            brush = m_extLabelBrush.Get();
        return static_cast<BOOL>(reinterpret_cast<INT_PTR>(brush));
    }
    // This message is posted on deselect. When it arrives it acts only if no row is selected, so
    // moving from one row to another (a deselect followed by a select) refreshes the fields only
    // once, through the select.
    case WM_FX_DESELECTED:
        if (!HasSelectedExt()) OnSelectionChanged();
        return TRUE;
    default:
        // All other messages are passed to the drop target, and FALSE leaves them to default
        // processing.
        m_drop.HandleMessage(msg, wParam, lParam);
        return FALSE;
    }
}

// ---- list and fields -------------------------------------------------------------------------------

void CSetDlg::RefreshExtList()
{
    m_list.Clear();
    // The old image list is detached before Create replaces it with a fresh one of 16-pixel icons.
    m_list.SetImage(nullptr);
    m_images.Create(16);
    const int n = m_model.GetNodeCount();
    // Rows whose icon spec is the same share one image. For example, two extensions naming
    // "app.exe,0" both use the image index added first.
    std::map<std::string, int> seen;  // "path,number" -> image
    int fallback = -1;
    std::vector<int> imageOf(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const CString& ext = m_model.GetNode(i)->ext;
        CString spec;
        bool haveSpec = false;
        CRegistory classKey;
        if (AssocEngine::OpenExtClass(ext, classKey) == 0) {
            CRegistory iconKey;
            if (iconKey.Open(classKey, "DefaultIcon", 0) == 0) {
                // An unreadable default value still counts as a spec, and an empty one at that.
                spec = DefaultValue(iconKey);
                haveSpec = true;
            }
        }
        if (haveSpec) {
            const std::string key =
                std::string(AssocEngine::GetIconPath(spec)) + "," + std::to_string(AssocEngine::GetIconIndex(spec));
            // With the cache off the lookup never matches, so each row extracts and adds its own
            // image.
            const auto hit = m_iconCache ? seen.find(key) : seen.end();
            if (hit != seen.end()) {
                imageOf[i] = hit->second;
                continue;
            }
            IconHandle icon(IconOfSpec(spec, false));
            if (icon.Get()) {
                // ImageList_AddIcon copies the icon, so the wrapped handle can be released when it
                // goes out of scope.
                imageOf[i] = ImageList_AddIcon(m_images.Get(), icon.Get());
                if (m_iconCache) seen[key] = imageOf[i];
                continue;
            }
        }
        // With the cache on, the fallback image is added once and reused; without it, each row
        // that needs it adds a new copy. Rows reach this point when there is no DefaultIcon key or
        // extraction fails.
        if (fallback < 0 || !m_iconCache) {
            IconHandle icon(FxFallbackIcon(false));
            fallback = ImageList_AddIcon(m_images.Get(), icon.Get());
        }
        imageOf[i] = fallback;
    }
    m_list.SetImage(m_images.Get());
    // Rows are added in model order while updates are locked, so the list repaints once;
    // ShownFields relies on that order.
    m_list.LockUpdate(true);
    for (int i = 0; i < n; ++i) m_list.AddItem(imageOf[i], m_model.GetNode(i)->ext);
    m_list.LockUpdate(false);
}

CString CSetDlg::SelectedExt()
{
    const int sel = m_list.GetSelectIdx();
    // Returns an empty string when no row is selected.
    return sel < 0 ? CString() : m_list.GetItemText(sel);
}

bool CSetDlg::HasSelectedExt()
{
    return m_list.GetSelectIdx() >= 0;
}

int CSetDlg::GetMode()
{
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(m_hWnd, kModeIds[i]) == BST_CHECKED) return i;
    // Returns -1 when none of the four mode buttons is checked.
    return -1;
}

void CSetDlg::SetMode(int mode)
{
    // A radio button repaints on every check message, so only changes are sent.
    for (int i = 0; i < 4; ++i) {
        const UINT state = i == mode ? BST_CHECKED : BST_UNCHECKED;
        if (IsDlgButtonChecked(m_hWnd, kModeIds[i]) != state) CheckDlgButton(m_hWnd, kModeIds[i], state);
    }
}

void CSetDlg::ShowPreview(HICON icon, int number)
{
    m_preview.SetIcon(icon);
    m_shownIcon.Reset(icon);
    m_shownNumber = number;
}

void CSetDlg::ShowExt(int index)
{
    if (index < 0) {
        const int sel = m_list.GetSelectIdx();
        // A selected text that the model does not contain leaves index at -1, so the fields are
        // cleared.
        if (sel >= 0 && m_model.GetNodeCount() > 0) index = m_model.FindNode(m_list.GetItemText(sel));
    }
    // When there is nothing to show, every field is cleared and disabled, and the drop area
    // caption asks the user to pick an extension.
    if (index < 0 || index >= m_model.GetNodeCount()) {
        for (int id : {IDC_SET_COMMAND, IDC_SET_DESCRIPTION, IDC_SET_ICON}) {
            SetItemText(id, "");
            EnableItem(id, false);
        }
        SetMode(0);
        SetItemText(IDC_SET_TEMPLATE, "");
        EnableItem(IDC_SET_BROWSE, false);
        SetItemText(IDC_SET_NEW_COMMAND_TEXT, "");
        EnableItem(IDC_SET_NEW_COMMAND_TEXT, false);
        for (int id : kModeIds) EnableItem(id, false);
        ShowPreview(nullptr, 0);
        SetItemText(IDC_SET_DROP_AREA, FxText(kPickCaptionJa, kPickCaptionEn));
        return;
    }

    CString spec;
    bool haveSpec = false;
    const Node fields = ShownFields(index, &spec, &haveSpec);
    for (int id : {IDC_SET_COMMAND, IDC_SET_DESCRIPTION, IDC_SET_ICON}) EnableItem(id, true);
    for (int id : kModeIds) EnableItem(id, true);
    SetItemText(IDC_SET_COMMAND, fields.com);
    SetItemText(IDC_SET_ICON, fields.icon);
    SetItemText(IDC_SET_DESCRIPTION, fields.exp);
    SetMode(fields.newFlg);
    SetItemText(IDC_SET_TEMPLATE, fields.newTemp);
    SetItemText(IDC_SET_NEW_COMMAND_TEXT, fields.newCom);
    if (haveSpec) {
        HICON icon = IconOfSpec(spec, true);
        // When extraction fails, the preview shows the fallback icon but keeps the number from the
        // spec.
        ShowPreview(icon ? icon : FxFallbackIcon(true), AssocEngine::GetIconIndex(spec));
    } else {
        ShowPreview(nullptr, 0);
    }
    SetItemText(IDC_SET_DROP_AREA, FxText(kDropCaptionJa, kDropCaptionEn));
}

CSetDlg::Node CSetDlg::ShownFields(int index, CString* iconSpec, bool* haveSpec)
{
    // The extension shown is the list row's text at the same index, which holds because
    // RefreshExtList adds rows in model order.
    const Node node = *m_model.GetNode(index);
    Node shown = node;
    shown.ext = index < m_list.GetCount() ? m_list.GetItemText(index) : node.ext;
    *haveSpec = false;
    // A non-empty model value wins; the registry only fills the gaps.
    auto pick = [](const CString& model, const CString& registry) { return model.GetLength() ? model : registry; };
    CRegistory classKey;
    // When the class key cannot be opened, the model's values are shown as they are; a mode
    // outside 0 to 3 becomes -1 so that SetMode unchecks all four buttons.
    if (AssocEngine::OpenExtClass(shown.ext, classKey) != 0) {
        // The radio buttons show no mode outside the four.
        if (shown.newFlg < 0 || shown.newFlg > 3) shown.newFlg = -1;
        return shown;
    }

    CRegistory iconKey;
    if (iconKey.Open(classKey, "DefaultIcon", 0) == 0) {
        *iconSpec = DefaultValue(iconKey);
        *haveSpec = true;
        shown.icon = pick(node.icon, *iconSpec);
    }
    CRegistory command;
    if (command.Open(classKey, "shell\\open\\command", 0) == 0) shown.com = pick(node.com, DefaultValue(command));
    shown.exp = pick(node.exp, DefaultValue(classKey));

    CRegistory classes(HKEY_CLASSES_ROOT);
    CRegistory shellNew;
    CString value;
    // The registry's ShellNew key overrides the model's mode. The first of NullFile, FileName and
    // Command found decides it, so a key with both FileName and Command gives mode 2. Without the
    // key the mode is 0.
    shown.newFlg = 0;
    shown.newTemp = "";
    shown.newCom = "";
    if (shellNew.Open(classes, CString(".") + shown.ext + "\\ShellNew", 1) == 0) {
        if (shellNew.GetStr("NullFile", value) == 0) {
            shown.newFlg = 1;
        } else if (shellNew.GetStr("FileName", value) == 0) {
            shown.newFlg = 2;
            shown.newTemp = pick(node.newTemp, value);
        } else if (shellNew.GetStr("Command", value) == 0) {
            shown.newFlg = 3;
            shown.newCom = pick(node.newCom, value);
        }
    }
    return shown;
}

void CSetDlg::UpdateNewMenuFields()
{
    const int mode = GetMode();
    bool templ = true, command = true;
    // Mode 2 enables the template and browse controls, and mode 3 enables the command text. With
    // -1 (no button checked) both stay enabled.
    if (mode == 0 || mode == 1) {
        templ = command = false;
    } else if (mode == 2) {
        command = false;
    } else if (mode == 3) {
        templ = false;
    }
    EnableItem(IDC_SET_TEMPLATE, templ);
    EnableItem(IDC_SET_BROWSE, templ);
    EnableItem(IDC_SET_NEW_COMMAND_TEXT, command);
}

int CSetDlg::FindExt()
{
    // An empty model answers -1 without reading the edit.
    if (m_model.GetNodeCount() == 0) return -1;
    return m_model.FindNode(FxExtFromInput(ItemText(IDC_SET_EXT)));
}

void CSetDlg::UpdateAddButtons()
{
    const bool ok = FxCanAddExt(m_model, ItemText(IDC_SET_EXT));
    EnableItem(IDC_SET_ADD, ok);
    // Copy also needs a selected extension to copy from.
    EnableItem(IDC_SET_COPY, ok && HasSelectedExt());
}

void CSetDlg::OnSelectionChanged()
{
    ShowExt(-1);
    UpdateNewMenuFields();
    const bool selected = HasSelectedExt();
    for (int id : {IDC_SET_DELETE, IDC_SET_ASSOCIATE, IDC_SET_REMOVE}) EnableItem(id, selected);
    UpdateAddButtons();
}

// ---- commands ------------------------------------------------------------------------------------

void CSetDlg::OnNotify(int, NMHDR* header)
{
    if (!m_list.IsSelChange(header)) return;
    // A select is handled at once. A deselect is posted so that a select arriving just after it is
    // seen first.
    if (RowList::IsSelect(header))
        OnSelectionChanged();
    else
        ::PostMessageA(m_hWnd, WM_FX_DESELECTED, 0, 0);
}

void CSetDlg::OnCommand(int id, int code)
{
    // Edits to the extension box re-check the add buttons before the command is dispatched.
    if (id == IDC_SET_EXT && (code == EN_UPDATE || code == EN_CHANGE)) UpdateAddButtons();
    switch (id) {
    case IDC_SET_ADD:
        OnAdd();
        break;
    case IDC_SET_COPY:
        CopyExt(FxExtFromInput(ItemText(IDC_SET_EXT)));
        break;
    case IDC_SET_DELETE:
        OnDelete();
        break;
    case IDC_SET_ASSOCIATE:
        Associate(true);
        break;
    case IDC_SET_REMOVE:
        RemoveAssociation(true);
        break;
    case IDC_SET_ASSOCIATE_ALL:
        OnAssociateAll();
        break;
    case IDC_SET_REMOVE_ALL:
        OnRemoveAll();
        break;
    case IDC_SET_BROWSE:
        OnBrowseTemplate();
        break;
    default:
        break;
    }
    // Radio clicks change which fields are enabled. The range test relies on the mode IDs being
    // consecutive.
    if (id >= IDC_SET_NEW_NONE && id <= IDC_SET_NEW_COMMAND && code == BN_CLICKED) UpdateNewMenuFields();
}

void CSetDlg::OnAdd()
{
    // The test that enables the Add button also guards the add itself.
    if (!FxCanAddExt(m_model, ItemText(IDC_SET_EXT))) return;
    m_model.AppendNode()->ext = FxExtFromInput(ItemText(IDC_SET_EXT));
    RefreshExtList();
    // The new row goes at the end: the selection is cleared, the last row is scrolled into view,
    // and the typed text is emptied.
    m_list.SetSelectIdx(-1);
    m_list.EnsureVisible(m_list.GetCount() - 1);
    SetItemText(IDC_SET_EXT, "");
}

void CSetDlg::CopyExt(const CString& typed)
{
    const CString ext = FxExtFromInput(typed);
    // An empty extension, or one already in the model, is ignored.
    if (ext.GetLength() == 0 || m_model.FindNode(ext) >= 0) return;
    // The source's index is found before the append. ShowExt(previous) then shows the source's
    // values even though no row is selected; the new node gets only its extension.
    const int previous = m_model.FindNode(SelectedExt());
    m_model.AppendNode()->ext = ext;
    RefreshExtList();
    m_list.SetSelectIdx(-1);
    m_list.EnsureVisible(m_list.GetCount() - 1);
    ShowExt(previous);
    SetItemText(IDC_SET_EXT, "");
}

void CSetDlg::OnDelete()
{
    // The index is taken first because RemoveAssociationAs(true, ...) rebuilds the list, which
    // loses the selection.
    const int index = m_model.FindNode(SelectedExt());
    // KeepForeign leaves an unbacked foreign association in place without asking.
    RemoveAssociationAs(true, Removal::KeepForeign);
    if (index >= 0) m_model.RemoveNode(index);
    RefreshExtList();
}

CSetDlg::Node CSetDlg::FieldsOf(const CString& ext)
{
    Node n;
    n.ext = ext;
    n.com = ItemText(IDC_SET_COMMAND);
    n.exp = ItemText(IDC_SET_DESCRIPTION);
    n.icon = ItemText(IDC_SET_ICON);
    n.newFlg = GetMode();
    n.newTemp = ItemText(IDC_SET_TEMPLATE);
    n.newCom = ItemText(IDC_SET_NEW_COMMAND_TEXT);
    return n;
}

void CSetDlg::Associate(bool refreshList)
{
    const CString ext = SelectedExt();
    // The extension is read first and is empty when nothing is selected, so it is used only after
    // this check.
    if (!HasSelectedExt()) return;
    std::unique_ptr<PageEngine> holder;
    // The holder keeps a fresh engine alive until this method returns; during a batch the shared
    // engine is used instead.
    Engine(holder).Associate(FieldsOf(ext), m_model);
    if (refreshList) RefreshExtList();
}

void CSetDlg::RemoveAssociation(bool refreshList)
{
    RemoveAssociationAs(refreshList, Removal::AskForeign);
}

void CSetDlg::RemoveAssociationAs(bool refreshList, Removal rule)
{
    if (!HasSelectedExt()) return;
    const CString ext = SelectedExt();
    std::unique_ptr<PageEngine> holder;
    PageEngine& engine = Engine(holder);
    // Another application's association that we never backed up is gone for good once deleted.
    bool remove = true;
    if (engine.IsForeignWithoutBackup(ext)) {
        // The prompter is asked only under AskForeign; KeepForeign skips the question and keeps
        // the association.
        remove = rule == Removal::AskForeign &&
                 Prompter().AskYesNo(AssocMessage(AssocText::AskRemoveForeign, !FxIsEnglish(), ext));
    }
    if (remove) {
        // After the removal the command, description, icon and preview are cleared, but the model
        // row stays.
        engine.RemoveAssociation(ext);
        SetItemText(IDC_SET_COMMAND, "");
        SetItemText(IDC_SET_DESCRIPTION, "");
        SetItemText(IDC_SET_ICON, "");
        ShowPreview(nullptr, 0);
    }
    if (refreshList) RefreshExtList();
}

void CSetDlg::OnAssociateAll()
{
    if (!Prompter().AskYesNo(
            FxText("本当に全ての拡張子を関連付けしますか？", "Are you sure you want to associate all extensions?")))
        return;
    // The engine lives on the stack for this command only. m_batch points to it, so every call
    // through Engine shares it, and it is cleared before the function returns.
    PageEngine engine(Prompter(), Runner());
    engine.BeginBatch();
    m_batch = &engine;
    // Walking the selection row by row made every field and the list repaint, several
    // milliseconds a row under Wine: each row is associated with the fields its selection would
    // show, and the page is drawn once, with the selection where the walk would have left it.
    ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    const int n = m_list.GetCount();
    // The row already selected keeps the fields as typed, since selecting it again shows nothing.
    const bool typedFirst = m_list.GetSelectIdx() == 0;
    for (int i = 0; i < n; ++i) {
        const CString ext = m_list.GetItemText(i);
        const int index = m_model.FindNode(ext);
        CString spec;
        bool haveSpec = false;
        Node fields;
        if (i == 0 && typedFirst)
            fields = FieldsOf(ext);
        else if (index >= 0)
            fields = ShownFields(index, &spec, &haveSpec);
        else
            fields.ext = ext;  // a row the model lacks shows empty fields
        engine.Associate(fields, m_model);
    }
    // The selection ends on the last row, as the walk would leave it. The posted deselect message
    // acts only if no row is selected when it arrives.
    if (n > 0) m_list.SetSelectIdx(n - 1);
    if (n > 1) ::PostMessageA(m_hWnd, WM_FX_DESELECTED, 0, 0);
    // m_batch is cleared before EndBatch sends the single shell notification.
    m_batch = nullptr;
    engine.EndBatch();
    RefreshExtList();
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CSetDlg::OnRemoveAll()
{
    if (!Prompter().AskYesNo(FxText("本当に全ての拡張子を関連付け解除しますか？",
                                    "Are you sure you want to remove the association for all extensions?")))
        return;
    PageEngine engine(Prompter(), Runner());
    engine.BeginBatch();
    m_batch = &engine;
    const int n = m_list.GetCount();
    for (int i = 0; i < n; ++i) {
        // Unlike OnAssociateAll, this walks the selection row by row and repaints the list for
        // each row. The list is not refreshed per row, because RefreshExtList clears the list and
        // would break the walk.
        m_list.SetSelectIdx(i);
        UpdateWindow(m_list.Handle());
        // KeepForeign means the bulk removal asks no per-row questions and keeps unbacked foreign
        // associations.
        RemoveAssociationAs(false, Removal::KeepForeign);
    }
    m_batch = nullptr;
    engine.EndBatch();
    RefreshExtList();
}

void CSetDlg::OnBrowseTemplate()
{
    CFileDlg dialog;
    dialog.Init(m_hWnd, 1, FxText("テンプレートファイル選択", "Select a template file"),
                FxText("すべてのファイル (*.*)|*.*||", "All file type (*.*)|*.*||"), "", "", "", 0);
    // The template field changes only when the dialog returns a choice.
    if (dialog.DoModal()) SetItemText(IDC_SET_TEMPLATE, dialog.GetPath());
}

// ---- drop hooks ----------------------------------------------------------------------------------

void CSetDlg::SetCommandFromFile(const char* path)
{
    if (!HasSelectedExt() || !path) return;
    // The dropped file becomes the command with a quoted "%1" argument, for example tool.exe "%1".
    SetItemText(IDC_SET_COMMAND, CString(path) + " \"%1\"");
}

void CSetDlg::SetIconFromFile(const char* path, int number)
{
    if (!HasSelectedExt() || !path) return;
    // Built whole: a fixed buffer would cut a long dropped path into one naming another file.
    CString spec(path);
    // For example, the path icons.dll with number 3 gives "icons.dll,3".
    spec.AppendFormat(",%d", number);
    SetItemText(IDC_SET_ICON, spec);
    HICON icon = IconOfSpec(spec, true);
    // When extraction fails, the preview shows the fallback icon.
    ShowPreview(icon ? icon : FxFallbackIcon(true), number);
}

void CSetDlg::SetDropHover(bool hover)
{
    m_hover = hover;
    if (HWND area = ::GetDlgItem(m_hWnd, IDC_SET_DROP_AREA)) {
        // The area is repainted at once, and WM_CTLCOLORSTATIC picks its brush from m_hover.
        InvalidateRect(area, nullptr, TRUE);
        UpdateWindow(area);
    }
}
