/*
 * The tests cover the elements that steer the program flow, kinds 16013 to 16020: jumps, calls,
 * labels, returns, master control marks and the end. Their compiled code passes page numbers and
 * flags through status bytes above BASE13: +0x12 takes the page to go to, +0x13 the page to return
 * to and +0x15 the master control flag. Jump and call pages are set from outside before compiling
 * and are not part of the record. FlowTest also enters the routine ENDF in theApp's library, which
 * the end element needs to compile.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "element_test_support.h"
#include "elements/flow_elements.h"
#include "model/element_kinds.h"
#include "model/symbol_bitmaps.h"
#include "support/recording_canvas.h"

namespace {

using Kind = CanvasCall::Kind;

class FlowTest : public ElementTest {
protected:
    // The base SetUp resets theApp, so it has to run before the routines are entered.
    void SetUp() override {
        ElementTest::SetUp();
        SetRoutine(0, "ICPF", 0);
        SetRoutine(1, "ENDF", 1014);  // at BASE16 + 0x03F6 = 0x33F6
    }
};

// An empty setUp marks a kind that needs no page numbers before it compiles.
struct FlowCase {
    const char* name;
    int type;
    std::function<void(CBasicElm&)> setUp;
    int row;
    Bytes code;
};

class FlowTemplate : public FlowTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(FlowTemplate, CompilesToItsBytes) {
    const FlowCase& c = GetParam();
    auto element = CreateElement(c.type);
    // Calling an empty std::function throws, hence the test.
    if (c.setUp) c.setUp(*element);
    const Compiled out = CompileCell(*element, 11, c.row);
    EXPECT_EQ(out.rc, 0);
    EXPECT_EQ(out.code, c.code);
}

// JCS writes its page when the row is off, since 0x75 skips the store on a nonzero status; JSR,
// RET and END act when it is on. RET copies the return page to +0x12 and clears +0x13. MCS copies
// the row status to +0x15, while MCR stores the inverse: a zero status jumps to the increment and
// gives 1, any other is cleared and stays 0. END points ES at the data segment, clears +0x12 and
// calls the routine at BASE16 + its offset. Page 201 is the highest target accepted.
INSTANTIATE_TEST_SUITE_P(
    Flow, FlowTemplate,
    ::testing::Values(
        FlowCase{"JcsToPage7", 16013, [](CBasicElm& e) { e.SetJumpTarget(7); }, 2,
                 {0xA0, 0xC2, 0xFF, 0x84, 0xC0, 0x75, 0x05, 0xB0, 0x07, 0xA2, 0xD2, 0xFF}},
        FlowCase{"JcsToPage200", 16013, [](CBasicElm& e) { e.SetJumpTarget(200); }, 0,
                 {0xA0, 0xC0, 0xFF, 0x84, 0xC0, 0x75, 0x05, 0xB0, 0xC8, 0xA2, 0xD2, 0xFF}},
        FlowCase{"Jcr", 16014, nullptr, 3, {0x90, 0x90}},
        FlowCase{"Lbl", 16018, nullptr, 3, {0x90, 0x90}},
        FlowCase{"Mcs", 16015, nullptr, 0, {0xA0, 0xC0, 0xFF, 0xA2, 0xD5, 0xFF}},
        FlowCase{"Mcr", 16016, nullptr, 1,
                 {0xA0, 0xC1, 0xFF, 0x84, 0xC0, 0x74, 0x04, 0x30, 0xC0, 0x74, 0x02, 0xFE, 0xC0, 0xA2, 0xD5, 0xFF}},
        // A JSR on page 3 whose LBL is on page 7.
        FlowCase{"JsrPage3ToPage7", 16017,
                 [](CBasicElm& e) {
                     e.SetCallTarget(7);
                     e.SetReturnPage(3);
                 },
                 0,
                 {0xA0, 0xC0, 0xFF, 0x84, 0xC0, 0x74, 0x0B, 0xB0, 0x07, 0xA2, 0xD2, 0xFF, 0xB0, 0x03, 0xA2, 0xD3,
                  0xFF, 0x90}},
        FlowCase{"JsrLastEntries", 16017,
                 [](CBasicElm& e) {
                     e.SetCallTarget(201);
                     e.SetReturnPage(1);
                 },
                 6,
                 {0xA0, 0xC6, 0xFF, 0x84, 0xC0, 0x74, 0x0B, 0xB0, 0xC9, 0xA2, 0xD2, 0xFF, 0xB0, 0x01, 0xA2, 0xD3,
                  0xFF, 0x90}},
        FlowCase{"Ret", 16019, nullptr, 5,
                 {0xA0, 0xC5, 0xFF, 0x84, 0xC0, 0x74, 0x0B, 0xA0, 0xD3, 0xFF, 0xA2, 0xD2, 0xFF, 0x30, 0xC0, 0xA2,
                  0xD3, 0xFF}},
        FlowCase{"End", 16020, nullptr, 6,
                 {0xA0, 0xC6, 0xFF, 0x84, 0xC0, 0x74, 0x0E, 0x8C, 0xD8, 0x8E, 0xC0, 0x30, 0xC0, 0xA2, 0xD2, 0xFF,
                  0xB8, 0xF6, 0x33, 0xFF, 0xD0}}),
    [](const auto& info) { return std::string(info.param.name); });

// With both bases moved, the page byte is at 0x1212, the master control flag at 0x1215, and the
// call goes to 0x2000 + 0x03F6 = 0x23F6. The row bytes start at 0x1200.
TEST_F(FlowTest, FlowCodeFollowsTheStatusArea) {
    theApp.m_MemoryMap.BASE13 = 0x1200;
    theApp.m_MemoryMap.BASE16 = 0x2000;
    CENDElm end;
    EXPECT_EQ(CompileCell(end, 11, 1).code, (Bytes{0xA0, 0x01, 0x12, 0x84, 0xC0, 0x74, 0x0E, 0x8C, 0xD8, 0x8E, 0xC0,
                                                   0x30, 0xC0, 0xA2, 0x12, 0x12, 0xB8, 0xF6, 0x23, 0xFF, 0xD0}));
    CMCSElm mcs;
    EXPECT_EQ(CompileCell(mcs, 11, 4).code, (Bytes{0xA0, 0x04, 0x12, 0xA2, 0x15, 0x12}));
}

TEST_F(FlowTest, EndWithoutItsRoutineFailsSilently) {
    // This removes the ENDF entry made in SetUp. No answer is scripted because the failure is
    // reported by the code -15 alone, without a message box.
    ClearRuntimeLibrary();
    CENDElm end;
    const Compiled out = CompileCell(end, 11, 0);
    EXPECT_EQ(out.rc, -15);
    EXPECT_TRUE(out.code.empty());
    EXPECT_TRUE(host.messageBoxes().empty());
}

// A bad return page gives -1 and a bad call page -2. Both 0, which means not set, and 202, one
// past the last entry, are refused.
TEST_F(FlowTest, JsrWithoutItsPagesSaysSoAndFails) {
    CJSRElm jsr;
    jsr.m_strName = "SUB1";
    // Never given a return page: the 'RET' message, checked first.
    host.answerMessageBox(IDOK);
    Compiled out = CompileCell(jsr, 11, 0);
    EXPECT_EQ(out.rc, -1);
    EXPECT_TRUE(out.code.empty());
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    // The two escapes form one double-byte character. Its second byte is written as \x41 because a
    // plain A would be read as a further digit of the first escape.
    EXPECT_EQ(host.messageBoxes()[0].text, "JSR(SUB1)\xA1\x41'RET' address error");
    EXPECT_EQ(host.messageBoxes()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(host.messageBoxes()[0].caption, "KM-5840Ladder");  // the program's standard box

    for (int callPage : {0, 202}) {
        // Clearing the record keeps each count at one box for the compile under test.
        host.clearRecord();
        jsr.SetReturnPage(3);
        jsr.SetCallTarget(callPage);
        host.answerMessageBox(IDOK);
        out = CompileCell(jsr, 11, 0);
        EXPECT_EQ(out.rc, -2);
        ASSERT_EQ(host.messageBoxes().size(), 1u);
        EXPECT_EQ(host.messageBoxes()[0].text, "JSR(SUB1)\xA1\x41'LBL' address error");
    }
    host.clearRecord();
    jsr.SetCallTarget(4);
    // With a valid call page, the return page alone must cause the failure.
    jsr.SetReturnPage(202);
    host.answerMessageBox(IDOK);
    EXPECT_EQ(CompileCell(jsr, 11, 0).rc, -1);
    EXPECT_EQ(host.messageBoxes().size(), 1u);
}

// A record is the type word and the kind name, and the named kinds add their own name after a
// length byte. A null name marks the kinds that end after the six bytes of type and kind name.
struct RecordCase {
    int type;
    const char* name;  // null for the kinds without one
    Bytes record;
};

TEST_F(FlowTest, RecordsWrittenAndRead) {
    const RecordCase cases[] = {
        {16013, "LOOP", {0x8D, 0x3E, 0x03, 'J', 'C', 'S', 0x04, 'L', 'O', 'O', 'P'}},
        {16014, "LOOP", {0x8E, 0x3E, 0x03, 'J', 'C', 'R', 0x04, 'L', 'O', 'O', 'P'}},
        {16017, "", {0x91, 0x3E, 0x03, 'J', 'S', 'R', 0x00}},
        {16018, "\xA4\xA4\xA4\xE5", {0x92, 0x3E, 0x03, 'L', 'B', 'L', 0x04, 0xA4, 0xA4, 0xA4, 0xE5}},
        {16015, nullptr, {0x8F, 0x3E, 0x03, 'M', 'C', 'S'}},
        {16016, nullptr, {0x90, 0x3E, 0x03, 'M', 'C', 'R'}},
        {16019, nullptr, {0x93, 0x3E, 0x03, 'R', 'E', 'T'}},
        {16020, nullptr, {0x94, 0x3E, 0x03, 'E', 'N', 'D'}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.type);
        auto loaded = CreateElement(c.type);
        ASSERT_TRUE(LoadRecord(*loaded, c.record));
        // JCS and JCR expose their name through the jump accessor and the rest through the call
        // accessor. The marks must return null from both.
        std::string* name = c.type == 16013 || c.type == 16014 ? loaded->GetJumpName() : loaded->GetCallName();
        if (c.name) {
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(*name, c.name);
        } else {
            EXPECT_EQ(loaded->GetJumpName(), nullptr);
            EXPECT_EQ(loaded->GetCallName(), nullptr);
        }
        // The comparison comes before the cut record is tried, because that load may already have
        // changed the element.
        EXPECT_EQ(StoreRecord(*loaded), c.record);
        EXPECT_EQ(loaded->MarkUsage(), 1);
        // Only the named kinds are longer than six bytes. For the JSR with an empty name the cut
        // removes the length byte itself.
        if (c.record.size() > 6) {
            EXPECT_FALSE(LoadRecord(*loaded, Bytes(c.record.begin(), c.record.end() - 1)));
        }
    }
    // The pages are not stored: a loaded JSR holds 0 for both and says so when compiled.
    CJSRElm jsr;
    jsr.SetCallTarget(5);
    jsr.SetReturnPage(2);
    jsr.m_strName = "S";
    CJSRElm loaded;
    ASSERT_TRUE(LoadRecord(loaded, StoreRecord(jsr)));
    EXPECT_EQ(loaded.m_nCallPage, 0);
    EXPECT_EQ(loaded.m_nReturnPage, 0);
    EXPECT_EQ(loaded.m_strName, "S");
}

// The accessors return the address of the element's own string, so a caller can rename it in
// place, and null tells that the element has no such role.
TEST_F(FlowTest, NamesGoWithTheirRole) {
    CJCSElm jcs;
    CJCRElm jcr;
    CJSRElm jsr;
    CLBLElm lbl;
    EXPECT_EQ(jcs.GetJumpName(), &jcs.m_strName);
    EXPECT_EQ(jcs.GetCallName(), nullptr);
    EXPECT_EQ(jcr.GetJumpName(), &jcr.m_strName);
    EXPECT_EQ(jcr.GetCallName(), nullptr);
    EXPECT_EQ(jsr.GetCallName(), &jsr.m_strName);
    EXPECT_EQ(jsr.GetJumpName(), nullptr);
    EXPECT_EQ(lbl.GetCallName(), &lbl.m_strName);
    EXPECT_EQ(lbl.GetJumpName(), nullptr);
    // Only the element that takes a number says so.
    EXPECT_EQ(jcs.SetJumpTarget(4), 1);
    EXPECT_EQ(jcs.m_nTargetPage, 4);
    EXPECT_EQ(jcr.SetJumpTarget(4), 0);
    EXPECT_EQ(lbl.SetCallTarget(4), 0);
    EXPECT_EQ(jsr.SetCallTarget(9), 1);
    EXPECT_EQ(jsr.SetReturnPage(8), 1);
    EXPECT_EQ(jsr.m_nCallPage, 9);
    EXPECT_EQ(jsr.m_nReturnPage, 8);
    EXPECT_EQ(jsr.SetJumpTarget(1), 0);
}

TEST_F(FlowTest, NamedOnesDrawTheirNameOverTheSymbol) {
    CLBLElm lbl;
    lbl.m_strName = "AB";
    RecordingCanvas dc;
    lbl.Draw(1, 2, &dc, true);
    const auto& calls = dc.calls();
    ASSERT_GE(calls.size(), 3u) << dc.dump();
    EXPECT_EQ(dc.callsOf(Kind::DrawFocusRect).size(), 1u);
    const auto bitmaps = dc.callsOf(Kind::DrawBitmap);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].bitmap, SymbolBitmap(16018));
    EXPECT_EQ(dc.count(Kind::FillSolidRect), 0u);
    const auto texts = dc.callsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "AB");
    EXPECT_EQ(texts[0].left, 80 + 14);
    EXPECT_EQ(texts[0].top, 115 + 13 - 12);
    // The name has to come last, or the symbol would be painted over it.
    EXPECT_EQ(calls.back().kind, Kind::TextOut);

    // The marks draw their symbol only, and nothing live.
    for (int type : {16015, 16016, 16019, 16020}) {
        auto mark = CreateElement(type);
        RecordingCanvas markDc;
        mark->Draw(1, 2, &markDc, false);
        ASSERT_EQ(markDc.calls().size(), 1u);
        EXPECT_EQ(markDc.calls()[0].bitmap, SymbolBitmap(type));
        RecordingCanvas live;
        // Both elements draw on the same canvas, so one check for emptiness covers the mark and
        // the label.
        mark->DrawLive(1, 2, &live, false);
        lbl.DrawLive(1, 2, &live, false);
        EXPECT_TRUE(live.calls().empty());
    }
}

// Without a dialog the marks return their type at once, the same result as after OK, and not the 0
// that means cancelled.
TEST_F(FlowTest, MarksOpenNoDialog) {
    for (int type : {16015, 16016, 16019, 16020}) EXPECT_EQ(CreateElement(type)->EditProperties(), type);
    EXPECT_TRUE(host.dialogs().empty());
}

// The dialog works on a copy of the name, converts it to upper case and writes it back on OK only.
// The limit of ten counts bytes, not characters.
TEST_F(FlowTest, NameDialogUpperCasesAndLimitsToTenBytes) {
    CJSRElm jsr;
    jsr.m_strName = "OLD";
    host.onRunModal([&](Dialog& d) {
        EXPECT_EQ(d.definition().resourceId, 109);
        return d.runWithoutWidgets([&](Dialog& dlg) {
            EXPECT_EQ(dlg.controls().caption(), "JSR");
            EXPECT_EQ(dlg.controls().text(3001), "OLD");
            EXPECT_EQ(dlg.controls().text(3002), "Name : ");
            dlg.typeText(3001, "lbl1");
            dlg.click(IDOK);
        });
    });
    EXPECT_EQ(jsr.EditProperties(), 16017);
    EXPECT_EQ(jsr.m_strName, "LBL1");

    // Eleven bytes typed past the edit's limit: only ten go in, and they are accepted.
    host.onRunModal([&](Dialog& d) {
        return d.runWithoutWidgets([&](Dialog& dlg) {
            // typeText returns false when it could not enter the whole text. The eleventh byte is
            // dropped, so OK finds a valid name of ten.
            EXPECT_FALSE(dlg.typeText(3001, "abcdefghijk"));
            dlg.click(IDOK);
        });
    });
    EXPECT_EQ(jsr.EditProperties(), 16017);
    EXPECT_EQ(jsr.m_strName, "ABCDEFGHIJ");

    // A name too long to leave the dialog (put there by the program): message, focus, still open.
    host.answerMessageBox(IDOK);
    host.onRunModal([&](Dialog& d) {
        return d.runWithoutWidgets([&](Dialog& dlg) {
            // setText gets round the edit's own limit, so the length check made on OK is what has
            // to catch the eleven bytes.
            dlg.controls().setText(3001, "ABCDEFGHIJK");
            dlg.click(IDOK);
            EXPECT_FALSE(dlg.isEnded());
            EXPECT_EQ(dlg.controls().focus(), 3001);
            dlg.click(IDCANCEL);
        });
    });
    // Cancel leaves the name accepted before.
    EXPECT_EQ(jsr.EditProperties(), 0);
    EXPECT_EQ(jsr.m_strName, "ABCDEFGHIJ");
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Please enter no more than 10 characters.");

    // Code page 950: five double-byte characters are ten bytes; the letters among them are upper-cased
    // but never a trail byte.
    CJCRElm jcr;
    host.onRunModal([&](Dialog& d) {
        return d.runWithoutWidgets([&](Dialog& dlg) {
            EXPECT_EQ(dlg.controls().caption(), "JCR");
            // The text is nine bytes, within the limit. The 0x61 after 0xA4 is a trail byte that
            // equals a lower-case "a", and changing it to 0x41 would give another character, while
            // the first "a", which stands alone, becomes "A".
            dlg.typeText(3001, "a\xA4\x61\xA4\xE5xy\xA4\x40");
            dlg.click(IDOK);
        });
    });
    EXPECT_EQ(jcr.EditProperties(), 16014);
    EXPECT_EQ(jcr.m_strName, "A\xA4\x61\xA4\xE5XY\xA4\x40");
}

}  // namespace
