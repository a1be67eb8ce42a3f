// Combo boxes: CComb0 on "COMBOBOX", CComb on "ComboBoxEx32" with item images.
#pragma once
#include "winlib/CCtl.h"
#include "winlib/ImageListOwner.h"
#include "base/CString.h"

class GROVEWIN_API CComb0 : public CCtl
{
public:
    using CCtl::Create;
    // CBS_AUTOHSCROLL plus style (CBS_DROPDOWN, CBS_DROPDOWNLIST, ...).
    virtual void Create(HWND parent, int id, RECT* rect, DWORD style);
    // Appends; the new index or -1.
    virtual int AddItem(const char* text);
    // Inserts at index (-1 appends); the new index or -1.
    virtual int AddItem(int index, const char* text);
    virtual void DelItem(int index);
    virtual void Clear();
    virtual int GetCount() const;
    virtual void SetSelect(int index);
    virtual int GetSelect() const;
    // Non-zero for CBN_SELCHANGE of this control; item gets the selection.
    virtual int GetChange(int id, int code, int* item) const;
    // Non-zero when the text of the edit part was changed by the user (CBN_EDITCHANGE).
    virtual int GetEditChange(int id, int code) const;
    // The first item whose whole text equals text (case ignored), or -1.
    virtual int SearchItem(const char* text) const;
    // The height of the drop-down list in pixels.
    virtual void SetDropHeight(int height);
};

class GROVEWIN_API CComb : public CComb0
{
public:
    CComb();
    ~CComb() override;
    using CComb0::AddItem;
    using CComb0::Create;
    // kind 0 simple, 1 drop-down (editable), 2 drop-down list.
    virtual void Create(HWND parent, int id, RECT* rect, int kind, DWORD style);
    // Owned unless shared.
    virtual void SetImage(HIMAGELIST list, int shared);
    // A bitmap of the current resource instance cut into width-pixel images.
    virtual void SetImage(int bitmapId, int width, COLORREF mask);
    int AddItem(int index, const char* text) override;
    virtual int AddItem(int index, int image, const char* text);
    virtual int GetImage(int index) const;
    virtual CString GetText(int index) const;
    int SearchItem(const char* text) const override;

private:
    GroveImageList m_images;
};
