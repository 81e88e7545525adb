/*
 * Paints ladder elements through QPainterCanvas into an image and checks single pixels at computed
 * places. On screen, cells are 48 by 55 pixels and start at (32, 5). When printing, symbols are
 * four times as large, with cells 240 by 225 pixels apart from the origin set in theApp. The image
 * keeps its content between Paint calls, which the focus test uses to draw over earlier output.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "app/ladder_app.h"
#include "model/element_kinds.h"
#include "model/lad_page.h"
#include "qt/qpainter_canvas.h"

namespace {

// An exact comparison: a pixel softened to grey at an edge does not count as black.
bool IsBlack(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); }
bool IsWhite(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::white); }

class ModelPixelsTest : public ::testing::Test {
protected:
    // Qt keeps references to argc and argv, so they are static and outlive this call. One
    // application serves all tests, and one that already exists in the process is reused.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
    void SetUp() override {
        theApp.reset();
        image = QImage(1400, 1500, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    void TearDown() override { theApp.reset(); }

    // The canvas and then the painter end with each call, so the image can be read or copied as
    // soon as it returns.
    template <class Draw>
    void Paint(bool printing, Draw draw) {
        QPainter painter(&image);
        QPainterCanvas canvas(painter, printing);
        canvas.setBkMode(BkMode::Transparent);  // as the view paints
        draw(canvas);
    }

    QImage image;
};

TEST_F(ModelPixelsTest, ContactBarsAtTheirCell) {
    Paint(false, [](Canvas& dc) { CreateElement(16001)->Draw(2, 1, &dc, false); });
    // Column 2 and row 1 put the cell's corner at (32 + 2 * 48, 5 + 55) = (128, 60).
    const int left = 32 + 96, top = 5 + 55;
    for (int y = top + 12; y <= top + 35; ++y) {
        EXPECT_TRUE(IsBlack(image, left + 17, y));
        EXPECT_TRUE(IsBlack(image, left + 30, y));
        // Between the bars the contact's grey fill shows through the symbol's white.
        EXPECT_EQ(image.pixelColor(left + 24, y), QColor(192, 192, 192)) << y;
    }
    EXPECT_TRUE(IsBlack(image, left, top + 23));
    EXPECT_TRUE(IsBlack(image, left + 47, top + 24));
    EXPECT_TRUE(IsWhite(image, left + 47, top + 25));
}

TEST_F(ModelPixelsTest, BranchLineAndRailStubOnAColouredBackground) {
    image.fill(QColor(0, 0, 255));  // white bitmap pixels must leave this untouched
    Paint(false, [](Canvas& dc) {
        CreateElement(13205)->Draw(1, 0, &dc, false);
        CreateElement(13222)->Draw(0, 0, &dc, false);
    });
    for (int x = 80; x < 128; ++x) EXPECT_TRUE(IsBlack(image, x, 5 + 23)) << x;
    EXPECT_EQ(image.pixelColor(100, 5 + 10), QColor(0, 0, 255));
    // PWRE: the rail at x 38-40 and the stub from 38 to 47 of cell 0 (which starts at x 32).
    EXPECT_TRUE(IsBlack(image, 32 + 39, 5));
    EXPECT_TRUE(IsBlack(image, 32 + 45, 5 + 24));
    EXPECT_EQ(image.pixelColor(32 + 45, 5 + 30), QColor(0, 0, 255));
}

TEST_F(ModelPixelsTest, FocusDrawnTwiceRestoresAndTheBoxDrawsNothing) {
    CLadPage page;
    page.FillNewPage();
    page.PlaceElement(16015, 11, 2);
    Paint(false, [&](Canvas& dc) { page.DrawRung(2, 2, &dc, 1); });
    // Taken before the focus is drawn, as the reference for both later comparisons.
    const QImage before = image.copy();
    Paint(false, [&](Canvas& dc) { page.DrawCellWithFocus(&dc, 11, 2); });
    // Shows that the first pass changed something; otherwise the equality after the second pass
    // would mean nothing.
    EXPECT_NE(image, before);
    Paint(false, [&](Canvas& dc) { page.DrawCellWithFocus(&dc, 11, 2); });
    EXPECT_EQ(image, before);

    Paint(false, [](Canvas& dc) { CreateElement(13216)->Draw(4, 4, &dc, true); });
    EXPECT_EQ(image, before);
}

TEST_F(ModelPixelsTest, PrinterGeometryAtScaleFour) {
    theApp.g_nDrawOriginX = 20;
    theApp.g_nDrawOriginY = 30;
    Paint(true, [](Canvas& dc) { CreateElement(16001)->Draw(2, 1, &dc, false); });
    // Two columns of 240 and one row of 225 from the origin (20, 30).
    const int left = 20 + 480, top = 30 + 225;
    // Bars at x 17-19 of the symbol become 68-79 on paper, rows 12-35 become 48-143.
    EXPECT_TRUE(IsBlack(image, left + 68, top + 48));
    EXPECT_TRUE(IsBlack(image, left + 79, top + 143));
    EXPECT_TRUE(IsWhite(image, left + 67, top + 60));
    EXPECT_TRUE(IsWhite(image, left + 80, top + 60));
    // The rung line reaches the cell's edges: 192 pixels wide.
    EXPECT_TRUE(IsBlack(image, left, top + 92));
    // Symbol rows 23 and 24 become paper rows 92 to 99, and 48 columns become 192, so the last
    // black pixel is at 191.
    EXPECT_TRUE(IsBlack(image, left + 191, top + 99));
    EXPECT_TRUE(IsWhite(image, left + 192, top + 95));
    EXPECT_TRUE(IsWhite(image, left - 1, top + 95));
}

}  // namespace
