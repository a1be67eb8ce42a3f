// Record encoding and decoding, and the checks that keep an entry's path inside its folder.
#include "packer/PackFormat.h"
#include <cstdlib>
#include <cstring>
#include <cwctype>

namespace packfmt {

namespace {

void PutLe32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// The top byte is widened before the shift, so a value of 0x80 or more is never shifted into an
// int's sign bit.
uint32_t GetLe32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void FillRandom(unsigned char* p, int n)
{
    // Each filler byte is the low 8 bits of one std::rand call.
    for (int i = 0; i < n; ++i) p[i] = static_cast<unsigned char>(std::rand() & 0xFF);
}

// The text, its terminator, then filler up to the field's end.
void PutText(unsigned char* field, int units, const std::wstring& text)
{
    // Needs text.size() below units, as Fits checks, so that the terminator fits. Each unit is
    // stored low byte first: "ab" in 4 units is 61 00 62 00 00 00, then 2 filler bytes.
    int used = static_cast<int>(text.size());
    for (int i = 0; i < used; ++i) {
        field[i * 2] = static_cast<unsigned char>(text[i] & 0xFF);
        field[i * 2 + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
    field[used * 2] = field[used * 2 + 1] = 0;
    FillRandom(field + (used + 1) * 2, (units - used - 1) * 2);
}

// Text ends at the first zero unit, so filler after it is ignored. A field with no zero unit at
// all is rejected.
bool GetText(const unsigned char* field, int units, std::wstring& text)
{
    text.clear();
    for (int i = 0; i < units; ++i) {
        wchar_t c = static_cast<wchar_t>(field[i * 2] | (field[i * 2 + 1] << 8));
        if (c == 0) return true;
        text.push_back(c);
    }
    return false;
}

bool IsDeviceName(const std::wstring& step)
{
    // The device is the part before the first dot, trailing blanks ignored ("NUL .txt" is NUL).
    std::wstring base = step.substr(0, step.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    // Uppercasing lets "nul" and "Con" match too.
    for (auto& c : base) c = static_cast<wchar_t>(std::towupper(c));
    static const wchar_t* const kPlain[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
    for (const wchar_t* d : kPlain) {
        if (base == d) return true;
    }
    if (base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0)) {
        wchar_t n = base[3];
        // Windows also treats the superscript digits as port numbers.
        if ((n >= L'0' && n <= L'9') || n == 0xB9 || n == 0xB2 || n == 0xB3) return true;
    }
    return false;
}

}  // namespace

bool Fits(const std::wstring& name, const std::wstring& path)
{
    // The comparison is strict because one unit holds the terminator: a name of exactly kNameUnits
    // units does not fit.
    return name.size() < static_cast<size_t>(kNameUnits) && path.size() < static_cast<size_t>(kPathUnits);
}

void Encode(const Record& record, unsigned char* out)
{
    PutLe32(out + kSizeOffset, record.size);
    out[kTypeOffset] = static_cast<unsigned char>(record.type);
    // The bytes between the type and the name are filler.
    FillRandom(out + kTypeOffset + 1, kNameOffset - kTypeOffset - 1);
    PutText(out + kNameOffset, kNameUnits, record.name);
    PutText(out + kPathOffset, kPathUnits, record.path);
}

bool Decode(const unsigned char* in, Record& record)
{
    // The size is not range-checked here; CUnpacker's SoundEntry does that for files.
    record.size = GetLe32(in + kSizeOffset);
    record.type = static_cast<int8_t>(in[kTypeOffset]);
    // Only the three known types decode; any other byte rejects the record.
    if (record.type != kFile && record.type != kDirBegin && record.type != kDirEnd) return false;
    return GetText(in + kNameOffset, kNameUnits, record.name) && GetText(in + kPathOffset, kPathUnits, record.path);
}

uint32_t MakeHeader(uint32_t count, bool singleFile)
{
    // Count bits outside kCountMask are dropped, and the reserved bit is never set here.
    return (count & kCountMask) | (singleFile ? kSingleFileFlag : 0);
}

bool IsSafeStep(const std::wstring& step)
{
    // Also rejects control characters, reserved characters and a trailing blank or dot (Windows
    // drops these, so "a." would name "a").
    if (step.empty() || step == L"." || step == L"..") return false;
    for (wchar_t c : step) {
        if (c < 0x20 || std::wcschr(L"<>:\"/\\|?*", c)) return false;
    }
    if (step.back() == L' ' || step.back() == L'.') return false;
    return !IsDeviceName(step);
}

// Every step between backslashes must pass. A leading, trailing or doubled backslash yields an
// empty step and fails, and "a\..\b" fails at "..".
bool IsSafeRelativePath(const std::wstring& path)
{
    size_t start = 0;
    for (;;) {
        size_t end = path.find(L'\\', start);
        if (!IsSafeStep(path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start))) return false;
        if (end == std::wstring::npos) return true;
        start = end + 1;
    }
}

}  // namespace packfmt
