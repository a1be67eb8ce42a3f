// Tests of the plain menu wrapper the window and dialog objects own.
#include <gtest/gtest.h>
#include "winlib/CApp.h"
#include "winlib/CMenu.h"
#include "winlib/tests/window/framework_test_res.h"

namespace {

// Each call to GetSubMenu for the same index returns the same wrapper, other indexes return other
// wrappers, and indexes outside 0..count-1 on either side return null. A failed LoadMenuA returns
// -1 but leaves the menu loaded earlier in place.
TEST(MenuWrapper, SubmenuWrappersAreKeptAndNoneOutOfRange)
{
    CApp app;
    CMenu menu;
    ASSERT_EQ(0, menu.LoadMenuA(IDM_FW_MENU));
    EXPECT_EQ(2, menu.GetCount());
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(file, menu.GetSubMenu(0));
    EXPECT_NE(file, menu.GetSubMenu(1));
    EXPECT_EQ(nullptr, menu.GetSubMenu(2));
    EXPECT_EQ(nullptr, menu.GetSubMenu(-1));
    EXPECT_EQ(IDM_FW_EXIT, file->GetId(0));
    EXPECT_EQ(-1, menu.LoadMenuA(9999));
    EXPECT_TRUE(::IsMenu(menu));
}

// Three items are inserted at positions 0, 1 and 2, with ids 10, 0 and 11, so GetId(2) is 11.
// SetVal and GetVal attach a pointer to a command id, and an id without one gives null.
TEST(MenuWrapper, ItemsValuesAndDestruction)
{
    CMenu menu;
    ASSERT_EQ(0, menu.CreatePopupMenu());
    HMENU handle = menu;
    ASSERT_EQ(0, menu.InsertMenuA(0, 1, 10, "Ten"));
    ASSERT_EQ(0, menu.InsertMenuA(1, 1, 0, nullptr));
    ASSERT_EQ(0, menu.InsertMenuA(2, 1, 11, "Eleven"));
    EXPECT_EQ(3, menu.GetCount());
    EXPECT_EQ(11, menu.GetId(2));

    int value = 5;
    menu.SetVal(11, &value);
    EXPECT_EQ(&value, menu.GetVal(11));
    EXPECT_EQ(nullptr, menu.GetVal(99));

    menu.Enable(10, 0);
    // Enable with 0 grays item 10, and Check with 1 checks item 11, as read back from the menu
    // handle by command id.
    EXPECT_NE(0u, ::GetMenuState(handle, 10, MF_BYCOMMAND) & MF_GRAYED);
    menu.Check(11, 1);
    EXPECT_NE(0u, ::GetMenuState(handle, 11, MF_BYCOMMAND) & MF_CHECKED);

    // DeleteMenu removes one item, taking the count from 3 to 2. Destroy then frees the handle and
    // resets the wrapper to null.
    EXPECT_EQ(0, menu.DeleteMenu(1, 1));
    EXPECT_EQ(2, menu.GetCount());
    menu.Destroy();
    EXPECT_FALSE(::IsMenu(handle));
    EXPECT_EQ(nullptr, static_cast<HMENU>(menu));
}

}  // namespace
