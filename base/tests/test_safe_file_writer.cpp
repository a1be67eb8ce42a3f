// CSafeFileWriter: the target is replaced whole or not at all, and no temporary file stays behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/SafeFileWriter.h"
#include "test_file_util.h"

namespace {

int FilesIn(const std::string& dir)
{
    int n = 0;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do {
        if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++n;
    } while (FindNextFileA(h, &d));
    FindClose(h);
    return n;
}

std::string Read(const std::string& path)
{
    std::string out;
    return ReadWholeFile(path.c_str(), 1 << 20, out) == 0 ? out : "<unreadable>";
}

TEST(SafeFileWriter, CommitReplacesTheTargetAndDiscardKeepsIt)
{
    fxtest::TempDir dir("safe");
    const std::string target = dir / "t.bin";
    fxtest::WriteBytes(target, "old");

    ASSERT_TRUE(CSafeFileWriter::WriteAll(target.c_str(), "new content", 11));
    EXPECT_EQ("new content", Read(target));
    EXPECT_EQ(1, FilesIn(dir.Path()));

    {
        CSafeFileWriter w;
        ASSERT_TRUE(w.Open(target.c_str()));
        ASSERT_TRUE(w.Write("half", 4));
        EXPECT_EQ(2, FilesIn(dir.Path()));  // the temporary file sits beside the target
    }  // destroyed without Commit
    EXPECT_EQ("new content", Read(target));
    EXPECT_EQ(1, FilesIn(dir.Path()));
}

TEST(SafeFileWriter, RefusesReadOnlyTargetsFoldersAndMissingFolders)
{
    fxtest::TempDir dir("safe");
    const std::string target = dir / "ro.bin";
    fxtest::WriteBytes(target, "keep");
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(CSafeFileWriter::WriteAll(target.c_str(), "x", 1));
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ("keep", Read(target));

    EXPECT_FALSE(CSafeFileWriter::WriteAll(dir.Path().c_str(), "x", 1));
    EXPECT_FALSE(CSafeFileWriter::WriteAll((dir / "no\\such\\f.bin").c_str(), "x", 1));
    EXPECT_FALSE(CSafeFileWriter::WriteAll("", "x", 1));
    EXPECT_EQ(1, FilesIn(dir.Path()));
}

TEST(SafeFileWriter, ReadWholeFileRefusesWhatIsTooLarge)
{
    fxtest::TempDir dir("safe");
    const std::string path = dir / "big.bin";
    fxtest::WriteBytes(path, std::string(100, 'b'));
    std::string out = "stale";
    EXPECT_EQ(static_cast<unsigned long>(ERROR_FILE_TOO_LARGE), ReadWholeFile(path.c_str(), 99, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(0u, ReadWholeFile(path.c_str(), 100, out));
    EXPECT_EQ(100u, out.size());
    EXPECT_EQ(static_cast<unsigned long>(ERROR_FILE_NOT_FOUND), ReadWholeFile((dir / "none").c_str(), 100, out));
}

}  // namespace
