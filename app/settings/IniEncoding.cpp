// Byte-order marks and the conversions of the INI store.
#include "app/settings/IniEncoding.h"

#include <windows.h>

namespace {

// Measures first, then converts into a buffer of exactly that size. Empty input, or a failed
// measurement, gives an empty string.
std::wstring Widen(const char* s, size_t len, UINT cp)
{
    if (len == 0) return std::wstring();
    int n = MultiByteToWideChar(cp, 0, s, static_cast<int>(len), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(cp, 0, s, static_cast<int>(len), &w[0], n);
    return w;
}

// Works like Widen in the other direction, with no default character, so failure also gives an
// empty string.
std::string Narrow(const wchar_t* w, size_t len, UINT cp)
{
    if (len == 0) return std::string();
    int n = WideCharToMultiByte(cp, 0, w, static_cast<int>(len), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(cp, 0, w, static_cast<int>(len), &s[0], n, nullptr, nullptr);
    return s;
}

// UTF-16 units to UTF-8; a unit that is half of no pair is written as a three-byte sequence of
// its own value instead of being replaced, so nothing is lost on the way back.
std::string Utf16ToUtf8Keeping(const char* p, size_t bytes, bool bigEndian)
{
    // An odd trailing byte is dropped, because only whole two-byte units are read.
    const size_t units = bytes / 2;
    auto unit = [&](size_t i) -> unsigned {
        const unsigned char a = static_cast<unsigned char>(p[2 * i]);
        const unsigned char b = static_cast<unsigned char>(p[2 * i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    out.reserve(units * 3);
    for (size_t i = 0; i < units; i++) {
        unsigned c = unit(i);
        // Only a high surrogate followed by a low one is joined. For example, D83D DE00 gives
        // 0x1F600, written as F0 9F 98 80.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
            const unsigned d = unit(i + 1);
            if (d >= 0xDC00 && d <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
                i++;
            }
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // A lone surrogate such as 0xD800 lands here as ED A0 80, which Utf8ToUtf16Keeping
            // turns back into the same unit.
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The inverse of Utf16ToUtf8Keeping. Bytes that are no UTF-8 sequence (only text a caller wrote
// can hold them) become U+FFFD.
std::u16string Utf8ToUtf16Keeping(const std::string& s)
{
    std::u16string out;
    out.reserve(s.size());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    auto cont = [&](size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned c = p[i];
        unsigned v;
        size_t len;
        if (c < 0x80) {
            v = c;
            len = 1;
        } else if (c >= 0xC2 && c < 0xE0 && cont(i + 1)) {
            v = (c & 0x1F) << 6 | (p[i + 1] & 0x3F);
            len = 2;
        } else if (c >= 0xE0 && c < 0xF0 && cont(i + 1) && cont(i + 2)) {
            // This branch accepts ED A0 80 and yields the single unit 0xD800, which is how
            // surrogates kept by the decoder return.
            v = (c & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
            len = 3;
        } else if (c >= 0xF0 && c < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            v = (c & 0x07) << 18 | (p[i + 1] & 0x3F) << 12 | (p[i + 2] & 0x3F) << 6 | (p[i + 3] & 0x3F);
            len = 4;
        } else {
            v = 0xFFFD;
            len = 1;
        }
        // Values above the BMP are split back into a pair, so 0x1F600 gives D83D DE00.
        if (v >= 0x10000) {
            v -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(v);
        }
        i += len;
    }
    return out;
}

}  // namespace

IniEncoding DecodeIniBytes(const char* data, size_t size, std::string& text)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(data);
    // The UTF-8 mark is tested first. Without any mark the bytes are taken as ANSI and passed on
    // unchanged.
    if (size >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
        text.assign(data + 3, size - 3);
        return kIniUtf8;
    }
    if (size >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) {
        const bool be = u[0] == 0xFE;
        // UTF-16 text leaves here as UTF-8 without its mark. EncodeIniText with the returned
        // encoding writes the mark and byte order back.
        text = Utf16ToUtf8Keeping(data + 2, size - 2, be);
        return be ? kIniUtf16BE : kIniUtf16LE;
    }
    text.assign(data, size);
    return kIniAnsi;
}

std::string EncodeIniText(IniEncoding encoding, const std::string& text)
{
    if (encoding == kIniAnsi) return text;
    // UTF-8 text is stored as is, with only its mark added back. ANSI text is returned untouched,
    // since it was never converted on reading.
    if (encoding == kIniUtf8) return "\xEF\xBB\xBF" + text;
    const std::u16string w = Utf8ToUtf16Keeping(text);
    std::string bytes;
    bytes.reserve(2 * w.size() + 2);
    const bool be = encoding == kIniUtf16BE;
    bytes += be ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : w) {
        const char hi = static_cast<char>((c >> 8) & 0xFF), lo = static_cast<char>(c & 0xFF);
        // Each unit is written high byte first for big-endian and low byte first for
        // little-endian, matching the mark written before the units.
        bytes += be ? hi : lo;
        bytes += be ? lo : hi;
    }
    return bytes;
}

std::string CodePageToUtf8(const char* text, size_t len, unsigned codePage)
{
    // The conversion goes through UTF-16. If either step fails, the result is an empty string.
    const std::wstring w = Widen(text, len, codePage);
    return Narrow(w.data(), w.size(), CP_UTF8);
}

std::string Utf8ToCodePage(const char* text, size_t len, unsigned codePage)
{
    const std::wstring w = Widen(text, len, CP_UTF8);
    return Narrow(w.data(), w.size(), codePage);
}
