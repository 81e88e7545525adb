/*
 * Clicks element tools onto a ladder page through the view and checks the cells, the messages and
 * the document's modified flag afterwards. The usual order is to add a page, enter edit mode,
 * queue the answers for boxes or dialogs, click, and read the page back. The page's cells, the
 * view's list of screen regions and its tool and cursor are separate state that has to agree.
 * Pixel values follow a grid whose cell at column c, row r starts at x = 32 + 48c, y = 5 + 55r.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/map_data.h"
#include "editor_fixture.h"
#include "support/recording_canvas.h"

namespace {

// NUL is what an empty cell reads back as. BOX fills the further cells of a block, whose own code
// sits only in the upper left one: a TON at 3,0 puts BOX at 4,0, 3,1 and 4,1.
constexpr int NUL = 13220, BOX = 13216, NOC = 16001, NCC = 16002, COE = 16005, TON = 16007, LBL = 16018,
              CMP = 16042, CROSS = 13215;
const std::string kIllegal = "Illeage Position";
const std::string kExists = "Element exist. change it ?";

struct At {
    int type, column, row;
};

// Answers holds one reply for each expected message, in order. A cell that after does not list is
// not checked.
struct PlacementCase {
    const char* name;
    std::vector<At> before;  // placed on the page before the click
    int tool;
    int column, row;  // the cell clicked
    std::vector<int> answers;
    std::vector<std::string> messages;
    std::vector<At> after;
};

class PlacementTest : public EditorTest {};

// Rows sit on both sides of each limit. A timer covers two columns and two rows, so column 10, row
// 5 is its last place (columns 10-11, rows 5-6); a compare is three rows high and must start at
// row 4 or above.
TEST_F(PlacementTest, RulesCodesAndMessages) {
    // Clicking any part of a block replaces the whole block: the contact clicked at 4,1 lands at
    // 3,0 and the other three cells become NUL. The replacement question comes only if the new
    // element fits there; otherwise the click is refused at once and the old element stays.
    const PlacementCase cases[] = {
        {"contact in column 11", {}, NOC, 11, 0, {IDOK}, {kIllegal}, {{NUL, 11, 0}}},
        {"contact in column 10", {}, NOC, 10, 0, {}, {}, {{NOC, 10, 0}}},
        {"coil outside column 11", {}, COE, 5, 3, {IDOK}, {kIllegal}, {{NUL, 5, 3}}},
        {"coil in column 11", {}, COE, 11, 3, {}, {}, {{COE, 11, 3}, {13224, 12, 3}}},
        {"label outside column 1", {}, LBL, 2, 0, {IDOK}, {kIllegal}, {{NUL, 2, 0}}},
        {"label in column 1", {}, LBL, 1, 0, {}, {}, {{LBL, 1, 0}, {13222, 0, 0}}},
        {"timer in row 6", {}, TON, 3, 6, {IDOK}, {kIllegal}, {{NUL, 3, 6}}},
        {"timer in column 11", {}, TON, 11, 2, {IDOK}, {kIllegal}, {{NUL, 11, 2}}},
        {"timer at row 5, column 10", {}, TON, 10, 5, {}, {},
         {{TON, 10, 5}, {BOX, 11, 5}, {BOX, 10, 6}, {BOX, 11, 6}, {13224, 12, 5}, {13224, 12, 6}}},
        {"compare in row 5", {}, CMP, 3, 5, {IDOK}, {kIllegal}, {{NUL, 3, 5}, {NUL, 3, 6}}},
        {"compare in row 6", {}, CMP, 3, 6, {IDOK}, {kIllegal}, {{NUL, 3, 6}}},
        {"compare in row 4", {}, CMP, 3, 4, {}, {},
         {{CMP, 3, 4}, {BOX, 4, 4}, {BOX, 3, 5}, {BOX, 4, 5}, {BOX, 3, 6}, {BOX, 4, 6}}},
        {"timer over an occupied cell", {{NOC, 4, 1}}, TON, 3, 0, {IDOK}, {kIllegal},
         {{NUL, 3, 0}, {NUL, 4, 0}, {NOC, 4, 1}}},
        {"timer over the box of another block", {{TON, 3, 0}}, TON, 2, 1, {IDOK}, {kIllegal},
         {{NUL, 2, 1}, {TON, 3, 0}, {BOX, 3, 1}, {NUL, 2, 2}}},
        {"timer onto a contact", {{NOC, 3, 0}}, TON, 3, 0, {IDOK}, {kExists},
         {{TON, 3, 0}, {BOX, 4, 0}, {BOX, 3, 1}, {BOX, 4, 1}}},
        {"contact onto a timer's lower right quarter", {{TON, 3, 0}}, NOC, 4, 1, {IDOK}, {kExists},
         {{NOC, 3, 0}, {NUL, 4, 0}, {NUL, 3, 1}, {NUL, 4, 1}}},
        {"timer replaced by a compare", {{TON, 3, 0}}, CMP, 3, 0, {IDOK}, {kExists},
         {{CMP, 3, 0}, {BOX, 4, 1}, {BOX, 3, 2}, {BOX, 4, 2}}},
        {"replacement cancelled", {{NOC, 3, 0}}, NCC, 3, 0, {IDCANCEL}, {kExists}, {{NOC, 3, 0}}},
        {"block replacing a coil in column 11", {{COE, 11, 0}}, TON, 11, 0, {IDOK}, {kIllegal}, {{COE, 11, 0}}},
        {"block replacing a contact in the last row", {{NOC, 2, 6}}, TON, 2, 6, {IDOK}, {kIllegal}, {{NOC, 2, 6}}},
        {"compare replacing a timer in row 5", {{TON, 3, 5}}, CMP, 3, 5, {IDOK}, {kIllegal},
         {{TON, 3, 5}, {BOX, 4, 6}}},
        {"compare over a contact two rows down", {{NOC, 4, 2}}, CMP, 3, 0, {IDOK}, {kIllegal},
         {{NUL, 3, 0}, {NOC, 4, 2}}},
        {"null element onto a contact", {{NOC, 5, 2}}, NUL, 5, 2, {IDOK}, {kExists}, {{NUL, 5, 2}}},
        {"cross into a free cell", {}, CROSS, 6, 3, {}, {}, {{CROSS, 6, 3}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Google Test runs SetUp and TearDown once around the whole test, so the loop repeats them
        // to give each row a fresh page and message record. The framework's own TearDown then
        // closes the last SetUp.
        TearDown();
        SetUp();
        AddPages(1);
        EnterEditMode();
        // Written straight to the page, which must leave the document unmodified, or the refused
        // rows would fail the last check.
        for (const At& a : c.before) ASSERT_EQ(page()->PlaceElement(a.type, a.column, a.row), 1);
        for (int answer : c.answers) host.answerMessageBox(answer);

        Click(c.tool, c.column, c.row);

        EXPECT_EQ(MessageTexts(), c.messages);
        for (const auto& m : host.messageBoxes()) {
            EXPECT_EQ(m.caption, "KM-5840Ladder");
            EXPECT_EQ(m.icon, MsgIcon::Exclamation);
            EXPECT_EQ(m.buttons, m.text == kExists ? MsgButtons::OkCancel : MsgButtons::Ok);
        }
        for (const At& a : c.after) EXPECT_EQ(Cell(a.column, a.row), a.type) << a.column << "," << a.row;
        // The tool is gone whatever happened.
        EXPECT_EQ(view().m_nTool, 0);
        EXPECT_FALSE(view().m_bPlacing);
        // Only what changed the page marks the document.
        const bool changed = c.messages.empty() || (c.messages[0] == kExists && c.answers[0] == IDOK);
        // A click without a message has placed its element and counts as a change; a replacement
        // counts only after OK, a refusal never.
        EXPECT_EQ(doc().IsModified(), changed);
    }
}

// 0 means free, -2 outside the element area, -3 that the cell itself is taken, also by a BOX, and
// -4 that the block does not fit from a free cell. The cell itself is judged first: a compare at
// 3,0 gives -3, but at 2,0 it gives -4 because its second column meets the timer.
TEST_F(PlacementTest, PositionCodes) {
    AddPages(1);
    EnterEditMode();
    page()->PlaceElement(TON, 3, 0);
    page()->PlaceElement(NOC, 8, 3);
    // A timer at 7,2 covers columns 7-8 and rows 2-3, so it meets the contact at 8,3 and gives -4.
    struct Row {
        int type, column, row, code;
    } rows[] = {
        {NOC, 0, 0, -2},  {NOC, 12, 0, -2}, {NOC, 1, 7, -2}, {NOC, 8, 3, -3},  {NOC, 4, 1, -3},
        {TON, 3, 0, -3},  {TON, 7, 2, -4},  {TON, 8, 3, -3}, {TON, 10, 5, 0},  {TON, 11, 5, -4},
        {CMP, 5, 4, 0},   {CMP, 5, 5, -4},  {CMP, 3, 0, -3}, {CMP, 2, 0, -4},  {NOC, 6, 6, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(view().CheckPlacementPosition(r.type, r.column, r.row), r.code) << r.type << " at " << r.column << "," << r.row;
    view().m_nCurPage = 2;  // the empty page after the last
    EXPECT_EQ(view().CheckPlacementPosition(NOC, 3, 0), -2);
}

TEST_F(PlacementTest, ClicksOutsideAToolOrAModePlaceNothing) {
    AddPages(1);
    EnterEditMode();
    // No tool: the status text is cleared, nothing else.
    view().OnLButtonDown(X(2), Y(0));
    EXPECT_EQ(window.status, (std::vector<std::string>{""}));
    EXPECT_EQ(Cell(2, 0), NUL);

    // A tool places one element only.
    Click(NOC, 2, 0);
    view().OnLButtonDown(X(3), Y(0));
    EXPECT_EQ(Cell(2, 0), NOC);
    EXPECT_EQ(Cell(3, 0), NUL);

    // Outside the edit region (below row 6) the tool is dropped without a placement.
    view().OnSelectElement(NOC);
    // Row 6 ends at y = 5 + 55 * 7 = 390, so this click is three pixels below it.
    view().OnLButtonDown(X(4), 5 + 55 * 7 + 3);
    EXPECT_EQ(view().m_nTool, 0);

    // A tool chosen in the mode is dropped when the mode is left.
    view().OnSelectElement(NOC);
    view().OnEditPage();
    EXPECT_EQ(view().m_nTool, 0);
    view().OnLButtonDown(X(5), Y(0));
    EXPECT_EQ(Cell(5, 0), NUL);
    EXPECT_TRUE(host.messageBoxes().empty());
}

TEST_F(PlacementTest, SelectingAToolAsksForThePosition) {
    AddPages(1);
    EnterEditMode();
    EXPECT_EQ(view().OnSelectElement(CMP), 1);
    EXPECT_EQ(view().m_nTool, CMP);
    EXPECT_TRUE(view().m_bPlacing);
    EXPECT_EQ(window.status.back(), "Select Position");
}

TEST_F(PlacementTest, HitsComeFromThePageWhereRegionsAreStale) {
    AddPages(1);
    EnterEditMode();
    Click(TON, 3, 0);
    Click(CMP, 6, 2);
    ASSERT_EQ(view().m_listMapData.size(), 2u);
    EXPECT_EQ(view().HitTestCell(X(4), Y(1)), (CellPos{3, 0}));
    // The compare covers columns 6-7 and rows 2-4; its last cell still reports the upper left one.
    EXPECT_EQ(view().HitTestCell(X(7), Y(4)), (CellPos{6, 2}));
    EXPECT_EQ(view().HitTestCell(X(5), Y(1)), (CellPos{5, 1}));

    // Fill Element takes the timer away but leaves its region; the page decides.
    AnswerFill(0, 0);
    view().OnFillElement();
    EXPECT_EQ(Cell(3, 0), NUL);
    // The timer's region still covers this point, so a hit taken from the list alone would give
    // 3,0.
    EXPECT_EQ(view().HitTestCell(X(4), Y(1)), (CellPos{4, 1}));
    Click(NOC, 4, 1);
    EXPECT_EQ(Cell(4, 1), NOC);
    EXPECT_TRUE(host.messageBoxes().empty());
}

TEST_F(PlacementTest, EditModeRegionsCoverEachPlacedElement) {
    AddPages(1);
    page()->PlaceElement(TON, 3, 0);
    page()->PlaceElement(NOC, 1, 4);
    page()->PlaceElement(CMP, 8, 2);
    // Entering the mode builds the regions from the page, so the elements are placed before it.
    EnterEditMode();
    ASSERT_EQ(view().m_listMapData.size(), 3u);
    auto it = view().m_listMapData.begin();
    EXPECT_EQ(it->m_nType, TON);
    // 32 + 48 * 3 = 176 on the left; two columns of 48 and two rows of 55 lead to 272 and 115.
    EXPECT_EQ(it->m_rect, (ViewRect{176, 5, 272, 115}));
    ++it;
    // The contact was placed before the compare but is listed after it: the list follows the page
    // row by row.
    EXPECT_EQ(it->m_nType, CMP);
    EXPECT_EQ(it->m_rect, (ViewRect{416, 115, 512, 280}));
    ++it;
    EXPECT_EQ(it->m_nType, NOC);
    EXPECT_EQ(it->m_rect, (ViewRect{80, 225, 128, 280}));
}

TEST_F(PlacementTest, RegionListOperations) {
    MapDataList list;
    AddMapRegion(list, 3, 0, TON);
    AddMapRegion(list, 4, 1, NOC);  // under the timer: the older region wins
    const CMapData* hit = FindMapRegionAt(list, 250, 100);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->m_nType, TON);
    // The oldest region under the point gives way to one of the new size at the same corner, so
    // the count stays 2 and the bottom moves from 115 to 170. The new region goes to the back,
    // which lets the contact's region win the next lookup.
    EXPECT_EQ(ReplaceMapRegionType(list, CMP, 250, 100), 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back().m_nType, CMP);
    EXPECT_EQ(list.back().m_rect, (ViewRect{176, 5, 272, 170}));
    EXPECT_EQ(FindMapRegionAt(list, 250, 100)->m_nType, NOC);
    EXPECT_EQ(RemoveMapRegionAt(list, 250, 100), 1);
    EXPECT_EQ(RemoveMapRegionAt(list, 700, 100), 0);
    EXPECT_EQ(ReplaceMapRegionType(list, NOC, 700, 100), 0);
    // Right and bottom edges lie outside.
    EXPECT_EQ(FindMapRegionAt(list, 272, 100), nullptr);
    // Left and top edges belong to the region, so neighbouring regions share no point.
    EXPECT_NE(FindMapRegionAt(list, 176, 5), nullptr);
}

TEST_F(PlacementTest, PropertyDialogOfANewElement) {
    AddPages(1);
    EnterEditMode();
    host.onRunModal([](Dialog&) { return static_cast<int>(IDCANCEL); });
    Click(NOC, 1, 2);
    // Cancelled: the cell is empty again, the rail is back, and no region was kept.
    ASSERT_EQ(host.dialogs().size(), 1u);
    EXPECT_EQ(Cell(1, 2), NUL);
    // An element in column 1 can change the rail in column 0, as the label's 13222 in the first
    // test shows, so undoing it must restore both cells.
    EXPECT_EQ(Cell(0, 2), 13221);
    EXPECT_TRUE(view().m_listMapData.empty());
    EXPECT_FALSE(doc().IsModified());

    host.onRunModal([](Dialog&) { return static_cast<int>(IDOK); });
    Click(NOC, 1, 2);
    EXPECT_EQ(Cell(1, 2), NOC);
    ASSERT_EQ(view().m_listMapData.size(), 1u);
    EXPECT_EQ(view().m_listMapData.front().m_rect, (ViewRect{80, 115, 128, 170}));
    EXPECT_TRUE(doc().IsModified());

    // Replacing does not open the new element's dialog.
    host.clearRecord();
    host.answerMessageBox(IDOK);
    Click(NCC, 1, 2);
    EXPECT_EQ(Cell(1, 2), NCC);
    EXPECT_TRUE(host.dialogs().empty());
    EXPECT_EQ(view().m_listMapData.size(), 1u);
    EXPECT_EQ(view().m_listMapData.front().m_nType, NCC);
}

// Closing with OK is enough to mark the document; the handler edits nothing in the dialog.
TEST_F(PlacementTest, DoubleClickOkMarksTheDocument) {
    AddPages(1);
    page()->PlaceElement(NOC, 4, 1);
    EnterEditMode();
    host.onRunModal([](Dialog&) { return static_cast<int>(IDCANCEL); });
    view().OnLButtonDblClk(X(4), Y(1));
    EXPECT_EQ(host.dialogs().size(), 1u);
    EXPECT_FALSE(doc().IsModified());
    host.onRunModal([](Dialog&) { return static_cast<int>(IDOK); });
    view().OnLButtonDblClk(X(4), Y(1));
    EXPECT_EQ(host.dialogs().size(), 2u);
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(PlacementTest, DoubleClickEditsOnlyInAMode) {
    AddPages(1);
    page()->PlaceElement(CROSS, 2, 2);
    view().OnLButtonDblClk(X(2), Y(2));  // browsing: nothing at all
    EXPECT_TRUE(window.rects.empty());
    EnterEditMode();
    // Drops repaints recorded so far, so the count below belongs to the double click alone.
    window.rects.clear();
    // A branch piece has no dialog: its cell is repainted, the document is not changed.
    view().OnLButtonDblClk(X(2), Y(2));
    EXPECT_EQ(window.rects.size(), 1u);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_TRUE(host.dialogs().empty());
}

TEST_F(PlacementTest, CursorFollowsTheMouseAndIsDrawnFromState) {
    AddPages(1);
    page()->PlaceElement(TON, 3, 0);
    EnterEditMode();
    RecordingCanvas canvas;
    view().OnMouseMove(X(5), Y(2));  // before the first repaint the cursor does not follow
    EXPECT_EQ(view().m_nCursorCol, 0);
    // The first draw in the mode turns tracking on but draws no frame, because column 0 means no
    // cursor.
    view().OnDraw(canvas);
    EXPECT_TRUE(view().m_bTrackCursor);
    EXPECT_EQ(canvas.count(CanvasCall::Kind::DrawFocusRect), 0u);

    view().OnMouseMove(X(4), Y(1));  // on the timer's box: the cursor is the timer
    EXPECT_EQ(view().m_nCursorCol, 3);
    EXPECT_EQ(view().m_nCursorRow, 0);
    view().OnMouseMove(700, Y(1));  // outside the edit region: unchanged
    EXPECT_EQ(view().m_nCursorCol, 3);

    canvas.clearCalls();
    view().OnDraw(canvas);
    auto frames = canvas.callsOf(CanvasCall::Kind::DrawFocusRect);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].left, 176);
    EXPECT_EQ(frames[0].top, 5);
    EXPECT_EQ(frames[0].right, 272);
    EXPECT_EQ(frames[0].bottom, 115);

    // A free cell gets a frame of one cell: x from 32 + 48 * 6 = 320 to 368, y from 5 + 55 * 4 =
    // 225 to 280.
    view().OnMouseMove(X(6), Y(4));
    canvas.clearCalls();
    view().OnDraw(canvas);
    frames = canvas.callsOf(CanvasCall::Kind::DrawFocusRect);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].left, 320);
    EXPECT_EQ(frames[0].top, 225);
    EXPECT_EQ(frames[0].right, 368);
    EXPECT_EQ(frames[0].bottom, 280);

    // Leaving the mode takes the cursor away.
    view().OnEditPage();
    EXPECT_EQ(view().m_nCursorCol, 0);
    EXPECT_FALSE(view().m_bTrackCursor);
    canvas.clearCalls();
    view().OnDraw(canvas);
    EXPECT_EQ(canvas.count(CanvasCall::Kind::DrawFocusRect), 0u);
}

}  // namespace
