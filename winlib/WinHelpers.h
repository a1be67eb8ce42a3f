// Free helpers of the window library: instances, resources, versions, clipboard, threads, mouse.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"
#include "base/CString.h"

GROVEWIN_API HINSTANCE CGetInstance();
GROVEWIN_API void CSetInstance(HINSTANCE instance);
GROVEWIN_API HINSTANCE CGetDLLInstance();
GROVEWIN_API int CGetDLLVersion();
GROVEWIN_API int CGetPlatformNT();

GROVEWIN_API HICON CLoadIcon(int id);
GROVEWIN_API HBITMAP CLoadBitmap(int id);
GROVEWIN_API CString CRsrcLoadString(int id);

GROVEWIN_API void CLoadFingerCursor();
GROVEWIN_API HICON CGetFingerCursor();

// The running program's file version, formatted with four ints: major, minor, build, revision.
GROVEWIN_API CString CGetFileVersion(const char* format);
GROVEWIN_API CString CGetVersionInfo(const CString& file, const CString& key);

GROVEWIN_API unsigned CBeginThread(void (*proc)(void*), unsigned stackSize, void* argument);
GROVEWIN_API void CEndThread();

// 0 on success, -1 when there is no text or no memory.
GROVEWIN_API int CClipboard_GetText(HWND owner, CString& text);
GROVEWIN_API int CClipboard_SetText(HWND owner, const CString& text);

GROVEWIN_API void CCaptureButtonUp(HWND hwnd, int right);

enum CClickEventKind { CClickLeft = 0, CClickRight = 1, CClickMiddle = 2 };
GROVEWIN_API void CClickEvent(CClickEventKind kind, int x, int y);

// Byte size of the tool-tip record the controls use: 48 with common controls 6, else 44.
GROVEWIN_API int CGetToolTipSize();

// Called when a window procedure catches an exception from an object's handler; the default
// shows an error box. Returns the previous handler.
typedef void (*CWndProcErrorHandler)(const char* where, const char* what);
GROVEWIN_API CWndProcErrorHandler CSetWndProcErrorHandler(CWndProcErrorHandler handler);
