// CDropSource2 and CFileDragSrc2: when a drag ends and how, and what Begin prepares.
#include "dnd_test_util.h"
#include "app/dnd/CFileDragSrc2.h"

using namespace dndtest;

namespace {

// Cancel callbacks: a non-zero answer turns a release into a cancel.
int Refuse(void*)
{
    return 1;
}
int Allow(void*)
{
    return 0;
}
int CountCalls(void* user)
{
    ++*static_cast<int*>(user);
    return 0;
}

}  // namespace

TEST(DndDropSource, QueryContinueDrag)
{
    struct Case {
        const char* name;
        int button;
        CDragCancelProc cancel;
        BOOL escape;
        DWORD keys;
        HRESULT expected;
    };
    // Button 1 is a left drag, 2 a right drag, and 0 a drag without a held button, which is judged
    // by whether the keys changed.
    const DWORD L = MK_LBUTTON, R = MK_RBUTTON;
    // The right-drag case with only the left key down counts as a release of the right button, so
    // it drops. In the no-button cases, keys equal to the start keys continue and any change
    // drops.
    const Case cases[] = {
        {"escape", 1, nullptr, TRUE, L, DRAGDROP_S_CANCEL},
        {"both buttons, left drag", 1, nullptr, FALSE, L | R, DRAGDROP_S_CANCEL},
        {"both buttons, right drag", 2, nullptr, FALSE, L | R, DRAGDROP_S_CANCEL},
        {"left still down", 1, nullptr, FALSE, L | MK_SHIFT, S_OK},
        {"left released", 1, nullptr, FALSE, 0, DRAGDROP_S_DROP},
        {"left released, callback allows", 1, Allow, FALSE, 0, DRAGDROP_S_DROP},
        {"left released, callback refuses", 1, Refuse, FALSE, 0, DRAGDROP_S_CANCEL},
        {"right still down", 2, nullptr, FALSE, R, S_OK},
        {"right released", 2, nullptr, FALSE, 0, DRAGDROP_S_DROP},
        {"right drag, left alone is a release", 2, nullptr, FALSE, L, DRAGDROP_S_DROP},
        {"no button, keys as at start", 0, nullptr, FALSE, MK_SHIFT, S_OK},
        {"no button, keys changed", 0, nullptr, FALSE, 0, DRAGDROP_S_DROP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start keys follow the drag button; with no button, MK_SHIFT stands as the keys at
        // start.
        DWORD start = c.button == 2 ? R : c.button == 1 ? L : MK_SHIFT;
        Ref<CDropSource2> source(new CDropSource2(start, c.button, c.cancel, nullptr));
        EXPECT_EQ(c.expected, source->QueryContinueDrag(c.escape, c.keys));
        // Every case leaves the cursors to OLE.
        EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source->GiveFeedback(DROPEFFECT_COPY));
    }
}

TEST(DndDropSource, CallbackGetsTheUserValueOnlyOnRelease)
{
    int calls = 0;
    Ref<CDropSource2> source(new CDropSource2(MK_LBUTTON, 1, CountCalls, &calls));
    source->QueryContinueDrag(FALSE, MK_LBUTTON);
    // Escape cancels without consulting the callback.
    source->QueryContinueDrag(TRUE, 0);
    EXPECT_EQ(0, calls);
    EXPECT_EQ(DRAGDROP_S_DROP, source->QueryContinueDrag(FALSE, 0));
    EXPECT_EQ(1, calls);
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, source->QueryInterface(IID_IDataObject, &p));
    EXPECT_EQ(nullptr, p);
}

TEST(DndDragSource, BeginPicksTheDragButtonAndReplacesTheObjects)
{
    CFileDragSrc2 drag;
    // Records can only be added after Begin has made a data object.
    EXPECT_EQ(-1, drag.AddUserRecord("x", 1));  // nothing begun yet
    ASSERT_EQ(0, drag.BeginWithKeys(MK_RBUTTON | MK_CONTROL, DROPEFFECT_LINK, nullptr, nullptr));
    EXPECT_EQ(2, drag.GetDropSource()->GetDragButton());
    EXPECT_EQ(static_cast<DWORD>(MK_RBUTTON | MK_CONTROL), drag.GetDropSource()->GetStartKeys());
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_LINK), drag.GetAllowedEffects());
    CDataObject2* first = drag.GetDataObject();
    // The extra reference keeps the first object alive past the next Begin so the test can look at
    // its count.
    first->AddRef();
    ASSERT_EQ(0, drag.BeginWithKeys(MK_LBUTTON, DROPEFFECT_COPY, nullptr, nullptr));
    EXPECT_EQ(1, drag.GetDropSource()->GetDragButton());
    EXPECT_NE(first, drag.GetDataObject());
    EXPECT_EQ(0u, first->Release());  // Begin gave its reference back: ours was the last
    // Begin reads the keys itself; with none held, it picks the left button.
    ASSERT_EQ(0, drag.Begin(DROPEFFECT_LINK, nullptr, nullptr));
    EXPECT_EQ(1, drag.GetDropSource()->GetDragButton());  // no button held in the test
}

TEST(DndDragSource, DragImageNeedsABitmap)
{
    CFileDragSrc2 drag;
    ASSERT_EQ(0, drag.BeginWithKeys(MK_LBUTTON, DROPEFFECT_LINK, nullptr, nullptr));
    POINT cursor = {0, 16}, origin = {0, 0};
    // A null bitmap is refused outright.
    EXPECT_EQ(-1, drag.SetDragImage(nullptr, cursor, origin, 0));
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 40, 16);
    ::ReleaseDC(nullptr, screen);
    // With the shell's helper the image is set; without one the drag only goes without it.
    int result = drag.SetDragImage(bitmap, cursor, origin, 0);
    // Either result is accepted, since it depends on whether the shell's drag-image helper is
    // available.
    EXPECT_TRUE(result == 0 || result == -1);
    BITMAP info = {};
    // GetObjectA still succeeds, so the bitmap was not deleted and the caller must delete it.
    EXPECT_NE(0, ::GetObjectA(bitmap, sizeof(info), &info));  // the caller's bitmap stays its own
    ::DeleteObject(bitmap);
}
