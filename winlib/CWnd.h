// Window objects: one CWnd per window handle, found again through the process-wide window list.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"
#include "base/CString.h"

class CDc;

class GROVEWIN_API CWnd
{
public:
    CWnd();
    virtual ~CWnd();

    virtual void Destroy();
    // Deletes the object itself; the owner must not touch it afterwards.
    virtual void Delete();
    virtual int IsValid();
    virtual void SetText(const char* format, ...);
    virtual void SetTextDir(const char* text);
    virtual CString GetText() const;
    // The text with thousands separators (commas) removed, read with strtol.
    virtual int GetInt(int base) const;
    virtual float GetFloat() const;
    virtual long GetWindowLongA(int index) const;
    virtual long SetWindowLongA(int index, long value);
    virtual void SetWindowStyle(long bits, int set);
    virtual void SetWindowStyleEx(long bits, int set);
    virtual LRESULT SendMessageA(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual BOOL PostMessageA(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void SendSize();
    virtual void UpdateSize(HWND parent);
    virtual void UpdateSize();
    virtual void DrawFrame();
    virtual void MoveWindow(int x, int y, int width, int height, int repaint);
    virtual void MoveWindow(RECT* rect, int repaint);
    virtual void GetWindowRect(int* x, int* y, int* width, int* height) const;
    virtual void GetWindowRect(RECT* rect) const;
    virtual void GetClientRect(int* x, int* y, int* width, int* height) const;
    virtual void GetClientRect(RECT* rect) const;
    virtual void SetWindowPos(int x, int y, int repaint);
    virtual void SetWindowPos(POINT* point, int repaint);
    virtual void SetWindowSize(int width, int height, int noCopyBits);
    virtual void SetWindowSize(SIZE* size, int noCopyBits);
    virtual void GetWindowPos(int* x, int* y) const;
    virtual void GetWindowPos(POINT* point) const;
    virtual void ScreenToClient(RECT* rect) const;
    virtual void ScreenToClient(POINT* point) const;
    virtual void ClientToScreen(RECT* rect) const;
    virtual void ClientToScreen(POINT* point) const;
    virtual void SetForegroundWindow();
    virtual void SetAbsoltForegroundWindow();
    virtual void SetTopMostWindow(int topmost);
    virtual void Enable(int enable);
    virtual int IsEnabled();
    virtual void Show(int show);
    virtual int IsVisible();
    virtual int IsWindow() const;
    virtual int IsIconic() const;
    virtual int IsZoom() const;
    virtual void SetFont(HFONT font);
    virtual void SetFocus();
    virtual CWnd* GetParent();
    virtual void SetCapture();
    // A new heap CDc on the window's client DC; give it back with ReleaseDC.
    virtual CDc* GetDC() const;
    virtual void ReleaseDC(CDc* dc);
    virtual void Invalidate(int erase);
    virtual void SetTimer(int id, int milliseconds, TIMERPROC proc);
    virtual void KillTimer(int id);
    virtual void SetIcon(HICON icon, int smallIcon);
    // 0 when layered windows are available, -1 otherwise.
    virtual int SetAlpha(int alpha);
    virtual int SetTransColKey(COLORREF key);
    virtual int GetMesUse() const;
    virtual HFONT GetFont() const;

    void Attach(HWND hwnd);
    void Detach();
    // The object of a handle, or a temporary CWnd for it that lives until the next ClearTempObj.
    static CWnd* MakeTempObj(HWND hwnd);
    static void ClearTempObj();
    static CWnd* SearchList(HWND hwnd);
    void AddList();
    void DelList();
    void MesUseAdd();
    void MesUseRelease();
    void NCUpdate();
    operator HWND() const { return m_hWnd; }
    int IsTempObj() const { return m_temp; }

    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

protected:
    HWND m_hWnd;
    HFONT m_font;
    int m_temp;
    int m_mesUse;
    CWnd* m_next;
};
