// Wide-path file helpers of the packer: whole transfers, whole-tree removal and copying, and the
// replacement of a destination file or folder by a finished one.
#pragma once
#include <windows.h>
#include <string>

namespace packfs {

// Whole transfers: false unless all n bytes moved.
bool WriteAll(HANDLE h, const void* data, size_t n);
bool ReadAll(HANDLE h, void* data, size_t n);

// "/" turned into "\\" and trailing separators removed (a drive root keeps its own).
std::wstring Normalise(const std::wstring& path);
// The parent folder of a normalised path ("" when it has none) and its last component.
std::wstring ParentOf(const std::wstring& path);
std::wstring LastComponent(const std::wstring& path);

// Kinds of what a path names.
enum class Kind { Missing, File, Folder };
Kind KindOf(const std::wstring& path);

// Deletes a file or a folder tree, read-only items included. True when nothing is left.
bool RemoveTree(const std::wstring& path);
// Copies a folder tree; target must not exist. On failure the partial copy is removed.
bool CopyTree(const std::wstring& from, const std::wstring& to);
// A name beside path that no item has: path + suffix + a number.
std::wstring UniqueSibling(const std::wstring& path, const wchar_t* suffix);

// Moves the finished file or folder built at ready onto destination. The new item is first moved
// beside the destination (copied when the two lie on different volumes); the old destination is
// renamed aside, the new one renamed into its place and only then the old one deleted. On failure
// the destination is as it was and false is returned; ready may be gone either way.
bool ReplaceWith(const std::wstring& ready, const std::wstring& destination);

}  // namespace packfs
