#pragma once
// The up and down counters UCT and DCT: 2 x 2 blocks whose top row counts and whose second row
// resets. Their record keeps preset, accumulated value and number in that order.

#include "elements/item_blocks.h"

struct CounterKind;

class CCounterBlockElm : public CItemBlockElm {
public:
    explicit CCounterBlockElm(int type);

    void Serialize(Archive& ar) override;
    int EditProperties() override;
    int Compile(int column, int row, uint8_t* code, int* length) override;
    void Draw(int column, int row, Canvas* dc, bool focus) override;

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
