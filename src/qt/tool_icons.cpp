/*
 * Draws the toolbar pictures in code and hands them out by id as QImage or QIcon. ToolImage asks
 * CommandImage first and turns to ElementImage only when that gives a null image, so an id known
 * to both gets the command's picture. Each picture starts on a fresh transparent Pix, whose
 * strokes all end in dot(), where points outside the canvas are dropped. An id that neither side
 * knows yields a null image and then an empty icon.
 */
#include "qt/tool_icons.h"

#include <QColor>
#include <QPainter>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/command_ids.h"
#include "model/element_kinds.h"

namespace {

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kBlue(0, 0, 192);
const QColor kGreen(0, 150, 0);
const QColor kRed(200, 0, 0);
const QColor kYellow(230, 190, 40);
const QColor kGrey(128, 128, 128);

// A small pixel canvas with the few strokes the pictures need.
class Pix {
public:
    // A new QImage has undefined pixels, hence the fill. The pictures use columns 0 to 15 and rows
    // 0 to 14, and a smaller canvas would clip them silently.
    Pix() : m_image(kToolImageWidth, kToolImageHeight, QImage::Format_ARGB32) { m_image.fill(Qt::transparent); }

    void dot(int x, int y, const QColor& c = kInk) {
        if (x >= 0 && y >= 0 && x < kToolImageWidth && y < kToolImageHeight) m_image.setPixelColor(x, y, c);
    }
    // Both corners belong to the rectangle, so fill(3, 1, 9, 1) is a row of seven pixels. If x1 is
    // below x0 or y1 below y0, nothing is drawn.
    void fill(int x0, int y0, int x1, int y1, const QColor& c = kInk) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) dot(x, y, c);
    }
    void frame(int x0, int y0, int x1, int y1, const QColor& c = kInk) {
        fill(x0, y0, x1, y0, c);
        fill(x0, y1, x1, y1, c);
        fill(x0, y0, x0, y1, c);
        fill(x1, y0, x1, y1, c);
    }
    // Bresenham's line with both end points drawn; dy is kept negative so that one error term
    // serves every direction. From (9, 1) to (12, 4), dx is 3, dy is -3 and err starts at 0. Both
    // tests then pass, x and y each move by one, and err is back at 0, which gives a clean
    // diagonal.
    void line(int x0, int y0, int x1, int y1, const QColor& c = kInk) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            dot(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            // Taken once before err changes, so that both tests judge the same error.
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // Capital letters of a 5-pixel-high font (3 wide, M and W 5, N 4), one blank column
    // between them, from (x, y).
    void text(std::string_view s, int x, int y, const QColor& c = kInk) {
        for (char ch : s) {
            const Glyph& g = GlyphOf(ch);
            // The leftmost column is the highest of the glyph's `width` bits. A row value of 6 at
            // width 3 is binary 110, which sets columns 0 and 1 and leaves column 2 empty.
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < g.width; ++col)
                    if (g.rows[static_cast<std::size_t>(row)] & (1 << (g.width - 1 - col))) dot(x + col, y + row, c);
            x += g.width + 1;
        }
    }
    // Every letter adds its width and a gap, and the gap after the last one is taken off again:
    // "LBL" is 3 * 4 - 1 = 11 pixels wide.
    static int textWidth(std::string_view s) {
        int width = 0;
        for (char ch : s) width += GlyphOf(ch).width + 1;
        return width > 0 ? width - 1 : 0;
    }
    // An odd pixel left over goes to the right: with 5 columns to spare the text starts at column
    // 2.
    void centredText(std::string_view s, int y, const QColor& c = kInk) {
        text(s, (kToolImageWidth - textWidth(s)) / 2, y, c);
    }

    // A sheet of paper with a folded corner.
    void page() {
        // The paper goes down first, since the ink strokes run along its edge and would otherwise
        // be covered.
        fill(3, 1, 11, 13, kPaper);
        fill(3, 1, 9, 1);
        fill(3, 1, 3, 13);
        fill(3, 13, 12, 13);
        fill(12, 4, 12, 13);
        line(9, 1, 12, 4);
        fill(9, 1, 9, 4);
        fill(9, 4, 12, 4);
    }
    // Each column away from the tip is one pixel longer at both ends. Size 5 gives columns of 1,
    // 3, 5, 7 and 9 pixels, from tipX to tipX + 4.
    void triangleLeft(int tipX, int cy, int size, const QColor& c = kInk) {
        for (int i = 0; i < size; ++i) fill(tipX + i, cy - i, tipX + i, cy + i, c);
    }
    void triangleRight(int tipX, int cy, int size, const QColor& c = kInk) {
        for (int i = 0; i < size; ++i) fill(tipX - i, cy - i, tipX - i, cy + i, c);
    }

    const QImage& image() const { return m_image; }

private:
    // Rows run from top to bottom, and only the lowest `width` bits of each are drawn.
    struct Glyph {
        int width;
        std::array<uint8_t, 5> rows;
    };
    static const Glyph& GlyphOf(char ch) {
        // Indexed by ch - 'A', so the entries must stay in alphabetical order.
        static const Glyph letters[26] = {
            {3, {2, 5, 7, 5, 5}},       {3, {6, 5, 6, 5, 6}},      {3, {3, 4, 4, 4, 3}},  {3, {6, 5, 5, 5, 6}},
            {3, {7, 4, 6, 4, 7}},       {3, {7, 4, 6, 4, 4}},      {3, {3, 4, 5, 5, 3}},  {3, {5, 5, 7, 5, 5}},
            {3, {7, 2, 2, 2, 7}},       {3, {1, 1, 1, 5, 2}},      {3, {5, 5, 6, 5, 5}},  {3, {4, 4, 4, 4, 7}},
            {5, {17, 27, 21, 17, 17}},  {4, {9, 13, 11, 9, 9}},    {3, {2, 5, 5, 5, 2}},  {3, {6, 5, 6, 4, 4}},
            {3, {2, 5, 5, 6, 3}},       {3, {6, 5, 6, 5, 5}},      {3, {3, 4, 2, 1, 6}},  {3, {7, 2, 2, 2, 2}},
            {3, {5, 5, 5, 5, 7}},       {3, {5, 5, 5, 5, 2}},      {5, {17, 17, 21, 27, 17}}, {3, {5, 5, 2, 5, 5}},
            {3, {5, 5, 2, 2, 2}},       {3, {7, 1, 2, 4, 7}}};
        static const Glyph blank{3, {}};
        // Anything but a capital, such as a space, a digit or a small letter, takes up three empty
        // columns.
        if (ch >= 'A' && ch <= 'Z') return letters[ch - 'A'];
        return blank;
    }

    QImage m_image;
};

// ---- element palettes ----

// The rung line through the middle, as the element symbols have it.
void RungLine(Pix& p, int x0, int x1) { p.fill(x0, 7, x1, 7); }

// A block: its frame with the mnemonic inside, split over two lines when long.
QImage BlockImage(std::string_view mnemonic) {
    Pix p;
    p.frame(0, 0, 15, 14);
    // Three letters of width 3 fill 11 columns. A longer mnemonic is split with the larger half on
    // top: five letters give half = 3, so three above and two below.
    if (mnemonic.size() <= 3) {
        p.centredText(mnemonic, 5);
    } else {
        const std::size_t half = (mnemonic.size() + 1) / 2;
        p.centredText(mnemonic.substr(0, half), 2);
        p.centredText(mnemonic.substr(half), 8);
    }
    return p.image();
}

// Each bit of `mask` is one arm from the centre at (7, 7), so 11 = 1 + 2 + 8 draws left, up and
// down. The centre is thickened when more than one bit is set, except for the straight runs 5
// (left and right) and 10 (up and down).
QImage BranchImage(int mask) {
    Pix p;
    if (mask & 1) p.fill(0, 7, 8, 7);   // left
    if (mask & 2) p.fill(7, 0, 7, 7);   // up
    if (mask & 4) p.fill(7, 7, 15, 7);  // right
    if (mask & 8) p.fill(7, 7, 7, 14);  // down
    // Thicker where the line meets the centre, so a tee reads as a junction.
    if ((mask & (mask - 1)) != 0 && mask != 5 && mask != 10) p.fill(6, 6, 8, 8);
    return p.image();
}

QImage NullImage() {
    Pix p;
    // An empty cell: a dotted outline.
    for (int x = 1; x <= 14; x += 2) {
        p.dot(x, 1);
        p.dot(x, 13);
    }
    for (int y = 1; y <= 13; y += 2) {
        p.dot(1, y);
        p.dot(14, y);
    }
    return p.image();
}

// All contact types share the rung ends and the two upright bars; 16001 is just that, and the
// others add a mark in the gap.
QImage ContactImage(int type) {
    Pix p;
    RungLine(p, 0, 4);
    RungLine(p, 11, 15);
    p.fill(4, 2, 4, 12);
    p.fill(11, 2, 11, 12);
    if (type == 16002) p.line(4, 12, 11, 2);
    // 16003 and 16004 have the same shaft and differ in the head. Bars that widen from row 4 to
    // row 5 make an arrow pointing up; bars that narrow from row 9 to row 10 make one pointing
    // down.
    if (type == 16003) {
        p.fill(7, 3, 8, 11);
        p.fill(6, 4, 9, 4);
        p.fill(5, 5, 10, 5);
    }
    if (type == 16004) {
        p.fill(7, 3, 8, 11);
        p.fill(6, 10, 9, 10);
        p.fill(5, 9, 10, 9);
    }
    return p.image();
}

// 16005 is the bare pair of brackets, and 16006 adds a slash between them.
QImage CoilImage(int type) {
    Pix p;
    RungLine(p, 0, 3);
    RungLine(p, 12, 15);
    // "(" and ")"
    p.fill(5, 2, 5, 3);
    p.fill(4, 4, 4, 10);
    p.fill(5, 11, 5, 12);
    p.fill(10, 2, 10, 3);
    p.fill(11, 4, 11, 10);
    p.fill(10, 11, 10, 12);
    if (type == 16006) p.line(5, 12, 10, 2);
    return p.image();
}

// JCS, JCR, MCS, MCR: the mnemonic in a box on the rung line.
QImage BoxedFlowImage(std::string_view mnemonic) {
    Pix p;
    p.frame(0, 3, 15, 11);
    // Must come before the text, which it would otherwise cover. BlockImage, in contrast, leaves
    // its inside transparent.
    p.fill(1, 4, 14, 10, kPaper);
    p.centredText(mnemonic, 5);
    return p.image();
}

// JSR, RET, END: the mnemonic between wide brackets.
QImage BracketFlowImage(std::string_view mnemonic) {
    Pix p;
    p.fill(1, 3, 1, 11);
    p.dot(2, 2);
    p.dot(2, 12);
    p.fill(14, 3, 14, 11);
    p.dot(13, 2);
    p.dot(13, 12);
    p.centredText(mnemonic, 5);
    return p.image();
}

QImage LabelImage() {
    Pix p;
    p.fill(0, 2, 0, 12);
    p.fill(15, 2, 15, 12);
    p.centredText("LBL", 5);
    return p.image();
}

QImage ElementImage(int type) {
    const ElementKind* kind = FindElementKind(type);
    // Past this point `kind` is valid, so the branches below may use its mnemonic.
    if (!kind) return {};
    if (type == elementtype::kNull) return NullImage();
    // The offset from 13200 is the arm mask itself: 13203 gives 3, a corner joining left and up.
    // 13200 has no arms and is kept out of this branch.
    if (type > 13200 && type <= 13215) return BranchImage(type - 13200);
    if (type >= 16001 && type <= 16004) return ContactImage(type);
    if (type == 16005 || type == 16006) return CoilImage(type);
    if (type >= 16013 && type <= 16016) return BoxedFlowImage(kind->mnemonic);
    if (type == 16017 || type == 16019 || type == 16020) return BracketFlowImage(kind->mnemonic);
    if (type == 16018) return LabelImage();
    // A kind without a picture of its own shows its mnemonic in a frame, so a newly added kind
    // gets an icon without a change here.
    return BlockImage(kind->mnemonic);
}

// ---- main toolbar ----

QImage CommandImage(int id) {
    using namespace cmd;
    Pix p;
    // Strokes are painted in order and later ones cover earlier ones, so backgrounds come first in
    // each case.
    switch (id) {
        case FileNew: p.page(); break;
        case FileOpen:
            p.fill(1, 4, 5, 4, kInk);
            p.fill(1, 5, 13, 12, kYellow);
            p.frame(1, 5, 13, 12);
            p.fill(1, 4, 5, 4);
            p.line(4, 8, 14, 8);
            p.line(14, 8, 12, 12);
            break;
        case FileSave:
            p.fill(1, 1, 14, 13, kBlue);
            p.fill(4, 1, 11, 5, kPaper);
            p.fill(4, 9, 11, 13, kGrey);
            p.fill(8, 10, 9, 12, kInk);
            break;
        case PreviousPage: p.triangleLeft(5, 7, 5); break;
        case NextPage: p.triangleRight(10, 7, 5); break;
        case PreviousView:
            p.triangleLeft(2, 7, 5);
            p.triangleLeft(8, 7, 5);
            break;
        case NextView:
            p.triangleRight(7, 7, 5);
            p.triangleRight(13, 7, 5);
            break;
        case FirstPage:
            p.fill(3, 2, 4, 12);
            p.triangleLeft(6, 7, 5);
            break;
        case LastPage:
            p.triangleRight(9, 7, 5);
            p.fill(11, 2, 12, 12);
            break;
        case InsertPage:
            p.page();
            p.fill(5, 8, 10, 9, kGreen);
            p.fill(7, 6, 8, 11, kGreen);
            break;
        case DeletePage:
            p.page();
            // Each diagonal is drawn twice, one column apart, to make it two pixels thick.
            p.line(5, 6, 10, 11, kRed);
            p.line(6, 6, 11, 11, kRed);
            p.line(10, 6, 5, 11, kRed);
            p.line(11, 6, 6, 11, kRed);
            break;
        case EditPage:
            p.page();
            p.line(5, 11, 11, 5, kYellow);
            p.line(6, 11, 12, 5, kYellow);
            p.dot(5, 12);
            break;
        case FillElement:
            // Both rails and a row filled across.
            p.fill(1, 1, 1, 13);
            p.fill(14, 1, 14, 13);
            p.fill(2, 7, 13, 7);
            for (int x = 3; x <= 12; x += 3) p.fill(x, 5, x, 9);
            break;
        case Connect:
            p.frame(0, 2, 5, 7);
            p.frame(10, 2, 15, 7);
            p.fill(2, 8, 3, 10);
            p.fill(12, 8, 13, 10);
            p.fill(2, 10, 13, 11);
            break;
        case Run: p.triangleRight(12, 7, 7, kGreen); break;
        case SingleStep:
            p.triangleRight(9, 7, 6, kBlue);
            p.fill(11, 1, 12, 13);
            break;
        case Monitor:
            p.fill(0, 1, 15, 13, kInk);
            // Neighbouring strokes share their corner pixel, so the trace runs unbroken from
            // column 2 to column 13.
            p.fill(2, 9, 4, 9, kGreen);
            p.fill(4, 4, 4, 9, kGreen);
            p.fill(4, 4, 8, 4, kGreen);
            p.fill(8, 4, 8, 9, kGreen);
            p.fill(8, 9, 11, 9, kGreen);
            p.fill(11, 4, 11, 9, kGreen);
            p.fill(11, 4, 13, 4, kGreen);
            break;
        case Information:
            // Two overlapping rectangles, one taller and one wider, pass for a disc with stepped
            // corners.
            p.fill(4, 0, 11, 14, kBlue);
            p.fill(2, 2, 13, 12, kBlue);
            p.fill(7, 3, 8, 4, kPaper);
            p.fill(7, 6, 8, 11, kPaper);
            p.fill(6, 6, 6, 6, kPaper);
            p.fill(6, 11, 9, 11, kPaper);
            break;
        case Download:
            p.fill(6, 0, 9, 5, kBlue);
            // The arrow head loses a pixel at each end per row, from columns 4 to 11 in row 6 down
            // to columns 7 and 8 in row 9.
            for (int i = 0; i < 4; ++i) p.fill(4 + i, 6 + i, 11 - i, 6 + i, kBlue);
            p.fill(2, 11, 13, 13);
            for (int x = 3; x <= 12; x += 3) p.dot(x, 14);
            break;
        case AppAbout:
            // A question mark.
            p.fill(5, 1, 10, 2);
            p.fill(10, 2, 11, 6);
            p.fill(4, 2, 5, 4);
            p.fill(7, 6, 10, 7);
            p.fill(7, 7, 8, 9);
            p.fill(7, 11, 8, 13);
            break;
        // The null image is the signal for ToolImage to try the element pictures, so the blank
        // canvas must not be returned here.
        default: return {};
    }
    return p.image();
}

}  // namespace

QImage ToolImage(int id) {
    QImage image = CommandImage(id);
    if (image.isNull()) image = ElementImage(id);
    return image;
}

// QPixmap needs a running QGuiApplication, so call this only once the application object exists;
// ToolImage works on QImage alone.
QIcon ToolIcon(int id) {
    const QImage image = ToolImage(id);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
