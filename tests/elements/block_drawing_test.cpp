// Timers and counters drawn as blocks, on the recording canvas (every character 10 pixels wide,
// texts as high as the font), on the screen and on paper, with and without live values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "elements/instruction_elements.h"
#include "model/symbol_bitmaps.h"
#include "platform/bitmap.h"
#include "support/recording_canvas.h"

namespace {

using Kind = CanvasCall::Kind;

// One drawn text with the left and top it was drawn at. The defaulted == compares text and both
// coordinates, so a whole drawing can be checked with a single vector comparison.
struct Text {
    std::string text;
    int x, y;
    friend bool operator==(const Text&, const Text&) = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Text. Without it a failed vector comparison would print raw bytes instead of texts and
// positions.
void PrintTo(const Text& t, std::ostream* os) { *os << "\"" << t.text << "\" at (" << t.x << "," << t.y << ")"; }

// Keeps the order of the calls, so comparing the result also pins down which text is drawn first.
// That matters where a value is drawn over its blanks.
std::vector<Text> Texts(const RecordingCanvas& dc) {
    std::vector<Text> out;
    for (const CanvasCall& c : dc.callsOf(Kind::TextOut)) out.push_back({c.text, c.left, c.top});
    return out;
}

// The textOut call that drew `text` for the n-th time.
CanvasCall TextCall(const RecordingCanvas& dc, const std::string& text, int n = 0) {
    // The short circuit lets n count down on matching texts alone: with n = 1 the first match is
    // passed over and the second returned. A miss is a non-fatal failure with the dump attached,
    // and the caller goes on with an empty call.
    for (const CanvasCall& c : dc.callsOf(Kind::TextOut))
        if (c.text == text && n-- == 0) return c;
    ADD_FAILURE() << "no text \"" << text << "\"\n" << dc.dump();
    return {};
}

// The elements read the global theApp for monitoring, print scaling and live tables. Resetting it
// on both sides keeps what one test sets from reaching the next.
class BlockDrawing : public ::testing::Test {
protected:
    void SetUp() override { theApp.reset(); }
    void TearDown() override { theApp.reset(); }
};

TEST_F(BlockDrawing, TimerOnTheScreen) {
    RecordingCanvas dc;  // font height 12
    CTONElm ton;
    // Column 1, row 0: cells are 48 by 55 pixels from an origin of (32, 5), so the left edge is 32
    // + 48 = 80 and the top is 5. The block covers two by two cells, hence 96 by 110.
    ton.Draw(1, 0, &dc, false);

    const std::vector<CanvasCall> bitmaps = dc.callsOf(Kind::DrawBitmap);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].bitmap, SymbolBitmap(16101));
    EXPECT_EQ(bitmaps[0].left, 80);
    EXPECT_EQ(bitmaps[0].top, 5);
    EXPECT_EQ(bitmaps[0].right, 176);
    EXPECT_EQ(bitmaps[0].bottom, 115);
    EXPECT_EQ(dc.count(Kind::DrawFocusRect), 0u);

    // Title centred on x 128, ten below the top; labels at 13, values ending at 80 from the left.
    EXPECT_EQ(Texts(dc), (std::vector<Text>{
                             {"TON", 113, 15},
                             {"TC:", 93, 28}, {"1", 150, 28},
                             {"TB:", 93, 40}, {"1S", 140, 40},
                             {"PR:", 93, 52}, {"    ", 120, 52}, {"0", 150, 52},
                             {"AC:", 93, 64}, {"    ", 120, 64}, {"0", 150, 64},
                         }));
    const CanvasCall title = TextCall(dc, "TON");
    EXPECT_EQ(title.bkMode, BkMode::Opaque);
    EXPECT_EQ(title.bkColor, colors::lightGrey);
    EXPECT_EQ(TextCall(dc, "PR:").bkMode, BkMode::Transparent);
    EXPECT_EQ(dc.bkColor(), colors::white);  // as it was
    EXPECT_EQ(dc.bkMode(), BkMode::Transparent);
}

TEST_F(BlockDrawing, CounterHasThreeLinesAndTheTwoInputFrame) {
    RecordingCanvas dc;
    CUCTElm uct;
    uct.m_nNumber = 12;
    uct.m_nPreset = 10;
    uct.m_nAccum = 345;
    uct.Draw(3, 2, &dc, false);  // block at (176, 115)
    ASSERT_EQ(dc.count(Kind::DrawBitmap), 1u);
    EXPECT_EQ(dc.callsOf(Kind::DrawBitmap)[0].bitmap, SymbolBitmap(16102));
    // There is no TB line, so PR moves up to directly under TC. The right edge is 176 + 80 = 256,
    // which puts the three characters of "345" at 226.
    EXPECT_EQ(Texts(dc), (std::vector<Text>{
                             {"UCT", 209, 125},
                             {"TC:", 189, 138}, {"12", 236, 138},
                             {"PR:", 189, 150}, {"    ", 216, 150}, {"10", 236, 150},
                             {"AC:", 189, 162}, {"    ", 216, 162}, {"345", 226, 162},
                         }));
}

// Every black pixel of the frames, from their description: a rectangle of 2-pixel lines from
// x 8 to 87 and rows 6 to 103, and 10-pixel stubs at rows 23-24 and 78-79 out to the edges.
TEST_F(BlockDrawing, FramesAreExactlyTheDescribedLines) {
    // The two frames differ in one thing: 16102 has a second stub on the left, at rows 78 and 79.
    for (auto [id, leftLower] : {std::pair{16101, false}, std::pair{16102, true}}) {
        const Bitmap* frame = SymbolBitmap(id);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->width(), 96);
        ASSERT_EQ(frame->height(), 110);
        int wrong = 0;
        for (int y = 0; y < 110; ++y) {
            for (int x = 0; x < 96; ++x) {
                const bool inBox = x >= 8 && x <= 87 && y >= 6 && y <= 103;
                const bool line = inBox && (y <= 7 || y >= 102 || x <= 9 || x >= 86);
                const bool upperStub = (y == 23 || y == 24) && (x <= 9 || x >= 86);
                const bool lowerStub = (y == 78 || y == 79) && (x >= 86 || (leftLower && x <= 9));
                // The comparison binds tighter than &&, so wrong goes up for each differing pixel
                // while a message is written for the first five alone. A badly wrong bitmap then
                // fails with a true total and a short log.
                if (frame->isBlack(x, y) != (line || upperStub || lowerStub) && ++wrong <= 5)
                    ADD_FAILURE() << id << ": pixel " << x << ", " << y;
            }
        }
        EXPECT_EQ(wrong, 0) << id;
    }
}

TEST_F(BlockDrawing, FrameOfEachKind) {
    // Element type first, expected frame second. Type 16010 is the mixed case: it has the
    // two-input frame of the counters but still draws a time base line.
    const std::pair<int, int> kinds[] = {{16007, 16101}, {16008, 16101}, {16009, 16101},
                                         {16010, 16102}, {16011, 16102}, {16012, 16102}};
    for (auto [type, frame] : kinds) {
        RecordingCanvas dc;
        auto element = CreateElement(type);
        element->Draw(0, 0, &dc, false);
        ASSERT_EQ(dc.count(Kind::DrawBitmap), 1u) << type;
        EXPECT_EQ(dc.callsOf(Kind::DrawBitmap)[0].bitmap, SymbolBitmap(frame)) << type;
        EXPECT_EQ(Texts(dc)[0].text, *element->GetMnemonic());
        // Title 1, TC 2, TB 2, PR 3 and AC 3 make 11 texts. Without the TB line there are 9.
        EXPECT_EQ(dc.count(Kind::TextOut), type <= 16010 ? 11u : 9u) << type;
    }
}

TEST_F(BlockDrawing, OnPaperAtTheImageRatio) {
    theApp.m_nImageRatio = 4;
    theApp.g_nDrawOriginX = 100;
    theApp.g_nDrawOriginY = 200;
    RecordingCanvas dc(true);
    // A height of -48 makes the texts 48 high, but the canvas still counts 10 per character, so
    // horizontal positions do not grow with the font.
    FontSpec font;
    font.height = -48;
    dc.selectFont(font);
    dc.clearCalls();
    CTRTElm trt;
    trt.m_nTimeBase = 0;
    trt.Draw(2, 1, &dc, false);

    const CanvasCall frame = dc.callsOf(Kind::DrawBitmap).at(0);
    EXPECT_EQ(frame.left, 580);  // 100 + 96 + 48 * 4 * 2
    EXPECT_EQ(frame.top, 425);   // 200 + 5 + 55 * 4 * 1
    EXPECT_EQ(frame.width(), 384);
    EXPECT_EQ(frame.height(), 440);
    // Title 40 below the top, 10 under it, 3 between lines; indent 52, values end at 320.
    EXPECT_EQ(Texts(dc), (std::vector<Text>{
                             {"TRT", 757, 465},
                             {"TC:", 632, 523}, {"1", 890, 523},
                             {"TB:", 632, 574}, {"0.1S", 860, 574},
                             {"PR:", 632, 625}, {"    ", 860, 625}, {"0", 890, 625},
                             {"AC:", 632, 676}, {"    ", 860, 676}, {"0", 890, 676},
                         }));
}

TEST_F(BlockDrawing, FocusComesFirstAndCoversTwoByTwo) {
    RecordingCanvas dc;
    CDCTElm dct;
    dct.Draw(4, 3, &dc, true);
    // Fatal on purpose, because the fixed indexes up to 3 below would otherwise read past the end
    // of the calls.
    ASSERT_GE(dc.calls().size(), 4u);
    // text colour black, the frame, colour back; then the block.
    EXPECT_EQ(dc.calls()[1].kind, Kind::DrawFocusRect);
    EXPECT_EQ(dc.calls()[1].left, 32 + 192);
    EXPECT_EQ(dc.calls()[1].top, 5 + 165);
    EXPECT_EQ(dc.calls()[1].width(), 96);
    EXPECT_EQ(dc.calls()[1].height(), 110);
    EXPECT_EQ(dc.calls()[3].kind, Kind::DrawBitmap);

    // The live redraw is the same drawing.
    RecordingCanvas live;
    // Monitoring is off here, so both entry points work from the same stored values. Comparing
    // dumps covers order, colours and modes as well as positions.
    dct.DrawLive(4, 3, &live, true);
    EXPECT_EQ(live.dump(), dc.dump());
}

TEST_F(BlockDrawing, TimeBaseTexts) {
    // Just 0 selects "0.1S"; other values, including the out-of-range 7 and -1, fall back to "1S".
    for (auto [timeBase, text] : {std::pair{0, "0.1S"}, std::pair{1, "1S"}, std::pair{7, "1S"}, std::pair{-1, "1S"}}) {
        RecordingCanvas dc;
        CTSSElm tss;
        tss.m_nTimeBase = timeBase;
        tss.Draw(1, 0, &dc, false);
        // Index 4 is the time base value: the title, "TC:", the number and "TB:" come before it.
        EXPECT_EQ(Texts(dc).at(4).text, text) << timeBase;
    }
}

TEST_F(BlockDrawing, WhileMonitoringTheTitleShowsTimingAndTheValuesAreLive) {
    theApp.m_bMonitorOn = 1;
    // Tables are indexed from 0 and numbers from 1, so item 5 lives at index 4. Bit 0 is the
    // timing bit: 0x0003 has it set, while 0x0002 further down does not.
    theApp.m_wTCImage[4] = 0x0003;  // item 5 timing
    // The words are shown as signed 16-bit values, so 0xFFFF must appear as -1.
    theApp.m_wTPImage[4] = 0xFFFF;
    theApp.m_wTAImage[4] = 1234;
    CTONElm ton;
    ton.m_nNumber = 5;
    ton.m_nPreset = 10;
    ton.m_nAccum = 7;

    RecordingCanvas dc;
    dc.setBkColor(colors::white);
    ton.Draw(1, 0, &dc, false);
    EXPECT_EQ(TextCall(dc, "TON").bkColor, colors::green);
    EXPECT_EQ(TextCall(dc, "TON").bkMode, BkMode::Opaque);
    EXPECT_EQ(TextCall(dc, "-1").left, 140);  // the live preset, not 10
    EXPECT_EQ(TextCall(dc, "1234").left, 120);
    // Live values are redrawn in place, so these texts need an opaque background to replace what
    // was there before. The "TC:" label does not change and stays transparent.
    for (const char* shown : {"PR:", "-1", "AC:", "1234"}) {
        EXPECT_EQ(TextCall(dc, shown).bkMode, BkMode::Opaque) << shown;
        EXPECT_EQ(TextCall(dc, shown).bkColor, colors::lightGrey) << shown;
    }
    EXPECT_EQ(TextCall(dc, "    ", 0).bkMode, BkMode::Opaque);  // blanks the old value
    EXPECT_EQ(TextCall(dc, "TC:").bkMode, BkMode::Transparent);
    EXPECT_EQ(dc.bkColor(), colors::white);
    EXPECT_EQ(dc.bkMode(), BkMode::Transparent);

    // The next refresh after the bit clears shows grey.
    theApp.m_wTCImage[4] = 0x0002;
    RecordingCanvas again;
    ton.DrawLive(1, 0, &again, false);
    EXPECT_EQ(TextCall(again, "TON").bkColor, colors::lightGrey);

    // Not monitoring: the element's own values.
    theApp.m_bMonitorOn = 0;
    // The timing bit is set again to show that the monitoring flag decides: with it off, the title
    // stays grey and the stored 10 and 7 are drawn.
    theApp.m_wTCImage[4] = 1;
    RecordingCanvas off;
    ton.Draw(1, 0, &off, false);
    EXPECT_EQ(TextCall(off, "TON").bkColor, colors::lightGrey);
    EXPECT_EQ(TextCall(off, "10").left, 140);
    EXPECT_EQ(TextCall(off, "7").left, 150);
}

TEST_F(BlockDrawing, CounterLiveValuesShareTheTimerTables) {
    theApp.m_bMonitorOn = 1;
    // Number 128 is the highest with a table entry, at index 127. 0x8000 is the lowest signed
    // 16-bit value, -32768.
    theApp.m_wTPImage[127] = 9999;
    theApp.m_wTAImage[127] = 0x8000;
    CDCTElm dct;
    dct.m_nNumber = 128;
    RecordingCanvas dc;
    dct.Draw(1, 0, &dc, false);
    // The result is not needed: the lookup itself fails the test when the text was not drawn.
    TextCall(dc, "9999");
    TextCall(dc, "-32768");
}

// A number only a damaged file holds: drawn as stored, no live value, no table read.
TEST_F(BlockDrawing, NumberOutsideTheTablesHasNoLiveValue) {
    theApp.m_bMonitorOn = 1;
    // Non-zero fillers make a stray table read visible, as 77, 88 or a green title.
    theApp.m_wTCImage.fill(1);
    theApp.m_wTPImage.fill(77);
    theApp.m_wTAImage.fill(88);
    for (int number : {0, 129, -3, 65535}) {
        CTRTElm trt;
        trt.m_nNumber = number;
        trt.m_nPreset = 5;
        RecordingCanvas dc;
        trt.Draw(1, 0, &dc, false);
        const std::vector<Text> texts = Texts(dc);
        ASSERT_EQ(texts.size(), 11u);
        EXPECT_EQ(texts[2].text, std::to_string(number));
        // The live value falls back to 0, not to the element's own preset of 5. Index 7 follows
        // the title, two TC texts, two TB texts, "PR:" and its blanks.
        EXPECT_EQ(texts[7].text, "0");   // PR
        EXPECT_EQ(texts[10].text, "0");  // AC
        EXPECT_EQ(TextCall(dc, "TRT").bkColor, colors::lightGrey);
    }
}

}  // namespace
