// CADc: the four pixel combinations as a table of channel values, their guards, the keyed region
// and the layer stack.
#include <gtest/gtest.h>
#include "exbutton/CADc.h"
#include "exbutton/CAlphaLayer.h"
#include "winlib/GdiOwner.h"

namespace {

// One table row: both pictures are filled with one colour each, the destination is combined with
// the source at strength, and every pixel must then equal expected.
struct OpCase {
    CADc::Mode mode;
    COLORREF destination, source;
    int strength;
    COLORREF expected;
};

TEST(CADc, CombinesEveryChannel)
{
    // Traced through the add rule on the first row: green 255*20/256 = 19, so 20+19 = 39, and blue
    // 255*80/256 = 79, so 30+79 = 109. The blend row with destination 100 and source 200 at 128
    // gives 127*100/256 = 49 plus 128*100/256 = 50, which is 99.
    const OpCase cases[] = {
        // add: min(255, d + a*s/256)
        {CADc::ModeAdd, RGB(10, 20, 30), RGB(0, 20, 80), 255, RGB(10, 39, 109)},
        {CADc::ModeAdd, RGB(200, 250, 0), RGB(100, 100, 100), 255, RGB(255, 255, 99)},
        {CADc::ModeAdd, RGB(10, 10, 10), RGB(200, 200, 200), 128, RGB(110, 110, 110)},
        {CADc::ModeAdd, RGB(10, 10, 10), RGB(200, 200, 200), 0, RGB(10, 10, 10)},
        // subtract: max(0, d - a*s/256)
        {CADc::ModeSubtract, RGB(100, 50, 255), RGB(40, 100, 255), 255, RGB(61, 0, 1)},
        {CADc::ModeSubtract, RGB(100, 100, 100), RGB(100, 100, 100), 128, RGB(50, 50, 50)},
        // multiply: d * (a*s/256) / 256
        {CADc::ModeMultiply, RGB(200, 100, 255), RGB(128, 255, 0), 255, RGB(99, 99, 0)},
        {CADc::ModeMultiply, RGB(200, 200, 200), RGB(0, 0, 0), 255, RGB(0, 0, 0)},
        // blend over non-black: (255-a)*d/256 + a*(a*s/256)/256
        {CADc::ModeBlend, RGB(100, 100, 100), RGB(200, 0, 0), 128, RGB(99, 49, 49)},
        {CADc::ModeBlend, RGB(100, 100, 100), RGB(0, 0, 0), 255, RGB(100, 100, 100)},  // black: unchanged
        {CADc::ModeBlend, RGB(0, 0, 0), RGB(255, 255, 255), 255, RGB(253, 253, 253)},
    };
    for (const OpCase& k : cases) {
        // Fresh 3 x 2 pictures for each case, so no result carries into the next row.
        CADc d, s;
        ASSERT_TRUE(d.Create(nullptr, 3, 2));
        ASSERT_TRUE(s.Create(nullptr, 3, 2));
        d.Fill(0, 0, 3, 2, k.destination);
        s.Fill(0, 0, 3, 2, k.source);
        // Combine returns 0 when it runs; the refusals in the next test return -1.
        EXPECT_EQ(0, d.Combine(k.mode, s, k.strength));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(k.expected, d.PixelAt(x, y)) << "mode " << k.mode << " d " << std::hex << k.destination
                                                       << " s " << k.source << " a " << std::dec << k.strength;
    }
}

TEST(CADc, RefusesEmptyOrMismatchedSources)
{
    CADc a, b, empty;
    ASSERT_TRUE(a.Create(nullptr, 4, 4));
    ASSERT_TRUE(b.Create(nullptr, 4, 5));
    a.Fill(0, 0, 4, 4, RGB(1, 2, 3));
    // b is 4 x 5 against a's 4 x 4, so the sizes differ and the call is refused with -1; the pixel
    // check after shows a left untouched.
    EXPECT_EQ(-1, a.Add(b, 255));
    EXPECT_EQ(-1, a.Add(empty, 255));
    EXPECT_EQ(-1, empty.Add(a, 255));
    EXPECT_EQ(RGB(1, 2, 3), a.PixelAt(3, 3));
    EXPECT_EQ(0u, a.PixelAt(4, 0));  // outside
    // Create again replaces the old picture; sizes below 1 become 1.
    ASSERT_TRUE(a.Create(nullptr, 0, -3));
    EXPECT_EQ(1, a.Width());
    EXPECT_EQ(1, a.Height());
}

TEST(CADc, RegionLeavesOutTheKeyColour)
{
    CADc pic;
    ASSERT_TRUE(pic.Create(nullptr, 10, 4));
    pic.Fill(0, 0, 10, 4, RGB(255, 0, 255));
    // Fill takes x, y, width and height, so this block covers x 2 to 6 and y 1 to 2; (6, 2) is
    // inside and (7, 2) is not.
    pic.Fill(2, 1, 5, 2, RGB(9, 9, 9));
    // A single black pixel, kept like any other colour that is not the key.
    pic.Fill(8, 3, 1, 1, RGB(0, 0, 0));
    gdi::Region rgn(pic.CreateRegion(RGB(255, 0, 255)));
    ASSERT_TRUE(rgn);
    EXPECT_TRUE(::PtInRegion(rgn.Get(), 2, 1));
    EXPECT_TRUE(::PtInRegion(rgn.Get(), 6, 2));
    EXPECT_TRUE(::PtInRegion(rgn.Get(), 8, 3));
    EXPECT_FALSE(::PtInRegion(rgn.Get(), 7, 2));
    EXPECT_FALSE(::PtInRegion(rgn.Get(), 0, 0));
    EXPECT_FALSE(::PtInRegion(rgn.Get(), 9, 3));
    // All key: an empty region, not a failure.
    pic.Fill(0, 0, 10, 4, RGB(255, 0, 255));
    gdi::Region none(pic.CreateRegion(RGB(255, 0, 255)));
    ASSERT_TRUE(none);
    RECT box;
    EXPECT_EQ(NULLREGION, ::GetRgnBox(none.Get(), &box));
}

TEST(CAlphaLayer, ComposesLayersInOrder)
{
    CAlphaLayer layers;
    layers.SetSize(2, 2);
    // Push returns the new layer's picture, which is drawn into before Compose uses the layer's
    // mode and strength.
    CADc* add = layers.Push(CADc::ModeAdd, 255);
    CADc* sub = layers.Push(CADc::ModeSubtract, 255);
    ASSERT_TRUE(add && sub);
    add->Fill(0, 0, 2, 2, RGB(100, 0, 0));
    sub->Fill(0, 0, 2, 2, RGB(0, 0, 50));
    EXPECT_EQ(2, layers.GetCount());
    CADc target;
    ASSERT_TRUE(target.Create(nullptr, 2, 2));
    target.Fill(0, 0, 2, 2, RGB(100, 100, 100));
    EXPECT_EQ(0, layers.Compose(target));
    // Red is 100 + 255*100/256 = 199 from the add layer, blue is 100 - 255*50/256 = 51 from the
    // subtract layer, and green is untouched.
    EXPECT_EQ(RGB(199, 100, 51), target.PixelAt(1, 1));
    CADc wrong;
    ASSERT_TRUE(wrong.Create(nullptr, 3, 2));
    // A target whose size differs from the stack's is refused with -1.
    EXPECT_EQ(-1, layers.Compose(wrong));
    layers.Pop();
    EXPECT_EQ(1, layers.GetCount());
    // After Pop only index 0 remains, and an index past the end gives null.
    EXPECT_EQ(nullptr, layers.GetLayer(1));
}

}  // namespace
