/*
 * Tests the page commands of the view: inserting, editing, deleting and filling pages, and paging
 * through them. Most tests add pages straight to the diagram, queue the answer to the command's
 * question, dispatch the command and then look at the page count, the current page, the cells and
 * the modified flag. Insert and Edit are modes that the same command enters and leaves: entering
 * gives a page of seven rungs to work on, and leaving takes the empty ones out again. The current
 * page may stand one past the last page, where an empty page is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/frame_layout.h"
#include "app/palette_tools.h"
#include "editor_fixture.h"
#include "model/element_kinds.h"

namespace {

// The same number serves as the tool id and as the type of the cell it places. NUL is what an
// untouched cell holds, and BOX fills the cells that a larger block covers besides its head.
constexpr int NUL = 13220, BOX = 13216, DASH = 13205, CROSS = 13215, NOC = 16001, TON = 16007, CMP = 16042;

// Needs nothing beyond the base fixture. Tests that go through a table call TearDown and SetUp
// themselves to get a new editor for each row.
class PageCommandTest : public EditorTest {};

// Each row sets the state of the view and lists what the commands should then report. With 200
// pages Insert is disabled while browsing but stays enabled in insert mode, because the same
// command is the way out. Logging in disables Insert, Delete, Edit and Compile, while Fill and the
// palette follow the mode and paging is blocked only by a mode.
TEST_F(PageCommandTest, EnableAndCheckStates) {
    struct Row {
        const char* name;
        bool edit, insert, loggedIn;
        int pages, current;
        // Insert (enabled, checked), Delete, Edit (enabled, checked), Fill, Compile,
        // Previous and Next Page, a palette tool
        bool insertOn, insertChecked, deleteOn, editOn, editChecked, fillOn, compileOn, previousOn, nextOn, toolOn;
    } rows[] = {
        {"empty document", false, false, false, 0, 1, true, false, false, false, false, false, true, false, false, false},
        {"browsing page 2 of 3", false, false, false, 3, 2, true, false, true, true, false, false, true, true, true, false},
        {"on the empty page after 3", false, false, false, 3, 4, true, false, false, false, false, false, true, true, false, false},
        {"edit mode", true, false, false, 3, 2, false, false, false, true, true, true, false, false, false, true},
        {"insert mode", false, true, false, 3, 2, true, true, false, false, false, true, false, false, false, true},
        {"insert mode at 200 pages", false, true, false, 200, 5, true, true, false, false, false, true, false, false, false, true},
        {"browsing 200 pages", false, false, false, 200, 5, false, false, true, true, false, false, true, true, true, false},
        {"browsing 199 pages", false, false, false, 199, 5, true, false, true, true, false, false, true, true, true, false},
        {"logged in", false, false, true, 3, 2, false, false, false, false, false, false, false, true, true, false},
        {"logged in during edit mode", true, false, true, 3, 2, false, false, false, false, true, true, false, false, false, true},
        {"logged in during insert mode", false, true, true, 3, 2, false, true, false, false, false, true, false, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new editor for each row, so that neither pages nor mode flags carry over from the one
        // before.
        TearDown();
        SetUp();
        AddPages(r.pages);
        // The state is written directly, without running the commands. This reaches combinations
        // such as being logged in during edit mode without answering any question.
        view().m_nCurPage = r.current;
        view().m_bEditPage = r.edit;
        view().m_bInsertPage = r.insert;
        view().m_bLoggedIn = r.loggedIn;
        view().m_nTool = 13220;

        EXPECT_EQ(editor->state(cmd::InsertPage).enabled, r.insertOn);
        EXPECT_EQ(editor->state(cmd::InsertPage).checked, r.insertChecked);
        EXPECT_EQ(editor->state(cmd::DeletePage).enabled, r.deleteOn);
        EXPECT_EQ(editor->state(cmd::EditPage).enabled, r.editOn);
        EXPECT_EQ(editor->state(cmd::EditPage).checked, r.editChecked);
        EXPECT_EQ(editor->state(cmd::FillElement).enabled, r.fillOn);
        EXPECT_EQ(editor->state(cmd::CompileLadder).enabled, r.compileOn);
        for (int id : {cmd::PreviousPage, cmd::FirstPage, cmd::PreviousView})
            EXPECT_EQ(editor->state(id).enabled, r.previousOn) << id;
        for (int id : {cmd::NextPage, cmd::LastPage, cmd::NextView}) EXPECT_EQ(editor->state(id).enabled, r.nextOn) << id;
        const CCmdUI tool = editor->state(13220);
        EXPECT_EQ(tool.enabled, r.toolOn);
        // The check mark follows the selected tool alone: it is expected even in rows where the
        // tool is disabled.
        EXPECT_TRUE(tool.checked);
        EXPECT_FALSE(editor->state(13205).checked);
    }
}

TEST_F(PageCommandTest, ToolsThatArePaletteButtonsCanBeSavedInADocument) {
    // A tool is offered only when its element can be written to a file: every offered tool,
    // placed on a page, gives a document that saves and loads back.
    int offered = 0;
    for (const Palette& palette : ElementPalettes())
        for (int id : palette.buttons) {
            // Tools that are not available are passed over, so the count kept here has to show at
            // the end that the loop really tested some.
            if (!IsToolAvailable(id)) continue;
            ++offered;
            CKorvoLadderDoc doc;
            doc.m_Diagram.InsertPage(1);
            // PlaceElement returns 1 when the element was placed. Row 0 near the left rail leaves
            // room for blocks that extend to the right and downwards.
            ASSERT_EQ(doc.m_Diagram.GetPage(1)->PlaceElement(id, 2, 0), 1) << id;
            const auto bytes = doc.SerializeToBytes();
            // The result is optional and is dereferenced below, so a missing one has to end the
            // test here.
            ASSERT_TRUE(bytes.has_value()) << id;
            CKorvoLadderDoc loaded;
            ASSERT_TRUE(loaded.SerializeFromBytes(*bytes)) << id;
            EXPECT_EQ(loaded.m_Diagram.GetPage(1)->GetCellType(2, 0), id);
        }
    // The structural pieces and the flow marks have nothing but the record head.
    for (int id : {13220, 13203, 13205, 13215, 16015, 16016, 16019, 16020}) EXPECT_TRUE(IsToolAvailable(id)) << id;
    EXPECT_GE(offered, 16);
}

// Dispatches the same command twice: first to enter insert mode, then to leave it with the new
// page still empty.
TEST_F(PageCommandTest, InsertPageAndLeaveWithoutPlacing) {
    AddPages(2);
    view().m_nCurPage = 2;
    host.answerMessageBox(IDOK);
    ASSERT_TRUE(editor->dispatch(cmd::InsertPage));
    EXPECT_EQ(host.messageBoxes().back().text, "Insert Page ?");
    EXPECT_EQ(host.messageBoxes().back().icon, MsgIcon::Question);
    EXPECT_EQ(host.messageBoxes().back().buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(view().m_bInsertPage);
    EXPECT_EQ(doc().m_Diagram.PageCount(), 3);
    EXPECT_EQ(page(2)->RungCount(), 7);
    EXPECT_TRUE(doc().IsModified());

    // Leaving asks nothing; the untouched page goes again, the document stays modified.
    ASSERT_TRUE(editor->dispatch(cmd::InsertPage));
    EXPECT_FALSE(view().m_bInsertPage);
    EXPECT_EQ(doc().m_Diagram.PageCount(), 2);
    EXPECT_TRUE(doc().IsModified());
    // Still the one question from entering the mode.
    EXPECT_EQ(host.messageBoxes().size(), 1u);
}

TEST_F(PageCommandTest, InsertAt199AndPastTheEnd) {
    AddPages(199);
    // Page 200 is the empty page after the 199 existing ones, and the insertion there brings the
    // diagram to its limit of 200.
    view().m_nCurPage = 200;
    host.answerMessageBox(IDOK);
    ASSERT_TRUE(editor->dispatch(cmd::InsertPage));
    EXPECT_EQ(doc().m_Diagram.PageCount(), 200);
    // At 200 pages the mode can still be left.
    page(200)->PlaceElement(NOC, 1, 0);
    // The contact keeps the page from being dropped as untouched. Leaving removes its six empty
    // rungs, so one of the seven remains.
    ASSERT_TRUE(editor->dispatch(cmd::InsertPage));
    EXPECT_FALSE(view().m_bInsertPage);
    EXPECT_EQ(doc().m_Diagram.PageCount(), 200);
    EXPECT_EQ(page(200)->RungCount(), 1);
    EXPECT_FALSE(editor->state(cmd::InsertPage).enabled);

    // A current page far past the end: the new page is appended and shown.
    TearDown();
    SetUp();
    AddPages(2);
    // With two pages, 9 is beyond even the empty page 3. The insertion must not leave a gap, so
    // the page becomes number 3 and the view moves to it.
    view().m_nCurPage = 9;
    host.answerMessageBox(IDOK);
    view().OnInsertPage();
    EXPECT_EQ(doc().m_Diagram.PageCount(), 3);
    EXPECT_EQ(view().m_nCurPage, 3);
}

TEST_F(PageCommandTest, CancelledQuestionsChangeNothing) {
    AddPages(1);
    for (int id : {cmd::InsertPage, cmd::EditPage, cmd::DeletePage}) {
        host.answerMessageBox(IDCANCEL);
        // The dispatch succeeds although the answer is Cancel: its result says that the command
        // was routed, not that it changed anything.
        ASSERT_TRUE(editor->dispatch(id));
    }
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Insert Page ?", "Edit Page ?", "Delete Page ?"}));
    EXPECT_FALSE(view().m_bInsertPage);
    EXPECT_FALSE(view().m_bEditPage);
    EXPECT_EQ(doc().m_Diagram.PageCount(), 1);
    EXPECT_FALSE(doc().IsModified());
}

// Follows one page through both changes of its rungs. Entering edit mode fills it up to seven;
// leaving removes the empty ones, and the remaining rows move up in order.
TEST_F(PageCommandTest, EditPageRefillsAndLeavingCompacts) {
    AddPages(2);
    page(1)->PlaceElement(NOC, 3, 2);
    page(1)->PlaceElement(NOC, 5, 5);
    // The contacts in rows 2 and 5 move up to rows 0 and 1, which is where edit mode finds them.
    page(1)->RemoveEmptyRungs();
    ASSERT_EQ(page(1)->RungCount(), 2);
    host.answerMessageBox(IDOK);
    ASSERT_TRUE(editor->dispatch(cmd::EditPage));
    EXPECT_EQ(host.messageBoxes().back().text, "Edit Page ?");
    EXPECT_EQ(page(1)->RungCount(), 7);
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(view().m_listMapData.size(), 2u);

    // The timer covers columns 2 and 3 in rows 4 and 5. Rows 2, 3 and 6 stay empty and go on
    // leaving, so its head ends in row 2 and its boxes in row 3. A row that holds nothing but
    // boxes therefore counts as used.
    page(1)->PlaceElement(TON, 2, 4);
    // Entering the mode has marked the document. With the flag cleared, the last check shows that
    // leaving and compacting do not mark it again.
    doc().SetModifiedFlag(false);
    view().OnSelectElement(CMP);
    ASSERT_TRUE(editor->dispatch(cmd::EditPage));
    EXPECT_FALSE(view().m_bEditPage);
    // The tool selected just before is dropped with the mode, as are the map entries gathered on
    // entering.
    EXPECT_EQ(view().m_nTool, 0);
    EXPECT_TRUE(view().m_listMapData.empty());
    // Rows 0 and 1 (the contacts) and 4 and 5 (the timer) are left, in order.
    ASSERT_EQ(page(1)->RungCount(), 4);
    EXPECT_EQ(page(1)->GetCellType(3, 0), NOC);
    EXPECT_EQ(page(1)->GetCellType(5, 1), NOC);
    EXPECT_EQ(page(1)->GetCellType(2, 2), TON);
    EXPECT_EQ(page(1)->GetCellType(3, 3), BOX);
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(PageCommandTest, DeletePage) {
    AddPages(3);
    view().m_nCurPage = 3;
    page(3)->PlaceElement(NOC, 1, 0);
    host.answerMessageBox(IDOK);
    ASSERT_TRUE(editor->dispatch(cmd::DeletePage));
    EXPECT_EQ(doc().m_Diagram.PageCount(), 2);
    // Page 3 was the last, so the view steps back to page 2 and does not stay on the empty page
    // behind it.
    EXPECT_EQ(view().m_nCurPage, 2);
    EXPECT_TRUE(doc().IsModified());

    TearDown();
    SetUp();
    AddPages(1);
    host.answerMessageBox(IDOK);
    ASSERT_TRUE(editor->dispatch(cmd::DeletePage));
    EXPECT_EQ(doc().m_Diagram.PageCount(), 0);
    // Page numbers start at 1, so the current page stays 1 even when the document has none. Paging
    // is then disabled in both directions.
    EXPECT_EQ(view().m_nCurPage, 1);
    EXPECT_TRUE(doc().IsModified());
    EXPECT_FALSE(editor->state(cmd::PreviousPage).enabled);
    EXPECT_FALSE(editor->state(cmd::NextPage).enabled);
}

// The fill type is the position in the dialog's list (0 NULL, 1 Dash, 2 Cross) and the row counts
// from 0. Only columns 1 to 11 are filled, as 0 and 12 are the rails. NULL on the row with a
// block's head clears the whole block: a timer at column 3, row 0 also loses its boxes in row 1.
// On a row that has only the boxes they stay, since the head is elsewhere, and Dash goes round
// them.
TEST_F(PageCommandTest, FillElement) {
    struct Case {
        const char* name;
        int fillType, row;
        std::vector<std::vector<int>> before;  // type, column, row
        std::vector<std::vector<int>> after;   // type, column, row
    } cases[] = {
        {"NULL clears the row and leaves the rails", 0, 2, {{NOC, 1, 2}, {16005, 11, 2}, {NOC, 4, 3}},
         {{NUL, 1, 2}, {NUL, 11, 2}, {13221, 0, 2}, {13223, 12, 2}, {NOC, 4, 3}}},
        {"Dash fills only the empty cells", 1, 0, {{NOC, 3, 0}},
         {{DASH, 1, 0}, {DASH, 2, 0}, {NOC, 3, 0}, {DASH, 11, 0}, {13222, 0, 0}, {13224, 12, 0}, {NUL, 1, 1}}},
        {"Cross places the crossing piece", 2, 6, {}, {{CROSS, 1, 6}, {CROSS, 11, 6}}},
        {"NULL takes a block headed in the row with its cover", 0, 0, {{TON, 3, 0}, {CMP, 7, 0}},
         {{NUL, 3, 0}, {NUL, 4, 0}, {NUL, 3, 1}, {NUL, 4, 1}, {NUL, 7, 0}, {NUL, 8, 2}}},
        {"NULL leaves the boxes of a block headed above", 0, 1, {{TON, 3, 0}, {NOC, 6, 1}},
         {{TON, 3, 0}, {BOX, 3, 1}, {BOX, 4, 1}, {NUL, 6, 1}, {NUL, 1, 1}}},
        {"Dash passes over boxes", 1, 1, {{TON, 3, 0}},
         {{BOX, 3, 1}, {BOX, 4, 1}, {DASH, 2, 1}, {DASH, 5, 1}, {TON, 3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AddPages(1);
        EnterEditMode();
        // Placed on the page itself, not through a click in the view.
        for (const auto& b : c.before) ASSERT_EQ(page()->PlaceElement(b[0], b[1], b[2]), 1);
        // Takes the place of the fixture's handler, which would close the dialog with OK and its
        // default choices.
        AnswerFill(c.fillType, c.row);
        ASSERT_TRUE(editor->dispatch(cmd::FillElement));
        for (const auto& a : c.after) EXPECT_EQ(Cell(a[1], a[2]), a[0]) << a[1] << "," << a[2];
        EXPECT_TRUE(doc().IsModified());
    }
}

TEST_F(PageCommandTest, FillElementDialogStartsAtDashOnTheFirstRowAndCancelChangesNothing) {
    AddPages(1);
    EnterEditMode();
    // Does not use AnswerFill, because the starting choices have to be read after beginModal and
    // before anything is selected.
    host.onRunModal([](Dialog& dialog) {
        dialog.beginModal();
        EXPECT_EQ(dialog.controls().selection(3016), 1);
        EXPECT_EQ(dialog.controls().text(3016), "Dash(-)");
        EXPECT_EQ(dialog.controls().selection(3015), 0);
        EXPECT_EQ(dialog.controls().items(3015),
                  (std::vector<std::string>{"1st", "2nd", "3rd", "4th", "5th", "6th", "7th"}));
        dialog.click(IDCANCEL);
        return dialog.modalResult();
    });
    view().OnFillElement();
    // With the default choices OK would have put a dash in this cell, so NUL shows that Cancel was
    // respected.
    EXPECT_EQ(Cell(1, 0), NUL);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(host.dialogs().size(), 1u);
}

// Next View and Previous View move by as many whole pages as fit on the screen, counted in rungs,
// while Next Page and Previous Page move by one. The uneven pages make the two kinds of step come
// out differently.
TEST_F(PageCommandTest, Navigation) {
    // Pages of 7, 3, 3 and 7 rungs.
    AddPages(4);
    page(2)->PlaceElement(NOC, 1, 0);
    page(2)->PlaceElement(NOC, 1, 2);
    page(2)->PlaceElement(NOC, 1, 4);
    page(2)->RemoveEmptyRungs();
    page(3)->PlaceElement(NOC, 1, 0);
    page(3)->PlaceElement(NOC, 1, 1);
    page(3)->PlaceElement(NOC, 1, 2);
    page(3)->RemoveEmptyRungs();

    // A row is 55 pixels high, so a height of 400 holds seven rows and the 800 used further down
    // holds fourteen.
    view().OnSize(600, 400);
    EXPECT_EQ(view().m_nRowsPerScreen, 7);
    // With seven rows, Next View from page 2 passes pages 2 and 3 (3 + 3 = 6) and lands on 4,
    // while page 1 fills the screen alone and leads to 2. Last Page goes to 5, the empty page
    // after the four.
    struct Step {
        int command, from, to;
    } steps7[] = {
        {cmd::NextView, 1, 2},     {cmd::NextView, 2, 4},  {cmd::NextView, 4, 5},     {cmd::NextPage, 4, 5},
        {cmd::PreviousView, 5, 4}, {cmd::PreviousView, 4, 2}, {cmd::PreviousView, 2, 1}, {cmd::LastPage, 2, 5},
        {cmd::FirstPage, 4, 1},    {cmd::PreviousPage, 3, 2},
    };
    for (const Step& s : steps7) {
        // Set before each step, so that a wrong result does not carry over into the steps after
        // it.
        view().m_nCurPage = s.from;
        editor->dispatch(s.command);
        EXPECT_EQ(view().m_nCurPage, s.to) << s.command << " from " << s.from;
    }
    // At the empty page after the last, forward paging is disabled; on page 1, backward.
    view().m_nCurPage = 5;
    // A disabled command is not run: dispatch returns false and the page stays where it is.
    EXPECT_FALSE(editor->dispatch(cmd::NextPage));
    EXPECT_EQ(view().m_nCurPage, 5);
    view().m_nCurPage = 1;
    EXPECT_FALSE(editor->dispatch(cmd::PreviousView));

    view().OnSize(600, 800);
    EXPECT_EQ(view().m_nRowsPerScreen, 14);
    // With fourteen rows, pages 1 to 3 fit together (7 + 3 + 3 = 13), so Next View goes from 1 to
    // 4 and Previous View from 4 back to 1. From 5 backwards, pages 4, 3 and 2 also make 13; page
    // 1 would bring it to 20, so the view stops at 2.
    const Step steps14[] = {{cmd::NextView, 1, 4}, {cmd::PreviousView, 4, 1}, {cmd::PreviousView, 5, 2}};
    for (const Step& s : steps14) {
        view().m_nCurPage = s.from;
        editor->dispatch(s.command);
        EXPECT_EQ(view().m_nCurPage, s.to) << s.command << " from " << s.from;
    }
}

}  // namespace
