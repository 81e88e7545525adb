// Ladders of contacts, coils, the flip-flop and the flow elements, built in the model, checked,
// compiled and assembled as the Compile and Save Image commands do, and run scan by scan on the
// simulated card, once with the card's usual memory map and once with every data area moved.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>


#include "app/ladder_app.h"
#include "compiler/image_assembly.h"
#include "compiler/link_step.h"
#include "compiler/rule_checks.h"
#include "compiler/runtime_library.h"
#include "elements/coils.h"
#include "elements/contacts.h"
#include "elements/flip_flop.h"
#include "elements/flow_elements.h"
#include "model/ladder_doc.h"
#include "support/ladder_fixture.h"
#include "support/simulated_card.h"

namespace {


constexpr int NOC = 16001, NCC = 16002, POS = 16003, NOS = 16004, COE = 16005, COD = 16006, FF = 16059,
              JCS = 16013, JCR = 16014, MCS = 16015, MCR = 16016, JSR = 16017, LBL = 16018, RET = 16019,
              END = 16020, BRNH3 = 13203, BRNH5 = 13205, BRNH13 = 13213;

struct Map {
    const char* name;
    bool moved;
};
void PrintTo(const Map& map, std::ostream* os) { *os << map.name; }

class LadderOnCard : public ::testing::TestWithParam<Map>, protected LadderFixture {
protected:
    LadderOnCard() : LadderFixture("bit_flow_run") {}
    void SetUp() override {
        if (GetParam().moved) {
            MemoryMap& map = theApp.m_MemoryMap;
            map.BASE1 = 0x4000;
            map.BASE2 = 0x4100;
            map.BASE3 = 0x4200;
            map.BASE4 = 0x4300;
            map.BASE18 = 0x4400;
            map.BASE19 = 0x4500;
            map.BASE10 = 0x5000;
            map.BASE11 = 0x5200;
            map.BASE12 = 0x5400;
            map.BASE9 = 0x6000;
            map.BASE13 = 0x7000;
        }
    }

    CBasicElm* Put(int page, int column, int row, int type) {
        while (doc.m_Diagram.PageCount() < page) doc.m_Diagram.InsertPage(doc.m_Diagram.PageCount() + 1);
        CLadPage* p = doc.m_Diagram.GetPage(page);
        EXPECT_EQ(p->PlaceElement(type, column, row), 1);
        return p->GetRung(row)->GetCell(column);
    }
    void Line(int page, int row, int from, int to) {
        for (int c = from; c <= to; ++c) Put(page, c, row, BRNH5);
    }
    // Contacts and coils on frame 1.
    void Bit(int page, int column, int row, int type, const char* cardType, int card, int point) {
        auto* e = dynamic_cast<CBitOperandElm*>(Put(page, column, row, type));
        ASSERT_NE(e, nullptr);
        e->m_strCardType = cardType;
        e->m_nCardAddr = card;
        e->m_nPoint = point;
    }
    void Named(int page, int column, int row, int type, const char* name) {
        CBasicElm* e = Put(page, column, row, type);
        std::string* text = e->GetJumpName() ? e->GetJumpName() : e->GetCallName();
        ASSERT_NE(text, nullptr);
        *text = name;
    }
    // A contact in column 1 wired to an output element in column 11.
    void Rung(int page, int row, int contact, int input, int output) {
        Bit(page, 1, row, contact, "DI", 1, input);
        Line(page, row, 2, 10);
        Put(page, 11, row, output);
    }
    void Coil(int page, int row, int contact, int input, int coil, const char* type, int card, int point = 1) {
        Bit(page, 1, row, contact, "DI", 1, input);
        Line(page, row, 2, 10);
        Bit(page, 11, row, coil, type, card, point);
    }
    // A powered line ending in an element of column 11.
    void Powered(int page, int row, int type) {
        Line(page, row, 1, 10);
        Put(page, 11, row, type);
    }

    // Check, compile, assemble and power a card up with the image.
    void Load() {
        ASSERT_EQ(CheckLadderRules(doc.m_Diagram), 0);
        ASSERT_TRUE(host.messageBoxes().empty());
        ASSERT_TRUE(CompileAndAssemble(image));
        card = std::make_unique<SimulatedCard>(std::span<const uint8_t>{}, theApp.m_MemoryMap.BASE18,
                                               theApp.m_MemoryMap.BASE19);
        ASSERT_TRUE(card->loadImage(image));
        card->powerOn();
    }
    void Scan() {
        const CardRunResult result = card->scan();
        ASSERT_TRUE(result.ok()) << result.describe();
        ASSERT_EQ(card->status() & 0xFC, 0);
    }
    void Input(int point, bool on) { card->setPoint("DI", 1, 1, point, on); }
    bool Out(int card2Point) const { return card->pointOn("DS", 1, 2, card2Point); }
    // The pages the next scans run, by the page byte before each.
    std::vector<int> PagesRun(int scans) {
        std::vector<int> pages;
        for (int i = 0; i < scans; ++i) {
            pages.push_back(card->page());
            Scan();
        }
        return pages;
    }

    std::array<uint8_t, 16384> image{};
    std::unique_ptr<SimulatedCard> card;
};

TEST_P(LadderOnCard, ContactsDriveCoils) {
    Coil(1, 0, NOC, 1, COE, "DS", 2, 1);
    Coil(1, 1, NCC, 1, COE, "DS", 2, 2);
    Coil(1, 2, NOC, 1, COD, "DS", 2, 3);
    Powered(1, 3, END);
    Load();
    for (bool on : {false, true, true, false, true}) {
        Input(1, on);
        Scan();
        EXPECT_EQ(Out(1), on);
        EXPECT_EQ(Out(2), !on);
        EXPECT_EQ(Out(3), !on);
        EXPECT_TRUE(card->pointOn("DI", 1, 1, 1) == on);  // the input itself untouched
    }
}

TEST_P(LadderOnCard, SeriesAndParallelContacts) {
    // Row 0: A and B in series. Rows 1-2: A or B, joined in column 2.
    Bit(1, 1, 0, NOC, "DI", 1, 1);
    Bit(1, 2, 0, NOC, "DI", 1, 2);
    Line(1, 0, 3, 10);
    Bit(1, 11, 0, COE, "DS", 2, 1);
    Bit(1, 1, 1, NOC, "DI", 1, 1);
    Put(1, 2, 1, BRNH13);
    Line(1, 1, 3, 10);
    Bit(1, 11, 1, COE, "DS", 2, 2);
    Bit(1, 1, 2, NOC, "DI", 1, 2);
    Put(1, 2, 2, BRNH3);
    Powered(1, 3, END);
    Load();
    for (int inputs = 0; inputs < 4; ++inputs) {
        const bool a = inputs & 1, b = inputs & 2;
        Input(1, a);
        Input(2, b);
        Scan();
        EXPECT_EQ(Out(1), a && b) << inputs;
        EXPECT_EQ(Out(2), a || b) << inputs;
    }
}

TEST_P(LadderOnCard, OneShotsPassForOneScanPerChange) {
    Coil(1, 0, POS, 1, COE, "DS", 2, 1);
    Coil(1, 1, NOS, 1, COE, "DS", 2, 2);
    Powered(1, 2, END);  // END keeps the previous-scan image
    Load();
    const bool input[] = {false, false, true, true, true, false, false, true};
    const bool rising[] = {false, false, true, false, false, false, false, true};
    const bool falling[] = {false, false, false, false, false, true, false, false};
    for (int scan = 0; scan < 8; ++scan) {
        Input(1, input[scan]);
        Scan();
        EXPECT_EQ(Out(1), rising[scan]) << scan;
        EXPECT_EQ(Out(2), falling[scan]) << scan;
    }
}

TEST_P(LadderOnCard, OutputCoilsQueueOncePerRisingEdge) {
    Coil(1, 0, NOC, 1, COE, "DO", 5);
    Coil(1, 1, NOC, 1, COD, "DO", 9);
    Powered(1, 2, END);
    Load();
    const bool input[] = {false, true, true, true, false, true};
    const std::vector<uint16_t> queued[] = {{}, {132, 8}, {}, {}, {}, {132, 8}};
    for (int scan = 0; scan < 6; ++scan) {
        Input(1, input[scan]);
        Scan();
        EXPECT_EQ(card->drainOutputQueue(), queued[scan]) << scan;
        // The coil tables hold the inverse of each coil's rung power, coil 0 and coil 1.
        EXPECT_EQ(card->coilBit(0), !input[scan]);
        EXPECT_EQ(card->coilBit(1), !input[scan]);
    }
}

TEST_P(LadderOnCard, FlipFlopSetsResetsAndResetWins) {
    Bit(1, 1, 0, NOC, "DI", 1, 1);  // set
    Bit(1, 1, 1, NOC, "DI", 1, 2);  // reset
    Bit(1, 2, 0, FF, "DS", 2, 1);
    Powered(1, 2, END);
    Load();
    struct Step {
        bool set, reset, on;
    } steps[] = {{true, false, true},  {false, false, true}, {false, true, false}, {false, false, false},
                 {true, true, false},  {true, false, true},  {true, true, false},  {false, false, false}};
    for (const Step& s : steps) {
        Input(1, s.set);
        Input(2, s.reset);
        Scan();
        EXPECT_EQ(Out(1), s.on) << s.set << s.reset;
    }
}

TEST_P(LadderOnCard, SubroutineRunsThePagesAfterItsLabelAndReturnsAfterTheCall) {
    Rung(1, 0, NOC, 1, JSR);
    Named(1, 11, 0, JSR, "SUB");
    Powered(2, 0, END);
    Named(3, 1, 0, LBL, "SUB");
    Line(3, 1, 1, 10);
    Bit(3, 11, 1, COE, "DS", 2, 1);  // would show if the label's own page ever ran
    Line(4, 0, 1, 10);
    Bit(4, 11, 0, COE, "DS", 2, 2);
    Powered(4, 1, RET);
    Load();

    Input(1, false);
    EXPECT_EQ(PagesRun(4), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_FALSE(Out(2));

    Input(1, true);
    // The call writes the label's page 3 and the card goes on with page 4; RET writes page 1
    // back and the card goes on with page 2.
    EXPECT_EQ(PagesRun(1), std::vector<int>{1});
    EXPECT_EQ(card->page(), 4);
    EXPECT_EQ(card->statusByte(0x13), 1);
    EXPECT_EQ(PagesRun(1), std::vector<int>{4});
    EXPECT_EQ(card->page(), 2);
    EXPECT_EQ(card->statusByte(0x13), 0);
    EXPECT_TRUE(Out(2));
    EXPECT_EQ(PagesRun(6), (std::vector<int>{2, 1, 4, 2, 1, 4}));
    EXPECT_FALSE(Out(1));
}

TEST_P(LadderOnCard, JumpSkipsThroughTheJcrPage) {
    Rung(1, 0, NOC, 1, JCS);
    Named(1, 11, 0, JCS, "A");
    Line(2, 0, 1, 10);
    Bit(2, 11, 0, COE, "DS", 2, 1);
    Named(3, 1, 0, JCR, "A");
    Line(3, 1, 1, 10);
    Bit(3, 11, 1, COE, "DS", 2, 2);
    Powered(4, 0, END);
    Load();

    Input(1, false);  // unpowered: the jump is taken
    EXPECT_EQ(PagesRun(5), (std::vector<int>{1, 4, 1, 4, 1}));
    EXPECT_FALSE(Out(1));
    EXPECT_FALSE(Out(2));
    Input(1, true);  // powered: no jump
    EXPECT_EQ(PagesRun(5), (std::vector<int>{4, 1, 2, 3, 4}));
    EXPECT_TRUE(Out(1));
    EXPECT_TRUE(Out(2));
}

TEST_P(LadderOnCard, MasterControlGatesThePagesOfItsSection) {
    Rung(1, 0, NOC, 1, MCS);
    doc.m_Diagram.GetPage(1)->RemoveEmptyRungs();  // the MCS is the page's last cell
    Line(2, 0, 1, 10);
    Bit(2, 11, 0, COE, "DS", 2, 1);
    Powered(3, 0, MCR);
    Powered(3, 1, END);
    Load();
    EXPECT_EQ(doc.m_Diagram.GetPage(1)->m_bInMCS, 0);
    EXPECT_EQ(doc.m_Diagram.GetPage(2)->m_bInMCS, 1);
    EXPECT_EQ(doc.m_Diagram.GetPage(3)->m_bInMCS, 0);
    for (bool on : {true, false, true}) {
        Input(1, on);
        EXPECT_EQ(PagesRun(2), (std::vector<int>{1, 2}));
        EXPECT_EQ(Out(1), on);
        EXPECT_EQ(card->statusByte(0x15), on ? 1 : 0);
        PagesRun(1);
        EXPECT_EQ(card->statusByte(0x15), 0);  // a powered MCR resets the flag
    }
}

TEST_P(LadderOnCard, McsBeforeTheEndOfItsPageGatesItsOwnPage) {
    // The page holding the MCS lies inside the section too, so it runs on the flag of the last
    // scan: with the flag 0 at power-up it never powers, whatever the input.
    Rung(1, 0, NOC, 1, MCS);
    Line(1, 1, 1, 10);
    Bit(1, 11, 1, COE, "DS", 2, 1);
    Powered(2, 0, MCR);
    Powered(2, 1, END);
    Load();
    EXPECT_EQ(doc.m_Diagram.GetPage(1)->m_bInMCS, 1);
    Input(1, true);
    for (int cycle = 0; cycle < 3; ++cycle) {
        PagesRun(2);
        EXPECT_FALSE(Out(1));
        EXPECT_EQ(card->statusByte(0x15), 0);
    }
    // With the flag set from outside, the page runs once; its own MCS keeps the flag up, and
    // the MCR of the next page takes it down again.
    card->setStatusByte(0x15, 1);
    PagesRun(1);
    EXPECT_TRUE(Out(1));
    EXPECT_EQ(card->statusByte(0x15), 1);
    PagesRun(2);
    EXPECT_FALSE(Out(1));
}

INSTANTIATE_TEST_SUITE_P(Maps, LadderOnCard, ::testing::Values(Map{"UsualMap", false}, Map{"MovedAreas", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
