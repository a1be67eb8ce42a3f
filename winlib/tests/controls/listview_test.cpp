// The list view wrapper on a real control: items, values, selection and states, extended
// styles, long texts, info tips, label editing, changes and activation.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "winlib/CListV.h"
#include "winlib/tests/controls/controls_host.h"
#include "winlib/tests/controls/controls_test_res.h"

namespace {

using ctltest::Host;

// Tests the list view wrapper on a real list view control that is a child of a host window. The
// fixture makes the host and the control with Make and binds a wrapper to the control by id with
// Wrap, so a derived wrapper can take the place of the plain one. Tests then call wrapper methods
// and read the control back with raw list view messages, or feed hand-built notifications through
// the host's hook. Each Make replaces the host, which destroys the previous control. kListId is
// the control id that every notification and wrapper uses.
const int kListId = 500;

class ListView : public ::testing::Test
{
protected:
    // Report view with label editing by default; the host is visible only where painting, focus or
    // the edit box need it.
    void Make(DWORD style = LVS_REPORT | LVS_EDITLABELS, bool visible = false)
    {
        host.reset(new Host(320, 240, visible));
        host->Child(WC_LISTVIEWA, kListId, style, 0, 0, 320, 240, "", WS_EX_CLIENTEDGE);
        Wrap(list);
    }
    // Init finds the control by its id on the host, so a new wrapper can be bound to the same
    // control at any time.
    void Wrap(CListV& wrapper) { wrapper.Init(*host, kListId); }
    void Fill(int n)
    {
        // Column 1 is made with format 2, which the first test expects to show as right-aligned.
        list.AddClm(0, 100, 0, "Name");
        list.AddClm(1, 100, 2, "Size");
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(i, list.AddItem(i, 0, "item%d", i));
            // The second column holds i * 10 KB, for example "30 KB" for item 3.
            list.SetText(i, 1, "%d KB", i * 10);
        }
    }
    // Raw state bits read from the control, so the wrapper is checked against the control itself.
    UINT State(int item, UINT mask) { return static_cast<UINT>(::SendMessageA(list, LVM_GETITEMSTATE, item, mask)); }
    POINT Center(int item)
    {
        RECT rc;
        list.GetItemRect(item, &rc, 1);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }

    std::unique_ptr<Host> host;
    CListV list;
};

TEST_F(ListView, ColumnsItemsTextsAndValues)
{
    Make();
    Fill(5);
    EXPECT_EQ(100, list.GetClmW(0));
    LVCOLUMNA col = {};
    col.mask = LVCF_FMT;
    ::SendMessageA(list, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&col));
    EXPECT_EQ(LVCFMT_RIGHT, col.fmt & LVCFMT_JUSTIFYMASK);
    EXPECT_EQ(5, list.GetItemCount());
    EXPECT_STREQ("item3", list.GetText(3, 0));
    EXPECT_STREQ("30 KB", list.GetText(3, 1));
    // A missing item reads as an empty text.
    EXPECT_STREQ("", list.GetText(99, 0)) << "no such item";
    int values[5];
    for (int i = 0; i < 5; ++i) list.SetVal(i, &values[i]);
    EXPECT_EQ(&values[2], list.GetVal(2));
    // Values are pointers kept per item. GetItemFromVal searches by them, and a pointer that was
    // never stored gives -1.
    EXPECT_EQ(2, list.GetItemFromVal(&values[2]));
    EXPECT_EQ(-1, list.GetItemFromVal(&list));
    list.SetItemImg(1, 4);
    EXPECT_EQ(4, list.GetItemImg(1));
    list.DelItem(0);
    EXPECT_EQ(4, list.GetItemCount());
    // Deleting item 0 moves the item holding &values[2] from index 2 to 1.
    EXPECT_EQ(1, list.GetItemFromVal(&values[2]));
    list.Clear();
    EXPECT_EQ(0, list.GetItemCount());
    EXPECT_EQ(-1, list.GetSelect());
}

TEST_F(ListView, SelectionAndStates)
{
    Make(LVS_REPORT);
    Fill(6);
    // SetSelect1 adds to the selection, so items 1 and 4 are both selected. GetSelect gives the
    // first selected item and GetSelectedNext the one after a given item.
    list.SetSelect1(1, 1);
    list.SetSelect1(4, 1);
    EXPECT_EQ(2, list.GetSelectedCount());
    EXPECT_EQ(1, list.GetSelect());
    EXPECT_EQ(4, list.GetSelectedNext(1));
    EXPECT_EQ(-1, list.GetSelectedNext(4));
    EXPECT_EQ(1, list.GetSelect1(4));
    list.SetSelect(3);
    EXPECT_EQ(1, list.GetSelectedCount()) << "SetSelect leaves only one";
    EXPECT_EQ(3, list.GetSelect());
    // The item chosen with SetSelect also gets the focus state.
    EXPECT_EQ(static_cast<UINT>(LVIS_FOCUSED), State(3, LVIS_FOCUSED));
    list.SetSelect(-1);
    EXPECT_EQ(0, list.GetSelectedCount());
    EXPECT_EQ(-1, list.GetSelect());
    EXPECT_EQ(0u, State(3, LVIS_FOCUSED)) << "-1 also clears the focus";

    EXPECT_EQ(-1, list.GetDropHilit());
    list.SetDropHilit(2);
    // Only one item carries the drop highlight, so setting item 5 takes it from item 2.
    list.SetDropHilit(5);
    EXPECT_EQ(5, list.GetDropHilit());
    EXPECT_EQ(0u, State(2, LVIS_DROPHILITED));
    list.SetDropHilit(-1);
    EXPECT_EQ(-1, list.GetDropHilit());
    list.SetItemCut(2, 1);
    EXPECT_EQ(static_cast<UINT>(LVIS_CUT), State(2, LVIS_CUT));
    list.SetItemCut(2, 0);
    EXPECT_EQ(0u, State(2, LVIS_CUT));
}

TEST_F(ListView, CheckBoxesAndExtendedStyleSwitching)
{
    Make(LVS_REPORT);
    Fill(3);
    EXPECT_EQ(-1, list.GetCheck(0)) << "no check boxes";
    // A style set directly on the control, outside the wrapper's set, to show that SetExStyle
    // leaves it as it is.
    DWORD keep = LVS_EX_HEADERDRAGDROP;
    ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, keep, keep);
    struct Case {
        int bits;
        DWORD on;
        DWORD off;
        int oneClick;
    } cases[] = {
        {0x02, LVS_EX_FULLROWSELECT, LVS_EX_CHECKBOXES, 0},
        {0x01, LVS_EX_CHECKBOXES, LVS_EX_FULLROWSELECT, 0},
        {0x04 | 0x08 | 0x10, LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_INFOTIP, LVS_EX_CHECKBOXES, 0},
        {0x40, LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT, LVS_EX_GRIDLINES | LVS_EX_INFOTIP, 1},
        {0x01, LVS_EX_CHECKBOXES, LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT, 0},
    };
    for (const Case& c : cases) {
        // Each case's bits must switch on the styles in on and switch off those in off; IsOneClick
        // follows the one-click style.
        list.SetExStyle(c.bits);
        DWORD ex = static_cast<DWORD>(::SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        EXPECT_EQ(c.on, ex & c.on) << c.bits;
        EXPECT_EQ(0u, ex & c.off) << c.bits;
        EXPECT_EQ(keep, ex & keep) << "styles outside the set stay";
        EXPECT_EQ(c.oneClick, list.IsOneClick()) << c.bits;
    }
    // Check boxes are on after the last case, so item 1 reads 0 until it is set.
    EXPECT_EQ(0, list.GetCheck(1));
    list.SetCheck(1, 1);
    EXPECT_EQ(1, list.GetCheck(1));
    EXPECT_EQ(0, list.GetCheck(0));
    list.SetCheck(1, 0);
    EXPECT_EQ(0, list.GetCheck(1));
    EXPECT_EQ(-1, list.GetCheck(7)) << "no such item";
}

TEST_F(ListView, LongTextsAreCutAtWholeCharactersWithoutOverrun)
{
    Make();
    list.AddClm(0, 100, 0, "Name");
    // 1022 bytes and a double-byte character ending at byte 1024: formatting keeps 1022.
    std::string text(1022, 'x');
    text += "\x82\xa0";
    text += std::string(600, 'y');
    ASSERT_EQ(0, list.AddItem(0, 0, "%s", text.c_str()));
    // Formatting keeps at most 1023 bytes, so the double-byte character at bytes 1023 and 1024
    // cannot fit whole and is dropped, leaving 1022.
    EXPECT_EQ(1022, list.GetText(0, 0).GetLength());
    // A text set directly on the control, longer than any buffer of ours.
    std::string huge(1021, 'z');
    for (int i = 0; i < 400; ++i) huge += "\x82\xa0";
    // Set straight on the control: 1021 single bytes, then 400 two-byte characters, far past the
    // wrapper's buffer.
    LVITEMA lvi = {};
    lvi.pszText = const_cast<char*>(huge.c_str());
    ::SendMessageA(list, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&lvi));
    CString got = list.GetText(0, 0);
    // GetText gives at most 1023 bytes, and they are a prefix of what was set.
    ASSERT_LE(got.GetLength(), 1023);
    EXPECT_EQ(0, memcmp(huge.c_str(), static_cast<const char*>(got), static_cast<size_t>(got.GetLength())));
    // Whatever the control cut, no lead byte is left alone at the end.
    int at = 0;
    while (at < got.GetLength()) at += ::IsDBCSLeadByteEx(932, static_cast<BYTE>(got[at])) ? 2 : 1;
    // Walking by character lengths lands exactly on the end only if the last character is
    // complete.
    EXPECT_EQ(got.GetLength(), at);
    // A format text of exactly 1023 single bytes is kept whole.
    list.SetText(0, 0, "%s", std::string(1023, 'q').c_str());
    EXPECT_EQ(1023, list.GetText(0, 0).GetLength());
}

TEST_F(ListView, InfoTipAnswersWithTheTipColumnCutToTheBuffer)
{
    Make();
    Fill(2);
    std::string longText(300, 'w');
    list.SetText(1, 1, "%s", longText.c_str());
    // Column 1 is the tip column and the tip's initial delay becomes 250; the test also expects
    // the always-tip style and an auto-pop delay of 0xFFFF.
    list.SetTip(1, 250, 1);
    HWND tip = list.GetTip();
    ASSERT_NE(nullptr, tip);
    EXPECT_TRUE(::GetWindowLongA(tip, GWL_STYLE) & TTS_ALWAYSTIP);
    EXPECT_EQ(250, ::SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
    EXPECT_EQ(0xFFFF, ::SendMessageA(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));

    // Larger than any room given, and filled with # so that any write past the room shows.
    char buffer[1100];
    // Item 0 answers with its "0 KB". Item 1's 300 characters come back as 255 when there is room
    // to spare, and a smaller room keeps room - 1 characters plus the terminator: 40 gives 39, and
    // 1 gives the empty text.
    struct Case {
        int item;
        int room;
        int want;
    } cases[] = {{0, 1024, 4}, {1, 1024, 255}, {1, 40, 39}, {1, 1, 0}};  // "0 KB", then 300 w
    for (const Case& c : cases) {
        memset(buffer, '#', sizeof buffer);
        NMLVGETINFOTIPA info = {};
        info.hdr.hwndFrom = list;
        info.hdr.idFrom = kListId;
        info.hdr.code = LVN_GETINFOTIPA;
        info.pszText = buffer;
        info.cchTextMax = c.room;
        info.iItem = c.item;
        EXPECT_EQ(1, list.ToolTip(&info.hdr));
        EXPECT_EQ(c.want, static_cast<int>(strlen(buffer))) << c.item << " " << c.room;
        EXPECT_EQ('#', buffer[c.room]) << "nothing written past the room given";
    }
    // Other notification codes, and the right code from another window, are not answered.
    NMHDR other = {list, kListId, LVN_ITEMCHANGED};
    EXPECT_EQ(0, list.ToolTip(&other));
    NMHDR foreign = {*host, kListId, LVN_GETINFOTIPA};
    EXPECT_EQ(0, list.ToolTip(&foreign));
}

TEST_F(ListView, ChangesOfSelectionAndCheckStateAreReported)
{
    Make(LVS_REPORT);
    Fill(3);
    list.SetExStyle(0x01);
    std::vector<int> changed;
    // GetChange is asked about every notification the host gets, and the items it reports are
    // collected.
    host->hook = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
        int item = -1;
        if (msg == WM_NOTIFY && list.GetChange(reinterpret_cast<NMHDR*>(lParam), &item)) changed.push_back(item);
        return false;
    };
    list.SetSelect(2);
    EXPECT_EQ(std::vector<int>{2}, changed);
    changed.clear();
    // Each check change is reported, both on and off.
    list.SetCheck(0, 1);
    list.SetCheck(0, 0);
    EXPECT_EQ((std::vector<int>{0, 0}), changed);
    changed.clear();
    list.SetItemCut(1, 1);
    EXPECT_TRUE(changed.empty()) << "the cut state is no change";
    host->hook = nullptr;
}

// Accepts any label except "refused" and records what it was offered.
class EditJudge : public CListV
{
public:
    int OnEndLabelEdit(int item, const char* text) override
    {
        seen = text;
        lastItem = item;
        return strcmp(text, "refused") != 0;
    }
    std::string seen;
    int lastItem = -1;
};

TEST_F(ListView, LabelEditLimitsTheBoxAndStoresAcceptedTextAsTyped)
{
    Make(LVS_REPORT | LVS_EDITLABELS, true);
    EditJudge judge;
    Wrap(judge);
    judge.AddClm(0, 150, 0, "Name");
    judge.AddItem(0, 0, "old");
    // Limits the edit box that the control opens to 6 characters.
    judge.SetEditBoxLen(6);
    int answered = -1;
    // Every notification goes to LabelEdit, and its answer becomes the host's result.
    host->hook = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
        if (msg != WM_NOTIFY) return false;
        answered = judge.LabelEdit(reinterpret_cast<NMHDR*>(lParam));
        result = answered;
        return true;
    };
    ::SetFocus(judge);
    // The edit box the control opens for item 0 carries the limit set above.
    HWND edit = reinterpret_cast<HWND>(::SendMessageA(judge, LVM_EDITLABELA, 0, 0));
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(6, ::SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));

    NMLVDISPINFOA info = {};
    info.hdr = {judge, kListId, LVN_ENDLABELEDITA};
    info.item.iItem = 0;
    struct Case {
        const char* typed;
        int accepted;
        const char* stored;
    } cases[] = {{"100%d", 1, "100%d"}, {"refused", 0, "100%d"}, {nullptr, 0, "100%d"}};
    ::SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    // The Escape above closes the real edit box, so the cases are fed to LabelEdit by hand through
    // the same notification. An accepted text is stored as typed, with no formatting of %d; a
    // refusal or a null text leaves the previous label.
    for (const Case& c : cases) {
        info.item.pszText = const_cast<char*>(c.typed);
        EXPECT_EQ(c.accepted, judge.LabelEdit(&info.hdr)) << (c.typed ? c.typed : "null");
        EXPECT_STREQ(c.stored, judge.GetText(0, 0));
    }
    EXPECT_EQ("refused", judge.seen) << "a cancelled edit (null text) is not offered";
    // A text far longer than any buffer goes to the item as it is, cut only by the control.
    std::string longName(3000, 'n');
    // 3000 characters go through unformatted, and the test expects more than 200 of them to reach
    // the item.
    info.item.pszText = const_cast<char*>(longName.c_str());
    EXPECT_EQ(1, judge.LabelEdit(&info.hdr));
    EXPECT_GT(judge.GetText(0, 0).GetLength(), 200);
    host->hook = nullptr;
}

// Records the item and the key state of each activation.
class Activations : public CListV
{
public:
    void OnLDblClick(int item, UINT keys) override
    {
        items.push_back(item);
        lastKeys = keys;
    }
    std::vector<int> items;
    UINT lastKeys = 0;
};

TEST_F(ListView, DoubleClickOrSingleClickActivates)
{
    Make(LVS_REPORT);
    Activations act;
    Wrap(act);
    act.AddClm(0, 150, 0, "Name");
    for (int i = 0; i < 3; ++i) act.AddItem(i, 0, "row %d", i);
    RECT rc;
    act.GetItemRect(1, &rc, 2);
    LPARAM onItem = ctltest::Point(rc.left + 5, (rc.top + rc.bottom) / 2);
    LPARAM empty = ctltest::Point(5, 200);
    ::SendMessageA(act, WM_LBUTTONDBLCLK, MK_LBUTTON, onItem);
    ::SendMessageA(act, WM_LBUTTONDBLCLK, MK_LBUTTON, empty);
    // The double-click on item 1 activates it with the keys passed; the one on the empty area
    // below the rows does not.
    EXPECT_EQ(std::vector<int>{1}, act.items);
    EXPECT_EQ(static_cast<UINT>(MK_LBUTTON), act.lastKeys);
    act.items.clear();
    ::SendMessageA(act, WM_LBUTTONDOWN, MK_LBUTTON, onItem);
    ::SendMessageA(act, WM_LBUTTONUP, 0, onItem);
    EXPECT_TRUE(act.items.empty()) << "a single click without single-click activation";
    EXPECT_EQ(1, act.GetSelect()) << "the control got the click";

    // 0x40 is the bit that the style test pairs with one-click activation.
    act.SetExStyle(0x40);
    act.SetSelect(-1);
    ::SendMessageA(act, WM_LBUTTONDOWN, MK_LBUTTON, onItem);
    // With one-click activation the press only captures the mouse; the release over the same item
    // activates it.
    EXPECT_EQ(static_cast<HWND>(act), ::GetCapture()) << "waiting for the release";
    EXPECT_TRUE(act.items.empty());
    ::SendMessageA(act, WM_LBUTTONUP, 0, onItem);
    EXPECT_EQ(std::vector<int>{1}, act.items);
    EXPECT_NE(static_cast<HWND>(act), ::GetCapture());
    ::SendMessageA(act, WM_LBUTTONDOWN, MK_LBUTTON, empty);
    ::SendMessageA(act, WM_LBUTTONUP, 0, empty);
    EXPECT_EQ(std::vector<int>{1}, act.items) << "outside the items";
}

// CListV2 reports to its parent. A double-click arrives as WM_COMMAND and is read back by
// GetDblClick. An ended label edit arrives as a message that GetLabelChange decodes, and the
// parent's result becomes OnEndLabelEdit's answer.
TEST_F(ListView, ListV2NotifiesTheParent)
{
    Make(LVS_REPORT);
    CListV2 list2;
    Wrap(list2);
    list2.AddClm(0, 150, 0, "Name");
    list2.AddItem(0, 0, "first");
    list2.AddItem(1, 0, "second");
    int clicked = -1, labelItem = -1;
    std::string labelText;
    host->hook = [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (msg == WM_COMMAND) {
            int item = -1;
            if (list2.GetDblClick(LOWORD(wParam), HIWORD(wParam), item)) clicked = item;
            return true;
        }
        int item = -1;
        const char* text = nullptr;
        if (list2.GetLabelChange(msg, wParam, lParam, item, text)) {
            labelItem = item;
            labelText = text;
            result = strcmp(text, "no") != 0;
            return true;
        }
        return false;
    };
    RECT rc;
    list2.GetItemRect(1, &rc, 1);
    ::SendMessageA(list2, WM_LBUTTONDBLCLK, MK_LBUTTON, ctltest::Point(rc.left + 2, rc.top + 2));
    EXPECT_EQ(1, clicked);
    int item = -1;
    // A command from another id is not taken as the list's double-click.
    EXPECT_EQ(0, list2.GetDblClick(kListId + 1, 0, item));
    EXPECT_EQ(1, list2.OnEndLabelEdit(0, "renamed"));
    EXPECT_EQ(0, labelItem);
    EXPECT_EQ("renamed", labelText);
    EXPECT_EQ(0, list2.OnEndLabelEdit(1, "no"));
    const char* text = nullptr;
    CListV::LabelChange change = {1, "x"};
    // Neither of these pairs of message number and id is taken as a label change.
    EXPECT_EQ(0, list2.GetLabelChange(0xA001, kListId + 1, reinterpret_cast<LPARAM>(&change), item, text));
    EXPECT_EQ(0, list2.GetLabelChange(0xA002, kListId, reinterpret_cast<LPARAM>(&change), item, text));
    host->hook = nullptr;
}

TEST_F(ListView, HitTestsPositionsAndImageListOwnership)
{
    Make(LVS_ICON);
    // shared is handed over as shared and must survive the wrapper; owned and replacement are
    // handed over for the wrapper to own.
    HIMAGELIST shared = ::ImageList_Create(16, 16, ILC_COLOR32, 4, 4);
    HIMAGELIST owned = ::ImageList_Create(32, 32, ILC_COLOR32, 4, 4);
    HIMAGELIST replacement = ::ImageList_Create(32, 32, ILC_COLOR32, 4, 4);
    {
        CListV icons;
        Wrap(icons);
        icons.SetImage(shared, 1);
        icons.SetLImage(owned, 0);
        EXPECT_EQ(reinterpret_cast<LRESULT>(owned), ::SendMessageA(icons, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
        icons.SetLImage(replacement, 0);
        // A destroyed list fails both calls, and the test expects that for the replaced list.
        EXPECT_FALSE(::ImageList_GetImageCount(owned) >= 0 && ::ImageList_Remove(owned, -1))
            << "the replaced owned list is destroyed";
        icons.AddItem(0, 0, "one");
        icons.AddItem(1, 0, "two");
        POINT to = {150, 60};
        icons.SetPos(1, &to);
        POINT got = {};
        icons.GetPos(1, &got);
        EXPECT_EQ(150, got.x);
        EXPECT_EQ(60, got.y);
        RECT iconRect, labelRect;
        ASSERT_EQ(1, icons.GetItemRect(1, &iconRect, 0));
        ASSERT_EQ(1, icons.GetItemRect(1, &labelRect, 1));
        POINT onIcon = {(iconRect.left + iconRect.right) / 2, (iconRect.top + iconRect.bottom) / 2};
        POINT onLabel = {(labelRect.left + labelRect.right) / 2, (labelRect.top + labelRect.bottom) / 2};
        POINT nowhere = {300, 230};
        // HitTest's last argument picks the part: 0 the icon, 1 the label, 2 either.
        EXPECT_EQ(1, icons.HitTest(&onIcon, 0));
        EXPECT_EQ(-1, icons.HitTest(&onIcon, 1));
        EXPECT_EQ(1, icons.HitTest(&onLabel, 1));
        EXPECT_EQ(-1, icons.HitTest(&onLabel, 0));
        EXPECT_EQ(1, icons.HitTest(&onLabel, 2));
        EXPECT_EQ(-1, icons.HitTest(&nowhere, 2));
        // A missing item gives 0.
        EXPECT_EQ(0, icons.GetItemRect(9, &iconRect, 0));
        int width = 0, height = 0;
        icons.GetViewSize(&width, &height);
        EXPECT_GT(width, 150);
        // Null outputs are accepted.
        icons.GetViewSize(nullptr, nullptr);
    }
    // Destroy succeeds only on a live list. The shared list still is one, while the owned
    // replacement went with the wrapper.
    EXPECT_TRUE(::ImageList_Destroy(shared)) << "a shared list stays the caller's";
    EXPECT_FALSE(::ImageList_Destroy(replacement)) << "an owned list goes with the object";
}

}  // namespace

namespace {

// A 4 x 4 BMP file: red on the left half, blue on the right, so the tile phase shows.
std::string WriteTileBmp()
{
    // Written to the temp folder and named by process id and tick count, so runs in different
    // processes get different names.
    char dir[MAX_PATH];
    ::GetTempPathA(sizeof dir, dir);
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%sgrove_tile_%lu_%lu.bmp", dir, ::GetCurrentProcessId(), ::GetTickCount());
    // A 14-byte file header, a 40-byte info header and 16 pixels of 4 bytes each; the pixels begin
    // at 14 + 40 = 54.
    unsigned char file[14 + 40 + 4 * 4 * 4] = {};
    int pixels = 4 * 4 * 4;
    file[0] = 'B';
    file[1] = 'M';
    *reinterpret_cast<DWORD*>(file + 2) = sizeof file;
    *reinterpret_cast<DWORD*>(file + 10) = 54;
    BITMAPINFOHEADER* info = reinterpret_cast<BITMAPINFOHEADER*>(file + 14);
    info->biSize = 40;
    info->biWidth = 4;
    info->biHeight = 4;
    info->biPlanes = 1;
    info->biBitCount = 32;
    info->biSizeImage = pixels;
    // Rows are stored bottom-up but are all alike, so only the column matters: columns 0 and 1 are
    // red, 2 and 3 blue, with bytes in blue, green, red order.
    for (int i = 0; i < 16; ++i) {
        unsigned char* p = file + 54 + i * 4;
        bool left = (i % 4) < 2;
        p[0] = left ? 0 : 255;  // blue
        p[2] = left ? 255 : 0;  // red
    }
    FILE* f = fopen(path, "wb");
    fwrite(file, 1, sizeof file, f);
    fclose(f);
    return path;
}

TEST_F(ListView, BackgroundPictureModesAndUnreadableFiles)
{
    Make(LVS_ICON, true);
    list.AddItem(0, 0, "one");
    std::string bmpPath = WriteTileBmp();
    // The text "transparent", in any letter case, selects the desktop marker; an empty text or a
    // file that cannot be opened leaves no background.
    struct Case {
        const char* path;
        int kind;  // 0 none, 1 desktop, 2 picture
    } cases[] = {
        {"", 0},
        {"TransParent", 1},
        {"C:\\no\\such\\folder\\picture.bmp", 0},  // can't be opened: no picture, not the desktop
        {bmpPath.c_str(), 2},
        {"transparent", 1},
    };
    for (const Case& c : cases) {
        list.SetBkImg(CString(c.path));
        HBITMAP bk = list.GetBkImg();
        // DeskTopMarker is the value GetBkImg returns for the transparent setting, which tells it
        // apart from a loaded picture.
        int kind = !bk ? 0 : bk == CListV::DeskTopMarker() ? 1 : 2;
        EXPECT_EQ(c.kind, kind) << c.path;
    }
    list.SetBkImg(CString(bmpPath.c_str()));
    // The erase paints the tiles with the view origin as phase, and answers 1.
    HDC dc = ::GetDC(list);
    // Erasing answers 1 after painting the tiles itself.
    EXPECT_EQ(1, ::SendMessageA(list, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0));
    POINT origin;
    list.GetOrigin(&origin);
    // Tiles start where x + origin.x is a multiple of 4. For origin.x 0 this gives x = 40, and for
    // origin.x 1 it gives 43; each is a red column, with blue two pixels to the right.
    int x = 40 + ((-origin.x % 4) + 4) % 4;  // a tile's first column
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(dc, x, 100));
    EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(dc, x + 2, 100));
    ::ReleaseDC(list, dc);
    // An empty text drops the picture.
    list.SetBkImg(CString(""));
    EXPECT_EQ(nullptr, list.GetBkImg());
    ::DeleteFileA(bmpPath.c_str());
}

TEST_F(ListView, ColoursHoverTimeTopMostTipAndResourceImages)
{
    Make(LVS_REPORT);
    // The first colour becomes both the background and the text background; the second becomes the
    // text colour.
    list.SetColor(RGB(10, 20, 30), RGB(200, 210, 220));
    EXPECT_EQ(RGB(10, 20, 30), static_cast<COLORREF>(::SendMessageA(list, LVM_GETBKCOLOR, 0, 0)));
    EXPECT_EQ(RGB(10, 20, 30), static_cast<COLORREF>(::SendMessageA(list, LVM_GETTEXTBKCOLOR, 0, 0)));
    EXPECT_EQ(RGB(200, 210, 220), static_cast<COLORREF>(::SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0)));
    list.SetTrackHoverTime(250);
    EXPECT_EQ(250, ::SendMessageA(list, LVM_GETHOVERTIME, 0, 0));
    // 0 is expected to read back as 3600000.
    list.SetTrackHoverTime(0);
    EXPECT_EQ(3600000, ::SendMessageA(list, LVM_GETHOVERTIME, 0, 0));
    list.SetTopMostTip(1);
    EXPECT_TRUE(::GetWindowLongA(list.GetTip(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The bitmap forms load from the current resource instance; a missing bitmap is refused.
    EXPECT_EQ(-1, list.SetImage(9999, RGB(255, 0, 255)));
    EXPECT_EQ(-1, list.SetLImage(9999, RGB(255, 0, 255)));
    EXPECT_EQ(-1, list.SetImage(9999, 48, RGB(255, 0, 255)));
    // The refused loads leave no small image list behind.
    EXPECT_EQ(0, ::SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    // Without a size, the strip is cut into 16-pixel images, so a 64-pixel strip gives 4; cut into
    // 32-pixel images, it gives 2.
    ASSERT_EQ(0, list.SetImage(IDB_CT_STRIP, CLR_NONE));
    HIMAGELIST small = reinterpret_cast<HIMAGELIST>(::SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    EXPECT_EQ(4, ::ImageList_GetImageCount(small));
    ASSERT_EQ(0, list.SetImage(IDB_CT_STRIP, 32, CLR_NONE));
    HIMAGELIST normal = reinterpret_cast<HIMAGELIST>(::SendMessageA(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    EXPECT_EQ(2, ::ImageList_GetImageCount(normal)) << "32-pixel images of the 64-pixel strip";
}

}  // namespace
