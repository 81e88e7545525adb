#include <gtest/gtest.h>

#include <vector>

#include "app/ladder_app.h"
#include "model/element_kinds.h"
#include "model/lad_diagram.h"
#include "model/symbol_bitmaps.h"
#include "support/recording_canvas.h"

namespace {

using Kind = CanvasCall::Kind;

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override { theApp.reset(); }
    void TearDown() override { theApp.reset(); }

    // Display rows at which power rails were drawn (one rail bitmap per drawn rung).
    static std::vector<int> RailRows(const RecordingCanvas& dc, bool printing = false) {
        std::vector<int> rows;
        const int cellHeight = printing ? 55 * theApp.m_nImageRatio : 55;
        for (const CanvasCall& c : dc.callsOf(Kind::DrawBitmap))
            if (c.bitmap == SymbolBitmap(13221) || c.bitmap == SymbolBitmap(13222))
                rows.push_back((c.top - theApp.g_nDrawOriginY - 5) / cellHeight);
        return rows;
    }
};

TEST_F(DrawingTest, PageDrawnPartlyIntoTheBudget) {
    CLadDiagram d;
    d.InsertPage(1);
    RecordingCanvas dc;
    int row = 6;
    EXPECT_EQ(d.DrawPage(1, &row, 7, &dc), 0);
    EXPECT_EQ(row, 13);
    EXPECT_EQ(RailRows(dc), (std::vector<int>{5, 6}));
    // Rung 0 carries the page number; it was drawn, so the number is there once.
    ASSERT_EQ(dc.count(Kind::TextOut), 1u);
    EXPECT_EQ(dc.callsOf(Kind::TextOut)[0].text, "  1");

    row = 2;
    RecordingCanvas dc2;
    EXPECT_EQ(d.DrawPage(1, &row, 20, &dc2), 1);
    EXPECT_EQ(row, 9);
    EXPECT_EQ(RailRows(dc2), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    row = 4;
    EXPECT_EQ(d.DrawPage(2, &row, 7, &dc), 0);
    EXPECT_EQ(row, 0);  // no such page
}

TEST_F(DrawingTest, PrinterGetsWholePagesScreenFillsTheBudget) {
    CLadDiagram d;
    d.InsertPage(1);
    d.InsertPage(2);
    RecordingCanvas printer(true);
    d.DrawPages(1, 10, &printer);
    EXPECT_EQ(RailRows(printer, true), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    RecordingCanvas screen;
    d.DrawPages(1, 10, &screen);
    EXPECT_EQ(RailRows(screen), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(screen.count(Kind::TextOut), 2u);
    EXPECT_EQ(screen.callsOf(Kind::TextOut)[1].text, "  2");

    // A page with fewer rungs lets the next page start right below it.
    d.GetPage(1)->PlaceElement(16015, 11, 0);
    d.CompactPage(1);
    RecordingCanvas screen2;
    d.DrawPages(1, 14, &screen2);
    EXPECT_EQ(RailRows(screen2), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(DrawingTest, LiveRedrawCountsRungsPastTheBudget) {
    CLadDiagram d;
    d.InsertPage(1);
    d.InsertPage(2);
    RecordingCanvas dc;
    EXPECT_EQ(d.DrawPagesLive(1, 9, &dc), 15);  // both pages counted, nothing refused
    CLadDiagram empty;
    EXPECT_EQ(empty.DrawPagesLive(1, 9, &dc), 1);
}

TEST_F(DrawingTest, PageNumberBesideThePowerRail) {
    struct Case {
        bool printing;
        int page, row, originX, originY;
        int left, top, fontHeight;
    } cases[] = {
        // screen: left = 48 - 30, top = 55 * row + 45 - 20
        {false, 7, 0, 0, 0, 18, 25, -20},
        {false, 107, 2, 0, 0, 18, 135, -20},
        // printer at s = 4: left = x0 + 192 - 30, top = y0 + (55 * row + 35) * 4 - 48
        {true, 7, 1, 100, 280, 262, 592, -48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        theApp.g_nDrawOriginX = c.originX;
        theApp.g_nDrawOriginY = c.originY;
        RecordingCanvas dc(c.printing);
        auto rail = CreateElement(13221);
        rail->DrawRail(0, c.row, &dc, c.page);
        ASSERT_EQ(dc.count(Kind::TextOut), 1u);
        const CanvasCall text = dc.callsOf(Kind::TextOut)[0];
        EXPECT_EQ(text.text.size(), 3u);
        EXPECT_EQ(text.left, c.left);
        EXPECT_EQ(text.top, c.top);
        EXPECT_EQ(text.font.height, c.fontHeight);
        EXPECT_EQ(text.font.weight, 700);
        EXPECT_EQ(text.font.face, "Courier New");
        EXPECT_EQ(text.textColor, colors::black);
        // The rail itself follows, and the canvas gets its font and colour back.
        ASSERT_EQ(dc.count(Kind::DrawBitmap), 1u);
        EXPECT_EQ(dc.font(), FontSpec{});
        EXPECT_EQ(dc.textColor(), colors::black);
    }
}

TEST_F(DrawingTest, SymbolGeometryOnScreenAndPaper) {
    auto noc = CreateElement(16001);
    RecordingCanvas screen;
    noc->Draw(2, 1, &screen, false);
    ASSERT_EQ(screen.count(Kind::DrawBitmap), 1u);
    CanvasCall b = screen.callsOf(Kind::DrawBitmap)[0];
    EXPECT_EQ(b.left, 32 + 96);
    EXPECT_EQ(b.top, 60);
    EXPECT_EQ(b.width(), 48);
    EXPECT_EQ(b.height(), 55);

    theApp.g_nDrawOriginX = 30;
    theApp.g_nDrawOriginY = 40;
    RecordingCanvas printer(true);
    noc->Draw(2, 1, &printer, false);
    b = printer.callsOf(Kind::DrawBitmap)[0];
    EXPECT_EQ(b.left, 30 + 480);
    EXPECT_EQ(b.top, 40 + 225);
    EXPECT_EQ(b.width(), 192);
    EXPECT_EQ(b.height(), 220);
}

TEST_F(DrawingTest, FocusRectanglesAndCellsThatDrawNothing) {
    RecordingCanvas dc;
    CreateElement(13216)->Draw(3, 2, &dc, true);  // the box: nothing, not even focus
    EXPECT_TRUE(dc.calls().empty()) << dc.dump();

    CreateElement(13220)->Draw(3, 2, &dc, true);  // the null element: focus only
    ASSERT_EQ(dc.calls().size(), 3u) << dc.dump();  // text colour black, frame, colour back
    CanvasCall focus = dc.callsOf(Kind::DrawFocusRect)[0];
    EXPECT_EQ(focus.left, 32 + 144);
    EXPECT_EQ(focus.top, 115);
    EXPECT_EQ(focus.right, 80 + 144);
    EXPECT_EQ(focus.bottom, 170);
    EXPECT_EQ(focus.textColor, colors::black);

    dc.clearCalls();
    theApp.g_nDrawOriginX = 500;  // focus ignores the origin
    CreateElement(16007)->Draw(1, 0, &dc, true);  // a timer: the 96 x 110 frame
    focus = dc.callsOf(Kind::DrawFocusRect)[0];
    EXPECT_EQ(focus.left, 80);
    EXPECT_EQ(focus.top, 5);
    EXPECT_EQ(focus.width(), 96);
    EXPECT_EQ(focus.height(), 110);
    dc.clearCalls();
    CreateElement(16042)->DrawFocus(1, 0, &dc);  // the compare covers three rows
    EXPECT_EQ(dc.callsOf(Kind::DrawFocusRect)[0].height(), 165);

    // A symbol with focus: the frame comes before the bitmap.
    dc.clearCalls();
    CreateElement(16020)->Draw(11, 0, &dc, true);
    ASSERT_GE(dc.calls().size(), 2u);
    EXPECT_EQ(dc.callsOf(Kind::DrawFocusRect).size(), 1u);
    EXPECT_EQ(dc.calls().back().kind, Kind::DrawBitmap);
}

}  // namespace
