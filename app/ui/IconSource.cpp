/*
 * Extracts and counts the icons in files, loads the program's own icon resources, and makes the
 * masked 32-bit image lists they go into.
 */
#include "app/ui/IconSource.h"

#include <shellapi.h>

#include "app/res/resource.h"
#include "winlib/WinHelpers.h"

void ImageListHandle::Create(int size)
{
    Reset(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 8));
}

HICON FxExtractIcon(const char* file, int index, bool large)
{
    if (!file || !*file) return nullptr;
    HICON icon = nullptr;
    const UINT n =
        large ? ExtractIconExA(file, index, &icon, nullptr, 1) : ExtractIconExA(file, index, nullptr, &icon, 1);
    // ExtractIconExA returns UINT(-1) when the file cannot be read, and 0 when it holds no icon.
    return n > 0 && n != UINT(-1) ? icon : nullptr;
}

int FxIconCount(const char* file)
{
    if (!file || !*file) return 0;
    const UINT n = ExtractIconExA(file, -1, nullptr, nullptr, 0);
    return n == UINT(-1) ? 0 : static_cast<int>(n);
}

HICON FxLoadIcon(int id, int size)
{
    return static_cast<HICON>(LoadImageA(CGetInstance(), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
}

HICON FxFallbackIcon(bool large)
{
    return FxLoadIcon(IDI_EXECUTABLE, large ? 32 : 16);
}
