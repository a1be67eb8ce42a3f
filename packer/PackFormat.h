// The settings file layout: the tag, then one gzip stream whose payload is a 32-bit header and
// 784-byte entry records, each file record followed by the file's bytes.
#pragma once
#include <cstdint>
#include <string>

namespace packfmt {

constexpr int kTagSize = 4;
constexpr int kHeaderSize = 4;
constexpr int kRecordSize = 784;
constexpr int kSizeOffset = 0;
constexpr int kTypeOffset = 4;
constexpr int kNameOffset = 8;
constexpr int kPathOffset = 264;
// Field capacities in UTF-16 units, terminator included.
constexpr int kNameUnits = 128;
constexpr int kPathUnits = 260;

constexpr uint32_t kCountMask = (1u << 30) - 1;
constexpr uint32_t kSingleFileFlag = 1u << 30;
constexpr uint32_t kReservedBit = 1u << 31;

// Files of this many bytes or more do not fit the signed size field.
constexpr int64_t kFileSizeLimit = 0x7FFFFFFF;

enum EntryType : int8_t { kFile = 0, kDirBegin = 1, kDirEnd = -1 };

struct Record {
    uint32_t size = 0;
    int8_t type = kFile;
    std::wstring name;
    std::wstring path;
};

// True when the name and the relative path fit their fields with their terminators.
bool Fits(const std::wstring& name, const std::wstring& path);
// Lays out a record that Fits(); every byte no field covers is filler from the C runtime's
// pseudo-random generator.
void Encode(const Record& record, unsigned char* out);
// False when a text field has no terminator or the type is none of the three kinds.
bool Decode(const unsigned char* in, Record& record);

uint32_t MakeHeader(uint32_t count, bool singleFile);

// One step of a relative path: not empty, not "." or "..", no characters a file name may not
// hold (control characters, < > : " / \ | ? *), no trailing blank or dot, not a device name.
bool IsSafeStep(const std::wstring& step);
// A relative path of safe steps joined by single backslashes: no drive, no UNC or root prefix,
// no stream suffix; such a path always stays inside the folder it is joined to.
bool IsSafeRelativePath(const std::wstring& path);

}  // namespace packfmt
