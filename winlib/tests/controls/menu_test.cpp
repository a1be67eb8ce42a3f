// Icon menus: item records, owner drawing checked by pixels, the guards against texts and
// numbers that point nowhere, and one owner per menu when a menu is put on a window.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include "winlib/CApp.h"
#include "winlib/CDlg.h"
#include "winlib/CMenu.h"
#include "winlib/CWindow.h"
#include "winlib/tests/controls/controls_host.h"
#include "winlib/tests/controls/controls_test_res.h"

namespace {

// Expected colour of each of the four images in the strip bitmap, by image index; tests compare
// the pixel at the centre of the image cell against these.
const COLORREF kStrip[4] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 128, 0)};
// Background colour given to the drawing DC; Ink and the image checks treat every other colour as
// drawn.
const COLORREF kWhite = RGB(255, 255, 255);

// The caller owns the returned list until it hands it to a menu; the list holds 16-pixel images
// and grows by four, and CLR_NONE means no mask colour.
HIMAGELIST StripList()
{
    return ::ImageList_LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_CT_STRIP), 16, 4, CLR_NONE,
                                  IMAGE_BITMAP, LR_CREATEDIBSECTION);
}

// Looks the item up by command id, not position; returns 0 unless the item is owner-drawn, so 0
// means "no record". If the lookup fails, info stays zeroed and the result is also 0.
ULONG_PTR ItemData(HMENU menu, UINT id)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_FTYPE;
    ::GetMenuItemInfoA(menu, id, FALSE, &info);
    return (info.fType & MFT_OWNERDRAW) ? info.dwItemData : 0;
}

// One menu item drawn into a white 200 x 19 bitmap, read back pixel by pixel.
class ItemPicture
{
public:
    // Builds a DRAWITEMSTRUCT by hand and sends it straight to CMenuDrawItem with no window, as a
    // menu owner would receive it; the default id 1 matches the id the single-item tests use.
    ItemPicture(ULONG_PTR itemData, UINT state, UINT id = 1)
    {
        HDC screen = ::GetDC(nullptr);
        m_dc = ::CreateCompatibleDC(screen);
        m_bmp = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
        ::ReleaseDC(nullptr, screen);
        // The previous bitmap is kept so the destructor can select it back before deleting m_bmp,
        // which must not be deleted while selected.
        m_old = ::SelectObject(m_dc, m_bmp);
        RECT all = {0, 0, kWidth, kHeight};
        ::FillRect(m_dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::SetBkColor(m_dc, kWhite);
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_MENU;
        draw.itemID = id;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = state;
        draw.hDC = m_dc;
        draw.rcItem = all;
        draw.itemData = itemData;
        // Stores the handler's return value: the tests expect 1 when the item was drawn and 0 when
        // it was left alone.
        handled = CMenuDrawItem(nullptr, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    }
    ~ItemPicture()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bmp);
        ::DeleteDC(m_dc);
    }
    // Callers keep x in 0..kWidth-1 and y in 0..kHeight-1; GetPixel gives CLR_INVALID outside the
    // bitmap.
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y); }
    // Pixels of the text area (right of the image column) that are not the background.
    int Ink(int fromX = 17, int toX = kWidth) const
    {
        // The count runs over every row and columns fromX..toX-1; the default 17 skips the
        // 16-pixel image column and one more pixel.
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = fromX; x < toX; ++x) n += At(x, y) != kWhite;
        return n;
    }
    // The bounds cover only the left, right and top of the differing pixels; when the pictures
    // match, firstX stays kWidth, lastX stays -1 and firstY stays kHeight.
    bool SameAs(const ItemPicture& other, int* firstX, int* lastX, int* firstY) const
    {
        bool same = true;
        *firstX = kWidth, *lastX = -1, *firstY = kHeight;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (At(x, y) != other.At(x, y)) {
                    same = false;
                    if (x < *firstX) *firstX = x;
                    if (x > *lastX) *lastX = x;
                    if (y < *firstY) *firstY = y;
                }
        return same;
    }
    int handled;
    static const int kWidth = 200, kHeight = 19;

private:
    HDC m_dc;
    HBITMAP m_bmp;
    HGDIOBJ m_old;
};

// Each test starts with an empty popup menu that uses the four-image strip; ownership flag 0 makes
// the menu own the list, as the SharedList test shows, so the fixture never destroys it.
class IconMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, menu.CreatePopupMenu());
        list = StripList();
        ASSERT_NE(nullptr, list);
        ASSERT_EQ(4, ::ImageList_GetImageCount(list));
        menu.SetImage(list, 0);
    }
    // Appends the item at position -1; the returned data is non-zero only when the item was turned
    // into an owner-drawn record.
    ULONG_PTR Add(UINT id, const char* text)
    {
        EXPECT_EQ(0, menu.InsertMenuA(static_cast<UINT>(-1), 1, id, text));
        return ItemData(menu, id);
    }
    CMenu menu;
    HIMAGELIST list = nullptr;
};

// Three items differ by one mark each: "!" makes the text bold, "%3" picks image 3 and "&"
// underlines the next letter.
TEST_F(IconMenu, BoldImageAndUnderlinedLetterByPixels)
{
    ULONG_PTR full = Add(1, "!%3&Open");
    ULONG_PTR plainWeight = Add(2, "%3&Open");
    ULONG_PTR noMark = Add(3, "%3Open");
    ASSERT_NE(0u, full);
    ItemPicture a(full, 0), b(plainWeight, 0), c(noMark, 0);
    ASSERT_EQ(1, a.handled);
    // Image 3 (orange) sits 16 x 16 at (0, 2); the column around it has the background colour.
    EXPECT_EQ(kStrip[3], a.At(8, 10));
    EXPECT_EQ(kStrip[3], a.At(0, 2));
    EXPECT_EQ(kWhite, a.At(8, 0));
    EXPECT_EQ(kWhite, a.At(16, 10));
    // The two pictures differ only by the "!" mark, so any difference in ink comes from the
    // weight.
    EXPECT_GT(a.Ink(), b.Ink() + 10) << "bold text carries more ink";
    // Underlining changes only pixels under the O, below the letters' tops.
    int firstX, lastX, firstY;
    ASSERT_FALSE(b.SameAs(c, &firstX, &lastX, &firstY));
    // The text starts at x = 21, so differences between 21 and 33 fall under the first letter
    // only; rows above 10 hold the letter bodies, so firstY > 10 puts the change at the underline.
    EXPECT_GE(firstX, 21);
    EXPECT_LE(lastX, 21 + 12);
    EXPECT_GT(firstY, 10);
}

TEST_F(IconMenu, SelectedCheckedAndGreyedItems)
{
    ULONG_PTR item = Add(1, "%1Item");
    ItemPicture selected(item, ODS_SELECTED);
    COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    // (150, 9) lies right of the short text, so only the fill colour can be there.
    EXPECT_EQ(highlight, selected.At(150, 9)) << "the item is filled with the highlight colour";
    EXPECT_EQ(kStrip[1], selected.At(8, 10));
    // (16, 18) is the bottom-right corner of the image cell, where a raised edge draws its shadow.
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), selected.At(16, 18)) << "the image cell has a raised edge";

    ItemPicture checked(item, ODS_CHECKED);
    EXPECT_NE(kStrip[1], checked.At(8, 10)) << "the check mark takes the image's place";
    int dark = 0;
    // Counts pure black pixels in the 16 x 16 image cell, rows 2 to 17.
    for (int y = 2; y < 18; ++y)
        for (int x = 0; x < 16; ++x) dark += checked.At(x, y) == RGB(0, 0, 0);
    EXPECT_GT(dark, 10) << "the check mark (icon 105) is drawn";

    ItemPicture greyed(item, ODS_GRAYED), normal(item, 0);
    EXPECT_NE(kStrip[1], greyed.At(8, 10)) << "a greyed image is drawn disabled";
    int firstX, lastX, firstY;
    EXPECT_FALSE(greyed.SameAs(normal, &firstX, &lastX, &firstY));
    bool textInMenuColour = false;
    // Columns 21 to 59 hold the start of the text; no pixel there may be in the normal menu text
    // colour.
    for (int y = 0; y < 19; ++y)
        for (int x = 21; x < 60; ++x) textInMenuColour |= greyed.At(x, y) == ::GetSysColor(COLOR_MENUTEXT);
    EXPECT_FALSE(textInMenuColour) << "greyed text is embossed, not in the menu text colour";
}

TEST_F(IconMenu, TextsAndNumbersThatPointNowhereDrawSafely)
{
    // image: a non-white pixel is expected at the cell centre; ink: anything is drawn right of x =
    // 17, and the measured width then exceeds the 19-pixel image column.
    struct Case {
        const char* text;
        bool image;
        bool ink;
    } cases[] = {
        {"%9Beyond", false, true},  // a number beyond the four images
        {"%4Just beyond", false, true},
        {"%99999999999Huge", false, true},  // too many digits: no image
        {"!", false, false},                // only the bold mark: an empty item
        {"%", false, false},                // only the image mark
        {"!%", false, false},
        {"%0", true, false},
        {"&", false, false},
        {"Tail&", false, true},
        {"", false, false},
    };
    // Incremented before use, so the ten items get ids 11 to 20, each distinct.
    UINT id = 10;
    for (const Case& c : cases) {
        ULONG_PTR data = Add(++id, c.text);
        ASSERT_NE(0u, data) << c.text;
        ItemPicture pic(data, 0, id);
        EXPECT_EQ(1, pic.handled) << c.text;
        EXPECT_EQ(c.image, pic.At(8, 10) != kWhite) << c.text;
        EXPECT_EQ(c.ink, pic.Ink(17) > 0) << c.text;
        MEASUREITEMSTRUCT measure = {};
        measure.CtlType = ODT_MENU;
        measure.itemID = id;
        measure.itemData = data;
        EXPECT_EQ(1, CMenuDrawItem(nullptr, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
        // Every item measures 19 pixels high, the same as kHeight, whatever its text.
        EXPECT_EQ(19u, measure.itemHeight);
        EXPECT_EQ(c.ink, measure.itemWidth > 19u) << c.text;
    }
}

TEST_F(IconMenu, ForeignOwnerDrawnItemsAndOtherMessagesAreLeftAlone)
{
    // An address that is not one of the menu's records; the handler must return 0 and leave the
    // struct alone.
    int notARecord = 0;
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_MENU;
    draw.itemData = reinterpret_cast<ULONG_PTR>(&notARecord);
    EXPECT_EQ(0, CMenuDrawItem(nullptr, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_MENU;
    measure.itemData = 0;
    EXPECT_EQ(0, CMenuDrawItem(nullptr, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
    ULONG_PTR ours = Add(1, "%0Open");
    // Even a real record is ignored when the control type is not a menu.
    draw.CtlType = ODT_BUTTON;
    draw.itemData = ours;
    EXPECT_EQ(0, CMenuDrawItem(nullptr, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));
    EXPECT_EQ(0, CMenuDrawItem(nullptr, WM_PAINT, 0, 0));
    // A record whose item was deleted is no longer ours either.
    EXPECT_EQ(0, menu.DeleteMenu(1, 0));
    draw.CtlType = ODT_MENU;
    EXPECT_EQ(0, CMenuDrawItem(nullptr, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));
}

// The menu comes from a resource; submenu 0 holds the Open, Save and Exit items, with a separator
// at position 2.
TEST(IconMenuRecords, SetImageConvertsItemsAndValuesLiveInTheRecords)
{
    CApp app;
    CMenu bar;
    ASSERT_EQ(0, bar.LoadMenuA(IDM_CT_MENU));
    CMenu* file = bar.GetSubMenu(0);
    ASSERT_NE(nullptr, file);
    int before = 5;
    // Set before conversion; the check at 239 shows the value survives the item becoming a record.
    file->SetVal(IDM_CT_OPEN, &before);
    // A bitmap id with no resource fails with -1 and converts nothing.
    EXPECT_EQ(-1, file->SetImage(9999, RGB(255, 0, 255)));
    ASSERT_EQ(0, file->SetImage(IDB_CT_STRIP, CLR_NONE));
    EXPECT_EQ(4, ::ImageList_GetImageCount(file->GetImageList()));
    // After SetImage every non-separator item is owner-drawn, so both Open and Exit have record
    // pointers.
    ULONG_PTR open = ItemData(*file, IDM_CT_OPEN);
    ASSERT_NE(0u, open);
    EXPECT_NE(0u, ItemData(*file, IDM_CT_EXIT));
    EXPECT_EQ(&before, file->GetVal(IDM_CT_OPEN)) << "the item's value moves into its record";
    CMenu::DrItem* record = reinterpret_cast<CMenu::DrItem*>(open);
    // The record keeps the item's text, marks included, the owning menu and the command id.
    EXPECT_STREQ("%0&Open", record->text);
    EXPECT_EQ(file, record->menu);
    EXPECT_EQ(static_cast<UINT>(IDM_CT_OPEN), record->id);
    int after = 6;
    file->SetVal(IDM_CT_SAVE, &after);
    EXPECT_EQ(&after, file->GetVal(IDM_CT_SAVE));
    // Adding a value and calling SetImage again reuse the existing record, so the pointer stays
    // equal.
    EXPECT_EQ(open, ItemData(*file, IDM_CT_OPEN)) << "converting twice keeps the records";
    file->SetImage(file->GetImageList(), 0);
    EXPECT_EQ(open, ItemData(*file, IDM_CT_OPEN));
    // Separators stay separators.
    EXPECT_NE(0u, ::GetMenuState(*file, 2, MF_BYPOSITION) & MF_SEPARATOR);

    // The shared icon is copied so AddIcon gets a handle of its own; the strip holds images 0 to
    // 3, so the new image gets index 4.
    HICON icon = static_cast<HICON>(::LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_ICON, 16, 16, LR_SHARED));
    HICON copy = ::CopyIcon(icon);
    EXPECT_EQ(4, file->AddIcon(copy));
    EXPECT_EQ(-1, file->AddIcon(nullptr));
    // A null text inserts a separator, which never becomes a record.
    EXPECT_EQ(0, file->InsertMenuA(0, 1, 77, nullptr)) << "a separator in an icon menu";
    EXPECT_EQ(0u, ItemData(*file, 77));
}

TEST(IconMenuRecords, SharedListStaysWithItsOwnerOwnedListGoesWithTheMenu)
{
    // Both lists are owned by the test until given to a menu.
    HIMAGELIST shared = StripList(), owned = StripList();
    {
        CMenu menu;
        ASSERT_EQ(0, menu.CreatePopupMenu());
        // Ownership flag 1 marks the list as shared: Destroy and the destructor leave it alive.
        menu.SetImage(shared, 1);
        menu.InsertMenuA(0, 1, 1, "%0One");
        // Destroy clears both the menu handle and the image list, and the object can then be used
        // again.
        menu.Destroy();
        EXPECT_EQ(nullptr, static_cast<HMENU>(menu));
        EXPECT_EQ(nullptr, menu.GetImageList());
        EXPECT_EQ(4, ::ImageList_GetImageCount(shared)) << "Destroy leaves a shared list alone";
        ASSERT_EQ(0, menu.CreatePopupMenu());
        menu.SetImage(owned, 0);
    }
    EXPECT_TRUE(::ImageList_Destroy(shared));
    // FALSE shows the owned list was already destroyed when the menu object went out of scope.
    EXPECT_FALSE(::ImageList_Destroy(owned)) << "an owned list goes with the menu object";
}

// A window class registered for the ownership tests.
std::string WindowClass()
{
    // The counter gives each call a new class name within a process; the process id keeps names
    // apart between test processes running at once.
    static int n = 0;
    return "GroveMenuOwner" + std::to_string(::GetCurrentProcessId()) + "_" + std::to_string(++n);
}

TEST(MenuOwnership, WindowSetMenuTakesTheMenuAndLetsGoWhenTheWindowGoes)
{
    CApp app;
    std::unique_ptr<CWindow> window(new CWindow);
    RECT rc = {0, 0, 200, 100};
    // Menu id IDM_CT_MENU gives the window a menu at creation, which the window's CMenu wraps.
    ASSERT_NE(nullptr, window->CreateMain(WindowClass().c_str(), "menus", 0, 0, IDM_CT_MENU, &rc, WHITE_BRUSH));
    HWND hwnd = *window;
    HMENU classMenu = ::GetMenu(hwnd);
    ASSERT_NE(nullptr, window->GetMenu());
    EXPECT_EQ(classMenu, static_cast<HMENU>(*window->GetMenu()));

    CMenu replacement;
    ASSERT_EQ(0, replacement.CreateMenu());
    HMENU replacementHandle = replacement;
    replacement.InsertMenuA(0, 1, 1, "Item");
    // SetMenu moves the handle out of the caller's object and destroys the menu the window had
    // before.
    window->SetMenu(replacement);
    EXPECT_EQ(replacementHandle, ::GetMenu(hwnd));
    EXPECT_EQ(nullptr, static_cast<HMENU>(replacement)) << "the caller's object no longer holds it";
    EXPECT_EQ(replacementHandle, static_cast<HMENU>(*window->GetMenu()));
    EXPECT_FALSE(::IsMenu(classMenu)) << "the menu taken off the window is destroyed";
    replacement.Destroy();
    EXPECT_TRUE(::IsMenu(replacementHandle)) << "the caller can no longer destroy the window's menu";

    // The pointer is kept past Destroy to show the wrapper survives the window but is emptied.
    CMenu* wrapper = window->GetMenu();
    window->Destroy();
    EXPECT_FALSE(::IsMenu(replacementHandle)) << "destroyed with the window";
    EXPECT_EQ(nullptr, static_cast<HMENU>(*wrapper)) << "the wrapper let go of the window's menu";
    // A menu made now may get the freed handle; deleting the object must leave it alone.
    CMenu later;
    // A handle freed at 312 may be handed out again here, so deleting the window object must not
    // destroy anything by the old handle.
    ASSERT_EQ(0, later.CreatePopupMenu());
    window.reset();
    EXPECT_TRUE(::IsMenu(later));
}

TEST(MenuOwnership, IconMenuMovesWithItsRecords)
{
    CApp app;
    CWindow window;
    RECT rc = {0, 0, 200, 100};
    // Menu id 0 creates the window with no menu.
    ASSERT_NE(nullptr, window.CreateMain(WindowClass().c_str(), "menus", 0, 0, 0, &rc, WHITE_BRUSH));
    CMenu bar;
    ASSERT_EQ(0, bar.CreateMenu());
    // Ownership flag 0: the list moves with the menu into the window's wrapper, leaving bar with
    // none.
    bar.SetImage(StripList(), 0);
    bar.InsertMenuA(0, 1, 5, "%2Blue");
    window.SetMenu(bar);
    CMenu* own = window.GetMenu();
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(nullptr, bar.GetImageList());
    ASSERT_NE(nullptr, own->GetImageList());
    ULONG_PTR data = ItemData(*own, 5);
    ASSERT_NE(0u, data);
    // The record now points at the window's CMenu, so drawing finds the image list moved with it.
    EXPECT_EQ(own, reinterpret_cast<CMenu::DrItem*>(data)->menu);
    ItemPicture pic(data, 0, 5);
    EXPECT_EQ(1, pic.handled);
    EXPECT_EQ(kStrip[2], pic.At(8, 10));
    window.Destroy();
}

class MenuDialog : public CDlg
{
public:
    // The dialog template carries its own menu.
    MenuDialog() : CDlg(IDD_CT_MENUDLG, nullptr, nullptr) {}
};

TEST(MenuOwnership, DialogTemplateMenuIsDestroyedOnceAndSetMenuMovesIn)
{
    CApp app;
    std::unique_ptr<MenuDialog> dlg(new MenuDialog);
    dlg->Create(1);
    HWND hwnd = *dlg;
    ASSERT_TRUE(::IsWindow(hwnd));
    HMENU templateMenu = ::GetMenu(hwnd);
    ASSERT_NE(nullptr, templateMenu);
    ASSERT_NE(nullptr, dlg->GetMenu());
    EXPECT_EQ(templateMenu, static_cast<HMENU>(*dlg->GetMenu()));
    CMenu other;
    ASSERT_EQ(0, other.CreateMenu());
    HMENU otherHandle = other;
    dlg->SetMenu(other);
    EXPECT_EQ(nullptr, static_cast<HMENU>(other));
    EXPECT_FALSE(::IsMenu(templateMenu));
    EXPECT_EQ(otherHandle, static_cast<HMENU>(*dlg->GetMenu()));
    ::DestroyWindow(hwnd);
    EXPECT_FALSE(::IsMenu(otherHandle));
    EXPECT_EQ(nullptr, static_cast<HMENU>(*dlg->GetMenu()));
    CMenu later;
    ASSERT_EQ(0, later.CreateMenu());
    dlg.reset();
    EXPECT_TRUE(::IsMenu(later));

    // Deleting the object while its dialog still stands: the dialog destroys the menu, once.
    std::unique_ptr<MenuDialog> second(new MenuDialog);
    second->Create(1);
    HMENU secondMenu = ::GetMenu(*second);
    ASSERT_NE(nullptr, secondMenu);
    CMenu* wrapper = second->GetMenu();
    ASSERT_NE(nullptr, wrapper);
    // Deleting the object while the dialog still stands destroys the dialog and its menu; each
    // runs once.
    second.reset();
    EXPECT_FALSE(::IsMenu(secondMenu));
}

}  // namespace
