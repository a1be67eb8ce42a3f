// CSRgn: owns one region handle, used to clip a paint to a rectangle or a built-up shape.
#pragma once
#include <windows.h>

class CSRgn
{
public:
    CSRgn();
    virtual ~CSRgn();
    CSRgn(const CSRgn&) = delete;
    CSRgn& operator=(const CSRgn&) = delete;

    // Replaces the region by the rectangle (x, y, width, height).
    virtual void SetRect(int x, int y, int width, int height);
    // Combines with a rectangle by exclusive or, and by union (an empty object takes the rectangle).
    virtual void XorRect(int x, int y, int width, int height);
    virtual void OrRect(int x, int y, int width, int height);
    // Selects the region as the clip region of a context, and removes any clip region again.
    virtual void SelectClip(HDC dc) const;
    virtual void RemoveClip(HDC dc) const;

    HRGN Get() const { return m_rgn; }

private:
    void Combine(int x, int y, int width, int height, int mode);
    HRGN m_rgn;
};
