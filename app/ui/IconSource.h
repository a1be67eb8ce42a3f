// Icons the pages show: extracted from files, or the program's own icon 110 for files without
// any; and owners for icon and image-list handles.
#pragma once
#include <windows.h>
#include <commctrl.h>

class IconHandle
{
public:
    IconHandle() = default;
    explicit IconHandle(HICON icon) : m_icon(icon) {}
    ~IconHandle() { Reset(); }
    IconHandle(const IconHandle&) = delete;
    IconHandle& operator=(const IconHandle&) = delete;
    HICON Get() const { return m_icon; }
    HICON Release()
    {
        HICON i = m_icon;
        m_icon = nullptr;
        return i;
    }
    void Reset(HICON icon = nullptr)
    {
        if (m_icon) DestroyIcon(m_icon);
        m_icon = icon;
    }

private:
    HICON m_icon = nullptr;
};

class ImageListHandle
{
public:
    ImageListHandle() = default;
    ~ImageListHandle() { Reset(); }
    ImageListHandle(const ImageListHandle&) = delete;
    ImageListHandle& operator=(const ImageListHandle&) = delete;
    HIMAGELIST Get() const { return m_list; }
    // A fresh list of size x size icons, 32-bit colour with mask, initial size 8, growth 8.
    void Create(int size);
    void Reset(HIMAGELIST list = nullptr)
    {
        if (m_list) ImageList_Destroy(m_list);
        m_list = list;
    }

private:
    HIMAGELIST m_list = nullptr;
};

// Icon `index` of `file` at 16 x 16 (small) or 32 x 32, or null when there is none.
HICON FxExtractIcon(const char* file, int index, bool large);
// How many icons the file holds.
int FxIconCount(const char* file);
// The program's icon 110 at 16 x 16 or 32 x 32.
HICON FxFallbackIcon(bool large);
// A program icon resource at the given size (owned by the caller).
HICON FxLoadIcon(int id, int size);
