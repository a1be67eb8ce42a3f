// Stepping through 8-bit text one character at a time, in the two code pages that matter here.
//
// The program's own text (window texts, INI values, paths it builds) is code page 932 whatever the
// C runtime locale says: the Sjis* functions use the code page's fixed lead-byte ranges, so they
// give the same answer before and after the process set-up has set the locale.
//
// A check in front of an "A" function must instead see the text as that function will: the
// system converts it with its ANSI code page, which is 932 only on a Japanese system. The Ansi*
// functions follow that code page.
#pragma once
#include <string>

#include "base/GroveBase.h"

// True for a lead byte of a code page 932 double-byte character (0x81-0x9F, 0xE0-0xFC).
inline bool SjisIsLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Bytes of the character at p: 2 for a lead byte followed by a trail byte, else 1 (a lead byte
// right before the terminator stands alone, so a scan never steps over the end).
inline int SjisStep(const char* p)
{
    return (SjisIsLead(static_cast<unsigned char>(p[0])) && p[1] != 0) ? 2 : 1;
}

// The number of leading bytes of text (length bytes) that form whole characters and fit in limit
// bytes: a cut never splits a double-byte character.
inline int SjisWholeBytes(const char* text, int length, int limit)
{
    if (length <= limit) return length;
    int at = 0;
    while (at < limit) {
        const int step = SjisIsLead(static_cast<unsigned char>(text[at])) ? 2 : 1;
        if (at + step > limit) break;
        at += step;
    }
    return at;
}

// Cuts the zero-terminated text s in place to at most max bytes of whole characters, also when
// the text already ends in a lead byte whose trail byte was cut off earlier. Returns the length.
inline int SjisCutWhole(char* s, int max)
{
    int i = 0;
    while (s[i] && i < max) {
        if (SjisIsLead(static_cast<unsigned char>(s[i])) && s[i + 1] == 0) break;
        const int step = SjisStep(s + i);
        if (i + step > max) break;
        i += step;
    }
    s[i] = 0;
    return i;
}

// True for a lead byte of the system's ANSI code page (the one every "A" function converts with).
GROVEBASE_API bool AnsiIsLead(unsigned char c);

// Converts text as the "A" functions will (system ANSI code page) and refuses what does not
// convert cleanly: an invalid sequence, or a lead byte without its trail byte at the end. False
// leaves `out` empty.
GROVEBASE_API bool AnsiToUtf16Strict(const char* text, std::wstring& out);

// Bytes of the character at p in the system's ANSI code page (see SjisStep).
inline int AnsiStep(const char* p)
{
    return (AnsiIsLead(static_cast<unsigned char>(p[0])) && p[1] != 0) ? 2 : 1;
}

// Path checks in front of an "A" file function, stepping as the system reads the text.
// The byte offset where the last component of path begins (after the last "\\", "/" or ":").
GROVEBASE_API int AnsiPathNameStart(const char* path);
// True when a component of path is "..".
GROVEBASE_API bool AnsiPathHasParentStep(const char* path);
