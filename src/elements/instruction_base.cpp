/*
 * Gives instruction elements their identity from the kind table and supplies the helpers their
 * Compile and Draw methods build on. Compile copies a template first and then patches operands and
 * addresses into the copy.
 */
#include "elements/instruction_base.h"

#include <cstring>

#include "app/ladder_app.h"
#include "model/element_kinds.h"
#include "platform/canvas.h"

// The lookup result is dereferenced unchecked, so a kind must be in the table before a class can
// use it.
CInstructionElm::CInstructionElm(int kind) : CBasicElm(kind, FindElementKind(kind)->mnemonic), m_nKind(kind) {}

const char* CInstructionElm::GetClassName() const { return FindElementKind(m_nKind)->className; }

const char* CInstructionElm::KindMnemonic() const { return FindElementKind(m_nKind)->mnemonic; }

void PutTemplate(uint8_t* code, int* length, std::span<const uint8_t> fragment) {
    std::memcpy(code, fragment.data(), fragment.size());
    *length = static_cast<int>(fragment.size());
}

// The mask keeps the sum within the 16 bits that an instruction's address word can hold.
int RowPowerAddress(int row) { return (theApp.m_MemoryMap.BASE13 + row) & 0xFFFF; }

int StatusAddress(int offset) { return (theApp.m_MemoryMap.BASE13 + offset) & 0xFFFF; }

void TextCentredAbove(Canvas& dc, std::string_view text, int left, int width, int bottom) {
    const TextSize size = dc.textExtent(text);
    dc.textOut(left + (width - size.cx) / 2, bottom - size.cy, text);
}

void TextCentredBelow(Canvas& dc, std::string_view text, int left, int width, int top) {
    const TextSize size = dc.textExtent(text);
    dc.textOut(left + (width - size.cx) / 2, top, text);
}
