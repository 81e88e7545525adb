#pragma once
// The up and down counters UCT and DCT: 2 x 2 blocks whose top row counts and whose second row
// resets. Their record keeps preset, accumulated value and number in that order.

#include "elements/instruction_base.h"

struct CounterKind;

class CCounterBlockElm : public CInstructionElm {
public:
    explicit CCounterBlockElm(int type);

    void Serialize(Archive& ar) override;
    int EditProperties() override;
    int Compile(int column, int row, uint8_t* code, int* length) override;
    void DrawFocus(int column, int row, Canvas* dc) override { DrawBlockFocus(column, row, dc); }
    void DrawLive(int column, int row, Canvas* dc, bool focus) override { ForwardLiveToDraw(column, row, dc, focus); }
    int MarkUsage() override;
    void Draw(int column, int row, Canvas* dc, bool focus) override;

    int m_nPreset = 0;
    int m_nAccum = 0;
    int m_nNumber = 1;

private:
    const CounterKind& kind() const;
};

template <int Type>
class CCounterKindElm : public CCounterBlockElm {
public:
    CCounterKindElm() : CCounterBlockElm(Type) {}
};

class CUCTElm : public CCounterKindElm<16011> {};
class CDCTElm : public CCounterKindElm<16012> {};
