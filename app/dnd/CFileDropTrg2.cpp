// CFileDropTrg2: collection of a drag's formats, the effect rules and the deferred drop.
#include "app/dnd/CFileDropTrg2.h"
#include <shlguid.h>
#include <cstring>
#include "app/dnd/DropBlocks.h"

namespace {

// Indexes into m_formats and the cases of CollectFormat; Collect asks the data object for the
// formats in this order.
enum { kShellItems = 0, kFileDrop, kMapNames, kUrl, kDescriptor, kUserData };

// The helper's interfaces are in uuid.lib under other names on some SDKs; spelled out here.
const CLSID kClsidDragDropHelper = {0x4657278A, 0x411B, 0x11D2, {0x83, 0x9A, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xD0}};
// Identifiers passed to CoCreateInstance in RegisterTarget; the result is kept in m_helper as an
// IDropTargetHelper.
const IID kIidDropTargetHelper = {0x4657278B, 0x411B, 0x11D2, {0x83, 0x9A, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xD0}};

// Converts OLE's POINTL into the POINT the helper's methods take.
POINT ToPoint(POINTL p)
{
    POINT q = {p.x, p.y};
    return q;
}

// Copy and move together become move.
DWORD PreferMove(DWORD effect)
{
    // Example: COPY|MOVE becomes MOVE, while COPY|LINK stays as it is.
    if ((effect & DROPEFFECT_COPY) && (effect & DROPEFFECT_MOVE)) effect &= ~DROPEFFECT_COPY;
    return effect;
}

}  // namespace

CFileDropTrg2::CFileDropTrg2()
    : m_owner(nullptr), m_hasUrl(false), m_hasDescriptor(false), m_keys(0), m_point{0, 0}, m_dropPoint{0, 0},
      m_dropPending(false), m_userFlag(0), m_helper(nullptr), m_lastEffect(DROPEFFECT_NONE), m_registered(false)
{
    // Every format except the file drop is a registered clipboard format; registering the same
    // name again returns the same number, so separate targets agree on the values.
    m_formats[kShellItems] = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kShellIdListFormat));
    m_formats[kFileDrop] = CF_HDROP;
    m_formats[kMapNames] = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kFileNameMapFormat));
    m_formats[kUrl] = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kUrlFormat));
    m_formats[kDescriptor] = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kFileDescriptorFormat));
    // The user data format starts from the default name, and SetUserFormat may replace it.
    m_formats[kUserData] = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kDefaultUserFormat));
}

CFileDropTrg2::~CFileDropTrg2()
{
    // Revoking in the destructor keeps OLE from calling a destroyed target through a window that
    // is still registered.
    RevokeTarget();
}

STDMETHODIMP CFileDropTrg2::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    // Only IUnknown and IDropTarget are offered, and no reference is added, since AddRef counts
    // nothing.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
        *out = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CFileDropTrg2::AddRef()
{
    return 0;
}
STDMETHODIMP_(ULONG) CFileDropTrg2::Release()
{
    return 0;
}

DWORD CFileDropTrg2::OnEnter(DWORD, POINTL)
{
    // The default hooks ask for copy; the answer is still masked by the effects the source offers.
    return DROPEFFECT_COPY;
}
DWORD CFileDropTrg2::OnOver(DWORD, POINTL)
{
    return DROPEFFECT_COPY;
}
void CFileDropTrg2::OnLeave() {}
DWORD CFileDropTrg2::OnDropEffect(DWORD, POINTL)
{
    return DROPEFFECT_COPY;
}
void CFileDropTrg2::OnDropped(DWORD, POINTL) {}

int CFileDropTrg2::RegisterTarget(HWND window, int userFlag)
{
    // Registering again first revokes the earlier window and releases the helper.
    RevokeTarget();
    m_owner = window;
    m_userFlag = userFlag;
    // The drop target helper is optional: without it no drag image is shown, but registration goes
    // ahead.
    if (FAILED(::CoCreateInstance(kClsidDragDropHelper, nullptr, CLSCTX_INPROC_SERVER, kIidDropTargetHelper,
                                  reinterpret_cast<void**>(&m_helper))))
        m_helper = nullptr;
    // m_registered guards RevokeTarget, so only a window that this object registered is revoked.
    m_registered = SUCCEEDED(::RegisterDragDrop(window, this));
    return m_registered ? 1 : 0;
}

void CFileDropTrg2::RevokeTarget()
{
    // IsWindow skips revoking a window that is already destroyed; the flag and the helper are
    // reset either way, which lets the call be repeated.
    if (m_registered && ::IsWindow(m_owner)) ::RevokeDragDrop(m_owner);
    m_registered = false;
    if (m_helper) m_helper->Release();
    m_helper = nullptr;
}

void CFileDropTrg2::SetUserFormat(const char* name)
{
    // A null or empty name keeps the current user format.
    if (name && *name) m_formats[kUserData] = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(name));
}

CLIPFORMAT CFileDropTrg2::GetFormat(int index) const
{
    // Indices outside 0 to FormatCount - 1 give 0 instead of a format.
    return index >= 0 && index < FormatCount ? m_formats[index] : 0;
}

int CFileDropTrg2::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_DEFERRED_DROP) return 0;
    // Any program can post this number to the window: only the message this object posted, once,
    // is taken, and the point is read from the object itself, never from a foreign address.
    if (!m_dropPending || lParam != reinterpret_cast<LPARAM>(&m_dropPoint)) return 0;
    // The flag is cleared before OnDropped runs, so a repeated copy of the message is ignored.
    m_dropPending = false;
    // wParam carries the key state that Drop posted.
    OnDropped(static_cast<DWORD>(wParam), m_dropPoint);
    return 1;
}

void CFileDropTrg2::Clear()
{
    // Every collected list is emptied, so each DragEnter starts from what the new data object
    // offers.
    m_items.Clear();
    m_files.Clear();
    m_filesW.Clear();
    m_filesExact.clear();
    m_mapNames.Clear();
    m_hasUrl = false;
    m_url = "";
    m_hasDescriptor = false;
    m_descriptorName = L"";
    m_userData.clear();
    m_recordOffsets.Clear();
}

void CFileDropTrg2::CollectFormat(int index, const void* block, size_t size)
{
    switch (index) {
    case kShellItems:
        dropblock::ReadShellItems(block, size, m_items);
        break;
    case kFileDrop: {
        Vector<CWString> paths;
        if (dropblock::ReadFileDrop(block, size, paths)) {
            for (int i = 0; i < paths.GetCount(); ++i) {
                // Each UTF-16 path is also kept in 8-bit form; converting the 8-bit form back and
                // comparing records whether the conversion lost characters.
                CString narrow(paths[i]);
                m_filesW.Add(paths[i]);
                m_files.Add(narrow);
                m_filesExact.push_back(CWString(narrow).Compare(paths[i]) == 0);
            }
        }
        break;
    }
    case kMapNames:
        dropblock::ReadNameList(block, size, true, m_mapNames);
        break;
    case kUrl:
        // m_hasUrl follows the reader's result, so HasURL reports 0 when the block could not be
        // read.
        m_hasUrl = dropblock::ReadText(block, size, m_url);
        break;
    case kDescriptor:
        m_hasDescriptor = dropblock::ReadDescriptorName(block, size, true, m_descriptorName);
        break;
    case kUserData: {
        const BYTE* p = static_cast<const BYTE*>(block);
        // The user block is copied so its records stay readable after the medium is released;
        // WalkUserRecords records the offset of each record's length word.
        m_userData.assign(p, p + size);
        dropblock::WalkUserRecords(m_userData.data(), m_userData.size(), m_recordOffsets);
        break;
    }
    default:
        break;
    }
}

void CFileDropTrg2::Collect(IDataObject* data)
{
    if (!data) return;
    for (int i = 0; i < FormatCount; ++i) {
        FORMATETC format = {m_formats[i], nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // A format that is not offered as global memory is skipped, and the remaining formats are
        // still tried.
        if (data->QueryGetData(&format) != S_OK) continue;
        STGMEDIUM medium = {};
        if (data->GetData(&format, &medium) != S_OK) continue;
        // Only global-memory media are read, but ReleaseStgMedium runs for every medium that
        // GetData returned, whatever its type.
        if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
            // The block's real size bounds every read, whatever its contents claim.
            size_t size = ::GlobalSize(medium.hGlobal);
            if (const void* block = ::GlobalLock(medium.hGlobal)) {
                CollectFormat(i, block, size);
                ::GlobalUnlock(medium.hGlobal);
            }
        }
        ::ReleaseStgMedium(&medium);
    }
}

int CFileDropTrg2::DroppableCount() const
{
    // Each user record, the URL, each shell item and each 8-bit file path count one; name maps and
    // the descriptor count nothing.
    return GetUserDataCount() + (m_hasUrl ? 1 : 0) + m_items.GetCount() + m_files.GetCount();
}

DWORD CFileDropTrg2::OverEffect(DWORD hook, DWORD offered) const
{
    // When nothing is droppable there is no effect, whatever the hook asked for.
    if (DroppableCount() <= 0) return DROPEFFECT_NONE;
    // A move-only source turns a copy request into move. Example: hook COPY with offered MOVE
    // gives MOVE; hook COPY with offered COPY|MOVE gives COPY.
    DWORD e = (offered == DROPEFFECT_MOVE && hook == DROPEFFECT_COPY) ? DROPEFFECT_MOVE : hook;
    return PreferMove(e & offered);
}

STDMETHODIMP CFileDropTrg2::DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    // Collection happens once, on entry; DragOver and Drop use what is gathered here.
    Clear();
    Collect(data);
    m_keys = keys;
    m_point = point;
    DWORD offered = *effect;
    if (m_helper) {
        POINT p = ToPoint(point);
        // The helper receives the effects offered, not the one chosen below.
        m_helper->DragEnter(m_owner, data, &p, offered);
    }
    DWORD e = OnEnter(keys, point);
    // Here the hook's answer is only masked: hook COPY with offered MOVE gives no effect, whereas
    // OverEffect in DragOver would turn it into MOVE.
    m_lastEffect = DroppableCount() > 0 ? PreferMove(e & offered) : DROPEFFECT_NONE;
    *effect = m_lastEffect;
    return S_OK;
}

STDMETHODIMP CFileDropTrg2::DragOver(DWORD keys, POINTL point, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    m_keys = keys;
    m_point = point;
    DWORD offered = *effect;
    if (m_helper) {
        POINT p = ToPoint(point);
        m_helper->DragOver(&p, offered);
    }
    // Each move asks the hook again, so the effect can change with the keys and the position.
    m_lastEffect = OverEffect(OnOver(keys, point), offered);
    *effect = m_lastEffect;
    return S_OK;
}

STDMETHODIMP CFileDropTrg2::DragLeave()
{
    // Collected data is kept after the drag leaves; the next DragEnter clears it.
    if (m_helper) m_helper->DragLeave();
    OnLeave();
    return S_OK;
}

STDMETHODIMP CFileDropTrg2::Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    // The point is copied into the member whose address the posted message carries, and
    // HandleMessage reads it from there.
    m_dropPoint = point;
    m_point = point;
    m_keys = keys;
    DWORD offered = *effect;
    if (m_helper) {
        POINT p = ToPoint(point);
        m_helper->Drop(data, &p, offered);
    }
    // The effect returned to OLE is settled now, while the owner's work waits for the posted
    // message.
    m_lastEffect = OverEffect(OnDropEffect(keys, point), offered);
    *effect = m_lastEffect;
    // The flag is set before posting so that HandleMessage accepts the message when it arrives;
    // Drop itself returns at once so the modal loop can end.
    m_dropPending = true;
    ::PostMessageA(m_owner, WM_DEFERRED_DROP, keys, reinterpret_cast<LPARAM>(&m_dropPoint));
    return S_OK;
}

const CItemIDList* CFileDropTrg2::GetItem(int i) const
{
    // An out-of-range index gives null; the pointer refers into m_items, which the next DragEnter
    // clears.
    return i >= 0 && i < m_items.GetCount() ? &const_cast<Vector<CItemIDList>&>(m_items)[i] : nullptr;
}

CString CFileDropTrg2::GetFile(int i) const
{
    // An out-of-range index gives an empty string instead of failing.
    return i >= 0 && i < m_files.GetCount() ? const_cast<Vector<CString>&>(m_files)[i] : CString();
}

CWString CFileDropTrg2::GetFileW(int i) const
{
    return i >= 0 && i < m_filesW.GetCount() ? const_cast<Vector<CWString>&>(m_filesW)[i] : CWString();
}

int CFileDropTrg2::IsFileExact(int i) const
{
    // Indices past the recorded flags report 0.
    return i >= 0 && i < static_cast<int>(m_filesExact.size()) && m_filesExact[static_cast<size_t>(i)] ? 1 : 0;
}

CString CFileDropTrg2::GetMapName(int i) const
{
    return i >= 0 && i < m_mapNames.GetCount() ? const_cast<Vector<CString>&>(m_mapNames)[i] : CString();
}

const BYTE* CFileDropTrg2::GetUserData(int i) const
{
    if (i < 0 || i >= m_recordOffsets.GetCount()) return nullptr;
    int at = const_cast<Vector<int>&>(m_recordOffsets)[i];
    // Each record starts with a 2-byte length and its data follows, hence the + 2.
    return m_userData.data() + at + 2;
}

int CFileDropTrg2::GetUserDataSize(int i) const
{
    if (i < 0 || i >= m_recordOffsets.GetCount()) return -1;
    int at = const_cast<Vector<int>&>(m_recordOffsets)[i];
    USHORT length;
    std::memcpy(&length, m_userData.data() + at, sizeof(length));
    // The stored length counts its own 2 bytes, so a stored 10 means 8 data bytes.
    return length - 2;
}
