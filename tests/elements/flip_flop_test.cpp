/*
 * The tests cover the flip-flop, kind 16059, which takes two rows and two columns and shares the
 * operands and record layout of a contact. They compare its compiled bytes, its stored record, its
 * drawing on screen and on paper, the pixels of its frame bitmap and its dialog. Compiling and
 * drawing read the memory map and the image ratio from theApp, so tests change those first.
 * CompileCell and the record helpers do the same work here as for the contacts.
 */
#include <gtest/gtest.h>

#include <string>

#include "element_test_support.h"
#include "elements/flip_flop.h"
#include "model/element_kinds.h"
#include "model/symbol_bitmaps.h"
#include "platform/bitmap.h"
#include "support/recording_canvas.h"

namespace {

using Kind = CanvasCall::Kind;

// The code loads the status bytes of its row and the next as one word. A nonzero low byte, the set
// input, ANDs the bit to zero, which means on. A nonzero high byte, the reset input, clears both
// status bytes and ORs the bit back to one. Reset runs second and therefore wins when both inputs
// are on.
TEST_F(ElementTest, FlipFlopTemplates) {
    CFFElm ff;
    Compiled out = CompileCell(ff, 2, 0);
    EXPECT_EQ(out.rc, 0);
    EXPECT_EQ(out.code, (Bytes{0xA1, 0xC0, 0xFF, 0x84, 0xC0, 0x74, 0x06, 0xB0, 0xFE, 0x20, 0x06, 0x00, 0x00, 0x84,
                               0xE4, 0x74, 0x0B, 0x31, 0xC0, 0xA3, 0xC0, 0xFF, 0xB0, 0x01, 0x08, 0x06, 0x00, 0x00}));
    EXPECT_EQ(theApp.m_nDSCardMask, 0);

    ff.m_strCardType = "DO";
    ff.m_nFrame = 2;
    ff.m_nCardAddr = 4;
    ff.m_nPoint = 6;
    theApp.m_MemoryMap.BASE4 = 0x0300;
    out = CompileCell(ff, 5, 3);
    // Frame 2, card 4 is offset 16 + 3 = 0x13, so the address is 0x0313 with BASE4 at 0x0300.
    // Point 6 gives mask 0x20 for the OR and its complement 0xDF for the AND.
    EXPECT_EQ(out.code, (Bytes{0xA1, 0xC3, 0xFF, 0x84, 0xC0, 0x74, 0x06, 0xB0, 0xDF, 0x20, 0x06, 0x13, 0x03, 0x84,
                               0xE4, 0x74, 0x0B, 0x31, 0xC0, 0xA3, 0xC3, 0xFF, 0xB0, 0x20, 0x08, 0x06, 0x13, 0x03}));

    ff.m_strCardType = "DS";
    ff.m_nFrame = 1;
    out = CompileCell(ff, 5, 1);
    // Bytes 11 and 12 are the address operand of the AND. BASE4 is still 0x0300, so a high byte of
    // 0 shows that DS did not use the output area.
    EXPECT_EQ(out.code[11], 0x03);  // the input area, card 4
    EXPECT_EQ(out.code[12], 0x00);
    EXPECT_EQ(theApp.m_nDSCardMask, 0x0008);

    for (int point : {0, 9}) {
        // The DS compile above left 0x0008 in the mask, which has to go before a refused compile
        // can be shown to add nothing.
        theApp.m_nDSCardMask = 0;
        ff.m_nPoint = point;
        out = CompileCell(ff, 5, 1);
        EXPECT_EQ(out.rc, -1);
        EXPECT_TRUE(out.code.empty());
        EXPECT_EQ(theApp.m_nDSCardMask, 0);
    }
}

// The type word 0x3EBB is 16059 and the name is the two bytes "FF". The words that follow are
// card, frame and point, here 7, 2 and 5.
TEST_F(ElementTest, FlipFlopRecordIsTheContactRecord) {
    CFFElm ff;
    EXPECT_STREQ(ff.GetClassName(), "CFFElm");
    EXPECT_EQ(StoreRecord(ff), (Bytes{0xBB, 0x3E, 0x02, 'F', 'F', 0x02, 'D', 'I', 0x01, 0x00, 0x01, 0x00, 0x01, 0x00}));
    const Bytes stored = {0xBB, 0x3E, 0x02, 'F', 'F', 0x02, 'D', 'O', 0x07, 0x00, 0x02, 0x00, 0x05, 0x00};
    CFFElm loaded;
    ASSERT_TRUE(LoadRecord(loaded, stored));
    EXPECT_EQ(loaded.m_strCardType, "DO");
    EXPECT_EQ(loaded.m_nCardAddr, 7);
    EXPECT_EQ(loaded.m_nFrame, 2);
    EXPECT_EQ(loaded.m_nPoint, 5);
    EXPECT_EQ(StoreRecord(loaded), stored);
    EXPECT_EQ(loaded.MarkUsage(), 1);
    EXPECT_EQ(theApp.m_bDIUsed(), 1);
}

TEST_F(ElementTest, FlipFlopDrawsItsBlock) {
    CFFElm ff;
    RecordingCanvas dc;
    ff.Draw(2, 1, &dc, true);
    // The 2 x 2 focus comes before the frame.
    const auto& calls = dc.calls();
    ASSERT_GE(calls.size(), 2u);
    std::size_t focusAt = calls.size(), frameAt = calls.size();
    // Walking backwards leaves the first index of each kind. The start value calls.size() means
    // not found, so a missing focus fails the comparison below before it is used as an index.
    for (std::size_t i = calls.size(); i-- > 0;) {
        if (calls[i].kind == Kind::DrawFocusRect) focusAt = i;
        if (calls[i].kind == Kind::DrawBitmap) frameAt = i;
    }
    ASSERT_LT(focusAt, frameAt) << dc.dump();
    EXPECT_EQ(calls[focusAt].left, 128);
    EXPECT_EQ(calls[focusAt].top, 60);
    EXPECT_EQ(calls[focusAt].right, 224);
    EXPECT_EQ(calls[focusAt].bottom, 170);
    const auto frames = dc.callsOf(Kind::DrawBitmap);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].bitmap, SymbolBitmap(16105));
    EXPECT_EQ(frames[0].left, 128);
    EXPECT_EQ(frames[0].top, 60);
    EXPECT_EQ(frames[0].width(), 96);
    EXPECT_EQ(frames[0].height(), 110);
    EXPECT_EQ(dc.count(Kind::FillSolidRect), 0u);  // no live colour
    const auto texts = dc.callsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "F/F");
    EXPECT_EQ(texts[0].left, 128 + (96 - 30) / 2);
    EXPECT_EQ(texts[0].top, 70);
    EXPECT_EQ(texts[1].text, "A:DI-1");
    EXPECT_EQ(texts[1].left, 141);
    EXPECT_EQ(texts[1].top, 70 + 12 + 1);
    // The two leading spaces are as wide as "A:", so the card and point line up under the card
    // type.
    EXPECT_EQ(texts[2].text, "  1-1");
    EXPECT_EQ(texts[2].left, 141);
    EXPECT_EQ(texts[2].top, 83 + 12);

    theApp.m_nImageRatio = 2;
    RecordingCanvas printer(true);
    ff.Draw(1, 0, &printer, false);
    EXPECT_EQ(printer.count(Kind::DrawFocusRect), 0u);
    const auto paperFrame = printer.callsOf(Kind::DrawBitmap);
    ASSERT_EQ(paperFrame.size(), 1u);
    EXPECT_EQ(paperFrame[0].left, 96 + 96);
    EXPECT_EQ(paperFrame[0].width(), 192);
    EXPECT_EQ(paperFrame[0].height(), 220);
    const auto paperTexts = printer.callsOf(Kind::TextOut);
    ASSERT_EQ(paperTexts.size(), 3u);
    // Positions double with the ratio, 10 to 20 and 13 to 26, but the line gaps do not: 1 and 0 on
    // screen become 10 and 3 here. The text height stays 12.
    EXPECT_EQ(paperTexts[0].top, 5 + 20);
    EXPECT_EQ(paperTexts[1].left, 192 + 26);
    EXPECT_EQ(paperTexts[1].top, 25 + 12 + 10);
    EXPECT_EQ(paperTexts[2].top, 47 + 12 + 3);
}

// The bitmap spans two cells of 48 by 55, so the reset lead lies one row below the set lead, at 23
// + 55 = 78. The leads have to meet the row lines of the neighbouring cells.
TEST(FlipFlopFrame, SetAndResetInputsOneOutput) {
    const Bitmap* frame = SymbolBitmap(16105);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), 96);
    ASSERT_EQ(frame->height(), 110);
    for (int x = 0; x <= 9; ++x) {
        EXPECT_TRUE(frame->isBlack(x, 23) && frame->isBlack(x, 24)) << x;  // set input
        EXPECT_TRUE(frame->isBlack(x, 78) && frame->isBlack(x, 79)) << x;  // reset input
        EXPECT_TRUE(frame->isBlack(95 - x, 24)) << x;                      // output
    }
    for (int x = 88; x <= 95; ++x) EXPECT_FALSE(frame->isBlack(x, 78)) << x;  // no second output
    EXPECT_FALSE(frame->isBlack(4, 50));
    for (int x = 8; x <= 87; ++x) EXPECT_TRUE(frame->isBlack(x, 6) && frame->isBlack(x, 103)) << x;
    for (int y = 6; y <= 103; ++y) EXPECT_TRUE(frame->isBlack(9, y) && frame->isBlack(86, y)) << y;
    // The middle of the block stays open, since the texts are drawn over it.
    EXPECT_FALSE(frame->isBlack(48, 55));
}

// The card and frame are left alone, so only the card type and the point are expected to change.
TEST_F(ElementTest, FlipFlopDialogIsTitledAndOffersInputs) {
    CFFElm ff;
    host.onRunModal([](Dialog& d) {
        return d.runWithoutWidgets([](Dialog& dlg) {
            EXPECT_EQ(dlg.controls().caption(), "Flip-Flop");
            EXPECT_EQ(dlg.controls().items(3000), (std::vector<std::string>{"DI", "DO", "DS"}));
            dlg.selectItem(3000, 2);
            dlg.typeText(3003, "4");
            dlg.click(IDOK);
        });
    });
    EXPECT_EQ(ff.EditProperties(), 16059);
    EXPECT_EQ(ff.m_strCardType, "DS");
    EXPECT_EQ(ff.m_nPoint, 4);
}

}  // namespace
