// The shell objects the whole process shares: allocator, desktop folder and system image lists.
#pragma once
#include <windows.h>
#include <shlobj.h>
#include <commctrl.h>

// Made once by start-up and given back by the exit hook; every ID list of the program is
// allocated and freed through this allocator. Init returns 0 when all four are there, -1 when
// one is missing (those that were made stay, Release gives them back). Both may be called again.
int CInitShellObjects();
void CReleaseShellObjects();

IMalloc* CGetShellMalloc();
IShellFolder* CGetDesktopFolder();
// The system image list of large (32x32) or small (16x16) icons; null before Init. Owned by the
// shell: never destroyed by the program.
HIMAGELIST CGetSysImageList(int large);

// Shell-allocator memory; on failure the out-of-memory handler runs and null comes back.
void* CShellAlloc(size_t size);
void CShellFree(void* p);

// What a failed shell allocation does: by default the out-of-memory box, then the quit message
// with code -1. Replaceable so the reaction can be checked without a box; returns the previous.
typedef void (*CShellAllocFailProc)(size_t size);
CShellAllocFailProc CSetShellAllocFailProc(CShellAllocFailProc proc);
