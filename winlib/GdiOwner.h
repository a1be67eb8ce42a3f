// Small owners for GDI handles, so every pen, brush, bitmap, region and temporary DC made while
// drawing is released on every path, and every object selected into a DC is put back.
#pragma once
#include <windows.h>

namespace gdi {

// Owns one GDI object (pen, brush, font, bitmap, region) and deletes it.
template <typename H>
class Object {
public:
    Object() = default;
    explicit Object(H h) : m_h(h) {}
    ~Object() { Reset(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&& o) noexcept : m_h(o.Release()) {}
    Object& operator=(Object&& o) noexcept
    {
        if (this != &o) Reset(o.Release());
        return *this;
    }

    H Get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    H Release()
    {
        H h = m_h;
        m_h = nullptr;
        return h;
    }
    void Reset(H h = nullptr)
    {
        if (m_h) ::DeleteObject(m_h);
        m_h = h;
    }

private:
    H m_h = nullptr;
};

using Pen = Object<HPEN>;
using Brush = Object<HBRUSH>;
using Font = Object<HFONT>;
using Bitmap = Object<HBITMAP>;
using Region = Object<HRGN>;

// Selects an object into a DC and puts the previous one back when it goes.
class Select {
public:
    Select(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(dc && obj ? ::SelectObject(dc, obj) : nullptr) {}
    ~Select()
    {
        if (m_old && m_old != HGDI_ERROR) ::SelectObject(m_dc, m_old);
    }
    Select(const Select&) = delete;
    Select& operator=(const Select&) = delete;
    bool Ok() const { return m_old != nullptr && m_old != HGDI_ERROR; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// A memory DC made with CreateCompatibleDC and deleted with DeleteDC.
class MemDc {
public:
    explicit MemDc(HDC compatibleWith) : m_dc(::CreateCompatibleDC(compatibleWith)) {}
    ~MemDc()
    {
        if (m_dc) ::DeleteDC(m_dc);
    }
    MemDc(const MemDc&) = delete;
    MemDc& operator=(const MemDc&) = delete;
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HDC m_dc;
};

// A window's DC from GetDC (client area) or GetWindowDC (whole window, for non-client painting),
// given back with ReleaseDC.
class WindowDc {
public:
    enum Area { Client, Whole };
    explicit WindowDc(HWND wnd, Area area = Client)
        : m_wnd(wnd), m_dc(area == Whole ? ::GetWindowDC(wnd) : ::GetDC(wnd)) {}
    ~WindowDc()
    {
        if (m_dc) ::ReleaseDC(m_wnd, m_dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_wnd;
    HDC m_dc;
};

// Saves the whole DC state (clip region, modes, brush origin) and restores it on exit.
class SavedState {
public:
    explicit SavedState(HDC dc) : m_dc(dc), m_id(::SaveDC(dc)) {}
    ~SavedState()
    {
        if (m_id) ::RestoreDC(m_dc, m_id);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    HDC m_dc;
    int m_id;
};

} // namespace gdi
