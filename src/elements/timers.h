#pragma once
// The four timers TON, TOF, TSS and TRT: 2 x 2 blocks that load their number, time base, preset
// and accumulated start value into registers and call their kind's runtime routine. They
// differ only in the entries of the kind table in timers.cpp.

#include "elements/item_blocks.h"

struct TimerKind;

class CTimerBlockElm : public CItemBlockElm {
public:
    explicit CTimerBlockElm(int type);

    void Serialize(Archive& ar) override;
    int EditProperties() override;
    int Compile(int column, int row, uint8_t* code, int* length) override;
    void Draw(int column, int row, Canvas* dc, bool focus) override;

    int m_nTimeBase = 1;  // 0: 0.1 s, 1: 1 s

private:
    const TimerKind& kind() const;
};

template <int Type>
class CTimerKindElm : public CTimerBlockElm {
public:
    CTimerKindElm() : CTimerBlockElm(Type) {}
};

class CTONElm : public CTimerKindElm<16007> {};
class CTOFElm : public CTimerKindElm<16008> {};
class CTSSElm : public CTimerKindElm<16009> {};
class CTRTElm : public CTimerKindElm<16010> {};
