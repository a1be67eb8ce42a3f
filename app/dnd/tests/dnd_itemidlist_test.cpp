// CItemIDList: building, taking apart and asking the shell about ID lists, and the shell objects.
#include "dnd_test_util.h"

using namespace dndtest;

namespace {

// Enumeration callback for EnumChildren: it appends each child's mode-0 name to the vector passed
// as user. Returning 0 lets the walk go on, so the test can expect both children.
int Collect(const CItemIDList& child, void* user)
{
    CString name;
    child.GetName(name, 0);
    static_cast<std::vector<std::string>*>(user)->push_back(std::string(name.GetName()));
    return 0;
}

// Returning nonzero ends EnumChildren after the first child. The test therefore expects a count of
// 1 from a folder holding two files.
int StopAtFirst(const CItemIDList&, void*)
{
    return 1;
}

// Stays 0 until RecordFailure runs, then holds the size the failed allocation asked for.
size_t g_failedSize = 0;

// Closes the message box it sees appear and remembers that it did.
int g_boxes = 0;
// Thread-local CBT hook. HCBT_ACTIVATE arrives as a window is about to be activated, and "#32770"
// is the dialog class that message boxes use. Posting IDOK closes the box once its own loop runs,
// so the test never blocks waiting for a click.
LRESULT CALLBACK CloseBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        // Starts empty, so strcmp still sees a valid string if GetClassNameA fails.
        char cls[32] = "";
        ::GetClassNameA(reinterpret_cast<HWND>(wParam), cls, sizeof cls);
        if (std::strcmp(cls, "#32770") == 0) {
            ++g_boxes;
            ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDOK, 0);
        }
    }
    // Hands the event to any other hooks; the hook handle argument may be null.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
// Replacing the default reaction with this means no message box and no WM_QUIT. It only records
// the size.
void RecordFailure(size_t size)
{
    g_failedSize = size;
}

// A scratch registry key, removed afterwards.
class ScratchKey
{
public:
    // The name carries process id, tick count and a counter, so parallel or repeated runs never
    // share a key. If creation fails, m_key stays null, and the test checks that before use.
    ScratchKey() : m_name("Software\\" + UniqueName("FextorDndTest"))
    {
        ::RegCreateKeyExA(HKEY_CURRENT_USER, m_name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
    }
    // The handle is closed first, then the key is deleted. RegDeleteKeyA removes only a key
    // without subkeys; the test writes values only, and they go with the key.
    ~ScratchKey()
    {
        if (m_key) ::RegCloseKey(m_key);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, m_name.c_str());
    }
    HKEY Get() const { return m_key; }

private:
    std::string m_name;
    HKEY m_key = nullptr;
};

}  // namespace

// Checks what the global environment made at start-up. Image list 0 is the small one (16 pixels
// wide) and 1 the large one (32).
TEST(DndItemIDList, ShellObjectsExistAfterStartUp)
{
    EXPECT_NE(nullptr, CGetShellMalloc());
    EXPECT_NE(nullptr, CGetDesktopFolder());
    EXPECT_NE(nullptr, CGetSysImageList(0));
    EXPECT_NE(nullptr, CGetSysImageList(1));
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(CGetSysImageList(0), &cx, &cy);
    EXPECT_EQ(16, cx);
    ::ImageList_GetIconSize(CGetSysImageList(1), &cx, &cy);
    EXPECT_EQ(32, cx);
}

// This test must end with the objects initialised again, because the environment only sets them up
// once for all later tests. A second CInitShellObjects returns 0 and keeps the existing desktop
// folder.
TEST(DndItemIDList, ReleaseAndInitAgain)
{
    CReleaseShellObjects();
    EXPECT_EQ(nullptr, CGetDesktopFolder());
    CItemIDList item;
    EXPECT_EQ(-1, item.SetPath("C:\\windows", nullptr));  // no desktop folder: refused, no crash
    EXPECT_EQ(0, CInitShellObjects());
    EXPECT_EQ(0, CInitShellObjects());  // again: keeps what it has
    EXPECT_NE(nullptr, CGetDesktopFolder());
}

// The requested size is near 2 GiB so the allocation fails. The old handler is put back before any
// check, so the next test sees the default reaction.
TEST(DndItemIDList, FailedShellAllocationRunsTheHandler)
{
    CShellAllocFailProc old = CSetShellAllocFailProc(RecordFailure);
    void* p = CShellAlloc(0x7FFFFFF0u);
    CSetShellAllocFailProc(old);
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(0x7FFFFFF0u, g_failedSize);
}

// The default reaction shows one box and then posts WM_QUIT with exit code -1. The hook closes the
// box; g_boxes starts at 0, so exactly one box is expected.
TEST(DndItemIDList, FailedShellAllocationWarnsAndAsksToQuit)
{
    HHOOK hook = ::SetWindowsHookExA(WH_CBT, CloseBoxes, nullptr, ::GetCurrentThreadId());
    void* p = CShellAlloc(0x7FFFFFF0u);  // the default reaction: the library's box, then quit
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(1, g_boxes);
    MSG msg;
    // PM_REMOVE takes the quit message off the queue so later Pump calls in other tests do not see
    // it.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(-1, static_cast<int>(msg.wParam));
}

TEST(DndItemIDList, PathPartsAndCopies)
{
    ScratchDir dir;
    std::string path = dir.MakeFile("tool.exe");
    CItemIDList item;
    ASSERT_EQ(0, item.SetPath(path.c_str(), nullptr));
    EXPECT_EQ(0, item.IsEmpty());
    int count = item.GetCount();
    // A file in a folder under the temporary folder has at least a drive item and its own item.
    ASSERT_GE(count, 2);

    CString name;
    ASSERT_EQ(0, item.GetName(name, 0));
    EXPECT_STRCASEEQ(path.c_str(), name);
    CWString wide;
    ASSERT_EQ(0, item.GetNameW(wide, 0));
    EXPECT_STRCASEEQ(path.c_str(), CString(wide));
    ASSERT_EQ(0, item.GetName(name, 1));
    EXPECT_NE(-1, name.StrIStr("tool"));

    // -1 selects the last item. An index equal to the count is out of range and yields an empty
    // list (checked below).
    CItemIDList last = item.GetItem(-1);
    EXPECT_EQ(1, last.GetCount());
    EXPECT_EQ(1, item.GetItem(0).GetCount());
    EXPECT_EQ(1, item.GetItem(count - 1) == last ? 1 : 0);
    EXPECT_EQ(1, item.GetItem(count).IsEmpty());
    CItemIDList parent = item.GetParent();
    EXPECT_EQ(count - 1, parent.GetCount());
    // Each list's size includes its 2-byte terminator, and joining keeps only one. For example, a
    // parent of 100 bytes and a last item of 20 give 118.
    EXPECT_EQ(item.GetSize(), parent.GetSize() + last.GetSize() - 2);

    CItemIDList joined(parent);
    ASSERT_EQ(0, joined.Append(last));
    EXPECT_TRUE(joined == item);
    EXPECT_EQ(item.GetSize(), joined.GetSize());
    CItemIDList raw;
    raw.SetIDList(parent.GetIDList());
    raw.AppendIDList(last.GetIDList());
    EXPECT_TRUE(raw == item);

    CItemIDList assigned;
    assigned.Assign(item);
    EXPECT_TRUE(assigned == item);
    // Assign copies the memory: equal content, different pointers.
    EXPECT_NE(assigned.GetIDList(), item.GetIDList());
    CItemIDList copy = item;
    EXPECT_TRUE(copy == item);
    copy = copy;  // self-assignment keeps the list
    EXPECT_TRUE(copy == item);
    // Appending a list to itself doubles its items, for example 3 to 6.
    copy.Append(copy);
    EXPECT_EQ(2 * count, copy.GetCount());
    EXPECT_TRUE(copy != item);

    CItemIDList attached;
    CItemIDList source(item);
    // GetIDListRef returns a reference to the stored pointer. Nulling it hands ownership out, so
    // source frees nothing. Attach then keeps that same pointer without copying.
    LPITEMIDLIST taken = source.GetIDListRef();
    source.GetIDListRef() = nullptr;
    attached.Attach(taken);
    EXPECT_EQ(taken, attached.GetIDList());
    EXPECT_TRUE(attached == item);
}

TEST(DndItemIDList, EmptyLists)
{
    CItemIDList empty, other;
    EXPECT_EQ(1, empty.IsEmpty());
    EXPECT_EQ(0, empty.GetSize());
    EXPECT_EQ(0, empty.GetCount());
    EXPECT_TRUE(empty == other);
    EXPECT_EQ(1, empty.GetParent().IsEmpty());
    EXPECT_EQ(1, empty.GetItem(-1).IsEmpty());
    CString name;
    EXPECT_EQ(-1, empty.GetName(name, 1));
    // A failed GetName leaves "$ERROR$" in the string rather than leaving it untouched.
    EXPECT_STREQ("$ERROR$", name);
    EXPECT_EQ(0u, empty.GetAttributes());
    EXPECT_EQ(0, empty.CheckAttributes());
    EXPECT_EQ(-1, empty.Execute("open", nullptr, nullptr));
    EXPECT_EQ(-1, empty.ExecuteW(L"open", nullptr, nullptr));
    // The desktop is the list with no items at all.
    CItemIDList desktop;
    // The desktop is the list with no items, so it compares equal to a default-constructed one.
    ASSERT_EQ(0, desktop.SetDesktop());
    EXPECT_EQ(1, desktop.IsEmpty());
    EXPECT_TRUE(desktop == empty);
}

TEST(DndItemIDList, ParseFailureLeavesTheWrapperEmpty)
{
    ScratchDir dir;
    CItemIDList item;
    ASSERT_EQ(0, item.SetPath(dir.Path().c_str(), nullptr));
    std::string missing = dir.Path() + "\\no\\such\\file.exe";
    // A failed parse drops the folder set just before rather than keeping it.
    EXPECT_EQ(-1, item.SetPath(missing.c_str(), nullptr));
    EXPECT_EQ(1, item.IsEmpty());
    EXPECT_EQ(-1, item.SetPathW(L"", nullptr));
}

TEST(DndItemIDList, AttributesIconsAndDisplayPath)
{
    ScratchDir dir;
    std::string path = dir.MakeFile("notes.txt");
    CItemIDList item;
    ASSERT_EQ(0, item.SetPath(path.c_str(), nullptr));
    EXPECT_EQ(1, item.CheckAttributes());
    ULONG attributes = item.GetAttributes();
    EXPECT_NE(0u, attributes & SFGAO_FILESYSTEM);
    EXPECT_EQ(0u, attributes & SFGAO_FOLDER);
    EXPECT_EQ(CGetSysImageList(1), item.GetSysImageList(1));
    EXPECT_EQ(CGetSysImageList(0), item.GetSysImageList(0));
    EXPECT_GE(item.GetIconIndex(), 0);
    // Round 0 checks the small icon (16 wide), round 1 the large one (32).
    for (int large = 0; large < 2; ++large) {
        HICON icon = item.GetIcon(large);
        ASSERT_NE(nullptr, icon);
        ICONINFO info = {};
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        BITMAP bm = {};
        ::GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
        EXPECT_EQ(large ? 32 : 16, bm.bmWidth);
        // GetIconInfo hands back new bitmaps that the caller must delete, besides destroying the
        // icon.
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
        if (info.hbmMask) ::DeleteObject(info.hbmMask);
        ::DestroyIcon(icon);
    }
    CString shown;
    ASSERT_EQ(0, item.GetDisplayPath(shown));
    EXPECT_NE(-1, shown.StrIStr("notes"));
    // A display path with N items has at least N-1 separators.
    EXPECT_GE(shown.ChrCnt('\\'), item.GetCount() - 1);
    CWString shownW;
    ASSERT_EQ(0, item.GetDisplayPathW(shownW));
    EXPECT_STREQ(shown, CString(shownW));

    CItemIDList windows;
    ASSERT_EQ(0, windows.SetSpecialFolder(CSIDL_WINDOWS));
    CString windowsPath;
    windows.GetName(windowsPath, 0);
    char expected[MAX_PATH];
    ::GetWindowsDirectoryA(expected, MAX_PATH);
    EXPECT_STRCASEEQ(expected, windowsPath);
}

TEST(DndItemIDList, ChildrenAndRelativeNames)
{
    ScratchDir dir;
    dir.MakeFile("one.exe");
    dir.MakeFile("two.dll");
    CItemIDList folder;
    ASSERT_EQ(0, folder.SetPath(dir.Path().c_str(), nullptr));
    std::vector<std::string> names;
    EXPECT_EQ(2, folder.EnumChildren(Collect, &names));
    ASSERT_EQ(2u, names.size());
    EXPECT_TRUE((names[0] == "one.exe" && names[1] == "two.dll") || (names[0] == "two.dll" && names[1] == "one.exe"));
    EXPECT_EQ(1, folder.EnumChildren(StopAtFirst, nullptr));
    CItemIDList file;
    ASSERT_EQ(0, file.SetPath((dir.Path() + "\\one.exe").c_str(), nullptr));
    EXPECT_EQ(-1, file.EnumChildren(Collect, &names));  // not a folder

    IShellFolder* shellFolder = nullptr;
    // Binds to the scratch folder so the file's last item can be named relative to it.
    ASSERT_EQ(S_OK, CGetDesktopFolder()->BindToObject(folder.GetIDList(), nullptr, IID_IShellFolder,
                                                      reinterpret_cast<void**>(&shellFolder)));
    CString relative;
    EXPECT_EQ(0, file.GetItem(-1).GetRelativeName(shellFolder, relative, 0));
    EXPECT_STRCASEEQ("one.exe", relative);
    // An empty list fails and leaves "$ERROR$", just like GetName.
    EXPECT_EQ(-1, CItemIDList().GetRelativeName(shellFolder, relative, 0));
    EXPECT_STREQ("$ERROR$", relative);
    shellFolder->Release();
}

TEST(DndItemIDList, RegistryRoundTripAndDamagedValues)
{
    ScratchDir dir;
    CItemIDList item;
    ASSERT_EQ(0, item.SetPath(dir.MakeFile("saved.exe").c_str(), nullptr));
    ScratchKey key;
    ASSERT_NE(nullptr, key.Get());
    ASSERT_EQ(0, item.SaveToRegistry(key.Get(), "List"));
    CItemIDList loaded;
    ASSERT_EQ(0, loaded.LoadFromRegistry(key.Get(), "List"));
    EXPECT_TRUE(loaded == item);

    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    // Each case is written over the same "Bad" value in turn.
    const Case damaged[] = {
        {"item runs past the value", REG_BINARY, {10, 0, 1, 2, 3, 0, 0}},
        {"no terminator", REG_BINARY, {4, 0, 1, 2}},
        {"item length 1", REG_BINARY, {1, 0, 0, 0}},
        {"one byte", REG_BINARY, {0}},
        {"not binary", REG_SZ, {'a', 0}},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        ::RegSetValueExA(key.Get(), "Bad", 0, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
        // kept starts as a copy of item, so an unchanged kept shows that the refusal left the
        // earlier list intact.
        CItemIDList kept(item);
        EXPECT_EQ(-1, kept.LoadFromRegistry(key.Get(), "Bad"));
        EXPECT_TRUE(kept == item);  // a refused value changes nothing
    }
    // A value that does not exist is refused as well.
    EXPECT_EQ(-1, loaded.LoadFromRegistry(key.Get(), "Missing"));
}
