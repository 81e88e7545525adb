#pragma once
// The bit operand that contacts, coils and the flip-flop carry: memory type ("DI", "DO", "DS"),
// card address, frame and point, stored as the type text and three words after the record head.

#include <cstdint>
#include <string>
#include <string_view>

#include "elements/instruction_base.h"

class CBitOperandElm : public CInstructionElm {
public:
    void Serialize(Archive& ar) override;
    // Contacts and the flip-flop read inputs: the monitor is to read the DI bytes.
    int MarkUsage() override;
    void DrawLive(int column, int row, Canvas* dc, bool focus) override { ForwardLiveToDraw(column, row, dc, focus); }

    std::string m_strCardType;
    int m_nCardAddr = 1;
    int m_nFrame = 1;
    int m_nPoint = 1;

protected:
    CBitOperandElm(int kind, std::string_view cardType);

    // Card 1-16, frame 1-3 and point 1-8: what the dialog accepts.
    bool IsPointOperandValid() const;
    bool IsDO() const { return m_strCardType == "DO"; }
    // Current-scan and previous-scan byte of the operand, its bit mask.
    int OperandByte() const;
    int PreviousOperandByte() const;
    uint8_t Mask() const;
    // A "DS" operand records its card in the DS card mask of the image header.
    void MarkDSCard() const;

    // Runs the dialog on the operand; the type id after OK, 0 after Cancel. A coil passes its
    // index-format flag, which the dialog carries through unchanged.
    int EditBitOperand(const std::string& caption, bool allowDI, int* indexNum = nullptr);

    // While monitoring, the live input byte shows the point ON (bit 0). Only frame 1 has live
    // bytes; any other operand reads as not on.
    bool LivePointOn() const;
    // The one-cell look of contacts and coils: on the screen the fill, then the symbol (with
    // focus), "type-frame" above the symbol and `below` under it.
    void DrawOperandCell(int column, int row, Canvas* dc, bool focus, bool liveOn, std::string_view below);
};
