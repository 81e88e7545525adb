/*
 * Exercises the end of a ladder build. CompileDocument places the stub and the page code in
 * theApp.m_byImage, records the page addresses and saves the document; AssembleImage then merges
 * code, library and header into 16384 bytes whose sum is 4 modulo 256. The two steps share theApp,
 * which holds the routine directory, the memory map and the compiled flags, so a test that
 * assembles has to compile first. Failures come back as negative codes or ImageAssembly values,
 * and several tests also check that the output was left untouched.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>


#include "app/ladder_app.h"
#include "compiler/image_assembly.h"
#include "compiler/link_step.h"
#include "model/ladder_doc.h"
#include "support/ladder_fixture.h"

namespace {

namespace fs = std::filesystem;

// The directory holds five routines whose addresses are BASE16 plus offset, so PIPF at 0x3000 +
// 0x0010 becomes the 0x3010 seen in a page prologue. The document needs a path in the fixture's
// directory because a successful compile also saves it.
class LinkStepTest : public ::testing::Test, protected LadderFixture {
protected:
    LinkStepTest() : LadderFixture("link_step") {}
    void SetUp() override {
        ClearRuntimeLibrary();
        SetEntry(0, "ICPF", 0x0000);
        SetEntry(1, "PIPF", 0x0010);
        SetEntry(2, "PEPF", 0x0020);
        SetEntry(3, "BRNHF", 0x0030);
        SetEntry(4, "COBCHK", 0x0040);
        doc.SetPathName((dir / "PUMP.LDD").string());
    }
    // Copies the name without its terminator, so it relies on ClearRuntimeLibrary having run
    // first.
    static void SetEntry(int i, const char* name, int offset) {
        std::memcpy(theApp.m_Library[i].szName, name, std::strlen(name));
        theApp.m_Library[i].nOffset = offset;
    }

};

TEST_F(LinkStepTest, OnePagePlacedAfterTheStubAndTheTablesPointToIt) {
    doc.m_Diagram.InsertPage(1);
    theApp.m_bLadderChanged = 1;
    ASSERT_EQ(CompileDocument(doc), 0);
    EXPECT_EQ(theApp.m_PageCode[0].nLength, 100);
    EXPECT_EQ(theApp.m_PageCode[1].nStart, 100);
    EXPECT_EQ(theApp.m_PageCode[1].nLength, 14);  // prologue and epilogue of an empty page
    // The stub takes bytes 0 to 99 and the page 14 more, so the next free position is 100 + 14 =
    // 114.
    EXPECT_EQ(theApp.m_PageCode[2].nStart, 114);
    EXPECT_EQ(doc.m_nPageAddr[0], 0x3000);
    EXPECT_EQ(doc.m_nPageAddr[1], 100);
    // Entries without a page hold the library base 0x3000, as entry 0 does.
    for (int k = 2; k <= 200; ++k) ASSERT_EQ(doc.m_nPageAddr[k], 0x3000) << k;
    // The page's code is in the image right after the stub.
    const uint8_t prologue[] = {0xB8, 0x00, 0x00, 0xBB, 0x10, 0x30, 0xFF, 0xD3};
    EXPECT_EQ(0, std::memcmp(theApp.m_byImage.data() + 100, prologue, 8));
    EXPECT_EQ(theApp.m_byImage[114], 0x90);
    EXPECT_EQ(theApp.m_bLadderCompiled, 1);
    EXPECT_EQ(theApp.m_bLadderChanged, 0);
    // The document keeps the date month first, while the assembled image carries it year first.
    EXPECT_EQ(std::string(doc.m_Info.szCompileDate, 8), "03/09/26");
    // The explicit length keeps the padding zeros in the expected string; a plain literal would
    // end at the first one.
    EXPECT_EQ(std::string(doc.m_Info.szFileName, 8), std::string("PUMP\0\0\0\0", 8));
    EXPECT_EQ(doc.m_nPageCount, 1);
    EXPECT_EQ(doc.m_nChecksum, 4);
    EXPECT_TRUE(fs::exists(dir / "PUMP.LDD"));

}

TEST_F(LinkStepTest, CodeThatDoesNotFitBelowTheLibraryFails) {
    doc.m_Diagram.InsertPage(1);
    doc.m_Diagram.InsertPage(2);
    // Page 1 ends at 114 and page 2 would end at 128, one byte past this limit of 127.
    theApp.m_MemoryMap.BASE16 = 100 + 14 + 13;  // room for the stub, one empty page and less
    EXPECT_EQ(CompileDocument(doc), -41);
    EXPECT_EQ(theApp.m_bLadderCompiled, 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(LinkStepTest, MemoryMapOutsideTheImageIsRefusedBeforeAnythingIsPlaced) {
    doc.m_Diagram.InsertPage(1);
    theApp.m_byImage.fill(0x11);
    // The first map starts the code above the library; the second puts the library at 0x5000,
    // beyond a 0x4000-byte image.
    for (auto [b15, b16] : {std::pair{0x3000, 0x1000}, std::pair{0, 0x5000}}) {
        theApp.m_MemoryMap.BASE15 = b15;
        theApp.m_MemoryMap.BASE16 = b16;
        EXPECT_EQ(CompileDocument(doc), -43);
        EXPECT_EQ(theApp.m_byImage[0], 0x11);
    }
}

TEST_F(LinkStepTest, UnsavableDocumentGivesMinus42WithTheImageComplete) {
    doc.m_Diagram.InsertPage(1);
    // The directory "missing" is not there, so the save fails after linking has succeeded. That is
    // why the compiled flag is 1 despite the negative result.
    doc.SetPathName((dir / "missing" / "X.LDD").string());
    host.answerMessageBox(IDOK);  // "Failed to save document."
    EXPECT_EQ(CompileDocument(doc), -42);
    EXPECT_EQ(theApp.m_bLadderCompiled, 1);
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Failed to save document.");
}

TEST_F(LinkStepTest, AssembledImageBalancesToFourAndCarriesTheStamps) {
    doc.m_Diagram.InsertPage(1);
    ASSERT_EQ(CompileDocument(doc), 0);
    theApp.m_byLibrary[0] = 0xC3;
    std::vector<uint8_t> image(16384, 0);
    ASSERT_EQ(AssembleImage(doc, std::span<uint8_t, 16384>(image.data(), 16384)), ImageAssembly::Done);
    EXPECT_EQ(image[0], 0xA0);          // the stub
    EXPECT_EQ(image[0x2FFF], 0x90);     // the rest of the main code
    EXPECT_EQ(image[0x3000], 0xC3);     // the library
    EXPECT_EQ(image[0x3DFF], 0x90);
    EXPECT_EQ(image[0x3E00], 0x00);     // jump table entry 0: 0x3000
    EXPECT_EQ(image[0x3E01], 0x30);
    EXPECT_EQ(image[0x3E02], 100);      // page 1
    // The stamps start at 0x3E00 + 448 = 0x3FC0, date and time back to back with no separator.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&image[0x3E00 + 436 + 12]), 16), "26/03/0914:05:07");
    unsigned sum = 0;
    for (uint8_t b : image) sum += b;
    EXPECT_EQ(sum % 256, 4u);
    EXPECT_EQ(doc.m_nChecksum, image[0x3FFF]);
    EXPECT_TRUE(ImageChecksumValid(std::span<const uint8_t, 16384>(image.data(), 16384)));

    // A second assembly a second later differs only in the time stamp and the balancing byte.
    clock.setNow({2026, 3, 9, 14, 5, 8});
    std::vector<uint8_t> again(16384, 0);
    AssembleImage(doc, std::span<uint8_t, 16384>(again.data(), 16384));
    std::vector<int> differing;
    for (int i = 0; i < 16384; ++i)
        if (image[i] != again[i]) differing.push_back(i);
    // Offset 436 + 27 is the last of the 16 stamp characters, the seconds digit. Going from 7 to 8
    // raises the sum by one, so the byte at 0x3FFF drops by one, modulo 256, to keep the total at
    // 4.
    EXPECT_EQ(differing, (std::vector<int>{0x3E00 + 436 + 27, 0x3FFF}));
}

TEST_F(LinkStepTest, BalancingByteEdgeCases) {
    std::vector<uint8_t> image(16384, 0);
    image[0] = 4;
    EXPECT_EQ(BalancingByte(std::span<const uint8_t, 16384>(image.data(), 16384)), 0);
    // 5 + 255 = 260, which is 4 modulo 256.
    image[0] = 5;
    EXPECT_EQ(BalancingByte(std::span<const uint8_t, 16384>(image.data(), 16384)), 0xFF);
}

TEST_F(LinkStepTest, HeaderElsewhereThan3E00IsRefused) {
    doc.m_Diagram.InsertPage(1);
    ASSERT_EQ(CompileDocument(doc), 0);
    theApp.m_MemoryMap.BASE17 = 0x3D00;
    std::vector<uint8_t> image(16384, 0x55);
    EXPECT_EQ(AssembleImage(doc, std::span<uint8_t, 16384>(image.data(), 16384)), ImageAssembly::HeaderNotAt3E00);
    EXPECT_STREQ(ImageAssemblyMessage(ImageAssembly::HeaderNotAt3E00), "Ladder Compile error");
    EXPECT_EQ(image[0], 0x55);

    // Maps whose areas do not fit the buffers are refused before anything is copied.
    struct Map {
        int b15, b16, b17;
    } refused[] = {{0x100, 0x3000, 0x3E00}, {0x3100, 0x3000, 0x3E00}, {0, 0x3F00, 0x3E00}, {0, 0x1000, 0x3E00}};
    // The maps differ in what is wrong: BASE15 not at 0, BASE15 above BASE16, a library starting
    // past the header, and a library area of 0x2E00 bytes instead of the usual 0xE00. BASE17 stays
    // at 0x3E00 so that the header check cannot answer first.
    for (const Map& m : refused) {
        theApp.m_MemoryMap.BASE15 = m.b15;
        theApp.m_MemoryMap.BASE16 = m.b16;
        theApp.m_MemoryMap.BASE17 = m.b17;
        EXPECT_EQ(AssembleImage(doc, std::span<uint8_t, 16384>(image.data(), 16384)), ImageAssembly::AreasDoNotFit)
            << m.b15 << " " << m.b16;
        EXPECT_EQ(image[0], 0x55);
    }
    EXPECT_STREQ(ImageAssemblyMessage(ImageAssembly::AreasDoNotFit), "Ladder Compile error");
}

}  // namespace
