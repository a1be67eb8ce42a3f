// CFileDropTrg2 with real data objects: what a drag from the program brings over, the effect
// rules, the deferred drop and registration.
#include "dnd_test_util.h"
#include "app/dnd/CFileDragSrc2.h"
#include "app/dnd/CFileDropTrg2.h"

using namespace dndtest;

namespace {

// A target whose hooks answer what the test says and which records the deferred drop.
class ScriptedTarget : public CFileDropTrg2
{
public:
    DWORD OnEnter(DWORD, POINTL) override { return hook; }
    DWORD OnOver(DWORD, POINTL) override { return hook; }
    DWORD OnDropEffect(DWORD, POINTL) override { return hook; }
    void OnLeave() override { ++leaves; }
    // The file count is taken inside the hook to show that the collected data is still there when
    // the deferred drop runs.
    void OnDropped(DWORD keys, POINTL point) override
    {
        ++dropped;
        droppedKeys = keys;
        droppedPoint = point;
        filesAtDrop = GetFileCount();
    }

    DWORD hook = DROPEFFECT_COPY;
    int leaves = 0;
    int dropped = 0;
    DWORD droppedKeys = 0;
    POINTL droppedPoint = {0, 0};
    int filesAtDrop = -1;
};

// Window procedure of the test window: every message goes to the target's HandleMessage.
LRESULT Forward(void* user, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return static_cast<CFileDropTrg2*>(user)->HandleMessage(msg, wParam, lParam);
}

std::vector<BYTE> DescriptorBlock(const std::wstring& name)
{
    std::vector<BYTE> b;
    // Exactly one descriptor follows; a name of MAX_PATH characters would leave no terminator in
    // the field.
    PutU32(b, 1);
    FILEDESCRIPTORW fd = {};
    for (size_t i = 0; i < name.size() && i < MAX_PATH; ++i) fd.cFileName[i] = name[i];
    const BYTE* p = reinterpret_cast<const BYTE*>(&fd);
    b.insert(b.end(), p, p + sizeof(fd));
    return b;
}

}  // namespace

TEST(DndDropTarget, DragFromTheProgramBringsBackItsPathsAndRecord)
{
    ScratchDir dir;
    std::string path = dir.MakeFile("tool.exe");
    CItemIDList item;
    ASSERT_EQ(0, item.SetPath(path.c_str(), nullptr));

    CFileDragSrc2 source;
    // Begin must come before the items and records are added, since it creates the data object
    // that receives them; Render then publishes them.
    ASSERT_EQ(0, source.BeginWithKeys(MK_LBUTTON, DROPEFFECT_LINK, nullptr, nullptr));
    source.SetUserFormat("Fxlink UserData");
    source.AddShellItem(item);
    int iconNumber = 7;
    ASSERT_EQ(0, source.AddUserRecord(&iconNumber, sizeof(iconNumber)));
    ASSERT_EQ(0, source.Render());

    ScriptedTarget target;
    target.hook = DROPEFFECT_LINK;
    // The target must use the same user format name as the source, or the record goes unseen.
    target.SetUserFormat("Fxlink UserData");
    DWORD effect = DROPEFFECT_LINK;
    POINTL pt = {10, 20};
    ASSERT_EQ(S_OK, target.DragEnter(source.GetDataObject(), MK_LBUTTON, pt, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_LINK), effect);

    ASSERT_EQ(1, target.GetItemCount());
    EXPECT_TRUE(*target.GetItem(0) == item);
    ASSERT_EQ(1, target.GetFileCount());
    EXPECT_STRCASEEQ(path.c_str(), target.GetFile(0));
    EXPECT_STRCASEEQ(path.c_str(), CString(target.GetFileW(0)));
    ASSERT_EQ(1, target.GetUserDataCount());
    ASSERT_EQ(4, target.GetUserDataSize(0));
    int got = 0;
    std::memcpy(&got, target.GetUserData(0), sizeof(got));
    EXPECT_EQ(7, got);
    EXPECT_EQ(nullptr, target.GetUserData(1));
    // Out-of-range indexes give null data and size -1.
    EXPECT_EQ(-1, target.GetUserDataSize(-1));
    EXPECT_EQ(0, target.HasURL());
    EXPECT_EQ(0, target.GetMapNameCount());
}

TEST(DndDropTarget, DefaultUserFormatDoesNotSeeTheProgramsRecords)
{
    CFileDragSrc2 source;
    ASSERT_EQ(0, source.BeginWithKeys(MK_LBUTTON, DROPEFFECT_LINK, nullptr, nullptr));
    source.SetUserFormat("Fxlink UserData");
    int n = 3;
    source.AddUserRecord(&n, sizeof(n));
    source.Render();
    CFileDropTrg2 target;  // keeps "SW32 User Data"
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(S_OK, target.DragEnter(source.GetDataObject(), 0, POINTL{0, 0}, &effect));
    EXPECT_EQ(0, target.GetUserDataCount());
    // Nothing that counts is collected, so the effect is none.
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
}

TEST(DndDropTarget, EffectRules)
{
    struct Case {
        const char* name;
        const char* content;  // "files", "names" (mapped names only), "descriptor" (only), "url"
        DWORD offered;
        DWORD hook;
        DWORD enter;
        DWORD over;  // also the drop's
    };
    // Per the table: with only move offered, enter answers none while over and drop answer move.
    // When copy and move are both allowed, move wins. Link needs a link hook. Mapped names or a
    // descriptor alone are collected but give no effect, and a URL alone gives copy.
    const Case cases[] = {
        {"move only, copy hook", "files", DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_NONE, DROPEFFECT_MOVE},
        {"copy and move, both hook", "files", DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY | DROPEFFECT_MOVE,
         DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"copy offered, copy hook", "files", DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {"link offered, link hook", "files", DROPEFFECT_LINK, DROPEFFECT_LINK, DROPEFFECT_LINK, DROPEFFECT_LINK},
        {"link offered, copy hook", "files", DROPEFFECT_LINK, DROPEFFECT_COPY, DROPEFFECT_NONE, DROPEFFECT_NONE},
        {"hook refuses", "files", DROPEFFECT_COPY, DROPEFFECT_NONE, DROPEFFECT_NONE, DROPEFFECT_NONE},
        {"only mapped names", "names", DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_NONE, DROPEFFECT_NONE},
        {"only a descriptor", "descriptor", DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_NONE, DROPEFFECT_NONE},
        {"a URL counts", "url", DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_COPY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<CDataObject2> data(new CDataObject2());
        std::string content = c.content;
        if (content == "files") {
            Offer(data.Get(), CF_HDROP, FileDropBlock({L"C:\\a.exe"}));
        } else if (content == "names") {
            std::vector<BYTE> names;
            PutWide(names, L"a.exe");
            PutU16(names, 0);
            Offer(data.Get(), Format("FileNameMapW"), names);
        } else if (content == "descriptor") {
            Offer(data.Get(), Format("FileGroupDescriptorW"), DescriptorBlock(L"a.exe"));
        } else {
            Offer(data.Get(), Format("UniformResourceLocator"), {'h', 't', 't', 'p', ':', '/', '/', 'a', 0});
        }
        ScriptedTarget target;
        target.hook = c.hook;
        DWORD effect = c.offered;
        ASSERT_EQ(S_OK, target.DragEnter(data.Get(), 0, POINTL{1, 1}, &effect));
        EXPECT_EQ(c.enter, effect);
        effect = c.offered;
        ASSERT_EQ(S_OK, target.DragOver(0, POINTL{2, 2}, &effect));
        EXPECT_EQ(c.over, effect);
        effect = c.offered;
        ASSERT_EQ(S_OK, target.Drop(data.Get(), 0, POINTL{3, 3}, &effect));
        EXPECT_EQ(c.over, effect);
        // The last effect kept by the target is the one Drop returned.
        EXPECT_EQ(c.over, target.GetLastEffect());
        if (content == "names") {
            EXPECT_EQ(1, target.GetMapNameCount());
        }
        if (content == "descriptor") {
            EXPECT_EQ(1, target.HasDescriptorName());
        }
        if (content == "url") {
            EXPECT_STREQ("http://a", target.GetURL());
        }
        Pump();  // the posted drop has no window to go to
    }
}

TEST(DndDropTarget, WideDescriptorNameOf259CharactersIsReadWhole)
{
    std::wstring name(255, L'n');
    name += L".txt";
    // 259 characters plus the terminator fill the 260-character field exactly.
    ASSERT_EQ(259u, name.size());
    Ref<CDataObject2> data(new CDataObject2());
    Offer(data.Get(), Format("FileGroupDescriptorW"), DescriptorBlock(name));
    CFileDropTrg2 target;
    DWORD effect = DROPEFFECT_COPY;
    target.DragEnter(data.Get(), 0, POINTL{0, 0}, &effect);
    ASSERT_EQ(1, target.HasDescriptorName());
    EXPECT_EQ(259, target.GetDescriptorName().GetLength());
    EXPECT_EQ(0, std::wcscmp(name.c_str(), target.GetDescriptorName().GetW()));
}

TEST(DndDropTarget, LongDroppedPathsAreReadWholeThroughTheTarget)
{
    std::wstring longPath = L"C:\\" + std::wstring(300, L'p') + L"\\app.exe";
    Ref<CDataObject2> data(new CDataObject2());
    Offer(data.Get(), CF_HDROP, FileDropBlock({longPath}));
    CFileDropTrg2 target;
    DWORD effect = DROPEFFECT_COPY;
    target.DragEnter(data.Get(), 0, POINTL{0, 0}, &effect);
    ASSERT_EQ(1, target.GetFileCount());
    EXPECT_EQ(static_cast<int>(longPath.size()), target.GetFileW(0).GetLength());
    // The narrow form keeps the full length too, well past MAX_PATH.
    EXPECT_EQ(static_cast<int>(longPath.size()), target.GetFile(0).GetLength());
}

TEST(DndDropTarget, NextDragEnterDiscardsWhatWasCollected)
{
    Ref<CDataObject2> first(new CDataObject2());
    Offer(first.Get(), CF_HDROP, FileDropBlock({L"C:\\a.exe", L"C:\\b.exe"}));
    Ref<CDataObject2> second(new CDataObject2());
    Offer(second.Get(), Format("UniformResourceLocator"), {'u', 0});
    CFileDropTrg2 target;
    DWORD effect = DROPEFFECT_COPY;
    target.DragEnter(first.Get(), 0, POINTL{0, 0}, &effect);
    ASSERT_EQ(2, target.GetFileCount());
    effect = DROPEFFECT_COPY;
    target.DragEnter(second.Get(), 0, POINTL{0, 0}, &effect);
    // The second enter drops the first drag's files before it collects the URL.
    EXPECT_EQ(0, target.GetFileCount());
    EXPECT_EQ(1, target.HasURL());
}

TEST(DndDropTarget, DeferredHookRunsFromTheOwnersLoopWithTheDropPoint)
{
    ScriptedTarget target;
    MessageWindow window(Forward, &target);
    ASSERT_NE(nullptr, window.Get());
    ASSERT_NE(0, target.RegisterTarget(window.Get(), 0));
    Ref<CDataObject2> data(new CDataObject2());
    Offer(data.Get(), CF_HDROP, FileDropBlock({L"C:\\a.exe"}));
    DWORD effect = DROPEFFECT_COPY;
    target.DragEnter(data.Get(), MK_LBUTTON, POINTL{4, 4}, &effect);
    effect = DROPEFFECT_COPY;
    // The keys and point handed to the hook come from Drop, not from DragEnter (MK_LBUTTON at
    // 4,4).
    ASSERT_EQ(S_OK, target.Drop(data.Get(), MK_CONTROL, POINTL{123, 456}, &effect));
    // Drop only posts a message, so the hook has not run yet.
    EXPECT_EQ(0, target.dropped);  // not while OLE still holds the drag
    Pump();
    ASSERT_EQ(1, target.dropped);
    EXPECT_EQ(static_cast<DWORD>(MK_CONTROL), target.droppedKeys);
    EXPECT_EQ(123, target.droppedPoint.x);
    EXPECT_EQ(456, target.droppedPoint.y);
    // The file collected at DragEnter is still there when the deferred hook runs.
    EXPECT_EQ(1, target.filesAtDrop);
    target.RevokeTarget();
}

// Any program may post the message number to the window: a forged or repeated one is ignored
// and its lParam never dereferenced.
TEST(DndDropTarget, ForgedOrRepeatedDeferredDropIsIgnored)
{
    ScriptedTarget target;
    MessageWindow window(Forward, &target);
    ASSERT_NE(0, target.RegisterTarget(window.Get(), 0));
    // With no drop pending, the message is not handled and 0x10 is never read as an address.
    EXPECT_EQ(0, target.HandleMessage(WM_DEFERRED_DROP, 0, 0x10));  // no drop happened
    ::PostMessageA(window.Get(), WM_DEFERRED_DROP, 0, 0x10);
    Pump();
    EXPECT_EQ(0, target.dropped);

    DWORD effect = DROPEFFECT_COPY;
    target.Drop(nullptr, 0, POINTL{1, 2}, &effect);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, window.Get(), WM_DEFERRED_DROP, WM_DEFERRED_DROP, PM_REMOVE));
    // The lParam must match the one Drop posted.
    EXPECT_EQ(0, target.HandleMessage(msg.message, msg.wParam, 0x10));  // wrong address
    EXPECT_EQ(1, target.HandleMessage(msg.message, msg.wParam, msg.lParam));
    // The first matching message consumes the pending drop, so a repeat is ignored.
    EXPECT_EQ(0, target.HandleMessage(msg.message, msg.wParam, msg.lParam));  // only once
    EXPECT_EQ(1, target.dropped);
    // Other messages are not handled and return 0.
    EXPECT_EQ(0, target.HandleMessage(WM_PAINT, 0, 0));
    target.RevokeTarget();
}

TEST(DndDropTarget, RegistrationAndRevocation)
{
    CFileDropTrg2 target;
    MessageWindow window(nullptr, nullptr);
    ASSERT_NE(0, target.RegisterTarget(window.Get(), 5));
    EXPECT_EQ(1, target.IsRegistered());
    EXPECT_EQ(window.Get(), target.GetOwner());
    EXPECT_EQ(5, target.GetUserFlag());
    CFileDropTrg2 other;
    // While the target is registered, the window refuses a second target.
    EXPECT_EQ(DRAGDROP_E_ALREADYREGISTERED, ::RegisterDragDrop(window.Get(), &other));
    target.RevokeTarget();
    EXPECT_EQ(0, target.IsRegistered());
    // After revoking, the window is free for another target.
    EXPECT_EQ(S_OK, ::RegisterDragDrop(window.Get(), &other));
    EXPECT_EQ(S_OK, ::RevokeDragDrop(window.Get()));
    target.RevokeTarget();  // twice is harmless
}

TEST(DndDropTarget, InterfaceAndFormatTable)
{
    CFileDropTrg2 target;
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(S_OK, target.QueryInterface(IID_IDropTarget, &out));
    EXPECT_EQ(static_cast<IDropTarget*>(&target), out);
    EXPECT_EQ(S_OK, target.QueryInterface(IID_IUnknown, &out));
    EXPECT_EQ(E_NOINTERFACE, target.QueryInterface(IID_IDataObject, &out));
    EXPECT_EQ(nullptr, out);
    // AddRef and Release both answer 0: the target is not counted and lives as long as its owner.
    EXPECT_EQ(0u, target.AddRef());
    EXPECT_EQ(0u, target.Release());
    // The format table in order: ID-list array, file drop, mapped names, URL, descriptor and user
    // data.
    EXPECT_EQ(Format("Shell IDList Array"), target.GetFormat(0));
    EXPECT_EQ(CF_HDROP, target.GetFormat(1));
    EXPECT_EQ(Format("FileNameMapW"), target.GetFormat(2));
    EXPECT_EQ(Format("UniformResourceLocator"), target.GetFormat(3));
    EXPECT_EQ(Format("FileGroupDescriptorW"), target.GetFormat(4));
    EXPECT_EQ(Format("SW32 User Data"), target.GetFormat(5));
    target.SetUserFormat("Fxlink UserData");
    // SetUserFormat replaces only slot 5.
    EXPECT_EQ(Format("Fxlink UserData"), target.GetFormat(5));
    // An index past the table gives 0.
    EXPECT_EQ(0, target.GetFormat(6));
}

TEST(DndDropTarget, LeaveReachesTheHook)
{
    ScriptedTarget target;
    // DragLeave reaches the hook even without a preceding DragEnter.
    EXPECT_EQ(S_OK, target.DragLeave());
    EXPECT_EQ(1, target.leaves);
}
