#include "app/ui/PageLogic.h"

CString FxExtFromInput(const char* typed)
{
    if (!typed) return CString();
    while (*typed == '.') ++typed;
    return CString(typed);
}

bool FxCanAddExt(SetDlgModel& model, const char* typed)
{
    const CString ext = FxExtFromInput(typed);
    return ext.GetLength() > 0 && model.FindNode(ext) < 0;
}

bool ExecutableList::Add(const char* path)
{
    if (Find(path) >= 0) return false;
    *m_paths.AddNew() = path;
    return true;
}

void ExecutableList::RemoveAt(int index)
{
    if (index >= 0 && index < m_paths.GetCount()) m_paths.Remove(index);
}

int ExecutableList::Find(const char* path)
{
    for (int i = 0; i < m_paths.GetCount(); ++i)
        if (m_paths[i] == path) return i;
    return -1;
}

void ExecutableList::Clear()
{
    m_paths.Clear();
}

void FxIconGridPos(int index, int* x, int* y)
{
    *x = (index % 6) * 44;
    *y = (index / 6) * 55;
}
