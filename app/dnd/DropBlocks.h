// Readers of the clipboard blocks a drop brings in. Every block comes from another program and
// may be damaged or hostile: each reader is given the block's readable size and never looks past
// it. A block that does not hold what its header claims yields nothing (false), as if the format
// had not been offered.
#pragma once
#include <windows.h>
#include <cstddef>
#include "base/CString.h"
#include "base/Vector.h"
#include "app/dnd/CItemIDList.h"

namespace dropblock {

// "Shell IDList Array": count, count + 1 offsets, the parent list, then one relative list per
// item. Gives the absolute items (parent + relative list).
bool ReadShellItems(const void* block, size_t size, Vector<CItemIDList>& items);

// File drop (format 15): the 20-byte header, then terminated paths up to an empty one. Paths of
// any length are read whole; an 8-bit list is widened with the process code page.
bool ReadFileDrop(const void* block, size_t size, Vector<CWString>& paths);

// A list of terminated names ended by an empty one ("FileNameMapW" wide, "FileNameMap" 8-bit).
bool ReadNameList(const void* block, size_t size, bool wide, Vector<CString>& names);

// Text up to its terminator or the end of the block.
bool ReadText(const void* block, size_t size, CString& text);

// Name of the first file descriptor ("FileGroupDescriptorW" wide, "FileGroupDescriptor" 8-bit).
// The count's descriptors must fit in the block and the name must end inside its field.
bool ReadDescriptorName(const void* block, size_t size, bool wide, CWString& name);

// Records of a user-data block: a 16-bit length L (counting itself) and L - 2 bytes each, up to a
// zero length. A length of 1, or one that runs past the block, ends the walk there; the records
// before it stay. Gives the offset of each record's length field.
void WalkUserRecords(const void* block, size_t size, Vector<int>& offsets);

}  // namespace dropblock
