#include "elements/flip_flop.h"

#include <array>
#include <string>

#include "model/symbol_bitmaps.h"
#include "platform/canvas.h"

namespace {
// mov ax, [R] / test al, al / je +6 / mov al, ~mask / and [byte], al / test ah, ah / je +11 /
// xor ax, ax / mov [R], ax / mov al, mask / or [byte], al
constexpr std::array<uint8_t, 28> kLatch = {0xA1, 0,    0,    0x84, 0xC0, 0x74, 0x06, 0xB0, 0,    0x20,
                                            0x06, 0,    0,    0x84, 0xE4, 0x74, 0x0B, 0x31, 0xC0, 0xA3,
                                            0,    0,    0xB0, 0,    0x08, 0x06, 0,    0};
}  // namespace

int CFFElm::EditProperties() { return EditBitOperand("Flip-Flop", true); }

int CFFElm::Compile(int, int row, uint8_t* code, int* length) {
    *length = 0;
    if (!IsPointOperandValid()) return kInvalidOperand;
    const int setRow = RowPowerAddress(row);  // the reset row's byte follows it
    PutTemplate(code, length, kLatch);
    PutWord(code, 1, setRow);
    PutByte(code, 8, ~Mask());
    PutWord(code, 11, OperandByte());
    PutWord(code, 20, setRow);
    PutByte(code, 23, Mask());
    PutWord(code, 26, OperandByte());
    MarkDSCard();
    return 0;
}

void CFFElm::Draw(int column, int row, Canvas* dc, bool focus) {
    if (!dc) return;
    if (focus) DrawFocus(column, row, dc);
    const cellgeo::CellRect r = cellgeo::CellRectOn(*dc, column, row);
    const int s = cellgeo::ScaleOf(*dc);
    if (const Bitmap* frame = SymbolBitmap(kFlipFlopFrameBitmap))
        dc->drawBitmap(*frame, r.left, r.top, 2 * r.width, 2 * r.height);

    const bool printing = dc->isPrinting();
    const int textLeft = r.left + 13 * s;
    int top = r.top + 10 * s;
    const int h = dc->textExtent("F/F").cy;
    TextCentredBelow(*dc, "F/F", r.left, 2 * r.width, top);
    top += h + (printing ? 10 : 1);
    dc->textOut(textLeft, top, "A:" + m_strCardType + "-" + std::to_string(m_nFrame));
    top += h + (printing ? 3 : 0);
    dc->textOut(textLeft, top, "  " + std::to_string(m_nCardAddr) + "-" + std::to_string(m_nPoint));
}
