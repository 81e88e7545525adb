#include "elements/contacts.h"

#include <array>
#include <string>

namespace {

// What sets the four contacts apart: whether they look at the previous scan too, and the jump
// (je 0x74 / jne 0x75) that skips clearing the row.
struct ContactForm {
    int kind;
    bool edge;
    uint8_t jump;
};

constexpr ContactForm kForms[] = {
    {16001, false, 0x74},  // NOC: passes on bit 0
    {16002, false, 0x75},  // NCC: passes on bit 1
    {16003, true, 0x74},   // POS: previous 1, now 0
    {16004, true, 0x75},   // NOS: previous 0, now 1
};

const ContactForm& FormOf(int kind) {
    for (const ContactForm& form : kForms)
        if (form.kind == kind) return form;
    return kForms[0];
}

// mov al, [byte] / test al, mask / j* +5 / xor al, al / mov [row], al
constexpr std::array<uint8_t, 12> kLevel = {0xA0, 0, 0, 0xA8, 0, 0x74, 0x05, 0x30, 0xC0, 0xA2, 0, 0};
// The previous byte first, then the current one; either failing clears the row.
constexpr std::array<uint8_t, 20> kEdge = {0xA0, 0, 0, 0xA8, 0, 0x74, 0x07, 0xA0, 0, 0, 0xA8,
                                           0,    0x74, 0x06, 0x30, 0xC0, 0xA2, 0, 0, 0x90};

}  // namespace

int CContactElm::EditProperties() { return EditBitOperand(KindMnemonic(), true); }

int CContactElm::Compile(int, int row, uint8_t* code, int* length) {
    *length = 0;
    if (!IsPointOperandValid()) return kInvalidOperand;
    const ContactForm& form = FormOf(Kind());
    if (form.edge) {
        PutTemplate(code, length, kEdge);
        PutWord(code, 1, PreviousOperandByte());
        PutByte(code, 4, Mask());
        PutByte(code, 5, form.jump);
        PutWord(code, 8, OperandByte());
        PutByte(code, 11, Mask());
        PutByte(code, 12, form.jump);
        PutWord(code, 17, RowPowerAddress(row));
    } else {
        PutTemplate(code, length, kLevel);
        PutWord(code, 1, OperandByte());
        PutByte(code, 4, Mask());
        PutByte(code, 5, form.jump);
        PutWord(code, 10, RowPowerAddress(row));
    }
    MarkDSCard();
    return 0;
}

void CContactElm::Draw(int column, int row, Canvas* dc, bool focus) {
    // The monitor fills no live image of outputs, so a "DO" contact has no live colour.
    const bool live = (m_strCardType == "DI" || m_strCardType == "DS") && LivePointOn();
    DrawOperandCell(column, row, dc, focus, live, std::to_string(m_nCardAddr) + "-" + std::to_string(m_nPoint));
}
