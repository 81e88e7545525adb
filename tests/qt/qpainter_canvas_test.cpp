/*
 * Checks QPainterCanvas by painting into small images and comparing pixels, font data and return
 * values, and at the end by printing a PDF page. A painter must be finished before its image is
 * read, which the pixel tests do with an inner scope or painter.end(). The text tests depend on
 * the metrics of the monospaced font that stands in for Courier New. The drawing checks look for
 * pixels that must stay untouched as well as for those that must change.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "qt/qpainter_canvas.h"
#include "qt_test_app.h"

namespace {

// Neither black nor white, so both a missing black pixel and a white one painted by mistake can be
// seen.
const QRgb kBackground = qRgb(0, 128, 255);

QImage filled(int w, int h, QRgb color, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, format);
    image.fill(color);
    return image;
}

// A picture with a different colour at every pixel, so any stray change shows.
QImage varied(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // 7 and 13 are odd, so x * 7 and y * 13 modulo 256 do not repeat within 256 columns or rows.
    // Red and green alone therefore tell the pixels apart in images up to that size.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, (x * y) & 255));
    return image;
}

// Turns text into a bitmap, with '#' for black. The width is taken from the first row, so there
// must be at least one row and none may be shorter than the first.
Bitmap fromRows(const std::vector<std::string>& rows) {
    Bitmap bitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') bitmap.setBlack(x, y);
    return bitmap;
}

// Asymmetric both ways, so a flip or a transposition would show.
const std::vector<std::string> kPattern = {
    "##..",
    "...#",
    ".#..",
};

class CanvasTest : public ::testing::Test {
protected:
    // Fonts in Qt need an application object, so it is set up before a canvas is made.
    void SetUp() override { TestApp(); }
};

// One run of the stretch test: how many target pixels a bitmap pixel covers each way, and the
// image format painted on.
struct StretchCase {
    int scale;
    QImage::Format format;
};

class BitmapStretch : public ::testing::TestWithParam<StretchCase> {
protected:
    void SetUp() override { TestApp(); }
};

TEST_P(BitmapStretch, PaintsOnlyTheBlackPixelsOverWhatIsThere) {
    const int s = GetParam().scale;
    const Bitmap bitmap = fromRows(kPattern);
    // At scale 4 the pattern covers 16 by 12 pixels from (5, 7), which leaves a margin on all
    // sides where stray painting would show.
    QImage image = filled(40, 30, kBackground, GetParam().format);
    const int left = 5, top = 7;
    {
        QPainter painter(&image);
        QPainterCanvas canvas(painter, false);
        canvas.drawBitmap(bitmap, left, top, 4 * s, 3 * s);
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = x >= left && x < left + 4 * s && y >= top && y < top + 3 * s;
            // Integer division leads from the target pixel back to the bitmap pixel. At scale 4, x
            // = 9 gives (9 - 5) / 4 = 1, the second '#' of the top row, and x = 13 gives 2, a '.'.
            // Testing inside first keeps the indexes within the pattern.
            const bool black =
                inside && kPattern[static_cast<std::size_t>((y - top) / s)][static_cast<std::size_t>((x - left) / s)] == '#';
            // The mask drops the alpha byte, so both formats are compared by colour alone.
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, (black ? qRgb(0, 0, 0) : kBackground) & 0xFFFFFF)
                << "pixel " << x << "," << y << " at scale " << s;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, BitmapStretch,
                         ::testing::Values(StretchCase{1, QImage::Format_RGB32}, StretchCase{4, QImage::Format_RGB32},
                                           StretchCase{2, QImage::Format_ARGB32_Premultiplied},
                                           StretchCase{4, QImage::Format_ARGB32_Premultiplied}),
                         [](const ::testing::TestParamInfo<StretchCase>& info) {
                             // Test names may contain only letters, digits and underscores, and
                             // must differ; the scale alone would give "x4" twice.
                             return "x" + std::to_string(info.param.scale) +
                                    (info.param.format == QImage::Format_RGB32 ? "_Rgb32" : "_Argb32Premultiplied");
                         });

TEST_F(CanvasTest, BitmapChangedInPlaceIsDrawnAsItIsNow) {
    Bitmap bitmap(3, 1);
    bitmap.setBlack(0, 0);
    // Draws the same Bitmap object anew on a fresh white image. The second call would return the
    // first result if the canvas kept a converted picture for the object and did not notice the
    // change.
    auto draw = [&] {
        QImage image = filled(3, 1, qRgb(255, 255, 255));
        QPainter painter(&image);
        QPainterCanvas canvas(painter, false);
        canvas.drawBitmap(bitmap, 0, 0, 3, 1);
        painter.end();
        // Red alone is enough here: 0 for a black pixel and 255 for the white ground.
        return std::array{qRed(image.pixel(0, 0)), qRed(image.pixel(1, 0)), qRed(image.pixel(2, 0))};
    };
    EXPECT_EQ(draw(), (std::array{0, 255, 255}));
    bitmap.setBlack(2, 0);
    EXPECT_EQ(draw(), (std::array{0, 255, 0}));
}

TEST_F(CanvasTest, EmptyBitmapOrDestinationDrawsNothing) {
    QImage image = filled(10, 10, kBackground);
    // QImage shares its data until one side is written to, so painting on the other image leaves
    // this one as it was.
    const QImage before = image;
    Bitmap black(2, 2);
    // The far edges of Bitmap::fillRect are included, so this blackens all four pixels.
    // fillSolidRect on the canvas leaves its far edges out.
    black.fillRect(0, 0, 1, 1);
    {
        QPainter painter(&image);
        QPainterCanvas canvas(painter, false);
        canvas.drawBitmap(Bitmap(), 0, 0, 5, 5);
        // A zero width and then a negative one: neither may paint anything or mirror the bitmap.
        canvas.drawBitmap(black, 0, 0, 0, 5);
        canvas.drawBitmap(black, 0, 0, -4, 5);
        canvas.drawBitmap(black, 20, 20, 4, 4);  // off the image
    }
    EXPECT_EQ(image, before);
}

TEST_F(CanvasTest, FocusRectangleIsADottedInvertingFrame) {
    QImage image = varied(120, 90);
    const QImage before = image;
    {
        QPainter painter(&image);
        QPainterCanvas canvas(painter, false);
        canvas.drawFocusRect(32, 5, 80, 60);
    }
    int changed = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Inverting flips every bit of a colour, so a pixel that was drawn on can't look
            // unchanged and be missed in the count.
            if (image.pixel(x, y) == before.pixel(x, y)) continue;
            ++changed;
            // The right and bottom edges are excluded, so a rectangle from 32, 5 to 80, 60 has its
            // last column at 79 and its last row at 59.
            const bool onFrame = x >= 32 && x <= 79 && y >= 5 && y <= 59 && (x == 32 || x == 79 || y == 5 || y == 59);
            ASSERT_TRUE(onFrame) << x << "," << y;
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, ~before.pixel(x, y) & 0xFFFFFF) << x << "," << y;
        }
    }
    // Every other pixel of the 202 frame pixels (48 + 48 across, 53 + 53 down the sides).
    EXPECT_EQ(changed, 101);
    // The far corner pixel (79, 59) belongs to the frame, the excluded edge (80, 60) does not.
    EXPECT_NE(image.pixel(79, 59), before.pixel(79, 59));
    EXPECT_EQ(image.pixel(80, 60), before.pixel(80, 60));
}

TEST_F(CanvasTest, FocusRectangleDrawnTwiceRestoresTheImage) {
    // Includes rectangles one pixel wide or high, where edges would overlap if drawn naively.
    const std::array<std::array<int, 4>, 7> rects{{{32, 5, 80, 60},
                                                   {32, 5, 128, 115},
                                                   {0, 0, 1, 1},
                                                   {3, 3, 4, 9},
                                                   {3, 3, 9, 4},
                                                   {-5, -5, 10, 10},
                                                   {10, 10, 10, 20}}};
    for (const auto& r : rects) {
        // The premultiplied format also stores alpha, so there the comparison fails if drawing the
        // frame twice leaves the alpha changed.
        for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            QImage image = varied(140, 130).convertToFormat(format);
            const QImage before = image;
            QPainter painter(&image);
            QPainterCanvas canvas(painter, false);
            canvas.drawFocusRect(r[0], r[1], r[2], r[3]);
            canvas.drawFocusRect(r[0], r[1], r[2], r[3]);
            // Ends painting before the comparison, which has to see the finished image.
            painter.end();
            EXPECT_EQ(image, before) << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
        }
    }
}

TEST_F(CanvasTest, FillSolidRectExcludesRightAndBottom) {
    QImage image = filled(30, 30, qRgb(255, 255, 255));
    {
        QPainter painter(&image);
        QPainterCanvas canvas(painter, false);
        canvas.fillSolidRect(10, 10, 20, 15, colors::liveGreen);
        // Three rows high but without width, so not even its corner pixel may turn red.
        canvas.fillSolidRect(25, 25, 25, 28, colors::red);  // empty
    }
    const QRgb green = qRgb(0, 255, 128);
    // The filled area is x 10 to 19 and y 10 to 14. The checks take its first and last pixel and
    // then the nearest ones outside to the right, below and to the left.
    EXPECT_EQ(image.pixel(10, 10), green);
    EXPECT_EQ(image.pixel(19, 14), green);
    EXPECT_EQ(image.pixel(20, 14), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(19, 15), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(9, 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(25, 25), qRgb(255, 255, 255));
}

TEST_F(CanvasTest, CourierNewFallsBackToLiberationMono) {
    // With the real font present no fallback takes place, so there would be nothing to test.
    if (QFontDatabase::hasFamily(QStringLiteral("Courier New"))) GTEST_SKIP() << "Courier New is installed here";
    EXPECT_EQ(QPainterCanvas::resolveFamily("Courier New"), QStringLiteral("Liberation Mono"));
    // Family names are matched without regard to case, and the next check shows that another
    // family is passed through unchanged.
    EXPECT_EQ(QPainterCanvas::resolveFamily("courier new"), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(QPainterCanvas::resolveFamily("Liberation Sans"), QStringLiteral("Liberation Sans"));

    QImage image = filled(10, 10, kBackground);
    QPainter painter(&image);
    QPainterCanvas canvas(painter, false);
    FontSpec spec;
    // A negative height gives the size of the characters themselves, so the font must come out at
    // 20 pixels.
    spec.height = -20;
    spec.weight = 700;
    spec.pitchAndFamily = 0x32;
    canvas.selectFont(spec);
    // QFontInfo describes the font that is really used, while QFont would only repeat what was
    // asked for.
    const QFontInfo info(canvas.currentQFont());
    EXPECT_EQ(info.family(), QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(info.bold());
    EXPECT_EQ(info.pixelSize(), 20);
}

TEST_F(CanvasTest, TextExtentHasTheMetricsOfCourierNew) {
    QImage image = filled(10, 10, kBackground);
    QPainter painter(&image);
    QPainterCanvas canvas(painter, false);
    FontSpec spec;
    spec.height = -20;
    spec.weight = 700;
    canvas.selectFont(spec);
    // 0.6 em advance per character; ascent 17 and descent 6 at 20 pixels.
    EXPECT_EQ(canvas.textExtent("  7"), (TextSize{36, 23}));
    EXPECT_EQ(canvas.textExtent("107"), (TextSize{36, 23}));
    // Empty text has no width but keeps the full line height.
    EXPECT_EQ(canvas.textExtent(""), (TextSize{0, 23}));
}

TEST_F(CanvasTest, PositiveHeightIsTheCellHeight) {
    QImage image = filled(10, 10, kBackground);
    QPainter painter(&image);
    QPainterCanvas canvas(painter, false);
    // A positive height covers ascent and descent together. Font sizes are rounded, so the result
    // may fall one pixel short of the cell but must not exceed it.
    for (int cell : {12, 23, 40, 96}) {
        FontSpec spec;
        spec.height = cell;
        canvas.selectFont(spec);
        const int cy = canvas.textExtent("X").cy;
        EXPECT_LE(cy, cell) << cell;
        EXPECT_GE(cy, cell - 1) << cell;
    }
    FontSpec chars;
    chars.height = -20;
    canvas.selectFont(chars);
    EXPECT_EQ(canvas.textExtent("X").cy, 23);  // the character height leaves the cell larger
}

TEST_F(CanvasTest, TextIsPlacedFromItsTopLeftCorner) {
    QImage image = filled(120, 60, qRgb(255, 255, 255));
    QPainter painter(&image);
    QPainterCanvas canvas(painter, false);
    FontSpec spec;
    spec.height = -20;
    canvas.selectFont(spec);
    // Without a background only the strokes of the letters are dark, so the bounds found below are
    // those of the glyphs.
    canvas.setBkMode(BkMode::Transparent);
    canvas.textOut(20, 10, "HH");
    painter.end();

    // Starting values outside the image, so the first dark pixel sets all four; maxX stays at -1
    // if nothing was drawn. The threshold of 128 ignores the faint pixels at the edges of the
    // strokes.
    int minX = 1000, minY = 1000, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "no text drawn";
    // Capital H stands on the baseline, 17 pixels below the top of the cell, and is about 14
    // pixels tall at this size; it starts within the first character cell (12 pixels wide).
    EXPECT_NEAR(maxY, 10 + 17 - 1, 1);
    // The baseline is at 10 + 17 = 27, so a letter of 14 pixels starts at row 13 and ends at row
    // 26.
    EXPECT_NEAR(minY, 10 + 17 - 14, 2);
    EXPECT_GE(minX, 20);
    EXPECT_LT(minX, 20 + 4);
    // Two characters of 12 pixels end before x = 44.
    EXPECT_LT(maxX, 20 + 24);
}

TEST_F(CanvasTest, OpaqueTextFillsItsCellWithTheBackgroundColour) {
    QImage image = filled(120, 60, qRgb(255, 255, 255));
    QPainter painter(&image);
    QPainterCanvas canvas(painter, false);
    FontSpec spec;
    spec.height = -20;
    canvas.selectFont(spec);
    // The setters return the value they replace, so these three lines also check the defaults:
    // white background, black text, opaque mode.
    EXPECT_EQ(canvas.setBkColor(colors::lightGrey), colors::white);
    EXPECT_EQ(canvas.setTextColor(colors::red), colors::black);
    EXPECT_EQ(canvas.setBkMode(BkMode::Opaque), BkMode::Opaque);
    canvas.textOut(10, 5, "  7");
    painter.end();

    const QRgb grey = qRgb(192, 192, 192);
    // The cell is 36 x 23; the two spaces are pure background.
    EXPECT_EQ(image.pixel(10, 5), grey);
    // x = 33 is the last column of the two spaces, 10 + 2 * 12 - 1, and 27 the last row, 5 + 23 -
    // 1. The digit's cell starts at 34, where the search below begins.
    EXPECT_EQ(image.pixel(33, 27), grey);
    EXPECT_EQ(image.pixel(45, 27), grey);
    EXPECT_EQ(image.pixel(46, 27), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(45, 28), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(9, 5), qRgb(255, 255, 255));
    // Text edges are blended with the grey, so the search accepts a nearly pure red and needs just
    // one such pixel.
    bool red = false;
    for (int y = 5; y < 28; ++y)
        for (int x = 34; x < 46; ++x) red = red || (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 60);
    EXPECT_TRUE(red) << "the digit is drawn in the text colour";
}

TEST_F(CanvasTest, SelectFontAnswersThePreviousFont) {
    QImage image = filled(10, 10, kBackground);
    QPainter painter(&image);
    QPainterCanvas canvas(painter, false);
    FontSpec first;
    first.height = -48;
    FontSpec second;
    second.height = -20;
    second.weight = 700;
    // A new canvas reports a default FontSpec, so a caller can save the answer and select it again
    // later, as the third call does.
    EXPECT_EQ(canvas.selectFont(first), FontSpec{});
    EXPECT_EQ(canvas.selectFont(second), first);
    EXPECT_EQ(canvas.selectFont(first), second);
}

TEST_F(CanvasTest, CanvasLeavesThePainterAsItFoundIt) {
    QImage image = filled(10, 10, kBackground);
    QPainter painter(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(31);
    painter.setFont(font);
    painter.setPen(Qt::blue);
    {
        // The canvas lives in a scope of its own while the painter stays active, so the checks
        // below see the state left after the canvas is gone.
        QPainterCanvas canvas(painter, false);
        FontSpec spec;
        spec.height = -8;
        canvas.selectFont(spec);
        canvas.setTextColor(colors::red);
        canvas.textOut(0, 0, "A");
        canvas.drawFocusRect(0, 0, 5, 5);
    }
    EXPECT_EQ(painter.font().pixelSize(), 31);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::blue));
    // The focus frame inverts what lies below it; a mode left behind by it would spoil whatever is
    // painted next.
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
}

TEST_F(CanvasTest, PdfCanvasPrintsBitmapsTextAndFrames) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    Bitmap cell(48, 55);
    // Columns 38 to 40, both included, make a rail three pixels wide, or twelve once stretched by
    // four.
    cell.fillRect(38, 0, 40, 54);  // a power rail with its stub
    cell.fillRect(38, 23, 47, 24);
    {
        QPdfWriter writer(path);
        // At 300 dots per inch and without margins, one painter unit is one pixel of the page
        // rendered below at the same resolution, so positions can be used unchanged.
        writer.setResolution(300);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        ASSERT_TRUE(painter.isActive());
        QPainterCanvas canvas(painter, true);
        EXPECT_TRUE(canvas.isPrinting());
        canvas.fillSolidRect(0, 0, 1000, 300, colors::lightGrey);
        // 48 by 55 stretched by four is 192 by 220, so the cells join without a gap.
        for (int column = 0; column < 4; ++column) canvas.drawBitmap(cell, 96 + 192 * column, 5, 192, 220);
        canvas.drawFocusRect(10, 10, 100, 100);
        FontSpec spec;
        spec.height = -48;
        spec.weight = 700;
        canvas.selectFont(spec);
        // Measured on the printer: 0.6 em of 48 pixels per character.
        const TextSize size = canvas.textExtent("  7");
        EXPECT_NEAR(size.cx, 86, 1);
        EXPECT_NEAR(size.cy, 55, 1);
        canvas.textOut(100, 400, "  7");
    }
    // Writer and painter have left their scope by now, so the PDF is complete on disk.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));

    // Where poppler is installed, look at the printed page at the writer's resolution.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed; the page was not looked at";
    QProcess render;
    // With -singlefile the tool writes exactly page.png, without a page number in the name.
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                            QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // Bitmap row 40 (page row 5 + 160): the rail is 12 pixels wide at x 96 + 152 + 192 n, and the
    // grey under the bitmaps' white is still there.
    const int y = 165;
    for (int column = 0; column < 4; ++column) {
        const int rail = 96 + 192 * column + 38 * 4;
        // Six pixels in is the middle of the twelve wide rail. The limits leave room for smoothing
        // by the renderer.
        EXPECT_LT(qGray(page.pixel(rail + 6, y)), 64) << "rail of cell " << column;
        EXPECT_NEAR(qGray(page.pixel(rail - 20, y)), 192, 8) << "left of rail " << column;
        // rail + 30 is still inside the cell, which ends 40 pixels right of the rail's left edge.
        // The stub lies at page rows 97 to 104, well above row 165, so only grey is expected here.
        EXPECT_NEAR(qGray(page.pixel(rail + 30, y)), 192, 8) << "right of rail " << column;
    }
    // Below the grey area, which ends at row 300, and to the right of the printed text.
    EXPECT_GT(qGray(page.pixel(500, 600)), 240) << "paper outside the grey";
}

}  // namespace
