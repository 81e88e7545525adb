#pragma once
// The four contacts: NOC and NCC pass their row's power while the point is ON or OFF, POS and
// NOS for the one scan in which the point turns ON or OFF. Points are active low (ON = bit 0).

#include "elements/bit_operand.h"

class CContactElm : public CBitOperandElm {
public:
    int EditProperties() override;
    int Compile(int column, int row, uint8_t* code, int* length) override;
    void Draw(int column, int row, Canvas* dc, bool focus) override;

protected:
    explicit CContactElm(int kind) : CBitOperandElm(kind, "DI") {}
};

class CNOCElm final : public CContactElm {
public:
    CNOCElm() : CContactElm(16001) {}
};
class CNCCElm final : public CContactElm {
public:
    CNCCElm() : CContactElm(16002) {}
};
class CPOSElm final : public CContactElm {
public:
    CPOSElm() : CContactElm(16003) {}
};
class CNOSElm final : public CContactElm {
public:
    CNOSElm() : CContactElm(16004) {}
};
