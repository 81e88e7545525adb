/*
 * Checks the drawn ladder symbols by probing pixel rectangles at fixed places. A cell is 48 by 55
 * pixels and its rung line runs along rows 23 and 24, so symbols in neighbouring cells join only
 * if they reach the edge on exactly those rows. The tests look mainly at these connecting strokes
 * and not at full images, which leaves the inner artwork free to change.
 */
#include <gtest/gtest.h>

#include "model/symbol_bitmaps.h"

namespace {

// True when every pixel of the inclusive rectangle is black.
bool AllBlack(const Bitmap& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!b.isBlack(x, y)) return false;
    return true;
}
// Not the opposite of AllBlack: a rectangle that is only partly black fails both.
bool AllWhite(const Bitmap& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (b.isBlack(x, y)) return false;
    return true;
}

TEST(SymbolBitmaps, ContactBarsAndRungLine) {
    const Bitmap* noc = SymbolBitmap(16001);
    ASSERT_NE(noc, nullptr);
    EXPECT_EQ(noc->width(), 48);
    EXPECT_EQ(noc->height(), 55);
    EXPECT_TRUE(AllBlack(*noc, 17, 12, 19, 35));
    EXPECT_TRUE(AllBlack(*noc, 28, 12, 30, 35));
    EXPECT_TRUE(AllBlack(*noc, 0, 23, 19, 24));
    EXPECT_TRUE(AllBlack(*noc, 28, 23, 47, 24));
    EXPECT_TRUE(AllWhite(*noc, 20, 12, 27, 35));  // open contact: nothing between the bars
    EXPECT_TRUE(AllWhite(*noc, 17, 0, 30, 11));
    const Bitmap* ncc = SymbolBitmap(16002);
    // Either of two pixels will do, since the slanted line may round to one side or the other at
    // the centre.
    EXPECT_TRUE(ncc->isBlack(23, 24) || ncc->isBlack(24, 23));  // the diagonal crosses the middle
}

// The id is 13200 plus a mask with left 1, up 2, right 4 and down 8. For example, 13211 is 13200 +
// 1 + 2 + 8, so it has every arm except the right one.
TEST(SymbolBitmaps, BranchPiecesFollowTheirMask) {
    struct Case {
        int id;
        bool left, up, right, down;
    } cases[] = {
        {13203, true, true, false, false},  {13205, true, false, true, false}, {13206, false, true, true, false},
        {13207, true, true, true, false},   {13209, true, false, false, true}, {13210, false, true, false, true},
        {13211, true, true, false, true},   {13212, false, false, true, true}, {13213, true, false, true, true},
        {13214, false, true, true, true},   {13215, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Bitmap* b = SymbolBitmap(c.id);
        ASSERT_NE(b, nullptr);
        // The four arms leave out the 2 by 2 centre, which they share, so a missing arm is not
        // judged by pixels that belong to another.
        EXPECT_EQ(AllBlack(*b, 0, 23, 22, 24), c.left);
        EXPECT_EQ(AllBlack(*b, 23, 0, 24, 22), c.up);
        EXPECT_EQ(AllBlack(*b, 25, 23, 47, 24), c.right);
        EXPECT_EQ(AllBlack(*b, 23, 25, 24, 54), c.down);
        // A missing arm could fail the black test with just one white pixel, so left and down are
        // also checked to be completely blank.
        EXPECT_EQ(AllWhite(*b, 0, 23, 22, 24), !c.left);
        EXPECT_EQ(AllWhite(*b, 23, 25, 24, 54), !c.down);
    }
}

// The power rail stands at the right of its cell and the ground rail at the left of its own, so
// their stubs face the elements. Both rails fill rows 0 to 54, which joins them across stacked
// rungs.
TEST(SymbolBitmaps, RailsAndTheirStubs) {
    EXPECT_TRUE(AllBlack(*SymbolBitmap(13221), 38, 0, 40, 54));
    EXPECT_TRUE(AllWhite(*SymbolBitmap(13221), 41, 23, 47, 24));
    EXPECT_TRUE(AllBlack(*SymbolBitmap(13222), 38, 23, 47, 24));
    EXPECT_TRUE(AllBlack(*SymbolBitmap(13223), 7, 0, 9, 54));
    EXPECT_TRUE(AllWhite(*SymbolBitmap(13223), 0, 23, 6, 24));
    EXPECT_TRUE(AllBlack(*SymbolBitmap(13224), 0, 23, 9, 24));
    for (int blank : {13200, 13216, 13220}) EXPECT_EQ(SymbolBitmap(blank)->blackCount(), 0) << blank;
}

// The gaps are symmetric: a line ending at column 7 resumes at 47 - 7 = 40.
TEST(SymbolBitmaps, FlowSymbolsCarryTheirRungLine) {
    struct Case {
        int id, leftEnd, rightStart;
    } cases[] = {{16013, 7, 40}, {16016, 7, 40}, {16017, 5, 42}, {16020, 5, 42}, {16018, 6, 41}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Bitmap* b = SymbolBitmap(c.id);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(AllBlack(*b, 0, 23, c.leftEnd, 24));
        EXPECT_TRUE(AllBlack(*b, c.rightStart, 23, 47, 24));
        // The line alone gives at most 32 black pixels here, 16 columns by 2 rows, so passing 150
        // requires the rest of the symbol.
        EXPECT_GT(b->blackCount(), 150);  // frame or brackets and three letters
    }
}

// A block bitmap spans two cells each way, 96 by 110, so its second rung line starts at row 55 +
// 23 = 78.
TEST(SymbolBitmaps, BlockFramesHaveTheirStubs) {
    const Bitmap* timer = SymbolBitmap(16101);
    const Bitmap* counter = SymbolBitmap(16102);
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(timer->width(), 96);
    EXPECT_EQ(timer->height(), 110);
    EXPECT_TRUE(AllBlack(*timer, 8, 6, 87, 7));
    EXPECT_TRUE(AllBlack(*timer, 86, 6, 87, 103));
    EXPECT_TRUE(AllBlack(*timer, 0, 23, 9, 24));
    EXPECT_TRUE(AllWhite(*timer, 0, 78, 7, 79));  // one input only
    EXPECT_TRUE(AllBlack(*timer, 86, 78, 95, 79));
    EXPECT_TRUE(AllBlack(*counter, 0, 78, 9, 79));
    EXPECT_EQ(SymbolBitmap(16999), nullptr);
}

}  // namespace
