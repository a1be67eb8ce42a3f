// File queries on missing paths, folders and files, and deleting files and folder trees.
#include <gtest/gtest.h>
#include <string>
#include "base/FileQuery.h"
#include "test_file_util.h"

namespace {

class FileQueryTest : public ::testing::Test
{
protected:
    // Each test gets a five-byte file, an empty file and an empty subfolder.
    void SetUp() override
    {
        fxtest::WriteBytes(m_dir / "five.bin", "12345");
        fxtest::WriteBytes(m_dir / "empty.bin", "");
        fxtest::MakeDir(m_dir / "folder");
    }
    fxtest::TempDir m_dir{"query"};
};

}  // namespace

TEST_F(FileQueryTest, ExistIsDirAndSize)
{
    struct Case {
        const char* rel;
        int exist;
        int isDir;
        int size;
    };
    // CFileExist is 1 only for files, and 0 for folders and missing paths. CFileIsDir gives 1, 0
    // or -1 for a folder, a file or a missing path. CFileSize is -1 for both folders and missing
    // paths. A trailing separator on a folder changes nothing.
    const Case cases[] = {
        {"five.bin", 1, 0, 5},  {"empty.bin", 1, 0, 0},     {"folder", 0, 1, -1},
        {"folder\\", 0, 1, -1}, {"missing.bin", 0, -1, -1}, {"missing\\deeper.bin", 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        std::string path = m_dir / c.rel;
        EXPECT_EQ(CFileExist(path.c_str()), c.exist);
        EXPECT_EQ(CFileIsDir(path.c_str()), c.isDir);
        EXPECT_EQ(CFileSize(path.c_str()), c.size);
    }
}

TEST_F(FileQueryTest, TimeIsSecondsSince1970)
{
    std::string path = m_dir / "five.bin";
    // 2020-01-01 00:00:00 UTC
    ULARGE_INTEGER t;
    // FILETIME counts 100-nanosecond ticks from 1601, so the seconds are shifted by the
    // 1601-to-1970 gap and scaled by 10,000,000.
    t.QuadPart = (1577836800ULL + 11644473600ULL) * 10000000ULL;
    FILETIME ft = {t.LowPart, t.HighPart};
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Only the last-write time is set, so that is the time CFileTime must report.
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
    CloseHandle(h);

    long long when = 0;
    EXPECT_EQ(CFileTime(path.c_str(), when), 0);
    EXPECT_EQ(when, 1577836800LL);

    when = 123;
    // A missing path returns -1 and leaves the output value as it was.
    EXPECT_EQ(CFileTime((m_dir / "missing.bin").c_str(), when), -1);
    EXPECT_EQ(when, 123);
    // A folder's time can be read as well.
    EXPECT_EQ(CFileTime((m_dir / "folder").c_str(), when), 0);
}

TEST_F(FileQueryTest, DelDirRemovesFilesAndTrees)
{
    std::string tree = m_dir / "tree";
    fxtest::MakeDir(tree);
    fxtest::MakeDir(tree + "\\inner");
    fxtest::MakeDir(tree + "\\inner\\empty");
    fxtest::WriteBytes(tree + "\\inner\\x.txt", "x");
    fxtest::WriteBytes(tree + "\\y.txt", "y");
    // Every file and nested folder goes, the empty ones included; the call returns 0.
    EXPECT_EQ(CDelDir(tree.c_str()), 0);
    EXPECT_EQ(GetFileAttributesA(tree.c_str()), INVALID_FILE_ATTRIBUTES);

    // a read-only file is made normal first
    std::string ro = m_dir / "readonly.txt";
    fxtest::WriteBytes(ro, "r");
    SetFileAttributesA(ro.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(CDelDir(ro.c_str()), 0);
    EXPECT_EQ(GetFileAttributesA(ro.c_str()), INVALID_FILE_ATTRIBUTES);

    // Only the named paths were removed; other files in the scratch folder remain.
    EXPECT_EQ(GetFileAttributesA((m_dir / "five.bin").c_str()) != INVALID_FILE_ATTRIBUTES, true);
}

TEST_F(FileQueryTest, DelDirFailures)
{
    EXPECT_EQ(CDelDir((m_dir / "missing").c_str()), -1);
    EXPECT_EQ(CDelDir(""), -1);
    EXPECT_EQ(CDelDir(nullptr), -1);
    // Builds a path exactly 300 characters long, past the 260 of MAX_PATH, for which CDelDir
    // returns -1.
    std::string longPath = m_dir.Path() + "\\" + std::string(300 - m_dir.Path().size(), 'L');
    EXPECT_EQ(CDelDir(longPath.c_str()), -1);
}
