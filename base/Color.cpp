// Hexadecimal colour text to bytes and back.
#include "base/Color.h"
#include <cstring>

namespace {

// Per thread, so two threads converting colours never overwrite each other's result.
thread_local unsigned char t_rgba[4];
thread_local char t_hex[9];

const char* const LengthError = "Illegal color string length.";
const char* const DigitError = "Invalid color string.";
const char* const ValueError = "Invalid color value.";

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw DigitError;
}

char HexDigit(int nibble)
{
    if (nibble < 0 || nibble > 15) throw ValueError;
    return "0123456789ABCDEF"[nibble];
}

}  // namespace

const unsigned char* GetRGBAFromHex(const char* text)
{
    size_t len = text ? std::strlen(text) : 0;
    if (len != 3 && len != 4 && len != 6 && len != 8) throw LengthError;
    // parse completely before touching the shared result, so a bad text leaves it as it was
    unsigned char v[4] = {0, 0, 0, 255};
    if (len <= 4) {
        for (size_t i = 0; i < len; ++i) v[i] = static_cast<unsigned char>(HexValue(text[i]) * 17);
    } else {
        for (size_t i = 0; i < len / 2; ++i)
            v[i] = static_cast<unsigned char>(HexValue(text[2 * i]) * 16 + HexValue(text[2 * i + 1]));
    }
    std::memcpy(t_rgba, v, sizeof(v));
    return t_rgba;
}

const char* GetHexFromRGBA(int r, int g, int b, int a)
{
    int values[4] = {r & 0xFF, g & 0xFF, b & 0xFF, a & 0xFF};
    int count = a < 0 ? 3 : 4;
    for (int i = 0; i < count; ++i) {
        t_hex[2 * i] = HexDigit(values[i] >> 4);
        t_hex[2 * i + 1] = HexDigit(values[i] & 15);
    }
    t_hex[2 * count] = '\0';
    return t_hex;
}
