// The process-wide shell objects and the allocator every ID list goes through.
#include "app/dnd/ShellObjects.h"
#include <shellapi.h>
#include "winlib/CMessageBox.h"

namespace {

IMalloc* g_malloc = nullptr;
IShellFolder* g_desktop = nullptr;
HIMAGELIST g_smallList = nullptr;
HIMAGELIST g_largeList = nullptr;

void DefaultAllocFail(size_t)
{
    CMessageMemEBox(nullptr);
    ::PostQuitMessage(-1);
}

CShellAllocFailProc g_allocFail = DefaultAllocFail;

HIMAGELIST SysImageList(UINT flags)
{
    SHFILEINFOA info = {};
    return reinterpret_cast<HIMAGELIST>(::SHGetFileInfoA("c:\\", 0, &info, sizeof(info), flags));
}

}  // namespace

int CInitShellObjects()
{
    if (!g_malloc && FAILED(::SHGetMalloc(&g_malloc))) g_malloc = nullptr;
    if (!g_desktop && FAILED(::SHGetDesktopFolder(&g_desktop))) g_desktop = nullptr;
    if (!g_smallList) g_smallList = SysImageList(SHGFI_SYSICONINDEX | SHGFI_SMALLICON);  // 0x4001
    if (!g_largeList) g_largeList = SysImageList(SHGFI_SYSICONINDEX);                    // 0x4000
    return g_malloc && g_desktop && g_smallList && g_largeList ? 0 : -1;
}

void CReleaseShellObjects()
{
    if (g_desktop) g_desktop->Release();
    if (g_malloc) g_malloc->Release();
    g_desktop = nullptr;
    g_malloc = nullptr;
    g_smallList = nullptr;
    g_largeList = nullptr;
}

IMalloc* CGetShellMalloc()
{
    return g_malloc;
}
IShellFolder* CGetDesktopFolder()
{
    return g_desktop;
}
HIMAGELIST CGetSysImageList(int large)
{
    return large ? g_largeList : g_smallList;
}

void* CShellAlloc(size_t size)
{
    // Before start-up has made the allocator (or after the exit hook) the task allocator is the
    // same heap the shell allocator hands out.
    void* p = g_malloc ? g_malloc->Alloc(size) : ::CoTaskMemAlloc(size);
    if (!p && g_allocFail) g_allocFail(size);
    return p;
}

void CShellFree(void* p)
{
    if (!p) return;
    if (g_malloc)
        g_malloc->Free(p);
    else
        ::CoTaskMemFree(p);
}

CShellAllocFailProc CSetShellAllocFailProc(CShellAllocFailProc proc)
{
    CShellAllocFailProc old = g_allocFail;
    g_allocFail = proc;
    return old;
}
