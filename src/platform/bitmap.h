#pragma once
// A 1-bit bitmap (black lines on white) and the few drawing primitives the element symbols need.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isNull() const { return m_width == 0 || m_height == 0; }

    bool isBlack(int x, int y) const;
    void setBlack(int x, int y);  // ignores pixels outside the bitmap

    // Inclusive rectangle of black pixels, clipped to the bitmap.
    void fillRect(int x0, int y0, int x1, int y1);
    // A straight stroke from (x0, y0) to (x1, y1), `thickness` pixels across.
    void line(int x0, int y0, int x1, int y1, int thickness);
    // Capital letters and digits of the built-in serif-less 7 x 9 font, centred on cx, with
    // their top at y.
    void text(std::string_view text, int cx, int y);

    // Rows of '#' (black) and '.' (white): handy in tests and for looking at a symbol.
    std::string toAscii() const;
    int blackCount() const;

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;  // one byte per pixel, 1 = black
};
