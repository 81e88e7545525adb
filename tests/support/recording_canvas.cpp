/*
 * Each drawing call and each setter passes through record, which appends an entry stamped with the
 * current font, colours and mode; the method then fills in what is special to its kind. Setters
 * also change the state that later entries are stamped with. Tests read the entries back through
 * callsOf, count or dump, and Describe gives the text for dump and for gtest's messages.
 */
#include "support/recording_canvas.h"

#include <cstdlib>
#include <sstream>

#include "platform/bitmap.h"

namespace {
std::string colorText(Color c) {
    std::ostringstream out;
    out << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
    return out.str();
}
}  // namespace

const char* KindName(CanvasCall::Kind kind) {
    switch (kind) {
        case CanvasCall::Kind::DrawBitmap: return "drawBitmap";
        case CanvasCall::Kind::DrawFocusRect: return "drawFocusRect";
        case CanvasCall::Kind::FillSolidRect: return "fillSolidRect";
        case CanvasCall::Kind::SelectFont: return "selectFont";
        case CanvasCall::Kind::TextExtent: return "textExtent";
        case CanvasCall::Kind::TextOut: return "textOut";
        case CanvasCall::Kind::SetTextColor: return "setTextColor";
        case CanvasCall::Kind::SetBkColor: return "setBkColor";
        case CanvasCall::Kind::SetBkMode: return "setBkMode";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// Starts with the kind's name and adds only the fields that kind uses: a focus rectangle from (1,
// 2) to (11, 22) reads "drawFocusRect (1,2)-(11,22)".
std::string Describe(const CanvasCall& call) {
    std::ostringstream out;
    out << KindName(call.kind);
    switch (call.kind) {
        case CanvasCall::Kind::DrawBitmap:
            out << " " << call.bitmapWidth << "x" << call.bitmapHeight << " bitmap at (" << call.left << ","
                << call.top << ") size " << call.width() << "x" << call.height();
            break;
        case CanvasCall::Kind::DrawFocusRect:
        case CanvasCall::Kind::FillSolidRect:
            out << " (" << call.left << "," << call.top << ")-(" << call.right << "," << call.bottom << ")";
            if (call.kind == CanvasCall::Kind::FillSolidRect) out << " " << colorText(call.color);
            break;
        case CanvasCall::Kind::SelectFont:
            out << " \"" << call.font.face << "\" height " << call.font.height << " weight " << call.font.weight;
            break;
        case CanvasCall::Kind::TextExtent: out << " \"" << call.text << "\""; break;
        case CanvasCall::Kind::TextOut:
            // The background colour is printed only in opaque mode, where it matters to the
            // result.
            out << " \"" << call.text << "\" at (" << call.left << "," << call.top << ") font height "
                << call.font.height << " " << colorText(call.textColor)
                << (call.bkMode == BkMode::Opaque ? " opaque on " + colorText(call.bkColor) : " transparent");
            break;
        case CanvasCall::Kind::SetTextColor:
        case CanvasCall::Kind::SetBkColor: out << " " << colorText(call.color); break;
        case CanvasCall::Kind::SetBkMode: out << (call.bkMode == BkMode::Opaque ? " opaque" : " transparent"); break;
    }
    return out.str();
}

void PrintTo(const CanvasCall& call, std::ostream* os) {
    *os << Describe(call);
}

// Counts bytes, not characters: a letter that takes two bytes in UTF-8 is 20 pixels wide. The
// height's sign is dropped, so -20 and 20 measure alike.
TextSize RecordingCanvas::measure(std::string_view text, const FontSpec& font) {
    const int height = font.height == 0 ? kDefaultTextHeight : std::abs(font.height);
    return TextSize{static_cast<int>(text.size()) * kCharWidth, height};
}

// The returned reference points into m_calls and holds only until the next record, which may move
// the entries, so callers fill it in at once.
CanvasCall& RecordingCanvas::record(CanvasCall::Kind kind) {
    CanvasCall& call = m_calls.emplace_back();
    call.kind = kind;
    call.textColor = m_textColor;
    call.bkColor = m_bkColor;
    call.bkMode = m_bkMode;
    call.font = m_font;
    return call;
}

void RecordingCanvas::drawBitmap(const Bitmap& bitmap, int left, int top, int width, int height) {
    CanvasCall& call = record(CanvasCall::Kind::DrawBitmap);
    call.left = left;
    call.top = top;
    call.right = left + width;
    call.bottom = top + height;
    // Only the address is kept, for comparing with a bitmap the test knows; the size is copied so
    // that Describe need not touch the bitmap.
    call.bitmap = &bitmap;
    call.bitmapWidth = bitmap.width();
    call.bitmapHeight = bitmap.height();
}

void RecordingCanvas::drawFocusRect(int left, int top, int right, int bottom) {
    CanvasCall& call = record(CanvasCall::Kind::DrawFocusRect);
    call.left = left;
    call.top = top;
    call.right = right;
    call.bottom = bottom;
}

void RecordingCanvas::fillSolidRect(int left, int top, int right, int bottom, Color color) {
    CanvasCall& call = record(CanvasCall::Kind::FillSolidRect);
    call.left = left;
    call.top = top;
    call.right = right;
    call.bottom = bottom;
    call.color = color;
}

FontSpec RecordingCanvas::selectFont(const FontSpec& font) {
    CanvasCall& call = record(CanvasCall::Kind::SelectFont);
    // The stamp still holds the old font here, as m_font changes only below; this puts the new one
    // in the entry.
    call.font = font;
    FontSpec previous = m_font;
    m_font = font;
    return previous;
}

// Recorded too, so measuring shows up in the call order. The entry's rectangle stays zero; the
// size goes only to the caller.
TextSize RecordingCanvas::textExtent(std::string_view text) {
    CanvasCall& call = record(CanvasCall::Kind::TextExtent);
    call.text = std::string(text);
    return measure(text, m_font);
}

// "abc" at (5, 7) with font height -20 measures 30 by 20, so right is 35 and bottom 27.
void RecordingCanvas::textOut(int x, int y, std::string_view text) {
    CanvasCall& call = record(CanvasCall::Kind::TextOut);
    const TextSize size = measure(text, m_font);
    call.left = x;
    call.top = y;
    call.right = x + size.cx;
    call.bottom = y + size.cy;
    call.text = std::string(text);
}

// The state changes before record, so the entry's textColor is already the new value. The old one
// is returned for the caller to restore, and restoring it adds another entry.
Color RecordingCanvas::setTextColor(Color color) {
    Color previous = m_textColor;
    m_textColor = color;
    record(CanvasCall::Kind::SetTextColor).color = color;
    return previous;
}

Color RecordingCanvas::setBkColor(Color color) {
    Color previous = m_bkColor;
    m_bkColor = color;
    record(CanvasCall::Kind::SetBkColor).color = color;
    return previous;
}

// No field to fill in: the stamp made by record already carries the new mode.
BkMode RecordingCanvas::setBkMode(BkMode mode) {
    BkMode previous = m_bkMode;
    m_bkMode = mode;
    record(CanvasCall::Kind::SetBkMode);
    return previous;
}

// Returns copies, which outlast clearCalls and further recording.
std::vector<CanvasCall> RecordingCanvas::callsOf(CanvasCall::Kind kind) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& call : m_calls)
        if (call.kind == kind) out.push_back(call);
    return out;
}

std::size_t RecordingCanvas::count(CanvasCall::Kind kind) const {
    std::size_t n = 0;
    for (const CanvasCall& call : m_calls) n += call.kind == kind ? 1 : 0;
    return n;
}

// Each line ends in a newline, the last one as well; with no calls the result is empty.
std::string RecordingCanvas::dump() const {
    std::string out;
    for (const CanvasCall& call : m_calls) out += Describe(call) + "\n";
    return out;
}
