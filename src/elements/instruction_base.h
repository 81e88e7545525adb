#pragma once
// What the instruction elements of this folder share: a class identity that comes with the
// class (a loaded record may carry another type id, the stored class name stays the class's),
// copying a code template into the compile buffer, and placing texts in a cell.

#include <cstdint>
#include <span>
#include <string_view>

#include "model/basic_elm.h"

class CInstructionElm : public CBasicElm {
public:
    const char* GetClassName() const override;

protected:
    // Type id, mnemonic and class name from the kind table.
    explicit CInstructionElm(int kind);
    // The kind the class was made as (never changed by loading).
    int Kind() const { return m_nKind; }
    const char* KindMnemonic() const;

private:
    int m_nKind;
};

// The Compile result for an operand that no dialog would accept (only a damaged file holds one).
inline constexpr int kInvalidOperand = -1;

// Copies a fixed code fragment into the element's buffer and sets its length; the patches follow.
void PutTemplate(uint8_t* code, int* length, std::span<const uint8_t> fragment);
inline void PutByte(uint8_t* code, int at, int value) { code[at] = static_cast<uint8_t>(value & 0xFF); }
// 16-bit little-endian patch of the low half of value.
inline void PutWord(uint8_t* code, int at, int value) {
    code[at] = static_cast<uint8_t>(value & 0xFF);
    code[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Data addresses in the system status area: the power byte of a row and the fixed bytes.
int RowPowerAddress(int row);
int StatusAddress(int offset);

// Texts centred over [left, left + width): one with its bottom edge at `bottom`, one with its
// top edge at `top`. The font and colours are those the view has set on dc.
void TextCentredAbove(Canvas& dc, std::string_view text, int left, int width, int bottom);
void TextCentredBelow(Canvas& dc, std::string_view text, int left, int width, int top);
