// Diagrams built in the model, compiled and assembled as the commands do, and run on the
// simulated card.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>


#include "app/ladder_app.h"
#include "compiler/image_assembly.h"
#include "compiler/link_step.h"
#include "compiler/runtime_library.h"
#include "model/ladder_doc.h"
#include "support/ladder_fixture.h"
#include "support/simulated_card.h"

namespace {

constexpr int BRNH5 = 13205, BRNH6 = 13206, BRNH13 = 13213;

class ImageRunTest : public ::testing::Test, protected LadderFixture {
protected:
    ImageRunTest() : LadderFixture("image_run") {}

    // A horizontal line from `from` to column 11 in a row (the rails follow the cells).
    void Line(int page, int row, int from) {
        for (int c = from; c <= 11; ++c) ASSERT_EQ(doc.m_Diagram.GetPage(page)->PlaceElement(BRNH5, c, row), 1);
    }
    void Put(int page, int column, int row, int type) {
        ASSERT_EQ(doc.m_Diagram.GetPage(page)->PlaceElement(type, column, row), 1);
    }

    // Compile, assemble and power a card up with the image.
    void Load() {
        ASSERT_TRUE(CompileAndAssemble(image));
        ASSERT_TRUE(card.loadImage(image));
        card.powerOn();
    }
    std::array<int, 7> RowPower() const {
        std::array<int, 7> rows{};
        for (int r = 0; r < 7; ++r) rows[r] = card.rowPower(r);
        return rows;
    }

    std::array<uint8_t, 16384> image{};
    SimulatedCard card;
};

TEST_F(ImageRunTest, RailsAndLinesCarryPowerAcrossThePage) {
    doc.m_Diagram.InsertPage(1);
    Line(1, 0, 1);  // connected from the power rail
    Line(1, 1, 1);
    Line(1, 3, 2);  // starts after an empty cell: no power
    Load();
    ASSERT_TRUE(card.scan().ok()) << card.scan().describe();
    EXPECT_EQ(RowPower(), (std::array<int, 7>{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(card.runMode(), 2);
    EXPECT_EQ(card.page(), 1);  // the last page wraps to page 1
}

TEST_F(ImageRunTest, JunctionFeedsTheRowBelow) {
    doc.m_Diagram.InsertPage(1);
    // Row 0 powered up to column 3, where a piece joins it down to row 1; both run on to the
    // ground rail.
    Line(1, 0, 1);
    Put(1, 3, 0, BRNH13);
    Put(1, 3, 1, BRNH6);
    Line(1, 1, 4);
    // The same join on rows 4 and 5 with row 4 unpowered (an empty cell first).
    Line(1, 4, 2);
    Put(1, 3, 4, BRNH13);
    Put(1, 3, 5, BRNH6);
    Line(1, 5, 4);
    Load();
    for (int scan = 0; scan < 3; ++scan) {
        ASSERT_TRUE(card.scan().ok());
        EXPECT_EQ(RowPower(), (std::array<int, 7>{1, 1, 0, 0, 0, 0, 0})) << "scan " << scan;
    }
}

TEST_F(ImageRunTest, PagesRunInTurnAndWrapAtTheLastPage) {
    doc.m_Diagram.InsertPage(1);
    doc.m_Diagram.InsertPage(2);
    doc.m_Diagram.InsertPage(3);
    Line(1, 0, 1);
    Line(2, 1, 1);
    Line(3, 2, 1);
    Load();
    EXPECT_EQ(card.lastPage(), 3);
    const std::array<int, 7> expected[] = {
        {1, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}};
    const int nextPage[] = {2, 3, 1, 2};
    for (int scan = 0; scan < 4; ++scan) {
        ASSERT_TRUE(card.scan().ok());
        EXPECT_EQ(RowPower(), expected[scan]) << "scan " << scan;
        EXPECT_EQ(card.page(), nextPage[scan]);
    }
}

TEST_F(ImageRunTest, StubCasesOnTheCard) {
    doc.m_Diagram.InsertPage(1);
    Line(1, 0, 1);
    Load();
    struct Case {
        const char* what;
        uint8_t mode, page;
        uint8_t runModeAfter, statusAfter, pageAfter;
        int row0;
    } cases[] = {
        {"stopped: status bit 1, no page run", 0, 1, 0, 0x01, 1, 0x55},
        {"page 0 runs ICPF", 2, 0, 0, 5, 0, 0x55},
        {"page above 200 stops", 2, 201, 0, 0x08, 201, 0x55},
        {"single step runs one page and reports it", 1, 1, 1, 0x01, 1, 1},
        {"run", 2, 1, 2, 0x00, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card.powerOn();
        card.setRunMode(c.mode);
        card.setPage(c.page);
        card.setStatusByte(0, 0x55);  // row 0's power byte, to see whether a page ran
        ASSERT_TRUE(card.scan().ok());
        EXPECT_EQ(card.runMode(), c.runModeAfter);
        EXPECT_EQ(card.status(), c.statusAfter);
        EXPECT_EQ(card.page(), c.pageAfter);
        EXPECT_EQ(card.rowPower(0), c.row0);
    }
}

TEST_F(ImageRunTest, SameLadderWithMovedAreasBehavesTheSame) {
    // Every data area moved; the code must follow the map it was compiled against.
    MemoryMap& map = theApp.m_MemoryMap;
    map.BASE13 = 0x7000;
    map.BASE9 = 0x6000;
    map.BASE10 = 0x5000;
    map.BASE11 = 0x5200;
    map.BASE12 = 0x5400;
    map.BASE1 = 0x4000;
    map.BASE2 = 0x4100;
    map.BASE3 = 0x4200;
    map.BASE4 = 0x4300;
    card.~SimulatedCard();
    new (&card) SimulatedCard({}, 0x4400, 0x4500);
    map.BASE18 = 0x4400;
    map.BASE19 = 0x4500;
    doc.m_Diagram.InsertPage(1);
    Line(1, 2, 1);
    Load();
    ASSERT_TRUE(card.scan().ok());
    EXPECT_EQ(card.readByte(0x7002), 1);
    EXPECT_EQ(card.readByte(0x7000), 0);
    EXPECT_EQ(card.readByte(0xFFC2), 0);  // nothing at the old status area
}

}  // namespace
