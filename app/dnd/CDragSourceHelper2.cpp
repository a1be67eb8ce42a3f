// CDragSourceHelper2: drag images through the shell's helper object.
#include "app/dnd/CDragSourceHelper2.h"

namespace {

// Class and interface identifiers handed to CoCreateInstance in Create; the interface pointer it
// returns is kept in m_helper as an IDragSourceHelper.
const CLSID kClsidDragDropHelper = {0x4657278A, 0x411B, 0x11D2, {0x83, 0x9A, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xD0}};
const IID kIidDragSourceHelper = {0xDE5BF786, 0x477A, 0x11D2, {0x83, 0x9D, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xD0}};

}  // namespace

CDragSourceHelper2::CDragSourceHelper2() : m_helper(nullptr) {}

CDragSourceHelper2::~CDragSourceHelper2()
{
    // Drops the helper reference the object still holds, if any.
    Release();
}

int CDragSourceHelper2::Create()
{
    // Create may be called again, so the old helper is released first and its reference is not
    // lost when m_helper is overwritten.
    Release();
    // On failure the out pointer is reset, so IsAvailable and later calls see no helper.
    if (FAILED(::CoCreateInstance(kClsidDragDropHelper, nullptr, CLSCTX_INPROC_SERVER, kIidDragSourceHelper,
                                  reinterpret_cast<void**>(&m_helper))))
        m_helper = nullptr;
    return m_helper ? 1 : 0;
}

void CDragSourceHelper2::Release()
{
    if (m_helper) m_helper->Release();
    m_helper = nullptr;
}

int CDragSourceHelper2::InitializeFromBitmap(HBITMAP bitmap, POINT cursor, POINT origin, COLORREF key,
                                             IDataObject* data)
{
    // Without a helper, a bitmap or a data object there is nothing to attach, and -1 is returned
    // as for any other failure.
    if (!m_helper || !bitmap || !data) return -1;
    BITMAP info = {};
    // GetObjectA fills the BITMAP with the width and height used as the drag image size; zero
    // means the handle could not be read as a bitmap.
    if (!::GetObjectA(bitmap, sizeof(info), &info)) return -1;
    // The helper owns the image it is given once the call succeeds.
    HBITMAP copy = static_cast<HBITMAP>(::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
    if (!copy) return -1;
    SHDRAGIMAGE image = {};
    image.sizeDragImage.cx = info.bmWidth;
    image.sizeDragImage.cy = info.bmHeight;
    // Example: cursor (130, 85) and origin (100, 60) give an offset of (30, 25), which is where
    // the cursor sits inside the image.
    image.ptOffset.x = cursor.x - origin.x;
    image.ptOffset.y = cursor.y - origin.y;
    image.hbmpDragImage = copy;
    image.crColorKey = key;
    // On failure the helper did not take the copy, so it is deleted here; on success the copy is
    // not touched again.
    if (FAILED(m_helper->InitializeFromBitmap(&image, data))) {
        ::DeleteObject(copy);
        return -1;
    }
    return 0;
}
