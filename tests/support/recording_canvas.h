#pragma once
// A Canvas that draws nothing and records every call in order, for tests of drawing code.
//
// Text metric, so tests can work out expected positions by hand: every byte is
// RecordingCanvas::kCharWidth (10) pixels wide, and a text is as high as the absolute value
// of the selected font's height (12 when the height is 0). textExtent("abc") with font height
// -20 is therefore {30, 20}.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"

struct CanvasCall {
    enum class Kind {
        DrawBitmap,
        DrawFocusRect,
        FillSolidRect,
        SelectFont,
        TextExtent,
        TextOut,
        SetTextColor,
        SetBkColor,
        SetBkMode,
    };

    Kind kind = Kind::DrawBitmap;
    // Bitmaps: the destination (right = left + width, bottom = top + height). Rectangles: as
    // passed. Texts: x, y in left, top; for textOut, right and bottom are the cell's far corner
    // by the canvas's metric.
    int left = 0, top = 0, right = 0, bottom = 0;
    const void* bitmap = nullptr;  // address of the Bitmap drawn
    int bitmapWidth = 0, bitmapHeight = 0;
    std::string text;
    // FillSolidRect: the fill; SetTextColor / SetBkColor: the new value.
    Color color;
    // The state the call works with; for a setter, the state it sets up.
    Color textColor;
    Color bkColor;
    BkMode bkMode = BkMode::Opaque;
    // SelectFont: the new font; any other call: the font selected at the time.
    FontSpec font;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

const char* KindName(CanvasCall::Kind kind);
std::string Describe(const CanvasCall& call);
// Lets gtest print a call when an expectation fails.
void PrintTo(const CanvasCall& call, std::ostream* os);

class RecordingCanvas : public Canvas {
public:
    static constexpr int kCharWidth = 10;
    static constexpr int kDefaultTextHeight = 12;

    explicit RecordingCanvas(bool printing = false) : m_printing(printing) {}

    void setPrinting(bool printing) { m_printing = printing; }
    bool isPrinting() const override { return m_printing; }

    void drawBitmap(const Bitmap& bitmap, int left, int top, int width, int height) override;
    void drawFocusRect(int left, int top, int right, int bottom) override;
    void fillSolidRect(int left, int top, int right, int bottom, Color color) override;

    FontSpec selectFont(const FontSpec& font) override;
    TextSize textExtent(std::string_view text) override;
    void textOut(int x, int y, std::string_view text) override;

    Color setTextColor(Color color) override;
    Color setBkColor(Color color) override;
    BkMode setBkMode(BkMode mode) override;
    Color textColor() const override { return m_textColor; }
    Color bkColor() const override { return m_bkColor; }
    BkMode bkMode() const override { return m_bkMode; }

    const FontSpec& font() const { return m_font; }

    // The metric above, for any font.
    static TextSize measure(std::string_view text, const FontSpec& font);

    const std::vector<CanvasCall>& calls() const { return m_calls; }
    // The recorded calls of one kind, in order.
    std::vector<CanvasCall> callsOf(CanvasCall::Kind kind) const;
    std::size_t count(CanvasCall::Kind kind) const;
    // Forgets the calls, keeps the state (font, colours, mode).
    void clearCalls() { m_calls.clear(); }
    // One line per call, for failure messages.
    std::string dump() const;

private:
    CanvasCall& record(CanvasCall::Kind kind);

    bool m_printing;
    FontSpec m_font;
    Color m_textColor = colors::black;
    Color m_bkColor = colors::white;
    BkMode m_bkMode = BkMode::Opaque;
    std::vector<CanvasCall> m_calls;
};
