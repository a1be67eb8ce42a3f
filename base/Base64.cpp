// Base64 encoding and decoding; decoding is safe on any text, valid or not.
#include "base/Base64.h"
#include <cstring>

namespace {

// Index i holds the character for the 6-bit value i.
const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Reverse table over every byte value, so foreign and high bytes index inside it (as zero bits).
struct ReverseTable {
    // Every byte not in the alphabet, including '=', maps to 0.
    unsigned char value[256];
    ReverseTable()
    {
        std::memset(value, 0, sizeof(value));
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(Alphabet[i])] = static_cast<unsigned char>(i);
    }
};

const ReverseTable Reverse;

int EncodedLength(int n)
{
    // Four characters per started group of three bytes: n = 1 gives 4, n = 4 gives 8.
    return (n + 2) / 3 * 4;
}

template <typename Unit> void Encode(const void* data, int n, Unit* out)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    int o = 0;
    // Each pass packs up to three bytes into a 24-bit group and emits four 6-bit characters;
    // missing bytes count as zero bits.
    for (int i = 0; i < n; i += 3) {
        unsigned int b0 = p[i];
        unsigned int b1 = i + 1 < n ? p[i + 1] : 0;
        unsigned int b2 = i + 2 < n ? p[i + 2] : 0;
        unsigned int group = (b0 << 16) | (b1 << 8) | b2;
        out[o++] = static_cast<Unit>(Alphabet[(group >> 18) & 63]);
        out[o++] = static_cast<Unit>(Alphabet[(group >> 12) & 63]);
        // With one byte left only two characters carry data and two '=' follow; with two bytes
        // left one '=' follows.
        out[o++] = static_cast<Unit>(i + 1 < n ? Alphabet[(group >> 6) & 63] : '=');
        out[o++] = static_cast<Unit>(i + 2 < n ? Alphabet[group & 63] : '=');
    }
    // The terminator goes at index EncodedLength(n).
    out[o] = 0;
}

int DecodedCount(const char* text, int len)
{
    // Computed in 64 bits so len * 3 cannot overflow for very long text; "TWE=" has len 4, giving
    // 3, then the trailing '=' makes it 2.
    int count = static_cast<int>(static_cast<long long>(len) * 3 / 4);
    if (len >= 1 && text[len - 1] == '=') --count;
    if (len >= 2 && text[len - 2] == '=' && text[len - 1] == '=') --count;
    return count < 0 ? 0 : count;
}

}  // namespace

CString GetBase64String(const void* data, int n)
{
    CString s;
    if (data == nullptr || n <= 0) return s;
    Encode(data, n, s.GetBuffer(EncodedLength(n)));
    return s;
}

CWString GetBase64StringW(const void* data, int n)
{
    CWString s;
    if (data == nullptr || n <= 0) return s;
    Encode(data, n, s.GetBuffer(EncodedLength(n)));
    return s;
}

int GetDataFromBase64(const char* text, void* out)
{
    if (text == nullptr) return 0;
    int len = static_cast<int>(std::strlen(text));
    int count = DecodedCount(text, len);
    if (out == nullptr) return count;

    unsigned char* dst = static_cast<unsigned char*>(out);
    int written = 0;
    // Stops as soon as count bytes are written, so padding and trailing junk never reach out.
    for (int i = 0; i < len && written < count; i += 4) {
        unsigned int group = 0;
        for (int k = 0; k < 4; ++k) {
            // Characters past the end of the text count as zero bits, so a final group shorter
            // than four characters still decodes.
            unsigned char c = i + k < len ? static_cast<unsigned char>(text[i + k]) : 'A';
            group = (group << 6) | Reverse.value[c];
        }
        // Takes the group's bytes from the high end: shifts of 16, 8 and 0.
        for (int k = 0; k < 3 && written < count; ++k)
            dst[written++] = static_cast<unsigned char>(group >> (16 - 8 * k));
    }
    return written;
}

int GetDataFromBase64W(const unsigned short* text, void* out)
{
    if (text == nullptr) return 0;
    return GetDataFromBase64(CString(text), out);
}
