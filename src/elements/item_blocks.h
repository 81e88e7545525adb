#pragma once
// What the timers and the counters share: the item number 1..128 that both families draw from
// (a timer and a counter may share one), the usage flags of its monitor reads, the record of
// 16-bit fields, and the call of the kind's runtime routine with the item's values in registers.

#include <cstdint>
#include <initializer_list>
#include <span>

#include "elements/instruction_base.h"

class Archive;

inline constexpr int kItemNumberMin = 1;
inline constexpr int kItemNumberMax = 128;
inline constexpr int kItemValueMax = 9999;  // preset and accumulated start value
// Compile result for a number outside 1..128 (only a damaged file holds one): its code would
// write into the neighbouring tables.
inline constexpr int kItemNumberInvalid = -1;

bool IsItemNumber(int number);

// The status, preset and accumulated flags of the item's block of 16, and the DI flag; an
// item outside 1..128 marks no block.
void MarkItemUsage(int number);

// Each field one WORD holding its low 16 bits, zero-extended when read back.
void SerializeItemFields(Archive& ar, std::initializer_list<int*> fields);

// mov dx, AC / mov ax, PR / [mov cx, TB] / mov di, number - 1 / mov si, row / mov bx, routine /
// call bx: the offsets of the words to patch in a fixed fragment.
struct ItemCallForm {
    std::span<const uint8_t> bytes;
    int accumAt;
    int presetAt;
    int timeBaseAt;  // -1: the form carries no time base
    int indexAt;
    int rowAt;
    int routineAt;
};

struct ItemCallValues {
    int preset;
    int accum;
    int timeBase;
    int number;
    int row;
};

struct ItemRoutine {
    const char* name;
    int missingCode;  // Compile's result when the routine is not in the directory
};

// Copies the form into code and patches it. 0, kItemNumberInvalid, or the routine's missing code.
int CompileItemCall(CBasicElm& element, const ItemCallForm& form, const ItemRoutine& routine,
                    const ItemCallValues& values, uint8_t* code, int* length);

// A timer or counter block: the item number, preset and accumulated start value, the 2 x 2
// focus frame, the live redraw and the item's usage flags.
class CItemBlockElm : public CInstructionElm {
public:
    void DrawFocus(int column, int row, Canvas* dc) override { DrawBlockFocus(column, row, dc); }
    void DrawLive(int column, int row, Canvas* dc, bool focus) override { ForwardLiveToDraw(column, row, dc, focus); }
    int MarkUsage() override {
        MarkItemUsage(m_nNumber);
        return 1;
    }

    int m_nPreset = 0;
    int m_nAccum = 0;
    int m_nNumber = 1;

protected:
    explicit CItemBlockElm(int type) : CInstructionElm(type) {}
};
