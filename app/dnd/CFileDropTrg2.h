// CFileDropTrg2: a window's OLE drop target. It collects every supported format when a drag
// enters, asks overridable hooks for the effect, and hands the drop to its window through a
// posted message, so the work runs after the drag's modal loop has ended.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>
#include <vector>
#include "base/CString.h"
#include "base/Vector.h"
#include "app/dnd/CItemIDList.h"
#include "app/dnd/DndFormats.h"

class CFileDropTrg2 : public IDropTarget
{
public:
    enum { FormatCount = 6 };

    CFileDropTrg2();
    CFileDropTrg2(const CFileDropTrg2&) = delete;
    CFileDropTrg2& operator=(const CFileDropTrg2&) = delete;

    // IDropTarget. The object lives inside its owner: AddRef and Release count nothing.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

    virtual ~CFileDropTrg2();
    // Hooks: the effect the owner wants (copy by default); OnDropped runs from the owner's
    // message loop after the drop, on what DragEnter collected.
    virtual DWORD OnEnter(DWORD keys, POINTL point);
    virtual DWORD OnOver(DWORD keys, POINTL point);
    virtual void OnLeave();
    virtual DWORD OnDropEffect(DWORD keys, POINTL point);
    virtual void OnDropped(DWORD keys, POINTL point);

    // Registers `window` with OLE; non-zero on success.
    int RegisterTarget(HWND window, int userFlag);
    // Undoes RegisterTarget; a page calls it when its window is being destroyed, so OLE never
    // reaches the object through a window that outlived it. Safe to call twice.
    void RevokeTarget();
    int IsRegistered() const { return m_registered ? 1 : 0; }
    void SetUserFormat(const char* name);
    // The owner passes its messages here; only the deferred drop is acted on (non-zero then).
    int HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND GetOwner() const { return m_owner; }
    int GetUserFlag() const { return m_userFlag; }
    DWORD GetLastEffect() const { return m_lastEffect; }
    DWORD GetKeyState() const { return m_keys; }
    POINTL GetPoint() const { return m_point; }
    CLIPFORMAT GetFormat(int index) const;

    int GetItemCount() const { return m_items.GetCount(); }
    const CItemIDList* GetItem(int i) const;
    int GetFileCount() const { return m_files.GetCount(); }
    CString GetFile(int i) const;
    CWString GetFileW(int i) const;
    // 1 when the 8-bit path of file i names the same file as its UTF-16 path; a name with a
    // character the code page lacks turns into "?" in the 8-bit form.
    int IsFileExact(int i) const;
    int GetMapNameCount() const { return m_mapNames.GetCount(); }
    CString GetMapName(int i) const;
    int HasURL() const { return m_hasUrl ? 1 : 0; }
    const CString& GetURL() const { return m_url; }
    int HasDescriptorName() const { return m_hasDescriptor ? 1 : 0; }
    const CWString& GetDescriptorName() const { return m_descriptorName; }
    int GetUserDataCount() const { return m_recordOffsets.GetCount(); }
    // Data bytes of record i (after its length), or null when i is out of range.
    const BYTE* GetUserData(int i) const;
    // Number of data bytes of record i, -1 when i is out of range.
    int GetUserDataSize(int i) const;

protected:
    // How many collected entries count as something to drop.
    int DroppableCount() const;

private:
    void Clear();
    void Collect(IDataObject* data);
    void CollectFormat(int index, const void* block, size_t size);
    DWORD OverEffect(DWORD hook, DWORD offered) const;

    HWND m_owner;
    Vector<CItemIDList> m_items;
    Vector<CString> m_files;
    Vector<CWString> m_filesW;
    std::vector<bool> m_filesExact;
    Vector<CString> m_mapNames;
    bool m_hasUrl;
    CString m_url;
    bool m_hasDescriptor;
    CWString m_descriptorName;
    std::vector<BYTE> m_userData;
    Vector<int> m_recordOffsets;
    DWORD m_keys;
    POINTL m_point;
    // The drop point outlives the event: the posted message carries its address.
    POINTL m_dropPoint;
    bool m_dropPending;
    int m_userFlag;
    IDropTargetHelper* m_helper;
    DWORD m_lastEffect;
    CLIPFORMAT m_formats[FormatCount];
    bool m_registered;
};
