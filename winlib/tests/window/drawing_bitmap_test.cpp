// Pixel checks of bitmap drawing, tiling and transparency, and of BMP decoding from damaged data.
#include <gtest/gtest.h>
#include <ostream>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "base/CString.h"
#include "drawing_canvas.h"
#include "winlib/CBmp.h"
#include "winlib/CDc.h"
#include "winlib/WinHelpers.h"
#include "winlib/resource.h"

using drawing_test::Canvas;
using drawing_test::MakeBitmap;
using drawing_test::TestBitmap;

namespace {

// The canvas is filled with this colour before each drawing, so every pixel the drawing must leave
// alone is expected to still read it.
const COLORREF kBack = RGB(1, 2, 3);

// C++ % keeps the dividend's sign, so -7 % 5 is -2; adding m gives 3. Negative phases and pixels
// left of or above the phase origin need this to land in 0..m-1. m must be positive.
int Mod(int a, int m)
{
    int r = a % m;
    return r < 0 ? r + m : r;
}

// A picture where every pixel tells its position.
COLORREF Pattern(int x, int y)
{
    // Each channel is masked to one byte for RGB. Because 7 and 5 are odd, red alone differs for
    // every column below 256 and green for every row below 256. So each pixel of any bitmap used
    // here has its own colour, and a tile shifted by one pixel is caught. For example, (2, 1)
    // gives RGB(14, 5, 17).
    return RGB((x * 7) & 0xFF, (y * 5) & 0xFF, (x * 3 + y * 11) & 0xFF);
}

struct TileCase {
    const char* name;
    int bw, bh;  // bitmap size: under 128 both ways goes through the pattern brush
    // right and bottom act as the area's width and height, not its far edges: the check covers x
    // up to x + right.
    int x, y, right, bottom;
    // Shifts where the tile grid starts inside the area and may be negative or larger than a tile.
    int phaseX, phaseY;
    int viewX, viewY;  // viewport origin of the context
};

// Lets gtest print a case by its name instead of dumping its bytes in failure messages.
void PrintTo(const TileCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrawTile : public ::testing::TestWithParam<TileCase>
{};

// Every route, phase, origin and viewport must show the same picture: pixel (X, Y) of the area
// shows the bitmap's pixel ((X - x - phaseX) mod bw, (Y - y - phaseY) mod bh).
TEST_P(DrawTile, ShowsTheTilePictureWhereverTheAreaStarts)
{
    const TileCase& c = GetParam();
    TestBitmap bmp(MakeBitmap(c.bw, c.bh, Pattern));
    ASSERT_NE(nullptr, bmp.Get());
    // The canvas reaches 6 pixels past the shifted area's far corner, so paint spilling past the
    // right or bottom edge is caught. For SmallUnderViewportOrigin it is 4 + 20 + 5 + 6 = 35 by 6
    // + 14 + 3 + 6 = 29.
    const int cw = c.x + c.right + c.viewX + 6, ch = c.y + c.bottom + c.viewY + 6;
    Canvas canvas(cw, ch, kBack);
    ::SetViewportOrgEx(canvas.dc, c.viewX, c.viewY, nullptr);
    // The viewport is shifted only while drawing, so logical (x, y) lands at device (x + viewX, y
    // + viewY). The origin is put back before the check, which reads device pixels.
    canvas.dc.DrawTileBmp(c.x, c.y, c.right, c.bottom, bmp.Get(), c.phaseX, c.phaseY);
    ::SetViewportOrgEx(canvas.dc, 0, 0, nullptr);

    // Stops after five bad pixels, so a picture that is wrong everywhere still gives a short
    // report.
    int wrong = 0;
    for (int Y = 0; Y < ch && wrong < 5; ++Y)
        for (int X = 0; X < cw && wrong < 5; ++X) {
            // Turns the device pixel back into the logical coordinates the area and phase are
            // given in.
            const int lx = X - c.viewX, ly = Y - c.viewY;
            const bool inside = lx >= c.x && lx < c.x + c.right && ly >= c.y && ly < c.y + c.bottom;
            // For SmallNegativePhase the area's first pixel (lx = 3, ly = 9) wants Mod(0 + 7, 5) =
            // 2 and Mod(0 + 4, 3) = 1, so it shows bitmap pixel (2, 1).
            const COLORREF want =
                inside ? Pattern(Mod(lx - c.x - c.phaseX, c.bw), Mod(ly - c.y - c.phaseY, c.bh)) : kBack;
            if (canvas.At(X, Y) != want) {
                ++wrong;
                ADD_FAILURE() << "pixel " << X << "," << Y << ": got " << std::hex << canvas.At(X, Y) << " want "
                              << want;
            }
        }
}

// The 5 x 3 cases stay under 128 both ways. SmallPhaseOfWholeTiles uses phases of two tiles each
// way (10 = 2 x 5, -6 = -2 x 3) and must match phase 0. WideStripTilesOneByOne has one side over
// 128, so it leaves the small route. SmallerThanOneTile fits inside a single 130 x 129 tile. The
// lambda turns each case name into the test name.
INSTANTIATE_TEST_SUITE_P(Drawing, DrawTile,
                         ::testing::Values(TileCase{"SmallAtOrigin", 5, 3, 0, 0, 23, 17, 0, 0, 0, 0},
                                           TileCase{"SmallOffsetArea", 5, 3, 7, 4, 23, 17, 0, 0, 0, 0},
                                           TileCase{"SmallPositivePhase", 5, 3, 7, 4, 23, 17, 2, 1, 0, 0},
                                           TileCase{"SmallNegativePhase", 5, 3, 3, 9, 19, 11, -7, -4, 0, 0},
                                           TileCase{"SmallPhaseOfWholeTiles", 5, 3, 2, 2, 12, 12, 10, -6, 0, 0},
                                           TileCase{"SmallUnderViewportOrigin", 5, 3, 4, 6, 20, 14, 3, -2, 5, 3},
                                           TileCase{"LargeAtOrigin", 130, 129, 0, 0, 300, 280, 0, 0, 0, 0},
                                           TileCase{"LargeOffsetAndPhase", 130, 129, 9, 13, 280, 270, 40, -77, 0, 0},
                                           TileCase{"WideStripTilesOneByOne", 131, 7, 5, 3, 300, 30, -200, 3, 0, 0},
                                           TileCase{"SmallerThanOneTile", 130, 129, 11, 12, 50, 40, 31, 17, 0, 0}),
                         [](const ::testing::TestParamInfo<TileCase>& info) { return std::string(info.param.name); });

TEST(DrawingTile, EmptyAreaOrNullBitmapDrawsNothing)
{
    TestBitmap bmp(MakeBitmap(4, 4, Pattern));
    Canvas canvas(10, 10, kBack);
    // A zero width, a negative height, a null bitmap and, through the overload taking a tile size,
    // a zero tile width must each leave the canvas untouched.
    canvas.dc.DrawTileBmp(1, 1, 0, 5, bmp.Get(), 0, 0);
    canvas.dc.DrawTileBmp(1, 1, 5, -1, bmp.Get(), 0, 0);
    canvas.dc.DrawTileBmp(1, 1, 5, 5, nullptr, 0, 0);
    canvas.dc.DrawTileBmp(1, 1, 5, 5, bmp.Get(), 0, 4, 0, 0);
    // Pixels() yields raw words, so the background goes through ToDib to match, and only the low
    // 24 colour bits are compared.
    for (uint32_t p : canvas.Pixels()) EXPECT_EQ(drawing_test::ToDib(kBack), p & 0xFFFFFF);
}

// No bitmap size is needed: the test always stretches a 5 x 3 bitmap to 10 x 6 tiles.
struct ScaledTileCase {
    const char* name;
    int x, y, right, bottom, phaseX, phaseY;
};

void PrintTo(const ScaledTileCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrawScaledTile : public ::testing::TestWithParam<ScaledTileCase>
{};

// Tiles are the bitmap stretched to twice its size; cut edge tiles keep the stretched pixels.
TEST_P(DrawScaledTile, EveryTileIsTheStretchedBitmap)
{
    const ScaledTileCase& c = GetParam();
    // Each tile is twice the bitmap both ways, so every bitmap pixel covers a 2 x 2 block. That is
    // why the expected position is halved after the modulo.
    const int bw = 5, bh = 3, tw = 10, th = 6;
    TestBitmap bmp(MakeBitmap(bw, bh, Pattern));
    const int cw = c.x + c.right + 4, ch = c.y + c.bottom + 4;
    Canvas canvas(cw, ch, kBack);
    // The two values after the bitmap are the tile size the bitmap is stretched to; the phase
    // follows.
    canvas.dc.DrawTileBmp(c.x, c.y, c.right, c.bottom, bmp.Get(), tw, th, c.phaseX, c.phaseY);
    int wrong = 0;
    for (int Y = 0; Y < ch && wrong < 5; ++Y)
        for (int X = 0; X < cw && wrong < 5; ++X) {
            const bool inside = X >= c.x && X < c.x + c.right && Y >= c.y && Y < c.y + c.bottom;
            const COLORREF want =
                inside ? Pattern(Mod(X - c.x - c.phaseX, tw) / 2, Mod(Y - c.y - c.phaseY, th) / 2) : kBack;
            if (canvas.At(X, Y) != want) {
                ++wrong;
                ADD_FAILURE() << "pixel " << X << "," << Y;
            }
        }
}

// HugePhase reduces to phase (3, 5): 1000003 mod 10 is 3, and -999997 mod 6 is 5, since 999996 is
// 166666 x 6. Its picture must equal that of the small phase.
INSTANTIATE_TEST_SUITE_P(Drawing, DrawScaledTile,
                         ::testing::Values(ScaledTileCase{"AtOrigin", 0, 0, 25, 15, 0, 0},
                                           ScaledTileCase{"OffsetArea", 3, 5, 27, 16, 0, 0},
                                           ScaledTileCase{"PhaseCutsEdgeTiles", 3, 5, 27, 16, 3, -5},
                                           ScaledTileCase{"HugePhase", 2, 2, 20, 13, 1000003, -999997}),
                         [](const ::testing::TestParamInfo<ScaledTileCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- plain and transparent bitmaps ----

const COLORREF kKey = RGB(255, 0, 255);

COLORREF Keyed(int x, int y)
{
    // Every third anti-diagonal takes the key colour, so keyed pixels fall in every row and column
    // of the 4 x 3 bitmap, including (0, 0).
    if ((x + y) % 3 == 0) return kKey;
    if (x == 3 && y == 2) return RGB(1, 1, 1);  // the "no colour" value as an ordinary pixel
    // For the 4 x 3 bitmap, 40x and 60y stay at or below 120, and the blue of 99 keeps these
    // colours apart from the key.
    return RGB(40 * x, 60 * y, 99);
}

struct BmpDrawCase {
    const char* name;
    std::function<void(CDc&, HBITMAP)> draw;
    // Gives the colour wanted at every canvas pixel, including those outside the drawn rectangle.
    std::function<COLORREF(int, int)> expect;  // at canvas (X, Y)
};

void PrintTo(const BmpDrawCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrawBitmap : public ::testing::TestWithParam<BmpDrawCase>
{};

TEST_P(DrawBitmap, PaintsTheExpectedPixels)
{
    const BmpDrawCase& c = GetParam();
    // The 4 x 3 bitmap is drawn on a 16 x 12 canvas, and all 192 pixels are checked, so stray
    // paint outside the rectangle also fails.
    TestBitmap bmp(MakeBitmap(4, 3, Keyed));
    Canvas canvas(16, 12, kBack);
    c.draw(canvas.dc, bmp.Get());
    for (int Y = 0; Y < 12; ++Y)
        for (int X = 0; X < 16; ++X) EXPECT_EQ(c.expect(X, Y), canvas.At(X, Y)) << X << "," << Y;
}

bool In(int X, int Y, int x, int y, int w, int h)
{
    // Half-open rectangle: x and y are included, x + w and y + h are not.
    return X >= x && X < x + w && Y >= y && Y < y + h;
}

// PartAtOwnSize copies source (1, 1) to (5, 5), so canvas pixel (X, Y) shows Keyed(X - 4, Y - 4).
// ScaledTwice stretches 4 x 3 to 8 x 6, so each source pixel fills a 2 x 2 block. NoScale shows a
// 3 x 2 window starting at source (1, 1). In the two cases given CNoColor, key-coloured pixels
// must be painted like any other.
INSTANTIATE_TEST_SUITE_P(
    Drawing, DrawBitmap,
    ::testing::Values(
        BmpDrawCase{"WholeAtOwnSize", [](CDc& dc, HBITMAP b) { dc.DrawBmp(2, 1, b); },
                    [](int X, int Y) { return In(X, Y, 2, 1, 4, 3) ? Keyed(X - 2, Y - 1) : kBack; }},
        BmpDrawCase{"PartAtOwnSize", [](CDc& dc, HBITMAP b) { dc.DrawBmp(5, 5, b, 1, 1, 2, 2); },
                    [](int X, int Y) { return In(X, Y, 5, 5, 2, 2) ? Keyed(X - 4, Y - 4) : kBack; }},
        BmpDrawCase{"ScaledTwice", [](CDc& dc, HBITMAP b) { dc.DrawBmp(1, 2, 8, 6, b); },
                    [](int X, int Y) { return In(X, Y, 1, 2, 8, 6) ? Keyed((X - 1) / 2, (Y - 2) / 2) : kBack; }},
        BmpDrawCase{"NoScale", [](CDc& dc, HBITMAP b) { dc.DrawBmpNoScale(0, 0, 3, 2, b, 1, 1); },
                    [](int X, int Y) { return In(X, Y, 0, 0, 3, 2) ? Keyed(X + 1, Y + 1) : kBack; }},
        BmpDrawCase{"NullBitmap", [](CDc& dc, HBITMAP) { dc.DrawBmp(0, 0, nullptr); }, [](int, int) { return kBack; }},
        BmpDrawCase{"TransparentKeyLeftOut", [](CDc& dc, HBITMAP b) { dc.DrawTransBmp(2, 1, b, kKey); },
                    [](int X, int Y) {
                        if (!In(X, Y, 2, 1, 4, 3)) return kBack;
                        // Canvas pixel (5, 3) maps to Keyed(3, 2), the RGB(1, 1, 1) pixel, which
                        // must be painted even though the drawing is transparent.
                        COLORREF c = Keyed(X - 2, Y - 1);
                        // Only pixels of exactly the key colour leave the background showing.
                        return c == kKey ? kBack : c;
                    }},
        BmpDrawCase{"NoColourPaintsEveryPixel", [](CDc& dc, HBITMAP b) { dc.DrawTransBmp(2, 1, b, CNoColor); },
                    [](int X, int Y) { return In(X, Y, 2, 1, 4, 3) ? Keyed(X - 2, Y - 1) : kBack; }},
        BmpDrawCase{"NoColourScaled", [](CDc& dc, HBITMAP b) { dc.DrawTransBmp(0, 0, 8, 6, b, CNoColor); },
                    [](int X, int Y) { return In(X, Y, 0, 0, 8, 6) ? Keyed(X / 2, Y / 2) : kBack; }},
        BmpDrawCase{"TransparentScaled", [](CDc& dc, HBITMAP b) { dc.DrawTransBmp(4, 4, 8, 6, b, kKey); },
                    [](int X, int Y) {
                        if (!In(X, Y, 4, 4, 8, 6)) return kBack;
                        // The destination is twice the source size, so halving the offset from (4,
                        // 4) finds the source pixel.
                        COLORREF c = Keyed((X - 4) / 2, (Y - 4) / 2);
                        return c == kKey ? kBack : c;
                    }},
        BmpDrawCase{"TransparentNoScalePart",
                    [](CDc& dc, HBITMAP b) { dc.DrawTransBmpNoScale(3, 3, 3, 2, b, kKey, 1, 1); },
                    [](int X, int Y) {
                        if (!In(X, Y, 3, 3, 3, 2)) return kBack;
                        // The 3 x 2 window starts at source (1, 1) and is placed at (3, 3), so the
                        // offset is 2 both ways. Its pixel (5, 4) is source (3, 2), the RGB(1, 1,
                        // 1) pixel.
                        COLORREF c = Keyed(X - 2, Y - 2);
                        return c == kKey ? kBack : c;
                    }},
        BmpDrawCase{"NoColourNoScalePart",
                    [](CDc& dc, HBITMAP b) { dc.DrawTransBmpNoScale(3, 3, 3, 2, b, CNoColor, 1, 1); },
                    [](int X, int Y) { return In(X, Y, 3, 3, 3, 2) ? Keyed(X - 2, Y - 2) : kBack; }}),
    [](const ::testing::TestParamInfo<BmpDrawCase>& info) { return std::string(info.param.name); });

// ---- BMP decoding ----

void Put16(std::vector<unsigned char>& v, size_t at, unsigned value)
{
    // Little-endian, as BMP headers store fields: 0x1234 is written as 0x34, 0x12.
    v[at] = value & 0xFF;
    v[at + 1] = (value >> 8) & 0xFF;
}

void Put32(std::vector<unsigned char>& v, size_t at, uint32_t value)
{
    // Writes the four bytes lowest first.
    for (int i = 0; i < 4; ++i) v[at + i] = (value >> (8 * i)) & 0xFF;
}

// 3 x 2 pixels, 8 bits, a palette of 4: top row red green blue, bottom row blue green red.
std::vector<unsigned char> ValidBmp()
{
    // The file has four parts: a 14-byte file header, a 40-byte info header, 4 palette entries of
    // 4 bytes, and 2 rows of 3 one-byte pixels, each padded to 4 bytes.
    std::vector<unsigned char> v(14 + 40 + 16 + 8, 0);
    v[0] = 'B';
    v[1] = 'M';
    // The file size goes at offset 2 and the pixel data offset, 70, at offset 10.
    Put32(v, 2, static_cast<uint32_t>(v.size()));
    Put32(v, 10, 14 + 40 + 16);
    // The info header's size (40) goes at 14, the width at 18 and the height at 22. A positive
    // height means rows are stored bottom-up.
    Put32(v, 14, 40);
    Put32(v, 18, 3);
    Put32(v, 22, 2);
    // Planes are at 26 and bits per pixel at 28. Compression at 30 and image size at 34 stay zero,
    // which means uncompressed.
    Put16(v, 26, 1);
    Put16(v, 28, 8);
    // The used-colour count at offset 46 makes the palette 4 entries long.
    Put32(v, 46, 4);
    // Index 0 is black, 1 red, 2 green and 3 blue.
    const unsigned char palette[16] = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // B G R x
    std::memcpy(&v[54], palette, 16);
    // The first stored row is indices 3, 2, 1 (blue, green, red), which a bottom-up file shows as
    // the lower row.
    const unsigned char rows[8] = {3, 2, 1, 0, 1, 2, 3, 0};  // bottom row first
    std::memcpy(&v[70], rows, 8);
    return v;
}

// The same picture run-length encoded (8 bits): three one-pixel runs per row, end of line, end of
// bitmap.
void MakeRle8(std::vector<unsigned char>& v)
{
    // The data is pairs of count and index: (1,3)(1,2)(1,1) paint the bottom row, (0,0) ends the
    // line, the next three runs paint the top row, and (0,1) ends the bitmap.
    const unsigned char runs[16] = {1, 3, 1, 2, 1, 1, 0, 0, 1, 1, 1, 2, 1, 3, 0, 1};
    // Drops the 8 raw pixel bytes, keeping both headers and the palette, and appends the runs in
    // their place.
    v.resize(70);
    v.insert(v.end(), runs, runs + sizeof runs);
    Put32(v, 2, static_cast<uint32_t>(v.size()));
    // Compression at offset 30 becomes RLE8, and the image size at 34 becomes the 16 bytes of
    // runs.
    Put32(v, 30, BI_RLE8);
    Put32(v, 34, sizeof runs);
}

// Places data so that it ends exactly where an inaccessible page begins: a read past the end
// faults instead of passing unnoticed.
class GuardedBuffer
{
public:
    explicit GuardedBuffer(const std::vector<unsigned char>& data)
    {
        SYSTEM_INFO si;
        ::GetSystemInfo(&si);
        const size_t page = si.dwPageSize;
        // Rounds up to whole pages. With 78 bytes and 4096-byte pages this is 1 page, and one more
        // page is allocated after it to serve as the guard.
        const size_t pages = (data.size() + page - 1) / page;
        m_base = static_cast<unsigned char*>(
            ::VirtualAlloc(nullptr, (pages + 1) * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        // Puts the last data byte directly before the guard page. For empty data, pages is 0, so
        // the pointer is the guard page itself and any read faults.
        m_data = m_base + pages * page - data.size();
        if (!data.empty()) std::memcpy(m_data, data.data(), data.size());
        // VirtualProtect needs a place to write the previous protection.
        DWORD old;
        ::VirtualProtect(m_base + pages * page, page, PAGE_NOACCESS, &old);
    }
    // Releases the whole reservation, the guard page included.
    ~GuardedBuffer() { ::VirtualFree(m_base, 0, MEM_RELEASE); }
    // Copying is deleted because two copies would release the same memory twice.
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    const unsigned char* Data() const { return m_data; }

private:
    // Start of the allocation, which is what VirtualFree needs.
    unsigned char* m_base;
    // Start of the copied bytes, placed to end at the guard page.
    unsigned char* m_data;
};

struct BmpCase {
    const char* name;
    // Edits a valid file in place, using offsets counted from the start of the full file.
    std::function<void(std::vector<unsigned char>&)> damage;
    int headerless;  // data passed from the info header on
    // When false the decoder must return null; when true the picture must come out intact.
    bool accepted;
};

void PrintTo(const BmpCase& c, std::ostream* os)
{
    *os << c.name;
}

class BmpFromMemory : public ::testing::TestWithParam<BmpCase>
{};

TEST_P(BmpFromMemory, RefusesDataThatDoesNotFit)
{
    const BmpCase& c = GetParam();
    std::vector<unsigned char> data = ValidBmp();
    c.damage(data);
    // The file header is removed after the damage, so the damage offsets keep their full-file
    // meaning.
    if (c.headerless) data.erase(data.begin(), data.begin() + 14);
    GuardedBuffer guarded(data);
    // The size passed is the guarded length, so any read beyond it touches the guard page.
    TestBitmap bmp(CCreateBmpFromBMP(guarded.Data(), data.size(), c.headerless));
    if (!c.accepted) {
        EXPECT_EQ(nullptr, bmp.Get());
        return;
    }
    ASSERT_NE(nullptr, bmp.Get());
    SIZE sz = CGetBmpSize(bmp.Get());
    EXPECT_EQ(3, sz.cx);
    EXPECT_EQ(2, sz.cy);
    Canvas canvas(3, 2);
    canvas.dc.DrawBmp(0, 0, bmp.Get());
    // The top row must read red, green, blue and the bottom row blue, green, red. Green at (1, 1)
    // is left unchecked.
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
    EXPECT_EQ(red, canvas.At(0, 0));
    EXPECT_EQ(green, canvas.At(1, 0));
    EXPECT_EQ(blue, canvas.At(2, 0));
    EXPECT_EQ(blue, canvas.At(0, 1));
    EXPECT_EQ(red, canvas.At(2, 1));
}

// In InfoSizeBeyondData the header size far exceeds the 78 bytes. CutPalette keeps 69 bytes, one
// short of the palette's end at 70. PaletteBeyondData asks for 200 entries, or 800 bytes.
// HugeWidth makes one 8-bit row 0x40000000 bytes long. MostNegativeHeight is INT_MIN, whose
// magnitude has no int. CutPixelsHeaderless removes the last byte before the file header is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Drawing, BmpFromMemory,
    ::testing::Values(
        BmpCase{"Valid", [](std::vector<unsigned char>&) {}, 0, true},
        BmpCase{"ValidHeaderless", [](std::vector<unsigned char>&) {}, 1, true},
        BmpCase{"FileHeaderTakenForInfo", [](std::vector<unsigned char>& v) { v.insert(v.begin(), v.begin(), v.begin() + 14); }, 1, false},
        BmpCase{"Empty", [](std::vector<unsigned char>& v) { v.clear(); }, 0, false},
        BmpCase{"CutFileHeader", [](std::vector<unsigned char>& v) { v.resize(13); }, 0, false},
        BmpCase{"NotBM", [](std::vector<unsigned char>& v) { v[1] = 'N'; }, 0, false},
        BmpCase{"CutInfoHeader", [](std::vector<unsigned char>& v) { v.resize(14 + 39); }, 0, false},
        BmpCase{"InfoSizeBeyondData", [](std::vector<unsigned char>& v) { Put32(v, 14, 0x7FFFFFF0); }, 0, false},
        BmpCase{"CoreHeader", [](std::vector<unsigned char>& v) { Put32(v, 14, 12); }, 0, false},
        BmpCase{"MoreColoursThanTheDepthHolds", [](std::vector<unsigned char>& v) { Put32(v, 46, 300); }, 0, false},
        BmpCase{"PaletteBeyondData", [](std::vector<unsigned char>& v) { Put32(v, 46, 200); }, 0, false},
        BmpCase{"CutPalette", [](std::vector<unsigned char>& v) { v.resize(14 + 40 + 15); }, 0, false},
        BmpCase{"CutPixels", [](std::vector<unsigned char>& v) { v.resize(v.size() - 1); }, 0, false},
        BmpCase{"CutPixelsHeaderless", [](std::vector<unsigned char>& v) { v.resize(v.size() - 1); }, 1, false},
        BmpCase{"HugeWidth", [](std::vector<unsigned char>& v) { Put32(v, 18, 0x40000000); }, 0, false},
        BmpCase{"HugeHeight", [](std::vector<unsigned char>& v) { Put32(v, 22, 0x7FFFFFFF); }, 0, false},
        BmpCase{"MostNegativeHeight", [](std::vector<unsigned char>& v) { Put32(v, 22, 0x80000000u); }, 0, false},
        BmpCase{"ZeroWidth", [](std::vector<unsigned char>& v) { Put32(v, 18, 0); }, 0, false},
        BmpCase{"NegativeWidth", [](std::vector<unsigned char>& v) { Put32(v, 18, static_cast<uint32_t>(-3)); }, 0, false},
        BmpCase{"OddDepth", [](std::vector<unsigned char>& v) { Put16(v, 28, 7); }, 0, false},
        BmpCase{"UnknownCompression", [](std::vector<unsigned char>& v) { Put32(v, 30, BI_JPEG); }, 0, false},
        BmpCase{"Rle8", MakeRle8, 0, true},
        // A few bytes of runs may not claim a bitmap of megabytes...
        BmpCase{"Rle8FarLargerThanItsData",
                [](std::vector<unsigned char>& v) {
                    MakeRle8(v);
                    // A 1024 x 1024 8-bit image needs 1 MiB of pixels, yet only 16 bytes of runs
                    // follow.
                    Put32(v, 18, 1024);
                    Put32(v, 22, 1024);
                },
                0, false},
        // ...and no file, however long, may decode to hundreds of megabytes (8000 x 8000: 256 MB).
        BmpCase{"Rle8BeyondTheCeiling",
                [](std::vector<unsigned char>& v) {
                    MakeRle8(v);
                    Put32(v, 18, 8000);
                    Put32(v, 22, 8000);
                    // The 16 bytes of runs are saved before the vector is cut back to its headers
                    // and palette.
                    std::vector<unsigned char> runs(v.end() - 16, v.end());
                    v.resize(70);
                    // 20000 copies make 320,000 bytes of runs. The data is long, so the size of
                    // the data alone does not refuse it.
                    for (int i = 0; i < 20000; ++i) v.insert(v.end(), runs.begin(), runs.end());
                    Put32(v, 34, 16 * 20000);
                },
                0, false},
        BmpCase{"RleSizeBeyondData",
                [](std::vector<unsigned char>& v) {
                    Put32(v, 30, BI_RLE8);
                    // The image size claims 1000 bytes of runs, but only the 8 raw pixel bytes
                    // follow.
                    Put32(v, 34, 1000);
                },
                0, false},
        BmpCase{"BitfieldsWithoutMasks",
                [](std::vector<unsigned char>& v) {
                    Put16(v, 28, 32);
                    Put32(v, 30, BI_BITFIELDS);
                    Put32(v, 46, 0);
                    // The three 4-byte masks would follow the 40-byte header at offset 54, but
                    // only 8 bytes remain there.
                    v.resize(14 + 40 + 8);
                },
                0, false},
        BmpCase{"BitfieldsHeaderTooShortForItsMasks",
                [](std::vector<unsigned char>& v) {
                    Put32(v, 14, 44); // longer than 40, so the masks would lie inside it
                    Put16(v, 28, 32);
                    Put32(v, 30, BI_BITFIELDS);
                    Put32(v, 46, 0);
                    // A 44-byte header ends at 58 with nothing after it, and holds only 4 of the
                    // 12 mask bytes.
                    v.resize(14 + 44);
                },
                0, false},
        BmpCase{"TruePixelsCutShort",
                [](std::vector<unsigned char>& v) {
                    Put16(v, 28, 24);
                    // At 24 bits, a row of 3 pixels is 9 bytes, padded to 12.
                    Put32(v, 46, 0); // no palette: 2 rows of 12 bytes needed, 24 bytes present - 1
                    v.resize(54 + 23);
                },
                0, false}),
    [](const ::testing::TestParamInfo<BmpCase>& info) { return std::string(info.param.name); });

TEST(DrawingBmp, TopDownImageKeepsItsRowOrder)
{
    std::vector<unsigned char> v = ValidBmp();
    // A negative height marks a top-down image, so the first stored row (blue, green, red) is the
    // top.
    Put32(v, 22, static_cast<uint32_t>(-2));
    TestBitmap bmp(CCreateBmpFromBMP(v.data(), v.size(), 0));
    ASSERT_NE(nullptr, bmp.Get());
    Canvas canvas(3, 2);
    canvas.dc.DrawBmp(0, 0, bmp.Get());
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(0, 0));  // the first stored row is now the top
    EXPECT_EQ(RGB(255, 0, 0), canvas.At(0, 1));
}

class TempFile
{
public:
    explicit TempFile(const std::vector<unsigned char>* content)
    {
        // The counter keeps names apart within this process, and the process id keeps them apart
        // between processes.
        static int counter = 0;
        char dir[MAX_PATH];
        ::GetTempPathA(MAX_PATH, dir);
        char name[MAX_PATH + 64];
        std::snprintf(name, sizeof name, "%sdrawing_bmp_%lu_%d.bmp", dir, ::GetCurrentProcessId(), ++counter);
        m_path = name;
        ::DeleteFileA(m_path.c_str());
        if (content) {
            std::FILE* f = std::fopen(m_path.c_str(), "wb");
            if (f) {
                // Empty content still creates a file of zero bytes.
                if (!content->empty()) std::fwrite(content->data(), 1, content->size(), f);
                std::fclose(f);
            }
        }
    }
    ~TempFile() { ::DeleteFileA(m_path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const char* Path() const { return m_path.c_str(); }

private:
    std::string m_path;
};

TEST(DrawingBmp, FromFileTellsUnreadableFromUnusable)
{
    const std::vector<unsigned char> valid = ValidBmp();
    const std::vector<unsigned char> text = {'h', 'e', 'l', 'l', 'o'};
    const std::vector<unsigned char> empty;
    TempFile missing(nullptr), good(&valid), notBmp(&text), nothing(&empty);

    // A file that cannot be read gives the all-ones handle value. Readable files that are not
    // valid BMPs, including an empty one, give null.
    EXPECT_EQ(reinterpret_cast<HBITMAP>(-1), CCreateBmpFromFile(CString(missing.Path())));
    EXPECT_EQ(nullptr, CCreateBmpFromFile(CString(notBmp.Path())));
    EXPECT_EQ(nullptr, CCreateBmpFromFile(CString(nothing.Path())));
    TestBitmap bmp(CCreateBmpFromFile(CString(good.Path())));
    ASSERT_NE(nullptr, bmp.Get());
    EXPECT_EQ(3, CGetBmpSize(bmp.Get()).cx);
}

// ---- pixels and palette bitmaps ----

TEST(DrawingBmp, PixelsComeBottomUpWithPaddedRows)
{
    // 3 pixels of 4 bits: 12 bits, padded to a 4-byte row.
    const unsigned char source[2 * 4] = {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0};
    RGBQUAD palette[16] = {};
    // Entry i has red 16i, so the palette is told apart by red alone.
    for (int i = 0; i < 16; ++i) palette[i].rgbRed = static_cast<BYTE>(i * 16);
    // The arguments are a 3 x 2 source of 4 bits with 16 palette entries, taken whole from (0, 0).
    // The source's first row is the top one.
    TestBitmap bmp(CCreatePalBmpFromMem(source, 3, 2, 4, palette, 16, 0, 0, 3, 2));
    ASSERT_NE(nullptr, bmp.Get());
    EXPECT_EQ(4, CGetBmpBit(bmp.Get()));
    int w = 0, h = 0;
    // Returns the pixel bytes and writes width and height; the buffer is given back with
    // CFreeGetBmpPixels.
    unsigned char* px = CGetBmpPixels(bmp.Get(), w, h);
    ASSERT_NE(nullptr, px);
    EXPECT_EQ(3, w);
    EXPECT_EQ(2, h);
    EXPECT_EQ(0x45, px[0]);  // bottom row first
    EXPECT_EQ(0x60, px[1]);
    // Each row of three 4-bit pixels is padded to 4 bytes, so the second row returned, the
    // source's top row, starts at byte 4.
    EXPECT_EQ(0x12, px[4]);
    EXPECT_EQ(0x30, px[5]);
    CFreeGetBmpPixels(px);
    // Null bitmaps give null pixels, a depth of 0 and a width of 0.
    EXPECT_EQ(nullptr, CGetBmpPixels(nullptr, w, h));
    EXPECT_EQ(0, CGetBmpBit(nullptr));
    EXPECT_EQ(0, CGetBmpSize(nullptr).cx);
}

struct PalCase {
    const char* name;
    int bits, x, y, width, height;
    COLORREF tint;
    bool accepted;
    int wantWidth, wantHeight;
    std::vector<int> wantRed;  // red of each pixel, top row first
};

void PrintTo(const PalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PalBitmap : public ::testing::TestWithParam<PalCase>
{};

TEST_P(PalBitmap, TakesTheWindowOfTheSource)
{
    const PalCase& c = GetParam();
    // A 5 x 2 source holding indices 0..4 in the top row and 5..9 below, at either depth.
    unsigned char source4[2 * 4] = {0x01, 0x23, 0x40, 0, 0x56, 0x78, 0x90, 0};
    // Each 8-bit row of 5 pixels is padded to 8 bytes. In the 4-bit source, each row's nibbles
    // hold the indices and the rows are padded to 4 bytes.
    unsigned char source8[2 * 8] = {0, 1, 2, 3, 4, 0, 0, 0, 5, 6, 7, 8, 9, 0, 0, 0};
    RGBQUAD palette[16] = {};
    // Entry i has red 20i + 10, so index 0 reads 10 and index 9 reads 190.
    for (int i = 0; i < 16; ++i) palette[i].rgbRed = static_cast<BYTE>(20 * i + 10);
    TestBitmap bmp(CCreatePalBmpFromMem(c.bits == 4 ? source4 : source8, 5, 2, c.bits, palette, 16, c.x, c.y, c.width,
                                        c.height, c.tint));
    if (!c.accepted) {
        EXPECT_EQ(nullptr, bmp.Get());
        return;
    }
    ASSERT_NE(nullptr, bmp.Get());
    SIZE sz = CGetBmpSize(bmp.Get());
    ASSERT_EQ(c.wantWidth, sz.cx);
    ASSERT_EQ(c.wantHeight, sz.cy);
    Canvas canvas(sz.cx, sz.cy);
    canvas.dc.DrawBmp(0, 0, bmp.Get());
    // i walks the result row by row from the top, matching wantRed.
    for (int i = 0; i < sz.cx * sz.cy; ++i)
        EXPECT_EQ(c.wantRed[i], GetRValue(canvas.At(i % sz.cx, i / sz.cx))) << "pixel " << i;
}

// FourBitsFromAnOddColumn starts mid-byte at index 1, giving red 30, 50 and 70, then 130, 150 and
// 170. EightBitsClippedToTheSource clips (-2, 1, 10 x 5) to the 5 x 1 bottom row, indices 5 to 9.
// With a tint red of 128, red 10 becomes 5 and red 30 becomes 15. WindowOutsideTheSource starts at
// column 5 of a 5-wide source.
INSTANTIATE_TEST_SUITE_P(
    Drawing, PalBitmap,
    ::testing::Values(
        PalCase{"FourBitsFromAnOddColumn", 4, 1, 0, 3, 2, RGB(255, 255, 255), true, 3, 2, {30, 50, 70, 130, 150, 170}},
        PalCase{
            "EightBitsClippedToTheSource", 8, -2, 1, 10, 5, RGB(255, 255, 255), true, 5, 1, {110, 130, 150, 170, 190}},
        PalCase{"TintHalvesRed", 8, 0, 0, 2, 1, RGB(128, 255, 255), true, 2, 1, {5, 15}},
        PalCase{"OtherDepthRefused", 24, 0, 0, 2, 1, RGB(255, 255, 255), false, 0, 0, {}},
        PalCase{"WindowOutsideTheSource", 8, 5, 0, 3, 2, RGB(255, 255, 255), false, 0, 0, {}}),
    [](const ::testing::TestParamInfo<PalCase>& info) { return std::string(info.param.name); });

// The test program doesn't link the common controls itself; the library has them loaded.
template <typename F> F Comctl(const char* name)
{
    // GetModuleHandleA only finds a module already loaded. If none is found, the lookup yields
    // null, and the tests assert against that.
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("comctl32.dll"), name)));
}

TEST(DrawingImageList, CopyAppendsTheRequestedImages)
{
    auto addMasked = Comctl<int(WINAPI*)(HIMAGELIST, HBITMAP, COLORREF)>("ImageList_AddMasked");
    auto count = Comctl<int(WINAPI*)(HIMAGELIST)>("ImageList_GetImageCount");
    auto destroy = Comctl<BOOL(WINAPI*)(HIMAGELIST)>("ImageList_Destroy");
    ASSERT_TRUE(addMasked && count && destroy);
    struct {
        int first, count, appended;
    } cases[] = {{1, -1, 2}, {0, 2, 2}, {1, 10, 2}, {3, 1, 0}, {-1, 1, 0}};
    for (const auto& c : cases) {
        HIMAGELIST from = CCreateImageList();
        HIMAGELIST to = CCreateImageList();
        ASSERT_NE(nullptr, from);
        for (int i = 0; i < 3; ++i) {
            TestBitmap b(MakeBitmap(16, 16, [i](int, int) { return RGB(50 * i, 0, 0); }));
            // Each image is a uniform shade of red with no pixel in the magenta key, so every
            // pixel stays visible. Images are numbered in the order added.
            ASSERT_EQ(i, addMasked(from, b.Get(), RGB(255, 0, 255)));
        }
        EXPECT_EQ(c.appended, CImageListCopy(to, from, c.first, c.count)) << c.first << "/" << c.count;
        EXPECT_EQ(c.appended, count(to));
        destroy(from);
        destroy(to);
    }
}

TEST(DrawingImageList, DrawsTheImageWithItsMask)
{
    auto addMasked = Comctl<int(WINAPI*)(HIMAGELIST, HBITMAP, COLORREF)>("ImageList_AddMasked");
    auto destroy = Comctl<BOOL(WINAPI*)(HIMAGELIST)>("ImageList_Destroy");
    ASSERT_TRUE(addMasked && destroy);
    // The left half is magenta, the colour passed as the mask key, so only columns 8 to 15 may be
    // drawn.
    auto image = [](int x, int y) { return x < 8 ? RGB(255, 0, 255) : RGB(0, 90 + y, 200); };
    HIMAGELIST list = CCreateImageList();
    ASSERT_NE(nullptr, list);
    TestBitmap b(MakeBitmap(16, 16, image));
    ASSERT_EQ(0, addMasked(list, b.Get(), RGB(255, 0, 255)));
    Canvas canvas(24, 20, kBack);
    canvas.dc.DrawImageList(3, 2, list, 0, 0, ILD_NORMAL);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            // Inside the image, only the right half counts as painted; the masked half must show
            // the background.
            const bool inside = In(x, y, 3, 2, 16, 16) && x - 3 >= 8;
            EXPECT_EQ(inside ? image(x - 3, y - 2) : kBack, canvas.At(x, y)) << x << "," << y;
        }
    destroy(list);
}

// The library module carries the checkerboard the two-colour fill is made from.
TEST(DrawingResources, CheckerboardBitmapIsInTheLibrary)
{
    TestBitmap checker(::LoadBitmapA(CGetDLLInstance(), MAKEINTRESOURCEA(IDB_CHECKER)));
    ASSERT_NE(nullptr, checker.Get());
    BITMAP bm;
    // GetObject returns the number of bytes it filled, which is the whole BITMAP here.
    ASSERT_EQ(static_cast<int>(sizeof bm), ::GetObjectA(checker.Get(), sizeof bm, &bm));
    EXPECT_EQ(8, bm.bmWidth);
    EXPECT_EQ(8, bm.bmHeight);
    EXPECT_EQ(1, bm.bmBitsPixel);
    unsigned char rows[16] = {};
    // An 8-pixel row at 1 bit per pixel is one byte, but GetBitmapBits pads rows to 2 bytes. So 16
    // bytes hold the 8 rows, and row y starts at byte 2y.
    ASSERT_EQ(16, ::GetBitmapBits(checker.Get(), sizeof rows, rows));
    // 0xAA and 0x55 alternate bits, and swapping them on every row forms the checkerboard.
    for (int y = 0; y < 8; ++y) EXPECT_EQ(y % 2 == 0 ? 0xAA : 0x55, rows[y * 2]) << "row " << y;

    HIMAGELIST list = CCreateImageListWH(8, 8);
    ASSERT_NE(nullptr, list);
    // The first image added gets index 0, and an identifier with no bitmap resource gives -1.
    EXPECT_EQ(0, CImageListAddBmp(CGetDLLInstance(), list, IDB_CHECKER, CLR_NONE));
    EXPECT_EQ(-1, CImageListAddBmp(CGetDLLInstance(), list, 4242, CLR_NONE));
    Comctl<BOOL(WINAPI*)(HIMAGELIST)>("ImageList_Destroy")(list);
}

}  // namespace
