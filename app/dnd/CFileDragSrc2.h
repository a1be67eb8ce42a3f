// CFileDragSrc2: starts a drag of shell items and private records from one of the program's
// windows: stages them in a data object, sets the drag image and runs OLE's modal drag.
#pragma once
#include <windows.h>
#include <ole2.h>
#include "app/dnd/CDataObject2.h"
#include "app/dnd/CDragSourceHelper2.h"
#include "app/dnd/CDropSource2.h"
#include "app/dnd/CItemIDList.h"

class CFileDragSrc2
{
public:
    CFileDragSrc2();
    ~CFileDragSrc2();
    CFileDragSrc2(const CFileDragSrc2&) = delete;
    CFileDragSrc2& operator=(const CFileDragSrc2&) = delete;

    // Replaces the data object and drop source by new ones for the keys held now. 0, or -1
    // when memory ran out.
    int Begin(DWORD allowedEffects, CDragCancelProc cancel, void* user);
    // The same for a given key state (MK_ bits).
    int BeginWithKeys(DWORD keys, DWORD allowedEffects, CDragCancelProc cancel, void* user);
    void SetUserFormat(const char* name);
    void AddShellItem(const CItemIDList& item);
    // 0, or -1 when there is no drag begun or the record is longer than a record can be.
    int AddUserRecord(const void* data, int length);
    // Nothing happens when the shell has no drag image helper; 0 when an image was set.
    int SetDragImage(HBITMAP bitmap, POINT cursor, POINT origin, COLORREF key);
    // Renders the staged data into the data object (Run does this itself).
    int Render();
    // Renders and runs the drag; the final effect after a drop, -1 when the drag was cancelled.
    int Run();

    CDataObject2* GetDataObject() const { return m_data; }
    CDropSource2* GetDropSource() const { return m_source; }
    DWORD GetAllowedEffects() const { return m_allowed; }

    // The mouse buttons and Shift, Ctrl and Alt held now, as MK_ bits.
    static DWORD CurrentKeyState();

private:
    void ReleaseObjects();

    DWORD m_allowed;
    CDragCancelProc m_cancel;
    void* m_user;
    CDataObject2* m_data;
    CDropSource2* m_source;
    CDragSourceHelper2 m_helper;
};
