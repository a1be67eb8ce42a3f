// One owner for every kind of handle: CUniqueAny<Traits> holds one handle and closes it with the
// close function its traits name; a one-line alias per handle type (UniqueHkey, UniqueHfont, ...)
// and a few owners that need context (the window of a DC, the object a selection replaced, the
// state a SaveDC saved) are built on it. Owners are not copyable and may be moved.
//
// Where grovebase is linked (FEXTOR_OWNER_COUNTING), every owner counts the handles it holds
// per kind, so tests can see that drawing or registry work gives back everything it made even
// where the system's own counts are not available (Wine answers 0 to GetGuiResources).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shtypes.h>

#include <cstdio>

#include "base/GroveBase.h"

// What an owner's handles are counted as.
enum class OwnedKind { GdiObject, Dc, Key, File, Other, Count_ };

#if defined(FEXTOR_OWNER_COUNTING)
// Adds delta to the live count of kind; called by the owners.
GROVEBASE_API void OwnerCountAdd(OwnedKind kind, long delta);
// Handles of kind that owners hold right now, in the whole process.
GROVEBASE_API long OwnerLiveCount(OwnedKind kind);
#endif

template <class Traits> class CUniqueAny
{
public:
    typedef typename Traits::Handle Handle;

    CUniqueAny() noexcept : m_h(Traits::Invalid()) {}
    explicit CUniqueAny(Handle h) noexcept : m_h(h) { Counted(m_h, +1); }
    ~CUniqueAny() { Reset(); }
    CUniqueAny(const CUniqueAny&) = delete;
    CUniqueAny& operator=(const CUniqueAny&) = delete;
    CUniqueAny(CUniqueAny&& o) noexcept : m_h(o.m_h) { o.m_h = Traits::Invalid(); }
    CUniqueAny& operator=(CUniqueAny&& o) noexcept
    {
        if (this != &o) {
            Reset();
            m_h = o.m_h;
            o.m_h = Traits::Invalid();
        }
        return *this;
    }

    Handle Get() const { return m_h; }
    bool IsValid() const { return m_h != Traits::Invalid(); }
    explicit operator bool() const { return IsValid(); }

    // Gives the handle up without closing it.
    Handle Release()
    {
        const Handle h = m_h;
        Counted(m_h, -1);
        m_h = Traits::Invalid();
        return h;
    }
    // Closes the handle held (if any) and takes h.
    void Reset(Handle h = Traits::Invalid())
    {
        if (h == m_h) return;
        if (IsValid()) {
            Counted(m_h, -1);
            Traits::Close(m_h);
        }
        m_h = h;
        Counted(m_h, +1);
    }

private:
    static void Counted(Handle h, long delta)
    {
#if defined(FEXTOR_OWNER_COUNTING)
        if (h != Traits::Invalid()) OwnerCountAdd(Traits::kKind, delta);
#else
        (void)h;
        (void)delta;
#endif
    }

    Handle m_h;
};

// ---- close functions, one per handle kind ----

template <class H, OwnedKind K, class Closer> struct NullHandleTraits {
    typedef H Handle;
    static const OwnedKind kKind = K;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { Closer()(h); }
};

struct CloseGdiObject {
    void operator()(HGDIOBJ h) const { ::DeleteObject(h); }
};
struct CloseMemDc {
    void operator()(HDC h) const { ::DeleteDC(h); }
};
struct CloseKey {
    void operator()(HKEY h) const { ::RegCloseKey(h); }
};
struct CloseKernelHandle {
    void operator()(HANDLE h) const { ::CloseHandle(h); }
};
struct CloseModule {
    void operator()(HMODULE h) const { ::FreeLibrary(h); }
};
struct CloseIcon {
    void operator()(HICON h) const { ::DestroyIcon(h); }
};
struct CloseImageList {
    void operator()(HIMAGELIST h) const { ::ImageList_Destroy(h); }
};
struct CloseStdio {
    void operator()(FILE* f) const { std::fclose(f); }
};
struct CloseCoTaskMem {
    void operator()(void* p) const { ::CoTaskMemFree(p); }
};

// Kernel handles whose failure value is INVALID_HANDLE_VALUE, not null.
struct FileHandleTraits {
    typedef HANDLE Handle;
    static const OwnedKind kKind = OwnedKind::File;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { ::CloseHandle(h); }
};
struct FindHandleTraits {
    typedef HANDLE Handle;
    static const OwnedKind kKind = OwnedKind::File;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { ::FindClose(h); }
};

// ---- one alias per handle type ----

typedef CUniqueAny<NullHandleTraits<HPEN, OwnedKind::GdiObject, CloseGdiObject>> UniqueHpen;
typedef CUniqueAny<NullHandleTraits<HBRUSH, OwnedKind::GdiObject, CloseGdiObject>> UniqueHbrush;
typedef CUniqueAny<NullHandleTraits<HFONT, OwnedKind::GdiObject, CloseGdiObject>> UniqueHfont;
typedef CUniqueAny<NullHandleTraits<HBITMAP, OwnedKind::GdiObject, CloseGdiObject>> UniqueHbitmap;
typedef CUniqueAny<NullHandleTraits<HRGN, OwnedKind::GdiObject, CloseGdiObject>> UniqueHrgn;
typedef CUniqueAny<NullHandleTraits<HDC, OwnedKind::Dc, CloseMemDc>> UniqueMemDc;
typedef CUniqueAny<NullHandleTraits<HKEY, OwnedKind::Key, CloseKey>> UniqueHkey;
typedef CUniqueAny<NullHandleTraits<HANDLE, OwnedKind::Other, CloseKernelHandle>> UniqueHandle;
typedef CUniqueAny<NullHandleTraits<HMODULE, OwnedKind::Other, CloseModule>> UniqueHmodule;
typedef CUniqueAny<NullHandleTraits<HICON, OwnedKind::GdiObject, CloseIcon>> UniqueHicon;
typedef CUniqueAny<NullHandleTraits<HIMAGELIST, OwnedKind::Other, CloseImageList>> UniqueHimagelist;
typedef CUniqueAny<NullHandleTraits<FILE*, OwnedKind::File, CloseStdio>> UniqueStdioFile;
typedef CUniqueAny<NullHandleTraits<LPITEMIDLIST, OwnedKind::Other, CloseCoTaskMem>> UniqueItemIdList;
typedef CUniqueAny<FileHandleTraits> UniqueHfile;
typedef CUniqueAny<FindHandleTraits> UniqueFindHandle;

// ---- owners that need context ----

// A window's DC from GetDC (client area) or GetWindowDC (whole window, for non-client painting),
// given back with ReleaseDC to the same window.
class UniqueWindowDc
{
public:
    enum Area { Client, Whole };
    explicit UniqueWindowDc(HWND wnd, Area area = Client)
        : m_wnd(wnd), m_dc(area == Whole ? ::GetWindowDC(wnd) : ::GetDC(wnd))
    {
        Counted(+1);
    }
    ~UniqueWindowDc()
    {
        if (m_dc) {
            Counted(-1);
            ::ReleaseDC(m_wnd, m_dc);
        }
    }
    UniqueWindowDc(const UniqueWindowDc&) = delete;
    UniqueWindowDc& operator=(const UniqueWindowDc&) = delete;
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    void Counted(long delta) const
    {
#if defined(FEXTOR_OWNER_COUNTING)
        if (m_dc) OwnerCountAdd(OwnedKind::Dc, delta);
#else
        (void)delta;
#endif
    }
    HWND m_wnd;
    HDC m_dc;
};

// Selects an object into a DC and puts the previous one back when it goes.
class UniqueSelection
{
public:
    UniqueSelection(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(dc && obj ? ::SelectObject(dc, obj) : nullptr) {}
    ~UniqueSelection()
    {
        if (Ok()) ::SelectObject(m_dc, m_old);
    }
    UniqueSelection(const UniqueSelection&) = delete;
    UniqueSelection& operator=(const UniqueSelection&) = delete;
    bool Ok() const { return m_old != nullptr && m_old != HGDI_ERROR; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Saves the whole DC state (clip region, modes, brush origin) and restores it on exit.
class UniqueSavedDc
{
public:
    explicit UniqueSavedDc(HDC dc) : m_dc(dc), m_id(::SaveDC(dc)) {}
    ~UniqueSavedDc()
    {
        if (m_id) ::RestoreDC(m_dc, m_id);
    }
    UniqueSavedDc(const UniqueSavedDc&) = delete;
    UniqueSavedDc& operator=(const UniqueSavedDc&) = delete;

private:
    HDC m_dc;
    int m_id;
};
