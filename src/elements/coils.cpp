#include "elements/coils.h"

#include <array>
#include <cstdio>
#include <string>

#include "app/ladder_app.h"
#include "elements/bit_operand_dialog.h"
#include "platform/archive.h"

namespace {

struct CoilForm {
    int kind;
    uint8_t jump;      // je (COE) / jne (COD) past the instruction that turns the point ON
    int outputOffset;  // control-output code = index + offset
};

constexpr CoilForm kForms[] = {
    {16005, 0x74, 127},  // COE
    {16006, 0x75, -1},   // COD
};

const CoilForm& FormOf(int kind) { return kind == kForms[1].kind ? kForms[1] : kForms[0]; }

constexpr int kMissingCOF = -16;

// mov al, [byte] / or al, mask / mov bl, [row] / test bl, bl / j* +2 / and al, ~mask /
// mov [byte], al
constexpr std::array<uint8_t, 18> kDirect = {0xA0, 0, 0, 0x0C, 0, 0x8A, 0x1E, 0,    0,
                                             0x84, 0xDB, 0x74, 0x02, 0x24, 0, 0xA2, 0, 0};
// mov bx, row / mov si, prev / mov di, cur / mov dx, bits / mov bp, code / mov ax, COF / call ax
constexpr std::array<uint8_t, 20> kIndex = {0xBB, 0, 0, 0xBE, 0, 0, 0xBF, 0, 0, 0xBA,
                                            0,    0, 0xBD, 0, 0, 0xB8, 0, 0, 0xFF, 0xD0};

}  // namespace

void CCoilElm::Serialize(Archive& ar) {
    CBitOperandElm::Serialize(ar);
    if (ar.IsStoring()) {
        ar.writeWord(static_cast<uint16_t>(m_nCoilIndex & 0xFFFF));
        ar.writeWord(static_cast<uint16_t>(m_bHexIndex & 0xFFFF));
        ar.writeWord(static_cast<uint16_t>(m_nCoilReserved & 0xFFFF));
    } else {
        m_nCoilIndex = ar.readWord();
        m_bHexIndex = ar.readWord();
        m_nCoilReserved = ar.readWord();
    }
}

int CCoilElm::EditProperties() { return EditBitOperand(KindMnemonic(), false, &m_bHexIndex); }

int CCoilElm::Compile(int, int row, uint8_t* code, int* length) {
    *length = 0;
    return IsDO() ? CompileIndexForm(row, code, length) : CompileDirectForm(row, code, length);
}

int CCoilElm::CompileIndexForm(int row, uint8_t* code, int* length) {
    const int cof = FindSymbol("COF", 3);
    if (cof == 0xFFFF) return kMissingCOF;
    const int k = m_nCoilIndex;
    if (m_nCardAddr < 1 || m_nCardAddr > kMaxCoilIndex || k < 0 || k >= kMaxCoilIndex) return kInvalidOperand;
    const int bit = 1 << (k % 8);
    PutTemplate(code, length, kIndex);
    PutWord(code, 1, RowPowerAddress(row));
    PutWord(code, 4, theApp.m_MemoryMap.BASE18 + k / 8);
    PutWord(code, 7, theApp.m_MemoryMap.BASE19 + k / 8);
    PutByte(code, 10, bit);
    PutByte(code, 11, ~bit);
    PutWord(code, 13, m_nCardAddr + FormOf(Kind()).outputOffset);
    PutWord(code, 16, cof + theApp.m_MemoryMap.BASE16);
    return 0;
}

int CCoilElm::CompileDirectForm(int row, uint8_t* code, int* length) {
    if (!IsPointOperandValid()) return kInvalidOperand;
    // Any type other than "DO" is a bit of the input area.
    const int byte = OperandByte();
    PutTemplate(code, length, kDirect);
    PutWord(code, 1, byte);
    PutByte(code, 4, Mask());
    PutWord(code, 7, RowPowerAddress(row));
    PutByte(code, 11, FormOf(Kind()).jump);
    PutByte(code, 14, ~Mask());
    PutWord(code, 16, byte);
    MarkDSCard();
    return 0;
}

void CCoilElm::Draw(int column, int row, Canvas* dc, bool focus) {
    std::string below;
    if (IsDO()) {
        char text[16];
        if (m_bHexIndex) std::snprintf(text, sizeof text, "%XI", static_cast<unsigned>(m_nCardAddr));
        else std::snprintf(text, sizeof text, "%d", m_nCardAddr);
        below = text;
    } else {
        below = std::to_string(m_nCardAddr) + "-" + std::to_string(m_nPoint);
    }
    // The monitor fills no output image: a "DO" coil is always grey.
    DrawOperandCell(column, row, dc, focus, !IsDO() && LivePointOn(), below);
}
