// CDragSourceHelper2: the shell's drag image helper for drags the program starts.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

class CDragSourceHelper2
{
public:
    CDragSourceHelper2();
    ~CDragSourceHelper2();
    CDragSourceHelper2(const CDragSourceHelper2&) = delete;
    CDragSourceHelper2& operator=(const CDragSourceHelper2&) = delete;

    // Makes the helper; non-zero when the shell has one.
    int Create();
    int IsAvailable() const { return m_helper ? 1 : 0; }
    // Gives the data object a drag image made from a copy of `bitmap` (the caller keeps its
    // own): size from the bitmap, cursor offset = cursor - origin. 0 on success, -1 otherwise.
    int InitializeFromBitmap(HBITMAP bitmap, POINT cursor, POINT origin, COLORREF key, IDataObject* data);
    void Release();

private:
    IDragSourceHelper* m_helper;
};
