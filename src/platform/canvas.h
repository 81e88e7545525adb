#pragma once
// Drawing surface with the semantics the ladder drawing code was designed for: positions in
// device pixels, text placed from its top-left corner, 1-bit bitmaps combined the "AND" way
// (black pixels are added, white pixels leave what is there), an inverting focus frame.

#include <cstdint>
#include <string>
#include <string_view>

class Bitmap;

struct Color {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color black{0, 0, 0};
inline constexpr Color white{255, 255, 255};
inline constexpr Color lightGrey{192, 192, 192};
inline constexpr Color green{0, 255, 0};
inline constexpr Color liveGreen{0, 255, 128};
inline constexpr Color red{255, 0, 0};
}  // namespace colors

// A font as the drawing code asks for it: a negative height is the character height in pixels,
// a positive one the cell height; weight 400 normal, 700 bold.
struct FontSpec {
    int height = -12;
    int width = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    int pitchAndFamily = 0;
    std::string face = "Courier New";
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct TextSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TextSize&, const TextSize&) = default;
};

enum class BkMode { Transparent = 1, Opaque = 2 };

class Canvas {
public:
    virtual ~Canvas() = default;

    // True when the surface is a printer page (drawing then uses the print scale).
    virtual bool isPrinting() const = 0;

    // Stretches the whole bitmap onto the destination rectangle, painting only its black pixels.
    virtual void drawBitmap(const Bitmap& bitmap, int left, int top, int width, int height) = 0;
    // Dotted frame that inverts the pixels under it: drawing it twice restores them.
    virtual void drawFocusRect(int left, int top, int right, int bottom) = 0;
    // Fills left..right-1, top..bottom-1.
    virtual void fillSolidRect(int left, int top, int right, int bottom, Color color) = 0;

    // Selects a font and answers the one that was selected before.
    virtual FontSpec selectFont(const FontSpec& font) = 0;
    // Extent of an 8-bit text in the selected font, measured as the target device would.
    virtual TextSize textExtent(std::string_view text) = 0;
    // Draws an 8-bit text with its top-left corner at x, y.
    virtual void textOut(int x, int y, std::string_view text) = 0;

    // Each setter answers the previous value.
    virtual Color setTextColor(Color color) = 0;
    virtual Color setBkColor(Color color) = 0;
    virtual BkMode setBkMode(BkMode mode) = 0;
    virtual Color textColor() const = 0;
    virtual Color bkColor() const = 0;
    virtual BkMode bkMode() const = 0;
};
