// What the two pages decide without a window: extension input rules, the executables list and
// the icon grid.
#pragma once
#include "app/settings/SetDlgModel.h"
#include "base/CString.h"
#include "base/Vector.h"

// The extension as it is to be stored: typed leading dots dropped (".txt" is "txt"), so that no
// key with two dots is made.
CString FxExtFromInput(const char* typed);
// Add and Copy are possible when the stored form is not empty and not yet in the model (exact,
// case-sensitive comparison).
bool FxCanAddExt(SetDlgModel& model, const char* typed);

// The executables of the lower page: paths in list order, no two equal (exact comparison).
class ExecutableList
{
public:
    enum { kGrowth = 64 };
    ExecutableList() : m_paths(kGrowth) {}
    ExecutableList(const ExecutableList&) = delete;
    ExecutableList& operator=(const ExecutableList&) = delete;

    // False (nothing changes) when the path is already listed.
    bool Add(const char* path);
    void RemoveAt(int index);
    int Find(const char* path);
    int GetCount() const { return m_paths.GetCount(); }
    const CString& Get(int index) { return m_paths[index]; }
    void Clear();
    Vector<CString>& Paths() { return m_paths; }

private:
    Vector<CString> m_paths;
};

// Where icon i of an executable goes in the icon list: six per row, 44 pixels apart across and
// 55 down.
void FxIconGridPos(int index, int* x, int* y);
