// Copies and releases of storage mediums and format descriptions, shared by the data object and
// its format enumerator.
#pragma once
#include <windows.h>
#include <ole2.h>

namespace stgmedium {

// A copy of `from` in `to` (the device description duplicated with the task allocator).
// False when memory ran out; `to` then holds no device description.
bool CopyFormat(FORMATETC& to, const FORMATETC& from);
void FreeFormat(FORMATETC& format);

// A duplicate of the medium: handles are duplicated, streams and storages shared with a
// reference, the release object referenced. False when the medium cannot be duplicated.
bool CopyMedium(STGMEDIUM& to, const STGMEDIUM& from, CLIPFORMAT format);

}  // namespace stgmedium
