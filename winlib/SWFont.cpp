// Font creation from plain descriptions and the reverse lookup.
#include "winlib/SWFont.h"
#include "winlib/LogFontConv.h"
#include <cstdlib>
#include <cstring>

namespace {
const char kStdFace[] = "ＭＳ Ｐゴシック";
}

HFONT CCreateFont(int height, int weight, int italic, int underline, int strikeOut, char const* face, DWORD charset)
{
    return ::CreateFontA(height, 0, 0, 0, weight, italic ? TRUE : FALSE, underline ? TRUE : FALSE,
                         strikeOut ? TRUE : FALSE, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH, face ? face : "");
}

HFONT CCreateFontIndirect(SWFont const* font)
{
    if (!font) return nullptr;
    // The face may come from a stored record without its terminator: never read past 32 bytes.
    char face[sizeof font->face + 1];
    std::memcpy(face, font->face, sizeof font->face);
    face[sizeof font->face] = '\0';
    return CCreateFont(font->height, font->weight, font->italic, font->underline, font->strikeOut, face, font->charset);
}

void CGetSWFont(HFONT hfont, SWFont* font)
{
    if (!hfont || !font) return;
    LOGFONTA lf;
    if (::GetObjectA(hfont, sizeof lf, &lf) != sizeof lf) return;
    GroveSWFontFromLogFont(lf, font);
}

void GroveSWFontFromLogFont(LOGFONTA const& lf, SWFont* font)
{
    font->height = std::abs(static_cast<int>(lf.lfHeight));
    font->weight = lf.lfWeight;
    font->italic = lf.lfItalic ? 1 : 0;
    font->underline = lf.lfUnderline ? 1 : 0;
    font->strikeOut = lf.lfStrikeOut ? 1 : 0;
    font->charset = lf.lfCharSet;
    std::memset(font->face, 0, sizeof font->face);
    std::memcpy(font->face, lf.lfFaceName, sizeof font->face - 1);
}

void GroveLogFontFromSWFont(SWFont const& font, LOGFONTA* lf)
{
    std::memset(lf, 0, sizeof *lf);
    lf->lfHeight = font.height;
    lf->lfWeight = font.weight;
    lf->lfItalic = font.italic ? TRUE : FALSE;
    lf->lfUnderline = font.underline ? TRUE : FALSE;
    lf->lfStrikeOut = font.strikeOut ? TRUE : FALSE;
    lf->lfCharSet = font.charset;
    lf->lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf->lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf->lfQuality = DEFAULT_QUALITY;
    lf->lfPitchAndFamily = DEFAULT_PITCH;
    // The face may come from a stored record without its terminator.
    std::memcpy(lf->lfFaceName, font.face, sizeof font.face - 1);
}

void CGetStdSWFont(SWFont* font)
{
    if (!font) return;
    std::memset(font, 0, sizeof *font);
    font->height = 12;
    font->weight = 500;
    font->charset = SHIFTJIS_CHARSET;
    std::memcpy(font->face, kStdFace, sizeof kStdFace);
}

HFONT CCreateStdFont()
{
    return CCreateFont(12, 500, 0, 0, 0, kStdFace, SHIFTJIS_CHARSET);
}
