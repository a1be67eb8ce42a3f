// Directory walks over a scratch tree: nesting, empty folders, directory reports, ends, pruning, contexts.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "base/FindFile.h"
#include "base/ProcessSetup.h"
#include "test_file_util.h"

namespace {

// As the expectations show, kind 0 is a file, 1 is a folder reported before its contents, and -1
// is a folder's end, whose path ends in a separator.
struct Call {
    int kind;
    std::string full;  // relative to the tree root
    std::string name;
    void* context;
};

// Tree: a.txt, sub1\b.txt, sub1\deep\c.txt, empty\ .
class FindFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GroveProcessSetup();
        // The root keeps its trailing separator, because walks are started from folder paths that
        // end in one.
        m_root = m_dir.Path() + "\\";
        fxtest::WriteBytes(m_root + "a.txt", "a");
        fxtest::MakeDir(m_root + "sub1");
        fxtest::WriteBytes(m_root + "sub1\\b.txt", "b");
        fxtest::MakeDir(m_root + "sub1\\deep");
        fxtest::WriteBytes(m_root + "sub1\\deep\\c.txt", "c");
        fxtest::MakeDir(m_root + "empty");
    }
    void TearDown() override { GroveProcessTeardown(); }

public:
    // Checks that every reported path starts with the root and stores it relative to the root,
    // with the context as given.
    void Record(const char* full, const char* name, int kind, void* context)
    {
        std::string f = full;
        EXPECT_EQ(f.compare(0, m_root.size(), m_root), 0) << f;
        m_calls.push_back({kind, f.substr(m_root.size()), name, context});
    }

    // Fits the plain callback signature; the user pointer carries the fixture.
    static void Plain(const CString& full, const CString& name, int kind, void* user)
    {
        static_cast<FindFileTest*>(user)->Record(full, name, kind, nullptr);
    }

    // Sorted so that comparisons ignore the order in which the system lists entries.
    std::vector<std::string> Summary() const
    {
        std::vector<std::string> out;
        for (const Call& c : m_calls) out.push_back(std::to_string(c.kind) + " " + c.full + " " + c.name);
        std::sort(out.begin(), out.end());
        return out;
    }

    // Index of the first matching call in arrival order, or -1; used to compare the order of
    // calls.
    int IndexOf(int kind, const std::string& full) const
    {
        for (size_t i = 0; i < m_calls.size(); ++i)
            if (m_calls[i].kind == kind && m_calls[i].full == full) return static_cast<int>(i);
        return -1;
    }

    fxtest::TempDir m_dir{"walk"};
    std::string m_root;
    std::vector<Call> m_calls;
};

}  // namespace

TEST_F(FindFileTest, ReportsByRecursionAndDirectoryFlags)
{
    struct Case {
        const char* name;
        int recursive;
        int reportDirs;
        int count;
        std::vector<std::string> calls;
    };
    // Counts include files and folder starts but never end calls: 3 + 3 = 6 recursively. The top
    // level gets no end call. One-level walks report folders without descending and without end
    // calls. Files-only recursion still finds files in subfolders.
    const std::vector<Case> cases = {
        {"recursive with folders",
         1,
         1,
         6,
         {"-1 empty\\ empty", "-1 sub1\\ sub1", "-1 sub1\\deep\\ deep", "0 a.txt a.txt", "0 sub1\\b.txt b.txt",
          "0 sub1\\deep\\c.txt c.txt", "1 empty empty", "1 sub1 sub1", "1 sub1\\deep deep"}},
        {"recursive files only", 1, 0, 3, {"0 a.txt a.txt", "0 sub1\\b.txt b.txt", "0 sub1\\deep\\c.txt c.txt"}},
        {"one level with folders", 0, 1, 3, {"0 a.txt a.txt", "1 empty empty", "1 sub1 sub1"}},
        {"one level files only", 0, 0, 1, {"0 a.txt a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        EXPECT_EQ(CFindFile(m_root.c_str(), c.recursive, c.reportDirs, this, Plain), c.count);
        EXPECT_EQ(Summary(), c.calls);
    }
}

TEST_F(FindFileTest, FoldersOpenBeforeAndCloseAfterTheirContents)
{
    CFindFile(m_root.c_str(), 1, 1, this, Plain);
    int open = IndexOf(1, "sub1"), deepOpen = IndexOf(1, "sub1\\deep");
    int file = IndexOf(0, "sub1\\deep\\c.txt"), deepClose = IndexOf(-1, "sub1\\deep\\"), close = IndexOf(-1, "sub1\\");
    ASSERT_TRUE(open >= 0 && deepOpen >= 0 && file >= 0 && deepClose >= 0 && close >= 0);
    // The order follows nesting: sub1 opens, then deep, then c.txt, then deep ends, then sub1
    // ends, and b.txt also comes before sub1's end.
    EXPECT_LT(open, deepOpen);
    EXPECT_LT(deepOpen, file);
    EXPECT_LT(file, deepClose);
    EXPECT_LT(deepClose, close);
    EXPECT_LT(IndexOf(0, "sub1\\b.txt"), close);
}

TEST_F(FindFileTest, PathPartsAndUnlistableFolders)
{
    // only the directory part counts: a file name at the end is ignored
    EXPECT_EQ(CFindFile((m_root + "whatever.xyz").c_str(), 0, 0, this, Plain), 1);
    m_calls.clear();
    // "...\sub1" without a separator names sub1 inside the root: the root is listed
    EXPECT_EQ(CFindFile((m_root + "sub1").c_str(), 0, 0, this, Plain), 1);
    m_calls.clear();

    // An empty or missing start folder returns 0, makes no calls and raises no error.
    EXPECT_EQ(CFindFile((m_root + "empty\\").c_str(), 1, 1, this, Plain), 0);
    EXPECT_TRUE(m_calls.empty());  // no end call for the top level
    EXPECT_EQ(CFindFile((m_root + "missing\\").c_str(), 1, 1, this, Plain), 0);
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(FindFileTest, NegativeAnswerKeepsTheWalkOutOfAFolder)
{
    auto prune = [](const CString& full, const CString& name, int kind, void* user) -> int {
        static_cast<FindFileTest*>(user)->Record(full, name, kind, nullptr);
        // Answering -1 for a folder skips its contents and its end call; any other answer
        // continues the walk.
        return (kind == 1 && CString(name) == "sub1") ? -1 : 0;
    };
    // 3 = a.txt, empty and sub1; the pruned folder itself is still counted.
    EXPECT_EQ(CFindFile2(m_root.c_str(), 1, 1, this, prune), 3);
    EXPECT_EQ(Summary(),
              (std::vector<std::string>{"-1 empty\\ empty", "0 a.txt a.txt", "1 empty empty", "1 sub1 sub1"}));
}

TEST_F(FindFileTest, DirectoryAnswerIsTheContextOfItsContents)
{
    static int top, sub1, deep, empty;
    // For a folder, the returned pointer becomes the context of its contents and of its end call.
    // Answers for files and ends are returned as null.
    auto cb = [](const CString& full, const CString& name, int kind, void* user, void* context) -> void* {
        static_cast<FindFileTest*>(user)->Record(full, name, kind, context);
        if (kind != 1) return nullptr;
        if (CString(name) == "sub1") return &sub1;
        if (CString(name) == "deep") return &deep;
        return &empty;
    };
    // CFindFileEx takes no recursion or folder flags yet gives the same count as the full
    // recursive walk; top is the context of the root's entries.
    EXPECT_EQ(CFindFileEx(m_root.c_str(), this, &top, cb), 6);
    struct Expect {
        int kind;
        const char* full;
        void* context;
    };
    // A folder's own start call gets its parent's context, while its end call gets the folder's
    // own.
    const Expect expected[] = {
        {0, "a.txt", &top},
        {1, "sub1", &top},
        {0, "sub1\\b.txt", &sub1},
        {1, "sub1\\deep", &sub1},
        {0, "sub1\\deep\\c.txt", &deep},
        {-1, "sub1\\deep\\", &deep},
        {-1, "sub1\\", &sub1},
        {1, "empty", &top},
        {-1, "empty\\", &empty},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.full);
        int i = IndexOf(e.kind, e.full);
        ASSERT_GE(i, 0);
        EXPECT_EQ(m_calls[static_cast<size_t>(i)].context, e.context);
    }
    // 3 files + 3 folders + 3 end calls, and none for the top level.
    EXPECT_EQ(m_calls.size(), 9u);
}

TEST_F(FindFileTest, WalkStartedFromACallbackHasItsOwnTopLevel)
{
    // Static because the callbacks are capture-free lambdas turned into plain function pointers.
    static std::vector<Call> inner;
    inner.clear();
    static CFindFileProc innerCb;
    innerCb = [](const CString& full, const CString& name, int kind, void*) {
        inner.push_back({kind, static_cast<const char*>(full), static_cast<const char*>(name), nullptr});
    };
    auto outerCb = [](const CString& full, const CString& name, int kind, void* user) {
        FindFileTest* self = static_cast<FindFileTest*>(user);
        self->Record(full, name, kind, nullptr);
        if (kind == 1 && CString(name) == "sub1") {
            CString dir = CString(full) + "\\";
            // A nested walk started while the outer one is inside sub1; the outer count (6) and
            // sub1's end call must be unaffected.
            CFindFile(dir, 1, 1, nullptr, innerCb);
        }
    };
    EXPECT_EQ(CFindFile(m_root.c_str(), 1, 1, this, outerCb), 6);
    EXPECT_GE(IndexOf(-1, "sub1\\"), 0);
    // the inner walk reports b.txt, deep, c.txt and the end of deep, but not its own top level
    EXPECT_EQ(inner.size(), 4u);
    for (const Call& c : inner) EXPECT_NE(c.full, m_root + "sub1\\");
}

TEST_F(FindFileTest, WideWalkSeesJapaneseNames)
{
    CWString root(m_root.c_str());
    CWString jname(L"データ.txt");
    // Created through the wide API so the Japanese name never passes through the ANSI code page.
    HANDLE h = CreateFileW((CWString(root) + jname).GetW(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);

    static std::vector<CWString> names;
    static std::vector<int> kinds;
    names.clear();
    kinds.clear();
    auto cb = [](const CWString& full, const CWString& name, int kind, void*) {
        (void)full;
        names.push_back(name);
        kinds.push_back(kind);
    };
    // One level, files only: a.txt and the new file.
    EXPECT_EQ(CFindFileW(root, 0, 0, nullptr, cb), 2);
    EXPECT_NE(std::find(names.begin(), names.end(), jname), names.end());

    names.clear();
    auto cb2 = [](const CWString& full, const CWString& name, int kind, void*) -> int {
        (void)full;
        names.push_back(name);
        return kind == 1 ? -1 : 0;
    };
    // pruned everywhere: the top-level files and both folders
    EXPECT_EQ(CFindFileW2(root, 1, 1, nullptr, cb2), 4);

    int count = 0;
    auto cbx = [](const CWString&, const CWString&, int kind, void* user, void* context) -> void* {
        if (kind >= 0) ++*static_cast<int*>(user);
        // Returning the incoming context unchanged keeps it null at every level.
        return context;
    };
    // Counting kinds 0 and 1 gives 4 files + 3 folders = 7, the same as the return value, so end
    // calls are not counted.
    EXPECT_EQ(CFindFileExW(root, &count, nullptr, cbx), 7);
    EXPECT_EQ(count, 7);
}
