/*
 * Takes the two coil kinds, 16005 and 16006, through compiling, storing, drawing and editing. The
 * card type picks the form: "DO" is an index that is compiled to a call of the COF routine, while
 * other types address a card, frame and point directly. A helper builds a coil with given
 * operands, and the fixture registers the routines first, because the index form cannot be
 * compiled without COF. Compiling and drawing also go through the global theApp, which holds the
 * mask of used "DS" cards, the monitoring flag and the input image.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "element_test_support.h"
#include "elements/coils.h"
#include "model/element_kinds.h"
#include "support/recording_canvas.h"

namespace {

using Kind = CanvasCall::Kind;

// Builds a coil through the element factory, so the real type number is exercised, then overwrites
// its operands directly. No range is checked here, which lets tests set values the dialog would
// refuse.
std::unique_ptr<CCoilElm> Coil(int type, const char* cardType, int card, int frame = 1, int point = 1,
                               int coilIndex = 0) {
    auto element = CreateElement(type);
    auto* coil = dynamic_cast<CCoilElm*>(element.get());
    EXPECT_NE(coil, nullptr) << type;
    if (!coil) return nullptr;
    // Ownership passes on only after the cast has succeeded. On the early return above, element
    // still owns the object and frees it.
    element.release();
    coil->m_strCardType = cardType;
    coil->m_nCardAddr = card;
    coil->m_nFrame = frame;
    coil->m_nPoint = point;
    coil->SetCoilIndex(coilIndex);
    return std::unique_ptr<CCoilElm>(coil);
}

class CoilTest : public ElementTest {
protected:
    void SetUp() override {
        ElementTest::SetUp();
        SetRoutine(0, "ICPF", 0);
        SetRoutine(1, "COF", 1052);  // at BASE16 + 0x041C = 0x341C
    }
};

// One compile with its expected result. coilIndex counts from 0, so 10 is the eleventh coil.
// dsMask has bit card - 1 set for a "DS" coil, for example 0x0002 for card 2, and is 0 for other
// types.
struct CoilCase {
    const char* name;
    int type;
    const char* cardType;
    int card, frame, point, coilIndex, row;
    Bytes code;
    int dsMask;
};

class CoilTemplate : public CoilTest, public ::testing::WithParamInterface<CoilCase> {};

TEST_P(CoilTemplate, CompilesToItsBytes) {
    const CoilCase& c = GetParam();
    auto coil = Coil(c.type, c.cardType, c.card, c.frame, c.point, c.coilIndex);
    ASSERT_TRUE(coil);
    const Compiled out = CompileCell(*coil, 11, c.row);
    EXPECT_EQ(out.rc, 0);
    EXPECT_EQ(out.code, c.code);
    EXPECT_EQ(theApp.m_nDSCardMask, c.dsMask);
}

// The index cases take both ends of each range: index 1 and 256, coil 0 and 255. The last coil
// also has point 9, which the direct form would refuse and the index form ignores. The names
// become part of the test names, so they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Coils, CoilTemplate,
    ::testing::Values(
        CoilCase{"CoeDsCard2Point8", 16005, "DS", 2, 1, 8, 0, 0,
                 {0xA0, 0x01, 0x00, 0x0C, 0x80, 0x8A, 0x1E, 0xC0, 0xFF, 0x84, 0xDB, 0x74, 0x02, 0x24, 0x7F, 0xA2,
                  0x01, 0x00},
                 0x0002},
        CoilCase{"CodDsFrame3Row4", 16006, "DS", 1, 3, 1, 0, 4,
                 {0xA0, 0x20, 0x00, 0x0C, 0x01, 0x8A, 0x1E, 0xC4, 0xFF, 0x84, 0xDB, 0x75, 0x02, 0x24, 0xFE, 0xA2,
                  0x20, 0x00},
                 0x0001},
        // Any type but "DO" is the direct form on the input area; only "DS" marks its card.
        CoilCase{"CoeDiDirect", 16005, "DI", 16, 2, 4, 0, 6,
                 {0xA0, 0x1F, 0x00, 0x0C, 0x08, 0x8A, 0x1E, 0xC6, 0xFF, 0x84, 0xDB, 0x74, 0x02, 0x24, 0xF7, 0xA2,
                  0x1F, 0x00},
                 0},
        CoilCase{"CoeIndex1FirstCoil", 16005, "DO", 1, 1, 1, 0, 0,
                 {0xBB, 0xC0, 0xFF, 0xBE, 0x6F, 0xFB, 0xBF, 0x4F, 0xFB, 0xBA,
                  0x01, 0xFE, 0xBD, 0x80, 0x00, 0xB8, 0x1C, 0x34, 0xFF, 0xD0},
                 0},
        // The eleventh coil: byte 1 of the tables, bit 2.
        CoilCase{"CodIndex256EleventhCoil", 16006, "DO", 256, 1, 1, 10, 3,
                 {0xBB, 0xC3, 0xFF, 0xBE, 0x70, 0xFB, 0xBF, 0x50, 0xFB, 0xBA,
                  0x04, 0xFB, 0xBD, 0xFF, 0x00, 0xB8, 0x1C, 0x34, 0xFF, 0xD0},
                 0},
        CoilCase{"CoeIndex256LastCoil", 16005, "DO", 256, 3, 9, 255, 6,
                 {0xBB, 0xC6, 0xFF, 0xBE, 0x8E, 0xFB, 0xBF, 0x6E, 0xFB, 0xBA,
                  0x80, 0x7F, 0xBD, 0x7F, 0x01, 0xB8, 0x1C, 0x34, 0xFF, 0xD0},
                 0},
        CoilCase{"CodIndex1", 16006, "DO", 1, 1, 1, 0, 0,
                 {0xBB, 0xC0, 0xFF, 0xBE, 0x6F, 0xFB, 0xBF, 0x4F, 0xFB, 0xBA,
                  0x01, 0xFE, 0xBD, 0x00, 0x00, 0xB8, 0x1C, 0x34, 0xFF, 0xD0},
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoilTest, MissingCofFailsOnlyTheIndexForm) {
    ClearRuntimeLibrary();
    // The library holds a routine, just not COF, so the failure comes from the missing name and
    // not from an empty library.
    SetRoutine(0, "COBCHK", 1192);
    auto out = Coil(16005, "DO", 1);
    Compiled result = CompileCell(*out, 11, 0);
    EXPECT_EQ(result.rc, -16);
    EXPECT_TRUE(result.code.empty());
    auto ds = Coil(16006, "DS", 1);
    result = CompileCell(*ds, 11, 0);
    EXPECT_EQ(result.rc, 0);
    // The direct form calls no routine and still gives its full 18 bytes.
    EXPECT_EQ(result.code.size(), 18u);
}

TEST_F(CoilTest, OperandsNoDialogWouldAcceptFailTheCompile) {
    struct Bad {
        const char* type;
        int card, frame, point, coilIndex;
    };
    for (int kind : {16005, 16006}) {
        // Values just outside the limits: index 1 to 256 and coil 0 to 255 for "DO"; card 1 to 16,
        // frame 1 to 3 and point 1 to 8 for "DS". Both kinds must refuse them.
        for (Bad b : {Bad{"DO", 0, 1, 1, 0}, Bad{"DO", 257, 1, 1, 0}, Bad{"DO", 1, 1, 1, 256}, Bad{"DO", 1, 1, 1, -1},
                      Bad{"DO", 65535, 1, 1, 65535}, Bad{"DS", 17, 1, 1, 0}, Bad{"DS", 0, 1, 1, 0},
                      Bad{"DS", 1, 4, 1, 0}, Bad{"DS", 1, 0, 1, 0}, Bad{"DS", 1, 1, 9, 0}, Bad{"DS", 1, 1, 0, 0}}) {
            SCOPED_TRACE(testing::Message() << kind << " " << b.type << " " << b.card << "/" << b.frame << "/"
                                            << b.point << " coil " << b.coilIndex);
            auto coil = Coil(kind, b.type, b.card, b.frame, b.point, b.coilIndex);
            const Compiled out = CompileCell(*coil, 11, 0);
            EXPECT_EQ(out.rc, -1);
            EXPECT_TRUE(out.code.empty());
            // A refused coil must leave no trace: neither partial code nor a card marked as used.
            EXPECT_EQ(theApp.m_nDSCardMask, 0);
        }
    }
    // The index form uses neither frame nor point.
    auto coil = Coil(16005, "DO", 7, 9, 0, 3);
    EXPECT_EQ(CompileCell(*coil, 11, 0).rc, 0);
}

TEST_F(CoilTest, RecordsOfBothFormsWrittenAndRead) {
    auto coe = CreateElement(16005);
    // The type number comes first, low byte first (0x3E85 is 16005), then two length-prefixed
    // strings and six 16-bit words: card, frame, point, coil index, hex flag and a reserved word.
    // A new coil thus starts as "DO" 1 with the hex flag set.
    const Bytes fresh = {0x85, 0x3E, 0x03, 'C', 'O', 'E', 0x02, 'D', 'O', 0x01, 0x00, 0x01, 0x00,
                         0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(StoreRecord(*coe), fresh);

    // Values differ from the defaults where possible, so a field that was not loaded shows up.
    // 0x2A is coil index 42.
    const Bytes stored = {0x86, 0x3E, 0x03, 'C', 'O', 'D', 0x02, 'D', 'S', 0x02, 0x00, 0x01, 0x00,
                          0x08, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x00, 0x00};
    auto cod = CreateElement(16006);
    ASSERT_TRUE(LoadRecord(*cod, stored));
    auto* coil = dynamic_cast<CCoilElm*>(cod.get());
    ASSERT_NE(coil, nullptr);
    EXPECT_EQ(coil->m_strCardType, "DS");
    EXPECT_EQ(coil->m_nCardAddr, 2);
    EXPECT_EQ(coil->m_nFrame, 1);
    EXPECT_EQ(coil->m_nPoint, 8);
    EXPECT_EQ(coil->m_nCoilIndex, 42);
    EXPECT_EQ(coil->m_bHexIndex, 0);
    EXPECT_EQ(coil->m_nCoilReserved, 0);
    EXPECT_EQ(coil->GetCardAddress(), 2);
    EXPECT_EQ(coil->GetFrameNumber(), 1);
    EXPECT_EQ(StoreRecord(*cod), stored);
    // Cutting two bytes removes just the last word, and even that must make the load fail.
    EXPECT_FALSE(LoadRecord(*cod, Bytes(stored.begin(), stored.end() - 2)));
}

TEST_F(CoilTest, CoilsMarkNothing) {
    auto coil = Coil(16005, "DS", 1);
    EXPECT_EQ(coil->MarkUsage(), 1);
    EXPECT_EQ(theApp.m_bDIUsed(), 0);
}

// Operands and the two texts expected from them. The hex flag affects "DO" alone: 26 is shown as
// "1AI" with it and as "26" without. A "DS" coil shows card and point, such as "2-8", even with
// the flag set.
struct CoilLook {
    const char* type;
    int card, point, hex;
    const char* top;
    const char* below;
};

TEST_F(CoilTest, DrawsItsOperandTexts) {
    for (CoilLook c : {CoilLook{"DO", 1, 1, 1, "DO-1", "1I"}, CoilLook{"DO", 26, 1, 1, "DO-1", "1AI"},
                       CoilLook{"DO", 26, 1, 0, "DO-1", "26"}, CoilLook{"DO", 256, 1, 1, "DO-1", "100I"},
                       CoilLook{"DS", 2, 8, 1, "DS-1", "2-8"}}) {
        auto coil = Coil(16006, c.type, c.card, 1, c.point);
        coil->m_bHexIndex = c.hex;
        RecordingCanvas dc;
        coil->Draw(0, 0, &dc, false);
        const auto texts = dc.callsOf(Kind::TextOut);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, c.top);
        EXPECT_EQ(texts[1].text, c.below);
        EXPECT_EQ(texts[1].top, 5 + 35);
    }
}

TEST_F(CoilTest, LiveColourOnlyForTheDirectForm) {
    theApp.m_bMonitorOn = 1;
    // The image is active low: a clear bit means on. Card 1 is byte 0, and point 1 is bit 0.
    theApp.m_byDIImage[0] = 0x00;  // every point of card 1 on
    // Draws at column 3, row 2 and returns the colour of the one filled rectangle. If there is
    // none, the expectation has already failed and a default colour avoids reading an empty list.
    auto fill = [](CCoilElm& coil) {
        RecordingCanvas dc;
        coil.Draw(3, 2, &dc, false);
        const auto fills = dc.callsOf(Kind::FillSolidRect);
        EXPECT_EQ(fills.size(), 1u);
        if (!fills.empty()) {
            EXPECT_EQ(fills[0].left, 32 + 144 + 8);
            EXPECT_EQ(fills[0].top, 5 + 110 + 10);
        }
        return fills.empty() ? Color{} : fills[0].color;
    };
    // Grey although the image has every point on, so the index form does not take its colour from
    // it.
    EXPECT_EQ(fill(*Coil(16005, "DO", 1)), (Color{192, 192, 192}));
    EXPECT_EQ(fill(*Coil(16005, "DS", 1)), (Color{0, 255, 128}));
    theApp.m_byDIImage[0] = 0x01;
    EXPECT_EQ(fill(*Coil(16005, "DS", 1)), (Color{192, 192, 192}));
    // In 0x01 only bit 0 is set, so point 1 is off while point 2, on bit 1, is still on.
    EXPECT_EQ(fill(*Coil(16005, "DS", 1, 1, 2)), (Color{0, 255, 128}));
}

TEST_F(CoilTest, DialogOffersOutputsOnlyAndKeepsTheIndexFormat) {
    auto coil = Coil(16005, "DO", 26);
    coil->m_bHexIndex = 0;
    // The handler plays the user and must be installed before EditProperties opens the dialog.
    host.onRunModal([](Dialog& d) {
        return d.runWithoutWidgets([](Dialog& dlg) {
            EXPECT_EQ(dlg.controls().caption(), "COE");
            EXPECT_EQ(dlg.controls().items(3000), (std::vector<std::string>{"DO", "DS"}));
            EXPECT_EQ(dlg.controls().text(3001), "26");
            EXPECT_EQ(dlg.controls().check(3004), 0);
            // 200 is above the card limit of 16 and is accepted because a "DO" coil takes an index
            // up to 256.
            dlg.typeText(3001, "200");
            dlg.click(IDOK);
        });
    });
    EXPECT_EQ(coil->EditProperties(), 16005);
    EXPECT_EQ(coil->m_nCardAddr, 200);
    EXPECT_EQ(coil->m_bHexIndex, 0);
    EXPECT_EQ(coil->m_strCardType, "DO");
}

}  // namespace
