#include "model/block_drawing.h"

#include <cstdio>
#include <string>

#include "app/ladder_app.h"
#include "model/basic_elm.h"
#include "model/symbol_bitmaps.h"
#include "platform/canvas.h"

namespace {

struct BlockKind {
    const char* title;
    int frameBitmap;
    bool timeBaseLine;
};

constexpr BlockKind kBlockKinds[] = {
    {"TON", kTimerFrameBitmap, true},    {"TOF", kTimerFrameBitmap, true},    {"TSS", kTimerFrameBitmap, true},
    {"TRT", kCounterFrameBitmap, true},  {"UCT", kCounterFrameBitmap, false}, {"DCT", kCounterFrameBitmap, false},
};

// Distances inside the block; the print ones are in paper pixels at the image ratio s.
struct BlockLayout {
    int titleOffset;   // from the block's top to the title
    int underTitle;    // between the title and the first line
    int indent;        // of the labels
    int valueRight;    // where the values end, from the block's left
    int betweenLines;
};

BlockLayout LayoutOn(const Canvas& dc) {
    const int s = cellgeo::ScaleOf(dc);
    if (dc.isPrinting()) return {10 * s, 10, 13 * s, 80 * s, 3};
    return {10, 1, 13, 80, 0};
}

std::string Decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// An item's entry of a live table; items outside 1..128 have none.
bool HasLiveEntry(int number) { return number >= 1 && number <= tctable::kItems; }

class BlockPainter {
public:
    BlockPainter(Canvas& dc, int left, const BlockLayout& layout) : m_dc(dc), m_left(left), m_layout(layout) {}

    // The label at the indent and the value ending at the value edge, on the line at y; answers
    // the value's height.
    int line(int y, const char* label, const std::string& value) {
        m_dc.textOut(m_left + m_layout.indent, y, label);
        return rightAligned(y, value);
    }
    int rightAligned(int y, const std::string& text) {
        const TextSize size = m_dc.textExtent(text);
        m_dc.textOut(m_left + m_layout.valueRight - size.cx, y, text);
        return size.cy;
    }

private:
    Canvas& m_dc;
    int m_left;
    const BlockLayout& m_layout;
};

}  // namespace

const char* TimeBaseText(int timeBase) { return timeBase == 0 ? "0.1S" : "1S"; }

void DrawBlock(CBasicElm& element, bool focus, int kind, int number, int timeBase, int preset, int accumulated,
               int column, int row, Canvas* dc) {
    if (!dc || kind < 0 || kind >= static_cast<int>(std::size(kBlockKinds))) return;
    const BlockKind& k = kBlockKinds[kind];
    if (focus) element.DrawFocus(column, row, dc);

    const cellgeo::CellRect cell = cellgeo::CellRectOn(*dc, column, row);
    const int width = 2 * cell.width;
    if (const Bitmap* frame = SymbolBitmap(k.frameBitmap))
        dc->drawBitmap(*frame, cell.left, cell.top, width, 2 * cell.height);

    const BlockLayout layout = LayoutOn(*dc);
    const bool live = theApp.m_bMonitorOn != 0;
    const bool hasEntry = HasLiveEntry(number);
    const std::size_t index = hasEntry ? static_cast<std::size_t>(number - 1) : 0;

    // Title on green while the item is timing, on grey otherwise.
    const bool timing = live && hasEntry && (theApp.m_wTCImage[index] & tctable::kTiming) != 0;
    dc->setBkMode(BkMode::Opaque);
    const Color previousBk = dc->setBkColor(timing ? colors::green : colors::lightGrey);
    const TextSize title = dc->textExtent(k.title);
    const int titleY = cell.top + layout.titleOffset;
    dc->textOut(cell.left + (width - title.cx) / 2, titleY, k.title);
    dc->setBkColor(previousBk);
    dc->setBkMode(BkMode::Transparent);

    BlockPainter painter(*dc, cell.left, layout);
    int y = titleY + title.cy + layout.underTitle;
    y += painter.line(y, "TC:", Decimal(number)) + layout.betweenLines;
    if (k.timeBaseLine) y += painter.line(y, "TB:", TimeBaseText(timeBase)) + layout.betweenLines;

    // While monitoring the values stand on grey; the blanks clear what an earlier refresh drew.
    Color valuesPreviousBk{};
    if (live) {
        dc->setBkMode(BkMode::Opaque);
        valuesPreviousBk = dc->setBkColor(colors::lightGrey);
    }
    const int shownPreset = !live ? preset : hasEntry ? static_cast<int16_t>(theApp.m_wTPImage[index]) : 0;
    const int shownAccum = !live ? accumulated : hasEntry ? static_cast<int16_t>(theApp.m_wTAImage[index]) : 0;
    for (const auto& [label, value] : {std::pair{"PR:", shownPreset}, std::pair{"AC:", shownAccum}}) {
        dc->textOut(cell.left + layout.indent, y, label);
        painter.rightAligned(y, "    ");
        y += painter.rightAligned(y, Decimal(value)) + layout.betweenLines;
    }
    if (live) {
        dc->setBkColor(valuesPreviousBk);
        dc->setBkMode(BkMode::Transparent);
    }
}
