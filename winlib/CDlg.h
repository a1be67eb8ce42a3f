// Dialogs built from dialog templates, modal or modeless.
#pragma once
#include "winlib/CWnd.h"

class CMenu;

class GROVEWIN_API CDlg : public CWnd
{
public:
    CDlg(int templateId = 0, HWND parent = nullptr, HINSTANCE instance = nullptr);
    ~CDlg() override;

    virtual void Init(int templateId, HWND parent, HINSTANCE instance);
    // Modeless; with child 0 the message loop routes keyboard navigation to the dialog.
    virtual void Create(int child);
    // The EndDialog result, or -1 when the dialog could not be created.
    virtual INT_PTR DoModal();
    virtual void SetMenu(CMenu& menu);
    virtual CMenu* GetMenu() const;
    // The object of a control: its own, or a temporary one valid until the next detach.
    virtual CWnd* GetDlgItem(int id);
    virtual void EndDialog(int result);
    virtual void SetDlgRet(long value);
    virtual LPARAM GetLPARAM() const;
    virtual BOOL Message(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void IdOk();
    virtual void IdCancel();
    virtual BOOL OnInitDialog();
    virtual void OnCommand(int id, int code);
    virtual void OnNotify(int id, NMHDR* header);
    virtual void OnPaint(CDc& dc);
    virtual int OnNcPaint(CDc& dc);
    virtual void OnSize(int kind, int width, int height);
    virtual void OnMove(POINT point);
    virtual void OnClose();
    virtual void OnDestroy();

    int IsModal() const { return m_modal; }

    friend INT_PTR CALLBACK CDlgDialogFunc(HWND, UINT, WPARAM, LPARAM);
    friend INT_PTR CALLBACK CPropDlgDialogFunc(HWND, UINT, WPARAM, LPARAM);
    friend UINT_PTR CALLBACK CHookDlgDialogFunc(HWND, UINT, WPARAM, LPARAM);

protected:
    INT_PTR DlgDispatch(UINT msg, WPARAM wParam, LPARAM lParam);
    HINSTANCE ResourceInstance() const;
    void WrapTemplateMenu();
    void ReleaseWindowMenu(HWND hwnd);

    int m_templateId;
    HWND m_parent;
    HINSTANCE m_instance;
    CMenu* m_menu;
    int m_modal;
    int m_notInLoop;
    LPARAM m_lParam;
};

// Dialog procedure of CDlg; the property-page form takes the object from PROPSHEETPAGE.lParam.
GROVEWIN_API INT_PTR CALLBACK CDlgDialogFunc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
GROVEWIN_API INT_PTR CALLBACK CPropDlgDialogFunc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Hook procedure of a child template inside a system file dialog: the object comes from the
// record's custom data (OPENFILENAMEA and OPENFILENAMEW keep it at the same place).
GROVEWIN_API UINT_PTR CALLBACK CHookDlgDialogFunc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
