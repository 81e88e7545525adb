// The scripted host and the recording canvas other tests lean on.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "platform/bitmap.h"
#include "support/recording_canvas.h"
#include "support/scripted_host.h"

namespace {

// Answers are queued before the calls that use them. The two message boxes take theirs in the
// order given, and so do the two file choosers.
TEST(ScriptedHost, AnswersInOrderAndRecordsEveryCall) {
    ScriptedHost host;
    host.answerMessageBox(IDYES);
    host.answerMessageBox(IDCANCEL);
    host.answerFile(std::string("/tmp/a.LDD"));
    // An empty optional scripts a user who cancels the file chooser.
    host.answerFile(std::nullopt);

    EXPECT_EQ(host.messageBox("Save changes?", "Ladder", MsgIcon::Question, MsgButtons::YesNoCancel), IDYES);
    EXPECT_EQ(host.messageBox("Again?", "Ladder", MsgIcon::Exclamation, MsgButtons::OkCancel), IDCANCEL);
    FileDialogRequest request;
    request.title = "Open";
    request.defaultExtension = "LDD";
    EXPECT_EQ(host.chooseFileToOpen(request), std::optional<std::string>("/tmp/a.LDD"));
    EXPECT_EQ(host.chooseFileToSave(request), std::nullopt);
    host.beep();
    host.beep();

    ASSERT_EQ(host.messageBoxes().size(), 2u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Save changes?");
    EXPECT_EQ(host.messageBoxes()[0].caption, "Ladder");
    EXPECT_EQ(host.messageBoxes()[0].icon, MsgIcon::Question);
    EXPECT_EQ(host.messageBoxes()[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(host.messageBoxes()[1].buttons, MsgButtons::OkCancel);
    // Open and save choosers share one list in call order, and the save flag tells them apart.
    ASSERT_EQ(host.fileChoosers().size(), 2u);
    EXPECT_FALSE(host.fileChoosers()[0].save);
    EXPECT_TRUE(host.fileChoosers()[1].save);
    EXPECT_EQ(host.fileChoosers()[1].request.defaultExtension, "LDD");
    EXPECT_EQ(host.beeps(), 2);
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

TEST(ScriptedHost, UnscriptedCallsFailTheTestAndCancel) {
    ScriptedHost host;
    // The starting values of result and file differ from what a cancelled call returns, so the
    // checks prove that the calls really assigned them.
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = host.messageBox("Boom", "Ladder", MsgIcon::Stop, MsgButtons::Ok),
                            "unexpected message box \"Boom\"");
    EXPECT_EQ(result, IDCANCEL);
    std::optional<std::string> file = "x";
    EXPECT_NONFATAL_FAILURE(file = host.chooseFileToSave(FileDialogRequest{}), "unexpected save file chooser");
    EXPECT_EQ(file, std::nullopt);
    // A call without a scripted answer is still recorded, besides failing the test.
    EXPECT_EQ(host.messageBoxes().size(), 1u);
}

TEST(ScriptedHost, LeftoverAnswersFailTheTest) {
    // The inner block destroys the host before the macro looks at the failures, because the
    // leftover answer is reported on destruction.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedHost host;
            host.answerMessageBox(IDOK);
        },
        "never asked for");
    // This host is destroyed at the end of the test, outside the macro, so a report from it would
    // fail the test. Discarding the answer first prevents that.
    ScriptedHost quiet;
    quiet.answerFile(std::string("f"));
    quiet.discardUnusedAnswers();
}

TEST(RecordingCanvas, RecordsCallsWithTheStateTheyRanWith) {
    RecordingCanvas canvas(true);
    EXPECT_TRUE(canvas.isPrinting());
    Bitmap bitmap(48, 55);

    FontSpec bold;
    bold.height = -20;
    bold.weight = 700;
    // Each setter returns the value it replaces, so these three checks also pin down the initial
    // state: default font, black text, opaque background.
    EXPECT_EQ(canvas.selectFont(bold), FontSpec{});
    EXPECT_EQ(canvas.setTextColor(colors::red), colors::black);
    EXPECT_EQ(canvas.setBkMode(BkMode::Transparent), BkMode::Opaque);
    // Three characters, spaces included, measure 30 wide, which is 10 each in this font; the
    // height of 20 matches the font height of -20.
    EXPECT_EQ(canvas.textExtent("  7"), (TextSize{30, 20}));
    canvas.textOut(5, 6, "abcd");
    canvas.drawBitmap(bitmap, 96, 5, 192, 220);
    canvas.fillSolidRect(1, 2, 3, 4, colors::green);
    canvas.drawFocusRect(32, 5, 80, 60);
    EXPECT_EQ(canvas.selectFont(FontSpec{}), bold);

    const auto& calls = canvas.calls();
    // Setters and textExtent are recorded as well as drawing: three setters, one measurement, four
    // drawing calls and the final selectFont make nine. The assertion stops the test before the
    // indexing below could run past the end.
    ASSERT_EQ(calls.size(), 9u) << canvas.dump();
    EXPECT_EQ(calls[0].kind, CanvasCall::Kind::SelectFont);
    EXPECT_EQ(calls[1].color, colors::red);
    EXPECT_EQ(calls[2].bkMode, BkMode::Transparent);
    EXPECT_EQ(calls[3].text, "  7");

    const CanvasCall& text = calls[4];
    EXPECT_EQ(text.kind, CanvasCall::Kind::TextOut);
    EXPECT_EQ(text.text, "abcd");
    // Right and bottom come from the measured text: 5 + 4 * 10 = 45 and 6 + 20 = 26.
    EXPECT_EQ((std::array{text.left, text.top, text.right, text.bottom}), (std::array{5, 6, 45, 26}));
    EXPECT_EQ(text.textColor, colors::red);
    EXPECT_EQ(text.bkMode, BkMode::Transparent);
    // The call keeps the font that was selected when it ran, although the default font was
    // selected again afterwards.
    EXPECT_EQ(text.font, bold);

    const CanvasCall& draw = calls[5];
    // The record points at the caller's bitmap, so that pointer is only usable while the bitmap
    // exists. The bitmap's own size, 48 by 55, is kept apart from the 192 by 220 area it is drawn
    // into.
    EXPECT_EQ(draw.bitmap, &bitmap);
    EXPECT_EQ((std::array{draw.bitmapWidth, draw.bitmapHeight}), (std::array{48, 55}));
    EXPECT_EQ((std::array{draw.left, draw.top, draw.width(), draw.height()}), (std::array{96, 5, 192, 220}));

    EXPECT_EQ(calls[6].color, colors::green);
    // The last two arguments of drawFocusRect are the right and bottom edges, whereas those of
    // drawBitmap are a width and a height.
    EXPECT_EQ((std::array{calls[7].left, calls[7].top, calls[7].right, calls[7].bottom}), (std::array{32, 5, 80, 60}));
    EXPECT_EQ(canvas.count(CanvasCall::Kind::SelectFont), 2u);
    EXPECT_EQ(canvas.callsOf(CanvasCall::Kind::DrawFocusRect).size(), 1u);

    canvas.clearCalls();
    EXPECT_TRUE(canvas.calls().empty());
    // Clearing forgets the calls but not the drawing state, so the text colour is still the red
    // set above.
    EXPECT_EQ(canvas.textColor(), colors::red);
}

}  // namespace
