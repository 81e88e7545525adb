#pragma once
// The coils: COE turns its point ON while its row is powered, COD while it is not. On "DO" a
// coil drives a control output through the "COF" routine by its index 1..256 (held in the card
// address); on any other type it sets or clears one bit of the input area directly.

#include "elements/bit_operand.h"

class CCoilElm : public CBitOperandElm {
public:
    void Serialize(Archive& ar) override;
    int EditProperties() override;
    int Compile(int column, int row, uint8_t* code, int* length) override;
    int GetCardAddress() override { return m_nCardAddr; }
    int GetFrameNumber() override { return m_nFrame; }
    int MarkUsage() override { return 1; }  // the monitor has nothing to read for a coil
    void SetCoilIndex(int index) override { m_nCoilIndex = index; }
    void Draw(int column, int row, Canvas* dc, bool focus) override;

    int m_nCoilIndex = 0;  // among all coils of the diagram, from the rule checks
    int m_bHexIndex = 1;
    int m_nCoilReserved = 0;

protected:
    explicit CCoilElm(int kind) : CBitOperandElm(kind, "DO") {}

private:
    int CompileIndexForm(int row, uint8_t* code, int* length);
    int CompileDirectForm(int row, uint8_t* code, int* length);
};

class CCOEElm final : public CCoilElm {
public:
    CCOEElm() : CCoilElm(16005) {}
};
class CCODElm final : public CCoilElm {
public:
    CCODElm() : CCoilElm(16006) {}
};
