/*
 * Gives contacts and coils their shared handling of one addressed bit: storing it, editing it in a
 * dialog, locating it and showing its live state. A derived Compile first checks the ranges, then
 * patches the byte address and mask into its machine code and marks the DS card last. Drawing runs
 * apart from that, with the derived Draw passing the live state and caption to DrawOperandCell.
 * Both paths read the same four operand fields, which loading and the dialog fill.
 */
#include "elements/bit_operand.h"

#include "app/ladder_app.h"
#include "elements/bit_operand_dialog.h"
#include "model/operands.h"
#include "platform/archive.h"
#include "platform/canvas.h"
#include "platform/host.h"

CBitOperandElm::CBitOperandElm(int kind, std::string_view cardType) : CInstructionElm(kind), m_strCardType(cardType) {}

void CBitOperandElm::Serialize(Archive& ar) {
    CBasicElm::Serialize(ar);
    if (ar.IsStoring()) {
        ar.writeString(m_strCardType);
        // Only the low 16 bits are kept, so -1 is written as 0xFFFF.
        ar.writeWord(static_cast<uint16_t>(m_nCardAddr & 0xFFFF));
        ar.writeWord(static_cast<uint16_t>(m_nFrame & 0xFFFF));
        ar.writeWord(static_cast<uint16_t>(m_nPoint & 0xFFFF));
    } else {
        m_strCardType = ar.readString();
        m_nCardAddr = ar.readWord();
        m_nFrame = ar.readWord();
        m_nPoint = ar.readWord();
    }
}

int CBitOperandElm::MarkUsage() {
    theApp.m_bDIUsed() = 1;
    return 1;
}

// Coils on "DO" skip this test, because their card address is an index up to 256.
bool CBitOperandElm::IsPointOperandValid() const {
    return m_nCardAddr >= 1 && m_nCardAddr <= kMaxCardAddr && m_nFrame >= 1 && m_nFrame <= kMaxFrame &&
           m_nPoint >= 1 && m_nPoint <= kMaxPoint;
}

int CBitOperandElm::OperandByte() const { return BitOperandByteAddress(&m_strCardType, m_nFrame, m_nCardAddr); }

int CBitOperandElm::PreviousOperandByte() const {
    return BitOperandPreviousByteAddress(&m_strCardType, m_nFrame, m_nCardAddr);
}

uint8_t CBitOperandElm::Mask() const { return BitOperandMask(m_nPoint); }

void CBitOperandElm::MarkDSCard() const { MarkBitOperandCard(&m_strCardType, m_nCardAddr); }

int CBitOperandElm::EditBitOperand(const std::string& caption, bool allowDI, int* indexNum) {
    CBasicElmDlg dlg;
    dlg.m_strCardType = m_strCardType;
    dlg.m_nCardAddr = m_nCardAddr;
    dlg.m_nFrame = m_nFrame;
    dlg.m_nPoint = m_nPoint;
    dlg.m_bAllowDI = allowDI ? 1 : 0;
    dlg.m_strCaption = caption;
    if (indexNum) dlg.m_bIndexNum = *indexNum;
    // The dialog edits its own copies, so leaving here on Cancel keeps the element unchanged.
    if (dlg.DoModal(theApp.host) != IDOK) return 0;
    m_strCardType = dlg.m_strCardType;
    m_nCardAddr = dlg.m_nCardAddr;
    m_nFrame = dlg.m_nFrame;
    m_nPoint = dlg.m_nPoint;
    if (indexNum) *indexNum = dlg.m_bIndexNum;
    return m_nType;
}

bool CBitOperandElm::LivePointOn() const {
    if (!theApp.m_bMonitorOn || m_nFrame != 1) return false;
    // Cards count from 1 and the image from 0, so card 0 would index before its start.
    if (m_nCardAddr < 1 || m_nCardAddr > static_cast<int>(theApp.m_byDIImage.size())) return false;
    const uint8_t mask = Mask();
    // A zero mask would pass the test below and show the point as ON.
    if (mask == 0) return false;  // no such point
    // With mask 0x04, byte 0xFB gives 0, which is ON, and 0xFF gives 4, which is off.
    return (theApp.m_byDIImage[static_cast<std::size_t>(m_nCardAddr - 1)] & mask) == 0;
}

void CBitOperandElm::DrawOperandCell(int column, int row, Canvas* dc, bool focus, bool liveOn,
                                     std::string_view below) {
    if (!dc) return;
    const cellgeo::CellRect r = cellgeo::CellRectOn(*dc, column, row);
    const int s = cellgeo::ScaleOf(*dc);
    // The fill comes before the symbol, which it would otherwise cover.
    if (!dc->isPrinting())
        dc->fillSolidRect(r.left + 8, r.top + 10, r.left + 39, r.top + 37, liveOn ? colors::liveGreen : colors::lightGrey);
    CBasicElm::Draw(column, row, dc, focus);
    TextCentredAbove(*dc, m_strCardType + "-" + std::to_string(m_nFrame), r.left, r.width, r.top + 13 * s);
    TextCentredBelow(*dc, below, r.left, r.width, r.top + 35 * s);
}
