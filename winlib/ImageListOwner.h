// Internal to the window library: an image list handed to a control wrapper, destroyed with the
// wrapper unless the caller said it is shared.
#pragma once
#include <windows.h>
#include <commctrl.h>

class GroveImageList
{
public:
    GroveImageList() = default;
    ~GroveImageList() { Set(nullptr, 1); }
    GroveImageList(const GroveImageList&) = delete;
    GroveImageList& operator=(const GroveImageList&) = delete;
    void Set(HIMAGELIST list, int shared)
    {
        if (m_list && m_owned && m_list != list) ::ImageList_Destroy(m_list);
        m_list = list;
        m_owned = shared ? 0 : 1;
    }
    // A bitmap resource of the current resource instance cut into width-pixel images.
    HIMAGELIST Load(HINSTANCE instance, int bitmapId, int width, COLORREF mask)
    {
        HIMAGELIST list = ::ImageList_LoadImageA(instance, MAKEINTRESOURCEA(bitmapId), width, 16, mask, IMAGE_BITMAP,
                                                 LR_CREATEDIBSECTION);
        if (list) Set(list, 0);
        return list;
    }
    HIMAGELIST Get() const { return m_list; }

private:
    HIMAGELIST m_list = nullptr;
    int m_owned = 0;
};
