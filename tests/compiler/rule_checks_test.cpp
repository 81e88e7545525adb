/*
 * Tests CheckLadderRules, which walks a whole diagram, reports broken END, jump, master control,
 * subroutine and coil rules in message boxes and returns 0 or a negative code. The walk also
 * writes results into the diagram: coil numbers, jump targets, call and return pages, and the
 * m_bInMCS flag of the pages. Build places the cells, Run queues the answers, calls the checks and
 * collects the texts, and At reads the results back. Diagram and message record last for a whole
 * test, so a second run sees the earlier cells and needs clearRecord to drop the earlier messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "compiler/rule_checks.h"
#include "elements/coils.h"
#include "elements/flow_elements.h"
#include "model/element_kinds.h"
#include "model/lad_diagram.h"
#include "support/scripted_host.h"

namespace {

constexpr int NOC = 16001, COE = 16005, COD = 16006, JCS = 16013, JCR = 16014, MCS = 16015, MCR = 16016,
              JSR = 16017, LBL = 16018, RET = 16019, END = 16020;

// The name is a bare pointer, so the string behind it must outlive the call to Build. Null means
// that the element gets no name.
struct Cell {
    int page, column, row, type;
    const char* name = nullptr;
};

// Adds to what the diagram already holds, creating empty pages up to the highest one used, so a
// test can call it again to extend its diagram. A failed ASSERT leaves only this helper, not the
// calling test.
void Build(CLadDiagram& d, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        while (d.PageCount() < c.page) d.InsertPage(d.PageCount() + 1);
        ASSERT_EQ(d.GetPage(c.page)->PlaceElement(c.type, c.column, c.row), 1);
        if (!c.name) continue;
        CBasicElm* e = d.GetPage(c.page)->GetRung(c.row)->GetCell(c.column);
        // Jump elements and subroutine elements keep their names in different places; whichever
        // pointer is not null is the one to fill.
        std::string* name = e->GetJumpName() ? e->GetJumpName() : e->GetCallName();
        ASSERT_NE(name, nullptr);
        *name = c.name;
    }
}

class RuleChecks : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.reset();
        theApp.host = &host;
    }
    // Run queues more answers than most cases use, so the rest are discarded. theApp outlives the
    // fixture, so its pointer to the host is cleared before the host is destroyed.
    void TearDown() override {
        host.discardUnusedAnswers();
        theApp.host = nullptr;
        theApp.reset();
    }
    // Runs the checks with an OK ready for every message; the messages shown, in order.
    std::vector<std::string> Run(int& result) {
        // Eight is more than the longest expected list, which has three messages.
        for (int i = 0; i < 8; ++i) host.answerMessageBox(IDOK);
        result = CheckLadderRules(d);
        std::vector<std::string> texts;
        // The host's record is cumulative: without clearRecord between two runs the second list
        // would begin with the messages of the first.
        for (const MessageBoxCall& m : host.messageBoxes()) {
            EXPECT_EQ(m.caption, "Error Message");
            EXPECT_EQ(m.icon, MsgIcon::Stop);
            EXPECT_EQ(m.buttons, MsgButtons::Ok);
            texts.push_back(m.text);
        }
        return texts;
    }
    // Yields null when the cell holds another class, so T has to match the type that Build placed
    // there.
    template <class T>
    T* At(int page, int column, int row) {
        return dynamic_cast<T*>(d.GetPage(page)->GetRung(row)->GetCell(column));
    }

    ScriptedHost host;
    CLadDiagram d;
};

// The result tells the rule group: -1 for a missing END, -2 for jumps, -3 for master control
// sections, -4 for subroutines and -5 for too many coils. An illegal cell gives -2 as well.
struct CheckCase {
    const char* name;
    std::vector<Cell> cells;
    int result;
    std::vector<std::string> messages;
};

class RuleCheckCases : public RuleChecks, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(RuleCheckCases, ResultAndMessages) {
    Build(d, GetParam().cells);
    int result = 99;
    const std::vector<std::string> messages = Run(result);
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(messages, GetParam().messages);
}

// Row 6, column 11 comes last in the walk over page 1, so everything else on that page counts as
// before END and everything on later pages as after it.
const Cell kEnd{1, 11, 6, END};

// An END counts only in column 11. Every JCS needs a JCR of exactly its name, and then the two
// counts must match. Sections may not nest, hold a RET or END, or stay open. JSR belongs before
// END, LBL and RET after it, in pairs. The first failing group decides the result, which is why
// the RET inside a section gives -3 and not -4. In the texts with 0xA1, the following A is written
// as an escape too, because a hex escape would take a plain A as one more digit.
INSTANTIATE_TEST_SUITE_P(
    Checks, RuleCheckCases,
    ::testing::Values(
        CheckCase{"NoPage", {}, -1, {"END not exist.\rPlease comfirm."}},
        CheckCase{"EndInColumn10Only", {{1, 10, 0, END}, {1, 1, 0, NOC}}, -1, {"END not exist.\rPlease comfirm."}},
        CheckCase{"EndOnALaterPage", {{1, 1, 0, NOC}, {3, 11, 2, END}}, 0, {}},
        CheckCase{"JcsWithoutJcr", {kEnd, {1, 5, 0, JCS, "A"}}, -2, {"Page 1, 'JCR' (A) cannot find it"}},
        CheckCase{"NamesAreCaseSensitive", {kEnd, {1, 5, 0, JCS, "a"}, {2, 5, 0, JCR, "A"}}, -2,
                  {"Page 1, 'JCR' (a) cannot find it"}},
        CheckCase{"OneJcsTwoJcr", {kEnd, {1, 5, 0, JCS, "A"}, {2, 5, 0, JCR, "A"}, {3, 5, 0, JCR, "A"}}, -2,
                  {"JSR\xA1\x41JCR not equal"}},
        CheckCase{"JcrAloneIsNotEqualEither", {kEnd, {2, 5, 0, JCR, "A"}}, -2, {"JSR\xA1\x41JCR not equal"}},
        CheckCase{"SecondMcs", {{1, 11, 0, MCS}, {2, 11, 0, MCS}, {3, 11, 0, END}}, -3, {"Page 2, 'MCS' syntex error"}},
        CheckCase{"McrWithoutMcs", {kEnd, {1, 11, 0, MCR}}, -3, {"Page 1, 'MCR' syntex error"}},
        // The RET inside an open section fails here, before the subroutine check sees it.
        CheckCase{"RetInsideMcs", {{1, 11, 0, END}, {1, 11, 1, MCS}, {2, 11, 0, RET}}, -3,
                  {"Page 2, 'MCS' syntex error"}},
        CheckCase{"EndInsideMcs", {{1, 11, 0, MCS}, {1, 11, 1, END}}, -3, {"Page 1, MCS syntex error"}},
        CheckCase{"McsLeftOpen", {kEnd, {2, 11, 0, MCS}}, -3, {"MCS syntex error"}},
        CheckCase{"JsrAfterEnd", {kEnd, {2, 11, 0, JSR, "S"}}, -4, {"Page 2, 'JSR' position error"}},
        CheckCase{"LblBeforeEnd", {{1, 1, 0, LBL, "S"}, {2, 11, 0, END}}, -4, {"Page 1, 'LBL' position error"}},
        CheckCase{"LblInsideSubroutine", {kEnd, {2, 1, 0, LBL, "S"}, {3, 1, 0, LBL, "T"}}, -4,
                  {"Page 3, 'LBL' syntex error"}},
        CheckCase{"RetBeforeEnd", {{1, 11, 0, RET}, {2, 11, 0, END}}, -4, {"Page 1, 'RET' position error"}},
        CheckCase{"RetOutsideSubroutine", {kEnd, {2, 11, 0, RET}}, -4, {"Page 2, 'RET' syntex error"}},
        CheckCase{"EndInsideSubroutine", {kEnd, {2, 1, 0, LBL, "S"}, {3, 11, 0, END}}, -4,
                  {"Page 3, 'END' syntex error"}},
        CheckCase{"LblWithoutRet", {kEnd, {2, 1, 0, LBL, "S"}}, -4, {"'LBL', 'RET' -- syntex error"}},
        CheckCase{"JsrWithoutLbl", {{1, 11, 0, JSR, "S"}, kEnd}, -4, {"Page 1, cannot find 'SBR'"}},
        CheckCase{"JsrOfAnotherName", {{1, 11, 0, JSR, "S"}, kEnd, {2, 1, 0, LBL, "T"}, {2, 11, 1, RET}}, -4,
                  {"Page 1, cannot find 'SBR'"}},
        CheckCase{"SecondEndAfterASubroutine",
                  {{1, 11, 0, JSR, "S"}, kEnd, {2, 1, 0, LBL, "S"}, {2, 11, 1, RET}, {3, 11, 0, END}}, 0, {}},
        CheckCase{"EverythingAtOnce",
                  {{1, 5, 0, JCS, "J"}, {1, 11, 1, MCS}, {2, 11, 0, COE}, {2, 1, 1, JCR, "J"}, {2, 11, 2, MCR},
                   {2, 10, 3, JSR, "S"}, {2, 11, 3, END}, {3, 1, 0, LBL, "S"}, {3, 11, 0, COD}, {3, 11, 1, RET}},
                  0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuleChecks, CellWithoutAnElementIsIllegal) {
    Build(d, {kEnd, {1, 3, 2, NOC}});
    // The message counts rows from 1 but gives the cell by its index, so row 2, cell 4 reads "Raw
    // 3, Element 4".
    d.GetPage(1)->GetRung(2)->m_Cells[4].reset();
    int result = 0;
    EXPECT_EQ(Run(result), std::vector<std::string>{"Page 1, Raw 3, Element 4 illegal"});
    EXPECT_EQ(result, -2);

    // A rung that claims more cells than it holds: the missing ones are illegal, never read.
    d.GetPage(1)->GetRung(2)->m_Cells[4] = CreateElement(13220);
    // The rung holds cells 0 to 12, so index 13 is the first one missing although 15 are claimed.
    d.GetPage(1)->GetRung(0)->m_nCells = 15;
    host.clearRecord();
    EXPECT_EQ(Run(result), std::vector<std::string>{"Page 1, Raw 1, Element 13 illegal"});
    EXPECT_EQ(result, -2);
}

TEST_F(RuleChecks, CoilsNumberedInWalkOrderAcrossPages) {
    // The cells are listed out of order on purpose of the check: numbering goes by page, then row,
    // then column, and COE and COD share one sequence. The old 77 must be overwritten.
    Build(d, {kEnd, {2, 3, 0, COE}, {1, 5, 1, COD}, {1, 11, 0, COE}, {1, 2, 0, COD}});
    At<CCoilElm>(2, 3, 0)->SetCoilIndex(77);  // a number of an earlier compile
    int result = 99;
    EXPECT_TRUE(Run(result).empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(At<CCoilElm>(1, 2, 0)->m_nCoilIndex, 0);
    EXPECT_EQ(At<CCoilElm>(1, 11, 0)->m_nCoilIndex, 1);
    EXPECT_EQ(At<CCoilElm>(1, 5, 1)->m_nCoilIndex, 2);
    EXPECT_EQ(At<CCoilElm>(2, 3, 0)->m_nCoilIndex, 3);
}

TEST_F(RuleChecks, TwoHundredFiftySixCoilsAndNoMore) {
    std::vector<Cell> cells = {{1, 11, 0, END}};
    // A page takes 7 rows of 11 columns, 77 coils. For n = 255 that gives page 2 + 3 = 5, column 1
    // + 2 = 3 and row 24 / 11 = 2, the cell checked below.
    for (int n = 0; n < 256; ++n) cells.push_back({2 + n / 77, 1 + n % 11, (n % 77) / 11, n % 2 ? COD : COE});
    Build(d, cells);
    int result = 99;
    EXPECT_TRUE(Run(result).empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(At<CCoilElm>(5, 3, 2)->m_nCoilIndex, 255);  // the 256th: page 5, row 3, column 3

    // Page 5, column 4, row 2 is the next cell in the same pattern.
    Build(d, {{5, 4, 2, COE}});
    host.clearRecord();
    EXPECT_EQ(Run(result), std::vector<std::string>{"'CO' more then 256"});
    EXPECT_EQ(result, -5);
    EXPECT_EQ(At<CCoilElm>(5, 4, 2)->m_nCoilIndex, 0);  // the 257th gets no number
}

TEST_F(RuleChecks, JumpsGoToTheLastJcrOfTheirName) {
    // Two JCS and two JCR of one name keep the counts equal. The last JCR wins even for the JCS on
    // page 1, which has a nearer one on page 2, and for the JCS on page 6, which jumps back.
    Build(d, {kEnd, {1, 4, 0, JCS, "LOOP"}, {2, 1, 0, JCR, "LOOP"}, {5, 1, 0, JCR, "LOOP"}, {6, 4, 3, JCS, "LOOP"}});
    int result = 99;
    EXPECT_TRUE(Run(result).empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(At<CJCSElm>(1, 4, 0)->m_nTargetPage, 5);
    EXPECT_EQ(At<CJCSElm>(6, 4, 3)->m_nTargetPage, 5);

    // One JCR fewer: the targets are set all the same before the counts are compared.
    d.GetPage(2)->PlaceElement(13220, 1, 0);
    At<CJCSElm>(1, 4, 0)->SetJumpTarget(0);
    host.clearRecord();
    EXPECT_EQ(Run(result), std::vector<std::string>{"JSR\xA1\x41JCR not equal"});
    EXPECT_EQ(result, -2);
    EXPECT_EQ(At<CJCSElm>(1, 4, 0)->m_nTargetPage, 5);
}

TEST_F(RuleChecks, ThirtyTwoJumpsAndTheThirtyThird) {
    std::vector<Cell> cells = {kEnd};
    std::vector<std::string> names;
    // All names are made before the first c_str() is taken, because growing the vector moves the
    // strings and would leave earlier pointers dangling.
    for (int n = 0; n < 33; ++n) names.push_back("J" + std::to_string(n + 1));
    for (int n = 0; n < 32; ++n) {
        // Each JCR has its JCS one row below it on the same page, eleven pairs to a page. The
        // last, n = 31, lands on page 2 + 2 = 4 in column 1 + 9 = 10.
        cells.push_back({2 + n / 11, 1 + n % 11, 0, JCR, names[n].c_str()});
        cells.push_back({2 + n / 11, 1 + n % 11, 1, JCS, names[n].c_str()});
    }
    Build(d, cells);
    int result = 99;
    EXPECT_TRUE(Run(result).empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(At<CJCSElm>(4, 10, 1)->m_nTargetPage, 4);

    Build(d, {{6, 1, 0, JCR, names[32].c_str()}, {6, 1, 1, JCS, names[32].c_str()}});
    host.clearRecord();
    // The two limit messages do not stop the check. The JCR named J33 is on page 6 but beyond the
    // limit, so the lookup does not find it, and that failure is reported as well.
    EXPECT_EQ(Run(result), (std::vector<std::string>{"Error !! ('JCR' more then 32)", "Error !!('JSR' more then 32)",
                                                     "Page 6, 'JCR' (J33) cannot find it"}));
    EXPECT_EQ(result, -2);
}

TEST_F(RuleChecks, SubroutineCallsGetTheLabelPageAndTheirOwnPage) {
    // The labels come in the opposite order to the calls, so a match by position would swap the
    // pages. The subroutine S also shows that a RET may stand on a later page than its LBL.
    Build(d, {{1, 11, 0, JSR, "S"}, {2, 11, 5, JSR, "T"}, {3, 11, 0, END}, {4, 1, 0, LBL, "T"}, {4, 11, 1, RET},
              {6, 1, 2, LBL, "S"}, {7, 11, 0, RET}});
    int result = 99;
    EXPECT_TRUE(Run(result).empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(At<CJSRElm>(1, 11, 0)->m_nCallPage, 6);
    EXPECT_EQ(At<CJSRElm>(1, 11, 0)->m_nReturnPage, 1);
    EXPECT_EQ(At<CJSRElm>(2, 11, 5)->m_nCallPage, 4);
    EXPECT_EQ(At<CJSRElm>(2, 11, 5)->m_nReturnPage, 2);
}

TEST_F(RuleChecks, ThirtyThirdSubroutineIsWarnedAboutAndCannotBeCalled) {
    // S33 is the only name called and belongs to the label past the limit, on page 2 + 32 = 34.
    // The warning alone does not end the check; the failed lookup gives the -4.
    std::vector<Cell> cells = {{1, 11, 0, JSR, "S33"}, {1, 11, 1, END}};
    std::vector<std::string> names;
    for (int n = 0; n < 33; ++n) names.push_back("S" + std::to_string(n + 1));
    for (int n = 0; n < 33; ++n) {
        cells.push_back({2 + n, 1, 0, LBL, names[n].c_str()});
        cells.push_back({2 + n, 11, 1, RET});
    }
    Build(d, cells);
    int result = 99;
    EXPECT_EQ(Run(result),
              (std::vector<std::string>{"Error !!(subroutine more then 32)", "Page 1, cannot find 'SBR'"}));
    EXPECT_EQ(result, -4);
}

TEST_F(RuleChecks, MasterControlFlagsOfThePages) {
    // An MCS in the very last cell of a full page opens the section on the pages after it.
    Build(d, {{1, 11, 6, MCS}, {2, 1, 0, NOC}, {3, 5, 0, MCR}, {3, 11, 1, END}, {4, 11, 0, MCS}, {4, 3, 1, NOC},
              {4, 11, 2, MCR}});
    // Page 3 starts inside the section but closes it in row 0, so the expected 0 also shows that a
    // stale flag is cleared.
    d.GetPage(3)->m_bInMCS = 1;  // left from an earlier compile
    int result = 99;
    EXPECT_TRUE(Run(result).empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(d.GetPage(1)->m_bInMCS, 0);
    EXPECT_EQ(d.GetPage(2)->m_bInMCS, 1);
    EXPECT_EQ(d.GetPage(3)->m_bInMCS, 0);
    EXPECT_EQ(d.GetPage(4)->m_bInMCS, 0);  // opened and closed on the page

    // An MCS that is not the page's last cell: the page is flagged as inside the section too.
    d.DeleteAllPages();
    Build(d, {{1, 11, 0, MCS}, {2, 11, 0, MCR}, {2, 11, 1, END}});
    host.clearRecord();
    EXPECT_TRUE(Run(result).empty());
    // The MCS is in row 0, so the section is already open for the remaining rows of page 1.
    EXPECT_EQ(d.GetPage(1)->m_bInMCS, 1);
    EXPECT_EQ(d.GetPage(2)->m_bInMCS, 0);

    // After removing its empty rungs the same page ends with the MCS: not flagged.
    d.GetPage(1)->RemoveEmptyRungs();
    // With one rung left, the MCS in column 11 is followed by no further row, which is the
    // situation of row 6 on the full page above.
    ASSERT_EQ(d.GetPage(1)->RungCount(), 1);
    host.clearRecord();
    EXPECT_TRUE(Run(result).empty());
    EXPECT_EQ(d.GetPage(1)->m_bInMCS, 0);
}

}  // namespace
