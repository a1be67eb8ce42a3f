// Bounds-checked readers of foreign clipboard blocks.
#include "app/dnd/DropBlocks.h"
#include <shlobj.h>
#include <cstring>

namespace dropblock {

namespace {

// Reads with memcpy because fields in a foreign block need not be aligned.
UINT ReadUInt(const BYTE* p)
{
    UINT v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

// Length in units of a terminated string that starts at `at` and must end before `limit`
// units; -1 when no terminator comes first.
template <typename Unit> int TerminatedLength(const BYTE* base, size_t at, size_t limitBytes)
{
    int n = 0;
    // The bound keeps each unit wholly below limitBytes. Example: chars at 5 with limit 8 holding
    // 'a', 'b', 0 give 2; with no zero among them, -1.
    for (size_t p = at; p + sizeof(Unit) <= limitBytes; p += sizeof(Unit), ++n) {
        Unit u;
        std::memcpy(&u, base + p, sizeof(Unit));
        if (u == 0) return n;
    }
    return -1;
}

// A copy of `n` units starting at byte `at` (not necessarily aligned).
CWString WideAt(const BYTE* base, size_t at, int n)
{
    CWString s;
    // The n units were already found inside the block, and memcpy reads them from an offset that
    // may be odd.
    unsigned short* out = s.GetBuffer(n);
    std::memcpy(out, base + at, static_cast<size_t>(n) * 2);
    out[n] = 0;
    s.ReleaseBuffer();
    return s;
}

CString NarrowAt(const BYTE* base, size_t at, int n)
{
    CString s;
    char* out = s.GetBuffer(n);
    std::memcpy(out, base + at, static_cast<size_t>(n));
    out[n] = 0;
    s.ReleaseBuffer();
    return s;
}

// Walks a list of terminated strings ended by an empty one; calls take(at, units) for each.
// False when a string or the list runs past the block.
template <typename Unit, typename Take> bool WalkStrings(const BYTE* base, size_t at, size_t size, Take take)
{
    for (;;) {
        int n = TerminatedLength<Unit>(base, at, size);
        if (n < 0) return false;
        if (n == 0) return true;
        take(at, n);
        // Steps past the string and its terminator; an empty string ends the list, a missing
        // terminator comes back as -1.
        at += (static_cast<size_t>(n) + 1) * sizeof(Unit);
    }
}

}  // namespace

bool ReadShellItems(const void* block, size_t size, Vector<CItemIDList>& items)
{
    const BYTE* base = static_cast<const BYTE*>(block);
    if (!base || size < 8) return false;
    UINT count = ReadUInt(base);
    // count + 1 offsets after the count, computed without overflow
    if (count > (size - 8) / 4) return false;
    // Items gather in `found` and reach the caller only when every offset has checked out, so a
    // block failing late adds nothing.
    Vector<CItemIDList> found;
    CItemIDList parent;
    for (UINT i = 0; i <= count; ++i) {
        UINT offset = ReadUInt(base + 4 + 4 * static_cast<size_t>(i));
        if (offset >= size) return false;
        // Each list is measured against the bytes from its offset to the block's end, so none may
        // run past the block.
        int bytes = CItemIDList::CheckedSize(base + offset, size - offset);
        if (bytes == 0) return false;
        LPCITEMIDLIST list = reinterpret_cast<LPCITEMIDLIST>(base + offset);
        // Offset 0 is the parent; each later offset is a list relative to it.
        if (i == 0) {
            if (parent.SetIDList(list) != 0) return false;
            continue;
        }
        // Add stores a copy of the parent, and the relative list is appended to that copy.
        CItemIDList* item = found.Add(parent);
        if (item->AppendIDList(list) != 0) return false;
    }
    for (int i = 0; i < found.GetCount(); ++i) items.Add(found[i]);
    return true;
}

bool ReadFileDrop(const void* block, size_t size, Vector<CWString>& paths)
{
    const BYTE* base = static_cast<const BYTE*>(block);
    if (!base || size < sizeof(DROPFILES)) return false;
    DROPFILES header;
    std::memcpy(&header, base, sizeof(header));
    // The paths must start after the header and inside the block.
    if (header.pFiles < sizeof(DROPFILES) || header.pFiles >= size) return false;
    Vector<CWString> found;
    bool whole;
    // fWide chooses 16-bit or 8-bit units for the whole list.
    if (header.fWide) {
        whole = WalkStrings<unsigned short>(base, header.pFiles, size,
                                            [&](size_t at, int n) { found.Add(WideAt(base, at, n)); });
    } else {
        whole = WalkStrings<char>(base, header.pFiles, size,
                                  [&](size_t at, int n) { found.Add(CWString(NarrowAt(base, at, n))); });
    }
    if (!whole) return false;
    for (int i = 0; i < found.GetCount(); ++i) paths.Add(found[i]);
    return true;
}

bool ReadNameList(const void* block, size_t size, bool wide, Vector<CString>& names)
{
    const BYTE* base = static_cast<const BYTE*>(block);
    if (!base) return false;
    Vector<CString> found;
    bool whole;
    if (wide) {
        whole = WalkStrings<unsigned short>(base, 0, size,
                                            [&](size_t at, int n) { found.Add(CString(WideAt(base, at, n))); });
    } else {
        whole = WalkStrings<char>(base, 0, size, [&](size_t at, int n) { found.Add(NarrowAt(base, at, n)); });
    }
    if (!whole) return false;
    for (int i = 0; i < found.GetCount(); ++i) names.Add(found[i]);
    return true;
}

bool ReadText(const void* block, size_t size, CString& text)
{
    const BYTE* base = static_cast<const BYTE*>(block);
    if (!base) return false;
    // Stops at the first zero or the block's end, so text without a terminator is still read.
    size_t n = 0;
    while (n < size && base[n]) ++n;
    text = NarrowAt(base, 0, static_cast<int>(n));
    return true;
}

bool ReadDescriptorName(const void* block, size_t size, bool wide, CWString& name)
{
    const BYTE* base = static_cast<const BYTE*>(block);
    if (!base || size < sizeof(UINT)) return false;
    UINT count = ReadUInt(base);
    size_t each = wide ? sizeof(FILEDESCRIPTORW) : sizeof(FILEDESCRIPTORA);
    size_t nameAt = wide ? offsetof(FILEDESCRIPTORW, cFileName) : offsetof(FILEDESCRIPTORA, cFileName);
    // Zero descriptors gives no name; the division checks that count descriptors fit after the
    // count without overflowing.
    if (count == 0 || count > (size - sizeof(UINT)) / each) return false;
    size_t first = sizeof(UINT);
    size_t fieldEnd = first + each;  // the name field is the descriptor's last member
    if (wide) {
        // The search stops at the end of the first descriptor, so a name with no terminator inside
        // its field is refused.
        int n = TerminatedLength<unsigned short>(base, first + nameAt, fieldEnd);
        if (n < 0) return false;
        name = WideAt(base, first + nameAt, n);
    } else {
        int n = TerminatedLength<char>(base, first + nameAt, fieldEnd);
        if (n < 0) return false;
        name = CWString(NarrowAt(base, first + nameAt, n));
    }
    return true;
}

void WalkUserRecords(const void* block, size_t size, Vector<int>& offsets)
{
    const BYTE* base = static_cast<const BYTE*>(block);
    if (!base) return;
    size_t at = 0;
    // Testing size >= 2 first lets size - 2 be computed without wrap-around and keeps both length
    // bytes readable.
    while (size >= 2 && at <= size - 2) {
        USHORT length;
        std::memcpy(&length, base + at, sizeof(length));
        if (length < 2 || length > size - at) return;  // 0 ends the list, 1 or too long ends the walk
        // Each offset goes straight into the caller's vector as soon as its length checks out.
        offsets.Add(static_cast<int>(at));
        at += length;
    }
}

}  // namespace dropblock
