/*
 * Runs ResetImage and checks the 100-byte stub it leaves at the start of theApp.m_byImage, whose
 * address operands depend on the memory map and the COBCHK library entry. The fixture plants that
 * entry in the global theApp before each test and resets theApp afterwards, so no state carries
 * over. One test compares the whole stub under the default map; the other moves four bases before
 * the call and reads back only the patched words.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/ladder_app.h"
#include "compiler/startup_stub.h"

namespace {

class StartupStubTest : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.reset();
        std::memcpy(theApp.m_Library[3].szName, "COBCHK", 6);
        // The stub's call target is BASE16 plus this offset: 0x3000 + 0x0123 = 0x3123 by default.
        theApp.m_Library[3].nOffset = 0x0123;
    }
    void TearDown() override { theApp.reset(); }
};

TEST_F(StartupStubTest, PatchedStubWithTheDefaultMap) {
    // A stale entry, planted so the last checks can show that ResetImage clears the page table.
    theApp.m_PageCode[5] = {700, 40};
    EXPECT_EQ(ResetImage(), 100);
    // Checked by disassembly: the run-mode, page and status bytes at 0xFFD1, 0xFFD2, 0xFFD6,
    // COBCHK at 0x3123, the jump table at 0x3E00.
    const std::vector<uint8_t> expected = {
        0xA0, 0xD1, 0xFF, 0x84, 0xC0, 0x74, 0x34, 0xB8, 0x23, 0x31, 0xFF, 0xD0, 0x84, 0xC0, 0x74, 0x01, 0xCB,
        0x31, 0xC0, 0xA0, 0xD2, 0xFF, 0x3D, 0xC8, 0x00, 0x7F, 0x2A, 0xD1, 0xE0, 0xBB, 0x00, 0x3E, 0x90, 0x90,
        0x89, 0xC7, 0x2E, 0x8B, 0x01, 0xFF, 0xD0, 0xA0, 0xD6, 0xFF, 0xA8, 0xFC, 0x75, 0x2E, 0xA0, 0xD1, 0xFF,
        0x84, 0xC0, 0x74, 0x1A, 0xFE, 0xC8, 0x84, 0xC0, 0x74, 0x01, 0xCB, 0xB0, 0x01, 0x08, 0x06, 0xD6, 0xFF,
        0xCB, 0x30, 0xC0, 0xA2, 0xD1, 0xFF, 0xB0, 0x08, 0x08, 0x06, 0xD6, 0xFF, 0xCB, 0xA0, 0xD6, 0xFF, 0xA8,
        0xFC, 0x75, 0x06, 0xB0, 0x03, 0xA2, 0xD6, 0xFF, 0xCB, 0x30, 0xC0, 0xA2, 0xD1, 0xFF, 0xCB};
    ASSERT_EQ(expected.size(), 100u);
    EXPECT_EQ(std::vector<uint8_t>(theApp.m_byImage.begin(), theApp.m_byImage.begin() + 100), expected);
    // ASSERT stops at the first byte that is not filler rather than reporting thousands.
    for (int i = 100; i < 16384; ++i) ASSERT_EQ(theApp.m_byImage[i], 0x90) << i;
    EXPECT_EQ(theApp.m_PageCode[0].nStart, 0);
    EXPECT_EQ(theApp.m_PageCode[0].nLength, 100);
    EXPECT_EQ(theApp.m_PageCode[1].nStart, 100);
    EXPECT_EQ(theApp.m_PageCode[5].nStart, 0);  // the old table is gone
    EXPECT_EQ(theApp.m_PageCode[5].nLength, 0);
}

TEST_F(StartupStubTest, EveryPatchFollowsTheMemoryMap) {
    theApp.m_MemoryMap.BASE13 = 0x1200;
    theApp.m_MemoryMap.BASE15 = 0x0100;
    theApp.m_MemoryMap.BASE16 = 0x2000;
    theApp.m_MemoryMap.BASE17 = 0x3F00;
    ResetImage();
    // Operands lie low byte first: 0x11, 0x12 reads as 0x1211.
    auto word = [](int at) { return theApp.m_byImage[at] | (theApp.m_byImage[at + 1] << 8); };
    // BASE13 + 0x11.
    for (int at : {1, 49, 72, 97}) EXPECT_EQ(word(at), 0x1211) << at;
    EXPECT_EQ(word(20), 0x1212);
    for (int at : {42, 66, 78, 82, 91}) EXPECT_EQ(word(at), 0x1216) << at;
    // BASE17 - BASE15 = 0x3F00 - 0x0100, which equals the default map's value.
    EXPECT_EQ(word(30), 0x3E00);
    EXPECT_EQ(word(8), 0x2123);
}

}  // namespace
