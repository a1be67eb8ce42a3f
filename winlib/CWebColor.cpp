// Conversion between COLORREF values and web colour texts.
#include "winlib/CWebColor.h"
#include <cstdio>
#include <cstring>
#include "base/CString.h"
#include "winlib/CDc.h"

namespace {

// Maps one character to 0 ... 15, for upper and lower case alike.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

}  // namespace

COLORREF CGetColorFromWebColor(char const* text, bool withAlpha)
{
    if (!text) return CNoColor;
    // The leading '#' is optional and is skipped before the length is counted, so "#fff" and "fff"
    // both have length 3.
    if (*text == '#') ++text;
    const size_t len = std::strlen(text);
    int components, digits;
    switch (len) {
    case 3:
        components = 3;
        digits = 1;
        break;
    case 6:
        components = 3;
        digits = 2;
        break;
    case 4:
        components = 4;
        digits = 1;
        break;
    case 8:
        components = 4;
        digits = 2;
        break;
    default:
        return CNoColor;
    }
    if (components == 4 && !withAlpha) return CNoColor;
    COLORREF result = 0;
    for (int i = 0; i < components; ++i) {
        const char* p = text + i * digits;
        // A single digit d stands for dd, so "f" means 0xff.
        const int value = digits == 1 ? HexDigit(p[0]) * 17 : HexDigit(p[0]) * 16 + HexDigit(p[1]);
        // Component i fills byte i: "#102030" puts 0x10 in the low byte and 0x30 in bits 16 to 23,
        // giving 0x00302010.
        result |= static_cast<COLORREF>(value) << (8 * i);
    }
    return result;
}

CString CGetWebColor(COLORREF colour, bool withAlpha)
{
    const int components = withAlpha ? 4 : 3;
    unsigned values[4];
    bool shortForm = true;
    for (int i = 0; i < components; ++i) {
        values[i] = (colour >> (8 * i)) & 0xFF;
        // Each component needs equal nibbles for the short form: 0x33 and 0xAA qualify, 0x34 does
        // not and forces two digits for all.
        if ((values[i] >> 4) != (values[i] & 0x0F)) shortForm = false;
    }
    // The longest text is '#', eight digits and the terminator: ten bytes.
    char buf[16];
    int pos = std::snprintf(buf, sizeof buf, "#");
    for (int i = 0; i < components; ++i) {
        if (shortForm)
            pos += std::snprintf(buf + pos, sizeof buf - pos, "%X", values[i] & 0x0F);
        else
            pos += std::snprintf(buf + pos, sizeof buf - pos, "%02X", values[i]);
    }
    return CString(buf);
}
