/*
 * Tests the ladder model from the inside out: one rung of thirteen cells, then a page of seven
 * rungs, then a diagram of pages. Placing an element on a page also writes the box cells a block
 * covers and switches the rail cells at both ends of the rung, so many checks compare whole rows
 * of type numbers. Cells and rungs are indexed from zero, whereas diagram pages are numbered from
 * one. Functions report success or refusal as 1 or 0, and a refused call is expected to leave the
 * model as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/element_kinds.h"
#include "model/lad_diagram.h"
#include "model/lad_page.h"

namespace {

// The numbers are written out, so these tests pin the values themselves and fail if an element is
// renumbered. Each rail has two types, and the second of each pair stands where the neighbouring
// cell connects to the rail.
constexpr int NUL = 13220, BOX = 13216, PWRD = 13221, PWRE = 13222, GNDD = 13223, GNDE = 13224;
constexpr int NOC = 16001, TON = 16007, CMP = 16042, COE = 16005;

// The row must exist, since GetRung answers null past the last rung and the result is used
// unchecked.
std::vector<int> RowTypes(const CLadPage& page, int row) {
    std::vector<int> types;
    for (auto& cell : page.GetRung(row)->m_Cells) types.push_back(cell->m_nType);
    return types;
}

CLadPage NewPage() {
    CLadPage page;
    page.FillNewPage();
    return page;
}

// Columns 0 and 12 hold the rails, leaving 1 to 11 for elements. GetRungCellType answers 0 for
// column 12 although a cell is there, so 0 does not mean that the cell is missing.
TEST(Rung, NewRungIsRailsAndNullsAndEmpty) {
    CLadRung rung;
    rung.FillNewRung();
    const std::vector<int> expected = {PWRD, NUL, NUL, NUL, NUL, NUL, NUL, NUL, NUL, NUL, NUL, NUL, GNDD};
    std::vector<int> types;
    for (auto& cell : rung.m_Cells) types.push_back(cell->m_nType);
    EXPECT_EQ(types, expected);
    EXPECT_EQ(rung.IsRungEmpty(), 1);
    EXPECT_EQ(rung.GetRungCellType(0), PWRD);
    EXPECT_EQ(rung.GetRungCellType(12), 0);  // the ground-rail column is not asked
    EXPECT_EQ(rung.GetRungCellType(13), 0);
    EXPECT_EQ(rung.MarkRungUsage(), 1);
    EXPECT_EQ(rung.ReplaceCell(13, NOC), 0);
    EXPECT_EQ(rung.ReplaceCell(-1, NOC), 0);

    rung.ReplaceCell(4, 13200);  // BRNH0 draws nothing but is not empty
    EXPECT_EQ(rung.IsRungEmpty(), 0);
    rung.ClearRung();
    EXPECT_EQ(rung.MarkRungUsage(), 0);
    EXPECT_EQ(rung.IsRungEmpty(), 0);  // missing cells are not empty cells
}

// The steps build on one another in the same rung, which also shows the rails being released
// again. A box counts as a connection in column 11 but not in column 1: a block headed in column
// 10 covers 11 and reaches the ground rail, whereas a box in column 1 would need its head in the
// power rail column.
TEST(Rung, RailsFollowColumnsOneAndEleven) {
    struct Step {
        int column, type, power, ground;
    } steps[] = {
        {1, NOC, PWRE, GNDD}, {1, NUL, PWRD, GNDD}, {1, NOC, PWRE, GNDD}, {1, BOX, PWRD, GNDD},
        {11, COE, PWRD, GNDE}, {11, NUL, PWRD, GNDD}, {11, BOX, PWRD, GNDE}, {11, NUL, PWRD, GNDD},
        {5, NOC, PWRD, GNDD},
    };
    CLadRung rung;
    rung.FillNewRung();
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "column " << s.column << " type " << s.type);
        rung.ReplaceCell(s.column, s.type);
        EXPECT_EQ(rung.m_Cells[0]->m_nType, s.power);
        EXPECT_EQ(rung.m_Cells[12]->m_nType, s.ground);
    }
}

// A timer takes two columns by two rows: its head at (10,0) and boxes at (11,0), (10,1) and
// (11,1). Both rows therefore have a box in column 11, and both ground rails switch.
TEST(Page, TimerAtColumnTenBoxesItsCellsAndConnectsBothGroundRails) {
    CLadPage page = NewPage();
    EXPECT_EQ(page.PlaceElement(TON, 10, 0), 1);
    EXPECT_EQ(RowTypes(page, 0), (std::vector<int>{PWRD, NUL, NUL, NUL, NUL, NUL, NUL, NUL, NUL, NUL, TON, BOX, GNDE}));
    EXPECT_EQ(RowTypes(page, 1), (std::vector<int>{PWRD, NUL, NUL, NUL, NUL, NUL, NUL, NUL, NUL, NUL, BOX, BOX, GNDE}));
    EXPECT_EQ(page.GetRung(2)->IsRungEmpty(), 1);
    // Back to null at the head frees the cover and the rails.
    EXPECT_EQ(page.PlaceElement(NUL, 10, 0), 1);
    EXPECT_EQ(page.GetRung(0)->IsRungEmpty(), 1);
    EXPECT_EQ(page.GetRung(1)->IsRungEmpty(), 1);
    EXPECT_EQ(page.GetRung(0)->m_Cells[12]->m_nType, GNDD);
    EXPECT_EQ(page.GetRung(1)->m_Cells[12]->m_nType, GNDD);
}

// A compare is two columns by three rows, so besides its head it owns five boxes. Replacing the
// head must free them all, since a box left behind would refuse later placements and has no head
// to remove it by.
TEST(Page, ReplacingACompareFreesItsFiveCells) {
    CLadPage page = NewPage();
    ASSERT_EQ(page.PlaceElement(CMP, 3, 2), 1);
    for (int r = 2; r <= 4; ++r)
        for (int c = 3; c <= 4; ++c)
            EXPECT_EQ(page.GetCellType(c, r), (c == 3 && r == 2) ? CMP : BOX) << c << "," << r;
    EXPECT_EQ(page.PlaceElement(NOC, 3, 2), 1);
    EXPECT_EQ(page.GetCellType(3, 2), NOC);
    for (auto [c, r] : {std::pair{4, 2}, {3, 3}, {4, 3}, {3, 4}, {4, 4}}) EXPECT_EQ(page.GetCellType(c, r), NUL);
}

// Rows run from 0 to 6, so a timer needs its head in row 5 or above and a compare in row 4 or
// above. Placement has to check all the cells it will cover before writing any: the timer at (8,3)
// finds only its last cell, (9,4), occupied, and must not leave boxes in the others.
TEST(Page, RefusedPlacementsChangeNothing) {
    struct Case {
        const char* what;
        int type, column, row;
    } cases[] = {
        {"block head in column 11", TON, 11, 0},
        {"block in the last rung", TON, 4, 6},
        {"compare in the second-to-last rung", CMP, 4, 5},
        {"on a box", NOC, 6, 1},
        {"block over the other block's box", TON, 4, 1},
        {"block over an occupied cell", TON, 8, 3},
        {"power rail column", NOC, 0, 0},
        {"ground rail column", NOC, 12, 0},
        {"row past the page", NOC, 1, 7},
        {"negative row", NOC, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLadPage page = NewPage();
        page.PlaceElement(TON, 5, 0);  // boxes (6,0), (5,1), (6,1)
        page.PlaceElement(NOC, 9, 4);  // occupies the cover of a timer at (8,3)
        // All seven rows are recorded, not just the target row, so a half-written block would be
        // noticed wherever it landed.
        std::vector<std::vector<int>> before;
        for (int r = 0; r < 7; ++r) before.push_back(RowTypes(page, r));
        EXPECT_EQ(page.PlaceElement(c.type, c.column, c.row), 0);
        for (int r = 0; r < 7; ++r) EXPECT_EQ(RowTypes(page, r), before[r]) << "row " << r;
    }
}

// The occupancy check must leave out the boxes that belong to the head being replaced. The compare
// covers rows 0 to 2 and the timer rows 0 to 1, so row 2 returns to null.
TEST(Page, BlockReplacingABlockReusesItsBoxesAndShrinks) {
    CLadPage page = NewPage();
    ASSERT_EQ(page.PlaceElement(CMP, 2, 0), 1);
    ASSERT_EQ(page.PlaceElement(TON, 2, 0), 1);  // its own boxes do not block it
    EXPECT_EQ(page.GetCellType(2, 0), TON);
    EXPECT_EQ(page.GetCellType(3, 1), BOX);
    EXPECT_EQ(page.GetCellType(2, 2), NUL);  // the compare's third row is freed
    EXPECT_EQ(page.GetCellType(3, 2), NUL);
}

// IsCellUsed has three answers: 1 for used, 0 for null and -1 for a position that takes no
// element, including both rail columns. Testing it as a plain truth value would count -1 as used.
TEST(Page, CellQueriesAnswerNeutrallyOutside) {
    CLadPage page = NewPage();
    page.PlaceElement(TON, 2, 0);
    EXPECT_EQ(page.IsCellUsed(0, 0), -1);
    EXPECT_EQ(page.IsCellUsed(12, 0), -1);
    EXPECT_EQ(page.IsCellUsed(1, 7), -1);
    EXPECT_EQ(page.IsCellUsed(3, 0), 1);  // box
    EXPECT_EQ(page.IsCellUsed(1, 0), 0);
    EXPECT_EQ(page.GetCellType(1, 9), 0);
    EXPECT_EQ(page.GetRung(7), nullptr);
    EXPECT_EQ(page.EditCellAt(0, 0), 0);
    EXPECT_EQ(page.EditCellAt(1, 0), NUL);  // the null element has no dialog and answers its type
    EXPECT_EQ(page.DrawCellWithFocus(nullptr, 12, 0), 0);
    EXPECT_EQ(page.DrawRung(8, 0, nullptr, 1), 0);
    EXPECT_EQ(page.DrawRungLive(8, 0, nullptr), 0);
}

// The result tells whether the page ended up with no rungs, not whether any were removed: five
// rungs go here and the answer is still 0. Rungs 2 and 5 become 0 and 1, so row numbers kept from
// before the call no longer apply.
TEST(Page, RemoveEmptyRungsKeepsUsedRungsInOrder) {
    CLadPage page = NewPage();
    page.PlaceElement(NOC, 1, 2);
    page.PlaceElement(COE, 11, 5);
    EXPECT_EQ(page.RemoveEmptyRungs(), 0);
    ASSERT_EQ(page.RungCount(), 2);
    EXPECT_EQ(page.GetCellType(1, 0), NOC);
    EXPECT_EQ(page.GetCellType(11, 1), COE);
    EXPECT_EQ(page.MarkPageUsage(), 1);

    CLadPage empty = NewPage();
    EXPECT_EQ(empty.RemoveEmptyRungs(), 1);
    EXPECT_EQ(empty.RungCount(), 0);
    EXPECT_EQ(empty.MarkPageUsage(), 0);
}

// A page that reads "A", "B", "C" through a contact in a column of its first rung.
void Mark(CLadDiagram& d, int pos, int column) { d.GetPage(pos)->PlaceElement(NOC, column, 0); }
// Returns the column of the first contact in the top rung. Zero is free to mean "no mark", because
// column 0 is a rail and cannot hold one.
int MarkOf(const CLadDiagram& d, int pos) {
    for (int c = 1; c <= 11; ++c)
        if (d.GetPage(pos)->GetCellType(c, 0) == NOC) return c;
    return 0;
}

// Positions 1 to 201 are accepted, and a position beyond the end appends instead of leaving a gap.
// After the first three insertions the marks read 2, 1, 3, which shows the old first page moved
// back by one.
TEST(Diagram, InsertPagePositions) {
    CLadDiagram d;
    EXPECT_EQ(d.InsertPage(0), 0);
    EXPECT_EQ(d.InsertPage(202), 0);
    EXPECT_EQ(d.PageCount(), 0);
    EXPECT_EQ(d.InsertPage(1), 1);
    EXPECT_EQ(d.GetPage(1)->RungCount(), 7);
    Mark(d, 1, 1);
    EXPECT_EQ(d.InsertPage(1), 1);  // inserted before the old page 1
    Mark(d, 1, 2);
    EXPECT_EQ(d.InsertPage(5), 1);  // past the end appends as page 3
    Mark(d, 3, 3);
    EXPECT_EQ(d.PageCount(), 3);
    EXPECT_EQ(MarkOf(d, 1), 2);
    EXPECT_EQ(MarkOf(d, 2), 1);
    EXPECT_EQ(MarkOf(d, 3), 3);
    EXPECT_EQ(d.InsertPage(201), 1);
    EXPECT_EQ(d.PageCount(), 4);
}

// Position 201 is valid by itself, as the test above shows, so the refusal here comes from the
// page count.
TEST(Diagram, AtMostTwoHundredPages) {
    CLadDiagram d;
    for (int i = 0; i < 200; ++i) ASSERT_EQ(d.InsertPage(i + 1), 1);
    EXPECT_EQ(d.InsertPage(1), 0);
    EXPECT_EQ(d.InsertPage(201), 0);
    EXPECT_EQ(d.PageCount(), 200);
}

// CompactPage drops the empty rungs and removes the page altogether when none remain, so later
// pages move up one position. RefillPage brings a shortened page back to seven rungs.
// DeleteAllPages answers 0 when there was nothing to delete.
TEST(Diagram, CompactRefillDelete) {
    CLadDiagram d;
    for (int i = 1; i <= 3; ++i) d.InsertPage(i);
    Mark(d, 1, 1);
    Mark(d, 3, 3);
    d.CompactPage(2);  // B is empty: A, C remain
    ASSERT_EQ(d.PageCount(), 2);
    EXPECT_EQ(MarkOf(d, 1), 1);
    EXPECT_EQ(MarkOf(d, 2), 3);
    d.CompactPage(1);
    EXPECT_EQ(d.GetPage(1)->RungCount(), 1);
    EXPECT_EQ(d.RefillPage(1), 1);
    EXPECT_EQ(d.GetPage(1)->RungCount(), 7);
    EXPECT_EQ(d.RefillPage(3), 0);
    d.CompactPage(9);  // nothing happens
    EXPECT_EQ(d.PageCount(), 2);
    EXPECT_EQ(d.DeletePage(3), 0);
    EXPECT_EQ(d.DeletePage(1), 1);
    EXPECT_EQ(MarkOf(d, 1), 3);
    EXPECT_EQ(d.MarkDiagramUsage(), 1);
    EXPECT_EQ(d.DeleteAllPages(), 1);
    EXPECT_EQ(d.DeleteAllPages(), 0);
    EXPECT_EQ(d.MarkDiagramUsage(), 0);
}

}  // namespace
