#pragma once
// The flip-flop: a 2 x 2 block latching one bit. Power on its top row turns the point ON, power
// on the row below turns it OFF and unpowers both rows; with both, the reset wins.

#include "elements/bit_operand.h"

class CFFElm final : public CBitOperandElm {
public:
    CFFElm() : CBitOperandElm(16059, "DI") {}

    int EditProperties() override;
    int Compile(int column, int row, uint8_t* code, int* length) override;
    void DrawFocus(int column, int row, Canvas* dc) override { DrawBlockFocus(column, row, dc); }
    void Draw(int column, int row, Canvas* dc, bool focus) override;
};
