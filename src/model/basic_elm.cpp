/*
 * Supplies the behaviour an element has when its class overrides nothing: it saves its type and
 * mnemonic, compiles to no code and draws its bitmap into one cell. Drawing goes from Draw through
 * the virtual DrawFocus to DrawSymbolBitmap. Bitmap positions come from cellgeo, which reads the
 * shared origin and print ratio in theApp.
 */
#include "model/basic_elm.h"

#include <cstring>

#include "app/ladder_app.h"
#include "model/symbol_bitmaps.h"
#include "platform/archive.h"
#include "platform/canvas.h"

namespace cellgeo {
int ScaleOf(const Canvas& dc) { return dc.isPrinting() ? theApp.m_nImageRatio : 1; }

CellRect CellRectOn(const Canvas& dc, int column, int row) {
    if (dc.isPrinting()) {
        const int s = theApp.m_nImageRatio;
        // Only the cell size scales, not the margins: at ratio 4, cell (2, 1) starts 96 + 48 * 4 *
        // 2 = 480 right of the origin and 5 + 55 * 4 = 225 below it, and measures 192 by 220.
        return {theApp.g_nDrawOriginX + kPrintLeft + kWidth * s * column,
                theApp.g_nDrawOriginY + kTop + kHeight * s * row, kWidth * s, kHeight * s};
    }
    return {theApp.g_nDrawOriginX + kScreenLeft + kWidth * column, theApp.g_nDrawOriginY + kTop + kHeight * row,
            kWidth, kHeight};
}
}  // namespace cellgeo

void CBasicElm::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar.writeWord(static_cast<uint16_t>(m_nType & 0xFFFF));
        ar.writeString(m_strMnemonic);
    } else {
        m_nType = ar.readWord();
        m_strMnemonic = ar.readString();
    }
}

// With no dialog to run, the type id stands for OK; 0 would read as Cancel.
int CBasicElm::EditProperties() { return m_nType; }

int CBasicElm::Compile(int, int, uint8_t*, int* length) {
    if (length) *length = 0;
    return 0;
}

void CBasicElm::DrawFocusRectOf(int column, int row, int columns, int rows, Canvas* dc) {
    if (!dc) return;
    // Focus is drawn on the screen only, where the origin is 0, 0: neither origin nor scale.
    const int left = cellgeo::kScreenLeft + cellgeo::kWidth * column;
    const int top = cellgeo::kTop + cellgeo::kHeight * row;
    const Color previous = dc->setTextColor(colors::black);
    dc->drawFocusRect(left, top, left + cellgeo::kWidth * columns, top + cellgeo::kHeight * rows);
    dc->setTextColor(previous);
}

void CBasicElm::DrawFocus(int column, int row, Canvas* dc) { DrawFocusRectOf(column, row, 1, 1, dc); }

void CBasicElm::DrawBlockFocus(int column, int row, Canvas* dc) { DrawFocusRectOf(column, row, 2, 2, dc); }

int CBasicElm::GetCardAddress() { return 0; }
int CBasicElm::GetFrameNumber() { return 0; }
std::string* CBasicElm::GetMnemonic() { return &m_strMnemonic; }
int CBasicElm::GetType() { return m_nType; }

int CBasicElm::FindSymbol(const char* name, unsigned length) {
    // A plain byte compare of at most the 8 name bytes, not stopping at a zero byte.
    unsigned n = length > 8 ? 8 : length;
    // Never past the caller's name either: at most its bytes and its terminator.
    if (name && n > 0) {
        // strnlen stops at 8, so a full 8-byte name needs no terminator. For "TONF" with length 8,
        // own is 5 and the terminator takes part in the compare, so an entry "TONFX" does not
        // match; with length 4 it would.
        const unsigned own = static_cast<unsigned>(strnlen(name, 8)) + 1;
        if (n > own) n = own;
    }
    for (const LibraryEntry& entry : theApp.m_Library) {
        // A zero length matches the first entry even when name is null; a null name with a nonzero
        // length matches none.
        if (n == 0 || (name && std::memcmp(entry.szName, name, n) == 0)) return entry.nOffset;
    }
    return 0xFFFF;
}

std::string* CBasicElm::GetCallName() { return nullptr; }
int CBasicElm::IsRailConnected() { return 0; }
std::string* CBasicElm::GetJumpName() { return nullptr; }
void CBasicElm::DrawLive(int, int, Canvas*, bool) {}
int CBasicElm::MarkUsage() { return 0; }
void CBasicElm::SetCoilIndex(int) {}
int CBasicElm::SetJumpTarget(int) { return 0; }
int CBasicElm::SetCallTarget(int) { return 0; }
int CBasicElm::SetReturnPage(int) { return 0; }
void CBasicElm::DrawRail(int, int, Canvas*, int) {}

void CBasicElm::DrawSymbolBitmap(int column, int row, Canvas* dc) {
    if (!dc) return;
    const Bitmap* bitmap = SymbolBitmap(m_nType & 0xFFFF);
    if (!bitmap) return;
    const cellgeo::CellRect r = cellgeo::CellRectOn(*dc, column, row);
    dc->drawBitmap(*bitmap, r.left, r.top, r.width, r.height);
}

void CBasicElm::Draw(int column, int row, Canvas* dc, bool focus) {
    if (!dc) return;
    // Virtual, so a kind that outlines 2 x 2 cells can change the focus without replacing Draw.
    if (focus) DrawFocus(column, row, dc);
    DrawSymbolBitmap(column, row, dc);
}
