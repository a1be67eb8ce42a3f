// STML benchmark: the About box's text drawn 1,000 times into a memory context by the markup
// engine, beside the same lines (plain, centred, coloured) drawn with DrawTextA over the same
// background and picture.
#include <windows.h>
#include <cstdio>
#include "app/ui/AboutText.h"
#include "app/ui/CStmlDisp.h"
#include "winlib/CDc.h"
#include "winlib/SWFont.h"

namespace {

// Each route draws kFrames frames. The printed rates are the total times divided by kFrames.
const int kWidth = 400, kHeight = 420, kFrames = 1000;

double Now()
{
    LARGE_INTEGER f, t;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

HBITMAP Picture(HDC like)
{
    // The picture is a 384 x 256 bitmap holding only a gradient, drawn once through a temporary
    // memory context. The bitmap is selected out before that context is deleted, so both routes
    // can use it.
    HBITMAP bmp = ::CreateCompatibleBitmap(like, 384, 256);
    CDc dc;
    dc.Attach(::CreateCompatibleDC(like));
    HGDIOBJ old = ::SelectObject(dc, bmp);
    dc.Gradation(0, 0, 384, 256, RGB(0x20, 0x20, 0x3E), RGB(0x60, 0x60, 0x7E), 0);
    ::SelectObject(dc, old);
    ::DeleteDC(dc.Detach());
    return bmp;
}

}  // namespace

int main()
{
    HDC screen = ::GetDC(nullptr);
    CDc mem;
    // CDc(screen) is a temporary that wraps the screen DC for this call only.
    mem.CreateCompatibleBmp(CDc(screen), kWidth, kHeight);
    HFONT font = CCreateFont(14, 500, 0, 0, 0, "ＭＳ Ｐゴシック", 128);
    HGDIOBJ oldFont = ::SelectObject(mem, font);
    HBITMAP picture = Picture(screen);

    CStmlDisp engine;
    engine.SetMaxLines(64);
    engine.SetTagChr('<');
    engine.SetWrapW(kWidth);
    // The engine is set to wrap at the window width and to use the same background gradient,
    // 0x3E2020 to 0x7E6060, that the plain route paints.
    engine.SetCol(0xFFFFFF, 0x404040);
    engine.SetGradBgCol(0x3E2020, 0x7E6060);
    engine.AddBitmap(picture, 0);
    // The text comes from AboutTextPieces for version 1.0.0 and is added piece by piece with no
    // window.
    for (const CString& piece : AboutTextPieces(0, "1.0.0")) engine.AddText(static_cast<HWND>(nullptr), piece);
    engine.Draw(mem, 0, 0, kWidth, kHeight, 0, 0);  // warm the layout and font caches

    double t0 = Now();
    for (int i = 0; i < kFrames; ++i) engine.Draw(mem, 0, 0, kWidth, kHeight, 0, 0);
    ::GdiFlush();
    double stml = Now() - t0;

    // Each plain line has its own colour, font height and weight, and gets its own font below.
    struct Plain {
        const char* text;
        COLORREF colour;
        int height, weight;
    } lines[] = {
        {"Fextor - File Type Associator", RGB(0x80, 0xFF, 0x80), 20, 1000},
        {"Version 1.0.0", RGB(0xB0, 0xA0, 0xFF), 14, 1000},
        {"by Grovewright Software", RGB(0xB0, 0xA0, 0xFF), 14, 1000},
        {"Our site", RGB(0xE0, 0xE0, 0xFF), 14, 500},
        {"OK", RGB(0xE0, 0xE0, 0xFF), 14, 1000},
    };
    HFONT fonts[5];
    for (int k = 0; k < 5; ++k)
        fonts[k] = CCreateFont(lines[k].height, lines[k].weight, 0, k >= 3, 0, "ＭＳ Ｐゴシック", 128);
    HDC pictureDc = ::CreateCompatibleDC(screen);
    HGDIOBJ oldPicture = ::SelectObject(pictureDc, picture);
    t0 = Now();
    for (int i = 0; i < kFrames; ++i) {
        // Every frame repaints everything: the gradient, the bitmap at (8, 18), then the five
        // lines.
        mem.Gradation(0, 0, kWidth, kHeight, 0x3E2020, 0x7E6060, 0);
        ::BitBlt(mem, 8, 18, 384, 256, pictureDc, 0, 0, SRCCOPY);
        ::SetBkMode(mem, TRANSPARENT);
        // Lines start at y = 280 and step by height + 8, giving 280, 308, 330, 352 and 374.
        int y = 280;
        for (int k = 0; k < 5; ++k) {
            ::SelectObject(mem, fonts[k]);
            ::SetTextColor(mem, lines[k].colour);
            // Each line gets a 30-pixel band across the full width, centred by DT_CENTER.
            RECT r = {0, y, kWidth, y + 30};
            ::DrawTextA(mem, lines[k].text, -1, &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
            y += lines[k].height + 8;
        }
    }
    ::GdiFlush();
    double plain = Now() - t0;

    std::printf("About text, %d frames of %d x %d\n", kFrames, kWidth, kHeight);
    std::printf("  STML engine (CStmlDisp::Draw)   %8.1f frames/s  (%.3f ms/frame)\n", kFrames / stml,
                stml * 1000 / kFrames);
    std::printf("  plain DrawTextA lines           %8.1f frames/s  (%.3f ms/frame)\n", kFrames / plain,
                plain * 1000 / kFrames);
    // Above 1 means the engine takes longer: 2.4 s against 0.8 s prints 3.00.
    std::printf("  ratio engine/plain time         %8.2f\n", stml / plain);

    ::SelectObject(pictureDc, oldPicture);
    ::DeleteDC(pictureDc);
    for (HFONT f : fonts) ::DeleteObject(f);
    ::SelectObject(mem, oldFont);
    ::DeleteObject(font);
    ::DeleteObject(picture);
    ::ReleaseDC(nullptr, screen);
    return 0;
}
