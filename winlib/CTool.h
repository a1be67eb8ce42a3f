// Self-drawn tool bar: buttons with images from an image list (plain, check and drop-down-menu
// buttons), separators and embedded controls laid out left to right, with a tip per button.
// A click sends the parent WM_COMMAND (button id, BN_CLICKED); a drop-down button shows its menu
// and sends the chosen command instead.
#pragma once
#include "winlib/CCtl.h"
#include "winlib/ImageListOwner.h"
#include "base/CString.h"
#include "base/List.h"

class GROVEWIN_API CTool : public CCtl
{
public:
    enum Kind { Button = 0, Check = 1, DropDown = 2, Separator = 3, Control = 4 };
    struct Node {
        int id = 0;
        int kind = Button;
        int image = -1;
        CString tip;
        HWND control = nullptr;
        HMENU menu = nullptr;
        int width = 0;
        int checked = 0;
        int enabled = 1;
        RECT rect = {0, 0, 0, 0};
    };

    CTool();
    ~CTool() override;
    using CCtl::Create;
    // buttonSize: the square button's side in pixels (image plus border).
    virtual void Create(HWND parent, int id, int buttonSize);
    virtual void SetImage(HIMAGELIST list, int shared);
    virtual void AddButton(int id, int image, const char* tip, int kind);
    // A drop-down button; the menu stays the caller's.
    virtual void AddMenu(int id, int image, const char* tip, HMENU menu);
    virtual void AddSeparator();
    // An embedded control, width pixels wide, made a child of the tool bar.
    virtual void AddControl(HWND control, int width);
    virtual void SetCheck(int id, int checked);
    virtual int GetCheck(int id) const;
    virtual void EnableButton(int id, int enabled);
    virtual int GetHeight() const;
    virtual int GetWidth() const;
    // Whether a WM_COMMAND identifier is one of this bar's buttons.
    virtual int GetClick(int id) const;
    int OnPaint(CDc& dc) override;
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    const Node* Find(int id) const;
    Node* Find(int id);
    Node* At(int x, int y);
    void Add(const Node& node);
    void Layout();
    void Click(Node& node);

    List<Node> m_nodes;
    GroveImageList m_images;
    int m_size;
    int m_pressedId;
    HWND m_tip;
};
