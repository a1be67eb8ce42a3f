// Runs the real Crateforge.exe as a process and builds and compares file trees for its tests.
// Every case works in a scratch folder of its own, removed in TearDown.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace cftest {

struct RunResult {
    int code = 0x7FFFFFFF;
    DWORD pid = 0;
    // Whether a top-level "進捗" dialog with its text line and bar was seen while the process ran.
    bool sawDialog = false;
    bool timedOut = false;
};

// Starts Crateforge.exe (beside the test program) with the arguments, each in double quotes.
RunResult RunTool(const std::vector<std::wstring>& args, bool watchDialog = false);
// Starts without waiting; WaitTool() collects the result.
HANDLE StartTool(const std::vector<std::wstring>& args, DWORD* pid);
int WaitTool(HANDLE process);

std::wstring ProgramFolder();
std::wstring FixtureFolder();

void WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);
void MakeFolder(const std::wstring& path);
bool Exists(const std::wstring& path);
bool IsFolder(const std::wstring& path);

// Relative path -> content, folders as "<dir>". Empty for a missing path.
using Tree = std::map<std::wstring, std::string>;
Tree Snapshot(const std::wstring& root);
// Names directly in a folder.
std::vector<std::wstring> Names(const std::wstring& folder);
// Whether any working folder of the process is left in "<temp>\\Crateforge".
bool WorkLeftBy(DWORD pid);

class CrateforgeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A path inside the case's scratch folder.
    std::wstring At(const std::wstring& rel) const { return m_root + L"\\" + rel; }
    // Writes files ("a\\b.txt" -> bytes) and folders (value "<dir>") below root.
    void Build(const std::wstring& root, const Tree& tree);

    std::wstring m_root;
};

}  // namespace cftest
