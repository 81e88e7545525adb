#include "model/symbol_bitmaps.h"

#include <cmath>
#include <map>
#include <string>

namespace {
constexpr int W = 48, H = 55;

Bitmap cell() { return Bitmap(W, H); }

// The horizontal rung line at rows 23-24 between two x positions (inclusive).
void rungLine(Bitmap& b, int x0, int x1) { b.fillRect(x0, 23, x1, 24); }

// Branch piece: half-lines through the centre for each side in the mask (1 left, 2 up,
// 4 right, 8 down).
Bitmap branch(int mask) {
    Bitmap b = cell();
    if (mask & 1) b.fillRect(0, 23, 24, 24);
    if (mask & 2) b.fillRect(23, 0, 24, 24);
    if (mask & 4) b.fillRect(23, 23, 47, 24);
    if (mask & 8) b.fillRect(23, 23, 24, 54);
    return b;
}

Bitmap rail(int x0, int x1, int stubFrom, int stubTo, bool connected) {
    Bitmap b = cell();
    b.fillRect(x0, 0, x1, H - 1);
    if (connected) b.fillRect(stubFrom, 23, stubTo, 24);
    return b;
}

// A curved bracket 3 pixels thick over rows 13-34; `bulge` is the outermost x at the middle
// rows, `depth` how far the ends curve inwards, `dir` -1 for a left "(" and +1 for a right ")".
void bracket(Bitmap& b, int bulge, int depth, int dir) {
    for (int y = 13; y <= 34; ++y) {
        const double t = (y - 23.5) / 10.5;
        const int inward = static_cast<int>(std::lround(depth * t * t));
        const int outer = bulge - dir * inward;  // inward means toward the centre
        for (int k = 0; k < 3; ++k) b.setBlack(outer + (dir < 0 ? k : -k), y);
    }
}

Bitmap contact(bool crossed) {
    Bitmap b = cell();
    rungLine(b, 0, 19);
    rungLine(b, 28, 47);
    b.fillRect(17, 12, 19, 35);
    b.fillRect(28, 12, 30, 35);
    if (crossed) b.line(11, 35, 36, 12, 3);
    return b;
}

Bitmap oneShot(bool up) {
    Bitmap b = cell();
    rungLine(b, 0, 17);
    rungLine(b, 30, 47);
    b.fillRect(15, 12, 17, 35);
    b.fillRect(30, 12, 32, 35);
    b.fillRect(23, 12, 24, 35);
    // Arrow head: widens by one pixel on each side per row over ten rows.
    for (int i = 0; i <= 9; ++i) {
        const int y = up ? 12 + i : 35 - i;
        const int half = i / 2;
        b.fillRect(23 - half, y, 24 + half, y);
    }
    return b;
}

Bitmap coil(bool crossed) {
    Bitmap b = cell();
    rungLine(b, 0, 15);
    rungLine(b, 32, 47);
    bracket(b, 13, 3, -1);
    bracket(b, 34, 3, +1);
    if (crossed) b.line(12, 34, 35, 13, 3);
    return b;
}

Bitmap boxedText(const char* text) {
    Bitmap b = cell();
    rungLine(b, 0, 7);
    rungLine(b, 40, 47);
    b.fillRect(6, 13, 41, 14);
    b.fillRect(6, 33, 41, 34);
    b.fillRect(6, 13, 7, 34);
    b.fillRect(40, 13, 41, 34);
    b.text(text, 24, 19);
    return b;
}

Bitmap bracketedText(const char* text) {
    Bitmap b = cell();
    rungLine(b, 0, 5);
    rungLine(b, 42, 47);
    bracket(b, 3, 4, -1);
    bracket(b, 44, 4, +1);
    b.text(text, 24, 19);
    return b;
}

Bitmap label() {
    Bitmap b = cell();
    rungLine(b, 0, 6);
    rungLine(b, 41, 47);
    b.fillRect(5, 13, 6, 34);
    b.fillRect(41, 13, 42, 34);
    b.text("LBL", 24, 19);
    return b;
}

// Block frame, 96 x 110: a rectangle with 2-pixel lines and 10-pixel stubs to the edges.
Bitmap frame(bool leftLower, bool rightLower) {
    Bitmap b(96, 110);
    b.fillRect(8, 6, 87, 7);
    b.fillRect(8, 102, 87, 103);
    b.fillRect(8, 6, 9, 103);
    b.fillRect(86, 6, 87, 103);
    b.fillRect(0, 23, 9, 24);
    b.fillRect(86, 23, 95, 24);
    if (leftLower) b.fillRect(0, 78, 9, 79);
    if (rightLower) b.fillRect(86, 78, 95, 79);
    return b;
}

std::map<int, Bitmap> buildAll() {
    std::map<int, Bitmap> m;
    for (int mask : {3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}) m[13200 + mask] = branch(mask);
    m[13200] = cell();
    m[13216] = cell();
    m[13220] = cell();
    m[13221] = rail(38, 40, 38, 47, false);
    m[13222] = rail(38, 40, 38, 47, true);
    m[13223] = rail(7, 9, 0, 9, false);
    m[13224] = rail(7, 9, 0, 9, true);
    m[16001] = contact(false);
    m[16002] = contact(true);
    m[16003] = oneShot(true);
    m[16004] = oneShot(false);
    m[16005] = coil(false);
    m[16006] = coil(true);
    m[16013] = boxedText("JCS");
    m[16014] = boxedText("JCR");
    m[16015] = boxedText("MCS");
    m[16016] = boxedText("MCR");
    m[16017] = bracketedText("JSR");
    m[16018] = label();
    m[16019] = bracketedText("RET");
    m[16020] = bracketedText("END");
    m[kTimerFrameBitmap] = frame(false, true);
    m[kCounterFrameBitmap] = frame(true, true);
    m[kFlipFlopFrameBitmap] = frame(true, false);
    return m;
}
}  // namespace

const Bitmap* SymbolBitmap(int id) {
    static const std::map<int, Bitmap> all = buildAll();
    auto it = all.find(id);
    return it == all.end() ? nullptr : &it->second;
}
