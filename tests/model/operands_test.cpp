/*
 * Checks how a ladder operand, given as type text, frame and number, turns into an address, a
 * display text, usage flags and a live value. The state involved sits in the global theApp, so a
 * test fills its images or bases first, calls the function, and then looks at the answer or at the
 * masks and flags left behind. Case tables are walked row by row, and a null type reaches the
 * function as a null pointer, not as an empty string. Operand numbers count from one, while images
 * and flags are indexed from zero.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "app/ladder_app.h"
#include "model/operands.h"

namespace {

// theApp outlives a single test, so it is reset on both sides: earlier tests cannot colour these,
// and the bases and images set here do not leak into later ones.
class Operands : public testing::Test {
protected:
    void SetUp() override { theApp.reset(); }
    void TearDown() override { theApp.reset(); }
};

// Which usage flags are set, as "AI0 TP1 ...", so a case states exactly what it marks.
std::string SetFlags() {
    std::string s;
    // The index printed is the zero-based position in the flag array. The order of the calls below
    // fixes the order in the text, which the expected strings depend on once more than one flag is
    // set.
    const auto list = [&](const char* name, const auto& flags) {
        for (std::size_t k = 0; k < flags.size(); ++k)
            if (flags[k]) s += std::string(s.empty() ? "" : " ") + name + std::to_string(k);
    };
    list("F", theApp.m_bFrameUsed);
    list("AI", theApp.m_bAIUsed);
    list("AO", theApp.m_bAOUsed);
    list("CI", theApp.m_bCIUsed);
    list("CF", theApp.m_bCFUsed);
    list("TC", theApp.m_bTCUsed);
    list("TP", theApp.m_bTPUsed);
    list("TA", theApp.m_bTAUsed);
    return s;
}

// Word operands take two bytes each, counted from one: AS 9 in frame 1 is 0xE0 + 2 * 8 = 0xF0. The
// card masks use different rules. DS n sets bit n - 1, so 3 gives 0x0004, while AS n sets bit n /
// 4, so 9 gives bit 2 and 63 gives bit 15. The INT_MAX row computes its expectation in unsigned
// arithmetic, because doubling the number in int would overflow; the offset wraps to -4.
TEST_F(Operands, AddressesAndCardMasks) {
    const struct {
        const char* type;  // null: no type
        int frame, n;
        int address, dsMask, asMask;
    } cases[] = {
        {"AI", 2, 3, 0x164, 0, 0},
        {"TP", 1, 5, 0xF908, 0, 0},
        {"TP", 3, 5, 0xF908, 0, 0},   // TP and TA have no frames
        {"TA", 1, 1, 0xFA00, 0, 0},
        {"XY", 1, 1, 0xFD3F, 0, 0},   // BASE3 + 0x200
        {"ai", 1, 1, 0xFD3F, 0, 0},   // types are case-sensitive
        {nullptr, 1, 1, 0xFD3F, 0, 0},
        {"DI", 0, 1, -16, 0, 0},      // frame 0 is accepted
        {"DI", -1, 1, 0xFD3F, 0, 0},
        {"DI", 1, 0, 0xFD3F, 0, 0},
        {"DO", 3, 8, 46, 0, 0},
        {"AO", 1, 64, 0x15E, 0, 0},
        {"CI", 2, 1, 0x270, 0, 0},
        {"DS", 1, 3, 4, 0x0004, 0},
        {"DS", 1, 16, 30, 0x8000, 0},
        {"DS", 1, 17, 32, 0, 0},      // bit 16 is outside the 16-bit mask
        {"DS", -1, 3, 0xFD3F, 0x0004, 0},  // the mask is set even for a refused operand
        {"DS", 1, 0, 0xFD3F, 0, 0},
        {"AS", 1, 9, 0xF0, 0, 0x0004},
        {"AS", 1, 3, 0xE4, 0, 0x0001},
        {"AS", 1, 63, 0x15C, 0, 0x8000},
        {"AS", 1, 64, 0x15E, 0, 0},
        {"AS", 1, -3, 0xFD3F, 0, 0x0001},  // -3 / 4 rounds toward zero
        {"AS", 1, INT_MIN, 0xFD3F, 0, 0},
        {"CI", 1, INT_MAX, 0x170 + static_cast<int>(2u * (static_cast<unsigned>(INT_MAX) - 1u)), 0, 0},
    };
    for (const auto& c : cases) {
        // Mask bits accumulate from call to call, so without this reset a row would also see the
        // cards of the rows before it.
        theApp.reset();
        const std::string type = c.type ? c.type : "";
        SCOPED_TRACE(testing::Message() << (c.type ? c.type : "(null)") << " " << c.frame << " " << c.n);
        EXPECT_EQ(OperandAddress(c.frame, c.n, c.type ? &type : nullptr), c.address);
        EXPECT_EQ(theApp.m_nDSCardMask, c.dsMask);
        EXPECT_EQ(theApp.m_nASCardMask, c.asMask);
    }
}

TEST_F(Operands, InvalidAddressFollowsBase3) {
    theApp.m_MemoryMap.BASE3 = 0x1000;
    const std::string xy = "XY";
    EXPECT_EQ(InvalidOperandAddress(), 0x1200);
    EXPECT_EQ(OperandAddress(1, 1, &xy), 0x1200);
}

// Runs both forms of FormatOperand over the same rows. The dash is a separator, so a negative
// number shows two of them, as in DS2--3. The row with INT_MIN twice is the longest text here: 25
// characters plus the terminator must fit in kOperandTextSize.
TEST_F(Operands, DisplayTexts) {
    const struct {
        const char* type;
        int frame, n;
        const char* text;
    } cases[] = {
        {"AI", 1, 17, "AI1-17"}, {"TP", 1, 5, "TP5"},     {"TA", 1, 12, "TA12"},   {"CF", 1, 1, "Error"},
        {"SS", 1, 1, "Error"},   {"DO", 3, 128, "DO3-128"}, {"DS", 2, -3, "DS2--3"}, {"CI", INT_MIN, INT_MIN, "CI-2147483648--2147483648"},
        {"", 1, 1, "Error"},     {nullptr, 1, 1, "Error"},
    };
    for (const auto& c : cases) {
        const std::string type = c.type ? c.type : "";
        const std::string* p = c.type ? &type : nullptr;
        EXPECT_EQ(FormatOperand(p, c.frame, c.n), c.text);
        char text[kOperandTextSize];
        // Filling the buffer with a nonzero letter makes a missing terminator show up in the
        // comparison below.
        std::memset(text, 'z', sizeof text);
        FormatOperand(p, text, c.frame, c.n);
        EXPECT_STREQ(text, c.text);
    }
}

// One flag covers sixteen numbers, at index (n - 1) / 16: TP 16 gives flag 0 and TP 17 gives flag
// 1. Some types share another type's flags: CF marks CI, while AS and AO mark AI. Numbers past the
// table, such as AI 65 or CI 129, mark nothing.
TEST_F(Operands, UsageFlags) {
    const struct {
        const char* type;
        int frame, n;
        const char* flags;
    } cases[] = {
        {"TP", 1, 16, "TP0"},  {"TP", 1, 17, "TP1"},  {"TP", 2, 128, "TP7"}, {"TP", 1, 129, ""},
        {"TP", 1, 0, ""},      {"TC", 1, 1, "TC0"},   {"TA", 1, 33, "TA2"},  {"CI", 1, 128, "CI7"},
        {"CI", 1, 129, ""},    {"CI", 2, 1, ""},      {"CF", 1, 17, "CI1"},  {"AI", 1, 64, "AI3"},
        {"AI", 1, 65, ""},     {"AS", 1, 1, "AI0"},   {"AO", 1, 20, "AI1"},  {"AI", 3, 1, ""},
        {"DI", 1, 1, "F0"},    {"DS", 2, 4, "F0"},    {"SS", 1, 1, "F0"},    {"DO", 1, 1, ""},
        {"XY", 1, 1, ""},      {"ai", 1, 1, ""},      {nullptr, 1, 1, ""},   {"CI", 1, INT_MIN, ""},
    };
    for (const auto& c : cases) {
        theApp.reset();
        const std::string type = c.type ? c.type : "";
        // The number comes before the frame here, the reverse of OperandAddress and ReadLiveValue;
        // swapping two ints would compile without complaint.
        MarkOperandUsage(c.n, c.frame, c.type ? &type : nullptr);
        EXPECT_EQ(SetFlags(), c.flags) << (c.type ? c.type : "(null)") << " " << c.frame << " " << c.n;
    }
}

// The 32-bit read joins neighbouring entries with the lowest one least significant: DI 1 takes
// bytes 01 02 03 84 and gives 0x84030201. Words are signed in the plain read, but the low word is
// not sign-extended in the wide one, so -2 becomes 0x0000FFFE. When the wide read would run past
// the table it answers 0, even where the plain read still has a value.
TEST_F(Operands, LiveValues) {
    theApp.m_byDIImage[0] = 0x01;
    theApp.m_byDIImage[1] = 0x02;
    theApp.m_byDIImage[2] = 0x03;
    theApp.m_byDIImage[3] = 0x84;
    theApp.m_byDIImage[15] = 0xF0;
    theApp.m_byDOImage[4] = 0x77;
    theApp.m_wAIImage[16] = -2;
    theApp.m_wAIImage[63] = 0x1234;
    theApp.m_wAOImage[0] = 5;
    theApp.m_wCIImage[126] = 0x1234;
    theApp.m_wCIImage[127] = static_cast<int16_t>(0x8765);
    theApp.m_wCFImage[2] = -300;
    theApp.m_wTPImage[0] = 10;
    theApp.m_wTPImage[1] = 0xFFFF;
    theApp.m_wTAImage[127] = 0xFFFF;
    theApp.m_wTCImage[0] = 1;

    const struct {
        const char* type;
        int frame, n;
        int value, value32;
    } cases[] = {
        {"AI", 1, 17, -2, static_cast<int>(0x0000FFFEu)},
        {"AI", 2, 1, 0, 0},
        {"AI", 1, 64, 0x1234, 0},          // the second word would be past the table
        {"AI", 1, 65, 0, 0},
        {"AS", 1, 17, -2, static_cast<int>(0x0000FFFEu)},
        {"AO", 1, 1, 5, 5},
        {"TA", 1, 128, -1, 0},
        {"TA", 3, 128, -1, 0},             // TA ignores the frame
        {"TP", 1, 1, 10, static_cast<int>(0xFFFF000Au)},
        {"TP", 1, 129, 0, 0},
        {"TC", 1, 1, 0, 0},                // no table for TC
        {"CI", 1, 127, 0x1234, static_cast<int>(0x87651234u)},
        {"CI", 1, 128, static_cast<int16_t>(0x8765), 0},
        {"CF", 1, 3, -300, static_cast<int>(0x0000FED4u)},
        {"DI", 1, 1, 1, static_cast<int>(0x84030201u)},
        {"DS", 1, 4, 0x84, 0x00000084},
        {"SS", 1, 16, 0xF0, 0},
        {"DI", 1, 13, 0, static_cast<int>(0xF0000000u)},  // the last four bytes of the table
        {"DI", 1, 17, 0, 0},
        {"DI", 2, 1, 0, 0},
        {"DI", 1, 0, 0, 0},
        {"DI", 1, INT_MIN, 0, 0},
        {"DI", 1, INT_MAX, 0, 0},
        {"DO", 1, 5, 0x77, 0x77},
        {"XY", 1, 1, 0, 0},
        {nullptr, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string type = c.type ? c.type : "";
        const std::string* p = c.type ? &type : nullptr;
        SCOPED_TRACE(testing::Message() << (c.type ? c.type : "(null)") << " " << c.frame << " " << c.n);
        EXPECT_EQ(ReadLiveValue(c.frame, c.n, p), c.value);
        EXPECT_EQ(ReadLiveValue32(c.frame, c.n, p), c.value32);
    }
}

// Four distinct bases show which one each address starts from: inputs use BASE2 and BASE1, outputs
// BASE4 and BASE3. A frame spans 16 bytes, one per card, so DO frame 2 card 3 is 0x4000 + 16 + 2 =
// 0x4012. The card number is not range-checked in the address, only in the mask.
TEST_F(Operands, BitOperands) {
    theApp.m_MemoryMap.BASE1 = 0x1000;
    theApp.m_MemoryMap.BASE2 = 0x2000;
    theApp.m_MemoryMap.BASE3 = 0x3000;
    theApp.m_MemoryMap.BASE4 = 0x4000;
    const struct {
        const char* type;
        int frame, card, point;
        int byte, previous, mask, dsMask;
    } cases[] = {
        {"DI", 1, 1, 1, 0x2000, 0x1000, 0x01, 0},
        {"DO", 2, 3, 8, 0x4012, 0x3012, 0x80, 0},
        {"DS", 3, 16, 4, 0x202F, 0x102F, 0x08, 0x8000},
        {"DS", 1, 1, 2, 0x2000, 0x1000, 0x02, 0x0001},
        {"DS", 1, 17, 1, 0x2010, 0x1010, 0x01, 0},  // no card 17: nothing in the mask
        {"DS", 1, 0, 1, 0x1FFF, 0x0FFF, 0x01, 0},
        {"DI", 1, 1, 9, 0x2000, 0x1000, 0x00, 0},
        {"DI", 1, 1, 0, 0x2000, 0x1000, 0x00, 0},
    };
    for (const auto& c : cases) {
        // Only the mask is cleared, because the bases set above must hold for every row.
        theApp.m_nDSCardMask = 0;
        const std::string type = c.type;
        SCOPED_TRACE(testing::Message() << c.type << " " << c.frame << " " << c.card << " " << c.point);
        EXPECT_EQ(BitOperandByteAddress(&type, c.frame, c.card), c.byte);
        EXPECT_EQ(BitOperandPreviousByteAddress(&type, c.frame, c.card), c.previous);
        EXPECT_EQ(BitOperandMask(c.point), c.mask);
        MarkBitOperandCard(&type, c.card);
        EXPECT_EQ(theApp.m_nDSCardMask, c.dsMask);
    }
}

// Bits 16 and 31 would fit in the int but lie outside the 16-bit word, and a shift by a negative
// count or by 32 is undefined for a 32-bit int, so such bits have to be turned away before
// shifting.
TEST(CardMask, OnlyBitsOfASixteenBitWord) {
    int mask = 0;
    for (int bit : {-1, 16, 31, 32, INT_MAX, INT_MIN}) SetCardMaskBit(mask, bit);
    EXPECT_EQ(mask, 0);
    SetCardMaskBit(mask, 0);
    SetCardMaskBit(mask, 15);
    EXPECT_EQ(mask, 0x8001);
}

}  // namespace
