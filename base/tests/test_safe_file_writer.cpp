// CSafeFileWriter: the target is replaced whole or not at all, and no temporary file stays behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "base/SafeFileWriter.h"
#include "test_file_util.h"

namespace {

// Counts the entries in dir that are not folders. The "." and ".." entries carry the directory
// attribute, so they are never counted. A failed search returns 0. The tests use this count to
// prove that no temporary file is left beside the target.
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

// Reads at most 1 << 20 = 1048576 bytes. Any nonzero status from ReadWholeFile becomes
// "<unreadable>", which never equals an expected content, so a failed read shows up as a plain
// mismatch.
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

    // 11 is the length of "new content" without its terminator. The previous content "old" is
    // replaced whole.
    ASSERT_TRUE(CSafeFileWriter::WriteAll(target.c_str(), "new content", 11));
    EXPECT_EQ("new content", Read(target));
    EXPECT_EQ(1, FilesIn(dir.Path()));

    {
        CSafeFileWriter w;
        ASSERT_TRUE(w.Open(target.c_str()));
        ASSERT_TRUE(w.Write("half", 4));
        EXPECT_EQ(2, FilesIn(dir.Path()));  // the temporary file sits beside the target
    }                                       // destroyed without Commit
    // The content committed by WriteAll above survives the abandoned writer.
    EXPECT_EQ("new content", Read(target));
    EXPECT_EQ(1, FilesIn(dir.Path()));
}

TEST(SafeFileWriter, RefusesReadOnlyTargetsFoldersAndMissingFolders)
{
    fxtest::TempDir dir("safe");
    const std::string target = dir / "ro.bin";
    fxtest::WriteBytes(target, "keep");
    // Setting the target read-only must make WriteAll fail and leave "keep" untouched. The
    // attribute is restored on the next line so that Read and the folder cleanup can reach the
    // file.
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(CSafeFileWriter::WriteAll(target.c_str(), "x", 1));
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ("keep", Read(target));

    // Three more refusals: a folder given as the target, a target whose parent folders do not
    // exist, and an empty path. None of them may leave a file behind, as the final count checks.
    EXPECT_FALSE(CSafeFileWriter::WriteAll(dir.Path().c_str(), "x", 1));
    EXPECT_FALSE(CSafeFileWriter::WriteAll((dir / "no\\such\\f.bin").c_str(), "x", 1));
    EXPECT_FALSE(CSafeFileWriter::WriteAll("", "x", 1));
    EXPECT_EQ(1, FilesIn(dir.Path()));
}

// Opens the file by its wide name, because the narrow API cannot spell it. It reads at most 64
// bytes and widens each byte to one wchar_t, which matches only for ASCII content such as "first"
// and "second".
std::wstring ReadW(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return L"<unreadable>";
    char buf[64];
    DWORD got = 0;
    const BOOL ok = ReadFile(h, buf, sizeof buf, &got, nullptr);
    CloseHandle(h);
    return ok ? std::wstring(buf, buf + got) : L"<unreadable>";
}

// A name the ANSI code page cannot spell: only the wide form can reach it.
TEST(SafeFileWriter, WidePathsReachNamesOutsideTheAnsiCodePage)
{
    fxtest::TempDir dir("safew");
    const std::wstring wdir(dir.Path().begin(), dir.Path().end());  // the temporary folder is ASCII
    const std::wstring name = L"caf\u00e9\u4e02.bin";
    BOOL lossy = FALSE;
    char narrow[64];
    // WC_NO_BEST_FIT_CHARS stops look-alike substitution, so lossy is set whenever any character
    // has no exact mapping in the ANSI code page.
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, narrow, sizeof narrow, nullptr, &lossy);
    ASSERT_TRUE(lossy) << "the name must lie outside the ANSI code page";
    const std::wstring target = wdir + L"\\" + name;
    // Removes the file when the test ends, even after a failed ASSERT returns early. Read-only is
    // cleared first because the test leaves the file read-only and DeleteFileW refuses such files.
    // Holding target by reference works because target is declared earlier and so is destroyed
    // after cleanup.
    struct Cleanup {
        const std::wstring& path;
        ~Cleanup()
        {
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
    } cleanup{target};

    // The first pass creates the file and the second replaces an existing one. After each commit,
    // exactly one file remains in the folder.
    for (const char* content : {"first", "second"}) {
        CSafeFileWriter w;
        ASSERT_TRUE(w.Open(target.c_str()));
        ASSERT_TRUE(w.Write(content, std::strlen(content)));
        ASSERT_TRUE(w.Commit());
        EXPECT_EQ(std::wstring(content, content + std::strlen(content)), ReadW(target));
        EXPECT_EQ(1, FilesIn(dir.Path()));
    }

    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    CSafeFileWriter refused;
    // With the target read-only, the refusal already comes from Open and not only from Commit, and
    // "second" stays intact.
    EXPECT_FALSE(refused.Open(target.c_str()));
    EXPECT_EQ(L"second", ReadW(target));
    EXPECT_EQ(1, FilesIn(dir.Path()));
}

TEST(SafeFileWriter, ReadWholeFileRefusesWhatIsTooLarge)
{
    fxtest::TempDir dir("safe");
    const std::string path = dir / "big.bin";
    fxtest::WriteBytes(path, std::string(100, 'b'));
    std::string out = "stale";
    // The file holds 100 bytes, so a limit of 99 fails with ERROR_FILE_TOO_LARGE and also empties
    // out, discarding the stale "stale".
    EXPECT_EQ(static_cast<unsigned long>(ERROR_FILE_TOO_LARGE), ReadWholeFile(path.c_str(), 99, out));
    EXPECT_TRUE(out.empty());
    // A limit equal to the file size is accepted, so the limit is inclusive.
    EXPECT_EQ(0u, ReadWholeFile(path.c_str(), 100, out));
    EXPECT_EQ(100u, out.size());
    // A missing file reports ERROR_FILE_NOT_FOUND and is not mistaken for the size check.
    EXPECT_EQ(static_cast<unsigned long>(ERROR_FILE_NOT_FOUND), ReadWholeFile((dir / "none").c_str(), 100, out));
}

}  // namespace
