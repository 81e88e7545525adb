#pragma once
// Operands of the instruction elements and what they map onto: device addresses in the card's
// data segment, display texts, the usage flags that choose the monitor reads, and the live
// tables the monitor fills. Memory types are exact, case-sensitive 8-bit texts ("DI", "AI" ...);
// a null type pointer is treated like an unknown type.

#include <cstddef>
#include <cstdint>
#include <string>

// Device address of word n of a word operand. An unknown type, a negative frame or an n below 1
// gives InvalidOperandAddress(). "DS" and "AS" also set their bit of the card masks. The result
// is plain arithmetic on the base addresses; code stores its low 16 bits.
int OperandAddress(int frame, int n, const std::string* type);
// What OperandAddress answers for an operand it cannot place: BASE3 + 0x200. The word
// instructions test their addresses against it.
int InvalidOperandAddress();

// Room FormatOperand's char form needs for any type and any two numbers, terminator included.
inline constexpr std::size_t kOperandTextSize = 32;
// "AI1-17", "TP5", or "Error" for a type without a display form.
std::string FormatOperand(const std::string* type, int frame, int n);
// The same into text, which must hold kOperandTextSize bytes; always terminated.
void FormatOperand(const std::string* type, char* text, int frame, int n);

// Sets the usage flag whose monitor read covers the operand; nothing for operands no read fills.
void MarkOperandUsage(int n, int frame, const std::string* type);

// Live value of a word operand from the live tables (frame 1 only; TP and TA ignore the frame):
// byte tables zero-extended, word tables sign-extended, 0 for anything without a table entry.
int ReadLiveValue(int frame, int n, const std::string* type);
// Two consecutive entries, the first the low half (byte tables: four bytes, the first lowest);
// 0 when any of them lies outside the table.
int ReadLiveValue32(int frame, int n, const std::string* type);

// Bit operands (contacts, coils, flip-flop): type "DI", "DO" or "DS", frame 1-3, card 1-16,
// point 1-8. The current-scan byte is in the DO area for "DO" and in the DI area otherwise; the
// previous-scan byte at the same offset in the previous DO or DI area.
int BitOperandByteAddress(const std::string* type, int frame, int card);
int BitOperandPreviousByteAddress(const std::string* type, int frame, int card);
// 1 << (point - 1); 0 for a point outside 1-8.
uint8_t BitOperandMask(int point);
// A "DS" bit operand records its card in the DS card mask of the image header.
void MarkBitOperandCard(const std::string* type, int card);

// Sets bit `bit` of a card mask; bits outside 0-15 set nothing (the mask is a 16-bit word).
void SetCardMaskBit(int& mask, int bit);
