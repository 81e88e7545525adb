/*
 * Emits the code of an empty cell, draws the focus of two cells that show nothing else, and writes
 * the page number beside a power rail. The page number drawing puts back the canvas font and text
 * colour it found.
 */
#include "model/structural_cells.h"

#include <cstdio>

#include "app/ladder_app.h"
#include "platform/canvas.h"

int CNullElm::Compile(int, int row, uint8_t* code, int* length) {
    // xor al, al / mov [BASE13 + row], al / nop: the row carries no power from here on.
    const int address = (theApp.m_MemoryMap.BASE13 + row) & 0xFFFF;
    // The address goes in low byte first: 0x1234 is stored as 34 12. The caller's buffer needs
    // room for all six bytes.
    const uint8_t bytes[6] = {0x30, 0xC0, 0xA2, static_cast<uint8_t>(address & 0xFF),
                              static_cast<uint8_t>(address >> 8), 0x90};
    for (int i = 0; i < 6; ++i) code[i] = bytes[i];
    *length = 6;
    return 0;
}

void CNullElm::Draw(int column, int row, Canvas* dc, bool focus) {
    if (focus) DrawFocus(column, row, dc);
}

void CBrnh0Elm::Draw(int column, int row, Canvas* dc, bool focus) {
    if (focus) DrawFocus(column, row, dc);
}

void DrawPageNumber(int column, int row, Canvas* dc, int pageNumber) {
    if (!dc) return;
    const bool printing = dc->isPrinting();
    FontSpec font;
    font.height = printing ? -48 : -20;  // not multiplied by the print scale
    font.weight = 700;
    font.pitchAndFamily = 0x32;
    font.face = "Courier New";
    const FontSpec previousFont = dc->selectFont(font);
    const Color previousColor = dc->setTextColor(colors::black);

    char text[16];
    // The padding gives at least three characters, so the view below is always filled: 7 becomes
    // two spaces and "7".
    std::snprintf(text, sizeof text, "%3d", pageNumber);
    const std::string_view shown(text, 3);  // page numbers have at most three digits
    // Measured after the font is selected, since the size depends on it.
    const TextSize size = dc->textExtent(shown);
    const int s = printing ? theApp.m_nImageRatio : 1;
    // Subtracting the width right-aligns the text: on screen in column 0, a 36-wide text starts at
    // 48 - 36 = 12 from the origin.
    const int left = theApp.g_nDrawOriginX + 48 * (column + 1) * s - size.cx;
    const int top = theApp.g_nDrawOriginY + (55 * row + (printing ? 35 : 45)) * s - size.cy;
    dc->textOut(left, top, shown);

    dc->selectFont(previousFont);
    dc->setTextColor(previousColor);
}
