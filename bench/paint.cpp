// Paint benchmark: a full 1000 x 700 window picture (gradient background and 200 formatted text
// lines) drawn into a memory context through CDc, side by side with the same picture drawn with
// GradientFill and TextOutA directly.
#include <windows.h>
#include <cstdio>
#include "winlib/CDc.h"
#include "winlib/SWFont.h"

namespace {

// 200 lines in 4 columns gives 50 lines per column. Each PaintsPerSecond run keeps painting for
// kSeconds.
const int kWidth = 1000, kHeight = 700, kLines = 200, kColumns = 4;
const double kSeconds = 2.0;

struct Scene {
    const char* name;
    COLORREF from, to;
    // In GradientOnly, a nonzero value fills left to right and zero fills top to bottom. The same
    // value is passed to CDc::Gradation.
    int horizontal;
};

double Now()
{
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

void LinePos(int i, int& x, int& y)
{
    const int perColumn = kLines / kColumns;
    x = 4 + (i / perColumn) * (kWidth / kColumns);
    y = (i % perColumn) * (kHeight / perColumn);
}

const char kFormat[] = "%03d .ext%d  C:\\Program Files\\App\\app.exe";

void PaintWithCDc(CDc& dc, const Scene& s)
{
    dc.Gradation(0, 0, kWidth, kHeight, s.from, s.to, s.horizontal);
    for (int i = 0; i < kLines; ++i) {
        int x, y;
        LinePos(i, x, y);
        dc.Text(x, y, kFormat, i, i % 10);
    }
}

void GradientOnly(HDC dc, const Scene& s)
{
    TRIVERTEX v[2] = {};
    // TRIVERTEX channels are 16-bit, so each 8-bit channel goes into the high byte: 0xB4 becomes
    // 0xB400. Vertex 0 stays at (0, 0) from the zero initialiser.
    v[0].Red = static_cast<COLOR16>(GetRValue(s.from) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(s.from) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(s.from) << 8);
    v[1].x = kWidth;
    v[1].y = kHeight;
    v[1].Red = static_cast<COLOR16>(GetRValue(s.to) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(s.to) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(s.to) << 8);
    // A single rectangle runs from vertex 0 to vertex 1, which covers the whole picture.
    GRADIENT_RECT r = {0, 1};
    if (!::GradientFill(dc, v, 2, &r, 1, s.horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V))
        std::printf("GradientFill failed\n");
}

void TextOnly(HDC dc)
{
    char buf[1024];
    for (int i = 0; i < kLines; ++i) {
        int x, y;
        LinePos(i, x, y);
        // snprintf returns the length that is passed to TextOutA. The 1024-byte buffer is larger
        // than any line this format makes.
        int n = std::snprintf(buf, sizeof buf, kFormat, i, i % 10);
        ::TextOutA(dc, x, y, buf, n);
    }
}

void PaintDirect(HDC dc, const Scene& s)
{
    GradientOnly(dc, s);
    TextOnly(dc);
}

template <typename F> double PaintsPerSecond(F paint)
{
    paint();  // warm-up: font caches, first allocations
    ::GdiFlush();
    int count = 0;
    const double start = Now();
    double elapsed = 0;
    // The do-while always times at least one paint. The loop stops on the first paint that passes
    // kSeconds, and the count is divided by the measured time, not by 2.0.
    do {
        paint();
        ::GdiFlush();
        ++count;
        elapsed = Now() - start;
    } while (elapsed < kSeconds);
    return count / elapsed;
}

}  // namespace

int main()
{
    HDC screen = ::GetDC(nullptr);
    CDc screenDc(screen);
    CDc mem;
    if (!mem.CreateCompatibleBmp(screenDc, kWidth, kHeight)) {
        std::printf("could not make a %d x %d memory context\n", kWidth, kHeight);
        return 1;
    }
    SWFont font;
    CGetStdSWFont(&font);
    mem.SetCurFont(&font);
    mem.SetBkMode(1);
    mem.SetTextCol(RGB(0, 0, 0));

    const Scene scenes[] = {
        {"vertical grey (page background)", RGB(0xB4, 0xB4, 0xB4), RGB(0x87, 0x87, 0x87), 0},
        {"horizontal colour (1000 colour columns)", RGB(0, 0, 0), RGB(255, 192, 128), 1},
    };
    std::printf("full-window paint, %d x %d gradient + %d text lines, memory context (paints/s)\n", kWidth, kHeight,
                kLines);
    std::printf("%-38s %12s %22s %8s\n", "scene", "CDc", "GradientFill+TextOutA", "ratio");
    // Both routes must really paint: check a pixel of each picture before timing.
    for (const Scene& s : scenes) {
        // The context is filled with RGB(1, 2, 3) before each route. A corner pixel that keeps
        // this colour shows the route left it unpainted.
        mem.Fill(0, 0, kWidth, kHeight, RGB(1, 2, 3));
        PaintDirect(mem, s);
        const COLORREF direct = ::GetPixel(mem, kWidth - 1, kHeight - 1);
        mem.Fill(0, 0, kWidth, kHeight, RGB(1, 2, 3));
        PaintWithCDc(mem, s);
        const COLORREF ours = ::GetPixel(mem, kWidth - 1, kHeight - 1);
        // %06lX prints the COLORREF in hex, with red in the low byte.
        std::printf("check %-32s corner pixel CDc %06lX, direct %06lX\n", s.name, ours, direct);
    }
    for (const Scene& s : scenes) {
        const double ours = PaintsPerSecond([&] { PaintWithCDc(mem, s); });
        const double direct = PaintsPerSecond([&] { PaintDirect(mem, s); });
        // Above 1 means CDc is slower: 300 direct against 200 CDc paints per second prints 1.50.
        std::printf("%-38s %12.1f %22.1f %8.2f\n", s.name, ours, direct, direct / ours);
    }
    // The parts on their own, to show where the time goes.
    for (const Scene& s : scenes) {
        // The gradient and the text are timed apart, each route against its own direct calls.
        const double ours = PaintsPerSecond([&] { mem.Gradation(0, 0, kWidth, kHeight, s.from, s.to, s.horizontal); });
        const double direct = PaintsPerSecond([&] { GradientOnly(mem, s); });
        std::printf("gradient only, %-23s %12.1f %22.1f %8.2f\n", s.horizontal ? "horizontal colour" : "vertical grey",
                    ours, direct, direct / ours);
    }
    const double textOurs = PaintsPerSecond([&] {
        for (int i = 0; i < kLines; ++i) {
            int x, y;
            LinePos(i, x, y);
            mem.Text(x, y, kFormat, i, i % 10);
        }
    });
    const double textDirect = PaintsPerSecond([&] { TextOnly(mem); });
    std::printf("%-38s %12.1f %22.1f %8.2f\n", "200 text lines only", textOurs, textDirect, textDirect / textOurs);
    std::printf("ratio = direct paints/s over CDc paints/s (1.00 = as fast as the raw calls)\n");

    mem.Delete();
    // Detach takes the screen handle back out of screenDc before ReleaseDC returns it.
    screenDc.Detach();
    ::ReleaseDC(nullptr, screen);
    return 0;
}
