// CFileDragSrc2: one drag at a time, its objects reference counted so OLE may outlive the call.
#include "app/dnd/CFileDragSrc2.h"
#include <new>

CFileDragSrc2::CFileDragSrc2()
    : m_allowed(DROPEFFECT_NONE), m_cancel(nullptr), m_user(nullptr), m_data(nullptr), m_source(nullptr)
{}

CFileDragSrc2::~CFileDragSrc2()
{
    // The data object and drop source are reference counted, so this only drops this object's
    // references; OLE may still hold its own.
    ReleaseObjects();
}

void CFileDragSrc2::ReleaseObjects()
{
    if (m_data) m_data->Release();
    if (m_source) m_source->Release();
    m_data = nullptr;
    m_source = nullptr;
}

DWORD CFileDragSrc2::CurrentKeyState()
{
    struct {
        int vk;
        DWORD bit;
    } const keys[] = {
        {VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON},
        {VK_SHIFT, MK_SHIFT},     {VK_CONTROL, MK_CONTROL}, {VK_MENU, MK_ALT},
    };
    DWORD state = 0;
    for (const auto& k : keys)
        if (::GetKeyState(k.vk) < 0) state |= k.bit;
    return state;
}

int CFileDragSrc2::Begin(DWORD allowedEffects, CDragCancelProc cancel, void* user)
{
    return BeginWithKeys(CurrentKeyState(), allowedEffects, cancel, user);
}

int CFileDragSrc2::BeginWithKeys(DWORD keys, DWORD allowedEffects, CDragCancelProc cancel, void* user)
{
    // The previous drag's objects are released before new ones are made, so Begin can be called
    // for each drag on the same object.
    ReleaseObjects();
    m_allowed = allowedEffects;
    m_cancel = cancel;
    m_user = user;
    m_data = new (std::nothrow) CDataObject2();
    // The drag button comes from the keys: right when MK_RBUTTON is held, otherwise left, even
    // when no button is held.
    m_source = new (std::nothrow) CDropSource2(keys, (keys & MK_RBUTTON) ? 2 : 1, cancel, user);
    // Either allocation may fail; both are released together so no half-built drag is left behind.
    if (!m_data || !m_source) {
        ReleaseObjects();
        return -1;
    }
    return 0;
}

void CFileDragSrc2::SetUserFormat(const char* name)
{
    if (m_data) m_data->SetUserFormat(name);
}

void CFileDragSrc2::AddShellItem(const CItemIDList& item)
{
    if (m_data) m_data->StageShellItem(item);
}

int CFileDragSrc2::AddUserRecord(const void* data, int length)
{
    return m_data ? m_data->StageUserRecord(data, length) : -1;
}

int CFileDragSrc2::SetDragImage(HBITMAP bitmap, POINT cursor, POINT origin, COLORREF key)
{
    if (!m_data) return -1;
    // The shell's helper is created on first use and kept for later images.
    if (!m_helper.IsAvailable() && !m_helper.Create()) return -1;
    return m_helper.InitializeFromBitmap(bitmap, cursor, origin, key, m_data);
}

int CFileDragSrc2::Render()
{
    return m_data ? m_data->RenderStaged() : -1;
}

int CFileDragSrc2::Run()
{
    if (!m_data || !m_source) return -1;
    // Staged items are rendered into stored pairs before OLE starts asking the data object for
    // formats.
    Render();
    DWORD effect = DROPEFFECT_NONE;
    // DoDragDrop runs a modal loop until the drop source says drop or cancel; only a drop reports
    // the effect the target chose.
    HRESULT hr = ::DoDragDrop(m_data, m_source, m_allowed, &effect);
    return hr == DRAGDROP_S_DROP ? static_cast<int>(effect) : -1;
}
