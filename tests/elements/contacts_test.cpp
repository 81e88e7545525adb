/*
 * The tests drive the four contact kinds, 16001 to 16004, through compiling, storing, loading,
 * usage marking, drawing and editing. Contact() builds an element with given operands, and
 * CompileCell, StoreRecord and LoadRecord from the support header turn it into bytes that are
 * compared literally. The elements read the memory map, the input image and the monitor flag from
 * the shared theApp, so a test sets those before it compiles or draws. The ElementTest fixture
 * resets theApp around each test, which keeps a moved map or a card mask out of the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "element_test_support.h"
#include "elements/contacts.h"
#include "model/element_kinds.h"
#include "support/recording_canvas.h"

namespace {

using Kind = CanvasCall::Kind;

// The raw pointer is released only after the cast succeeds, so a wrong kind is still destroyed by
// element and the caller gets null. On success the ownership passes to a new unique_ptr of the
// derived type. Operands are stored unchecked, which lets the tests hand in values outside the
// valid ranges.
std::unique_ptr<CContactElm> Contact(int type, const char* cardType, int frame, int card, int point) {
    auto element = CreateElement(type);
    auto* contact = dynamic_cast<CContactElm*>(element.get());
    EXPECT_NE(contact, nullptr) << type;
    if (!contact) return nullptr;
    element.release();
    contact->m_strCardType = cardType;
    contact->m_nFrame = frame;
    contact->m_nCardAddr = card;
    contact->m_nPoint = point;
    return std::unique_ptr<CContactElm>(contact);
}

// One compile case: the operands, the row whose status byte the code works on, and the exact bytes
// expected. In dsMask bit card - 1 stands for a DS card whatever its frame, so card 5 gives 0x0010
// and card 16 gives 0x8000. DI and DO leave it at 0.
struct TemplateCase {
    const char* name;
    int type;
    const char* cardType;
    int frame, card, point, row;
    bool movedMap;  // BASE1 0x0400, BASE2 0x0440, BASE3 0x0480, BASE4 0x04C0, BASE13 0x1200
    Bytes code;
    int dsMask;  // the DS card mask afterwards
};

class ContactTemplate : public ElementTest, public ::testing::WithParamInterface<TemplateCase> {};

// The edge kinds read the previous scan first and the current one second. In PosDi a previous bit
// of zero jumps 7 bytes to the clearing code, and a current bit of zero then jumps 6 bytes past
// the closing 0x90. The row therefore keeps its status only when the bit went from one to zero.
// The NOS cases use 0x75 in place of 0x74 and keep it for the opposite change.
TEST_P(ContactTemplate, CompilesToItsBytes) {
    const TemplateCase& c = GetParam();
    if (c.movedMap) {
        theApp.m_MemoryMap.BASE1 = 0x0400;
        theApp.m_MemoryMap.BASE2 = 0x0440;
        theApp.m_MemoryMap.BASE3 = 0x0480;
        theApp.m_MemoryMap.BASE4 = 0x04C0;
        theApp.m_MemoryMap.BASE13 = 0x1200;
    }
    auto contact = Contact(c.type, c.cardType, c.frame, c.card, c.point);
    ASSERT_TRUE(contact);
    const Compiled out = CompileCell(*contact, 4, c.row);
    EXPECT_EQ(out.rc, 0);
    EXPECT_EQ(out.code, c.code);
    EXPECT_EQ(theApp.m_nDSCardMask, c.dsMask);
}

// An address is the area base plus (frame - 1) * 16 + card - 1, and the bit is 1 << (point - 1).
// NccDoFrame2 has frame 2, card 3 and point 8, which gives 16 + 2 = 0x0012 and mask 0x80. The
// status byte lies at BASE13 + row, 0xFFC0 + row by default. A zero bit counts as on: NOC then
// jumps over the five bytes that clear the status, while NCC jumps over them when the bit is one.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ContactTemplate,
    ::testing::Values(
        // The documented example: NOC on DI 1-1-1 in row 0 with the default map.
        TemplateCase{"NocDiDefault", 16001, "DI", 1, 1, 1, 0, false,
                     {0xA0, 0x00, 0x00, 0xA8, 0x01, 0x74, 0x05, 0x30, 0xC0, 0xA2, 0xC0, 0xFF}, 0},
        TemplateCase{"NccDoFrame2", 16002, "DO", 2, 3, 8, 6, false,
                     {0xA0, 0x12, 0x00, 0xA8, 0x80, 0x75, 0x05, 0x30, 0xC0, 0xA2, 0xC6, 0xFF}, 0},
        TemplateCase{"NocDsMoved", 16001, "DS", 1, 5, 2, 3, true,
                     {0xA0, 0x44, 0x04, 0xA8, 0x02, 0x74, 0x05, 0x30, 0xC0, 0xA2, 0x03, 0x12}, 0x0010},
        TemplateCase{"PosDi", 16003, "DI", 1, 2, 3, 1, false,
                     {0xA0, 0x40, 0xFB, 0xA8, 0x04, 0x74, 0x07, 0xA0, 0x01, 0x00,
                      0xA8, 0x04, 0x74, 0x06, 0x30, 0xC0, 0xA2, 0xC1, 0xFF, 0x90},
                     0},
        TemplateCase{"NosDoFrame3", 16004, "DO", 3, 1, 1, 2, false,
                     {0xA0, 0x5F, 0xFB, 0xA8, 0x01, 0x75, 0x07, 0xA0, 0x20, 0x00,
                      0xA8, 0x01, 0x75, 0x06, 0x30, 0xC0, 0xA2, 0xC2, 0xFF, 0x90},
                     0},
        // DO reads the output areas, DS the input areas (BASE3 / BASE1 for the previous scan).
        TemplateCase{"PosDoMoved", 16003, "DO", 1, 16, 4, 0, true,
                     {0xA0, 0x8F, 0x04, 0xA8, 0x08, 0x74, 0x07, 0xA0, 0xCF, 0x04,
                      0xA8, 0x08, 0x74, 0x06, 0x30, 0xC0, 0xA2, 0x00, 0x12, 0x90},
                     0},
        TemplateCase{"NosDsMoved", 16004, "DS", 2, 16, 5, 4, true,
                     {0xA0, 0x1F, 0x04, 0xA8, 0x10, 0x75, 0x07, 0xA0, 0x5F, 0x04,
                      0xA8, 0x10, 0x75, 0x06, 0x30, 0xC0, 0xA2, 0x04, 0x12, 0x90},
                     0x8000}),
    [](const auto& info) { return std::string(info.param.name); });

// The accepted ranges are frame 1 to 3, card 1 to 16 and point 1 to 8, and the list steps just
// outside both ends of each. Point 40 and 65535 stand for values far outside, for which a one-byte
// bit mask does not exist.
TEST_F(ElementTest, ContactOperandsNoDialogWouldAcceptFailTheCompile) {
    struct Bad {
        int frame, card, point;
    };
    for (int type : {16001, 16002, 16003, 16004}) {
        for (Bad b : {Bad{1, 0, 1}, Bad{1, 17, 1}, Bad{0, 1, 1}, Bad{4, 1, 1}, Bad{1, 1, 0}, Bad{1, 1, 9},
                      Bad{1, 1, 40}, Bad{65535, 65535, 65535}}) {
            SCOPED_TRACE(testing::Message() << type << " frame " << b.frame << " card " << b.card << " point " << b.point);
            // DS is the card type that sets the card mask, so a mask still at 0 shows that a
            // refused contact leaves no trace in theApp.
            auto contact = Contact(type, "DS", b.frame, b.card, b.point);
            const Compiled out = CompileCell(*contact, 1, 0);
            EXPECT_EQ(out.rc, -1);
            EXPECT_TRUE(out.code.empty());
            EXPECT_EQ(theApp.m_nDSCardMask, 0);
        }
    }
}

// A record is the type as a little-endian word (0x3E81 is 16001), the kind name and the card type
// with a length byte each, then card, frame and point as words. The stored sample uses 12, 3 and 8
// so that two swapped fields would show.
TEST_F(ElementTest, NewContactRecordAndItsRoundTrip) {
    auto noc = CreateElement(16001);
    EXPECT_EQ(StoreRecord(*noc), (Bytes{0x81, 0x3E, 0x03, 'N', 'O', 'C', 0x02, 'D', 'I', 0x01, 0x00, 0x01, 0x00, 0x01, 0x00}));

    const Bytes stored = {0x84, 0x3E, 0x03, 'N', 'O', 'S', 0x02, 'D', 'S', 0x0C, 0x00, 0x03, 0x00, 0x08, 0x00};
    auto nos = CreateElement(16004);
    ASSERT_TRUE(LoadRecord(*nos, stored));
    auto* contact = dynamic_cast<CContactElm*>(nos.get());
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->m_strCardType, "DS");
    EXPECT_EQ(contact->m_nCardAddr, 12);
    EXPECT_EQ(contact->m_nFrame, 3);
    EXPECT_EQ(contact->m_nPoint, 8);
    EXPECT_EQ(StoreRecord(*nos), stored);

    // Words load zero-extended and store their low half.
    contact->m_nCardAddr = 0x12345;
    // Byte 9 is the low byte of the card, after 2 bytes of type, 4 of "NOS" and 3 of "DS". From
    // 0x12345 only 0x2345 is kept, so it reads 0x45.
    EXPECT_EQ(StoreRecord(*nos)[9], 0x45);
    const Bytes high = {0x81, 0x3E, 0x03, 'N', 'O', 'C', 0x02, 'D', 'I', 0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00};
    ASSERT_TRUE(LoadRecord(*nos, high));
    EXPECT_EQ(contact->m_nCardAddr, 65535);

    // A record cut inside its fields is refused.
    EXPECT_FALSE(LoadRecord(*nos, Bytes(stored.begin(), stored.end() - 1)));
}

TEST_F(ElementTest, ContactsMarkTheInputReadOnly) {
    for (int type : {16001, 16002, 16003, 16004}) {
        // The reset clears the flag set by the previous kind, so each kind has to set it itself.
        theApp.reset();
        auto contact = Contact(type, "DO", 2, 3, 4);
        EXPECT_EQ(contact->MarkUsage(), 1);
        EXPECT_EQ(theApp.m_bDIUsed(), 1);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(theApp.m_bAIUsed[k], 0);
    }
}

class ContactDrawing : public ElementTest {
protected:
    // The fill colour of a NOC drawn at (2, 1) on the screen.
    Color FillOf(const char* cardType, int frame, int card, int point) {
        auto noc = Contact(16001, cardType, frame, card, point);
        RecordingCanvas dc;
        noc->Draw(2, 1, &dc, false);
        const auto fills = dc.callsOf(Kind::FillSolidRect);
        EXPECT_EQ(fills.size(), 1u);
        // The fallback colour matches neither grey nor green, so a missing fill also fails the
        // caller's comparison.
        return fills.empty() ? Color{1, 2, 3} : fills[0].color;
    }
};

// Cell (2, 1) starts at x = 32 + 2 * 48 = 128 and y = 5 + 55 = 60. Texts are centred in the 48
// pixels: "DI-1" is 40 wide and starts at 128 + 4 = 132, "1-1" is 30 wide and starts at 137.
TEST_F(ContactDrawing, NewContactOnScreen) {
    auto noc = CreateElement(16001);
    RecordingCanvas dc;
    noc->Draw(2, 1, &dc, true);
    const auto& calls = dc.calls();
    // Fill first, then focus and symbol, then the two texts (10 pixels a byte, 12 high).
    ASSERT_GE(calls.size(), 5u) << dc.dump();
    EXPECT_EQ(calls[0].kind, Kind::FillSolidRect);
    EXPECT_EQ(calls[0].left, 136);
    EXPECT_EQ(calls[0].top, 70);
    EXPECT_EQ(calls[0].right, 167);
    EXPECT_EQ(calls[0].bottom, 97);
    EXPECT_EQ(calls[0].color, (Color{192, 192, 192}));
    const auto focus = dc.callsOf(Kind::DrawFocusRect);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].left, 128);
    EXPECT_EQ(focus[0].right, 176);
    const auto bitmaps = dc.callsOf(Kind::DrawBitmap);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].left, 128);
    EXPECT_EQ(bitmaps[0].top, 60);
    const auto texts = dc.callsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "DI-1");
    EXPECT_EQ(texts[0].left, 132);
    EXPECT_EQ(texts[0].top, 61);  // bottom edge at T + 13
    EXPECT_EQ(texts[1].text, "1-1");
    EXPECT_EQ(texts[1].left, 137);
    EXPECT_EQ(texts[1].top, 95);  // top edge at T + 35
}

// On paper the left margin is 96 and cells grow with the ratio: 96 + 2 * 48 * 4 = 480 across and 5
// + 55 * 4 = 225 down. The offsets 13 and 35 become 52 and 140, while the text keeps its 10 by 12
// size.
TEST_F(ContactDrawing, OnPaperWithoutFillAtTheScale) {
    auto nos = Contact(16004, "DS", 2, 16, 7);
    theApp.m_nImageRatio = 4;
    RecordingCanvas printer(true);
    nos->Draw(2, 1, &printer, false);
    EXPECT_EQ(printer.count(Kind::FillSolidRect), 0u);
    const auto texts = printer.callsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "DS-2");
    EXPECT_EQ(texts[0].left, 480 + (192 - 40) / 2);
    EXPECT_EQ(texts[0].top, 225 + 52 - 12);
    EXPECT_EQ(texts[1].text, "16-7");
    EXPECT_EQ(texts[1].left, 480 + (192 - 40) / 2);
    EXPECT_EQ(texts[1].top, 225 + 140);
}

// The image byte index is card - 1 and a zero bit means on, as in the compiled code.
TEST_F(ContactDrawing, LiveColourFollowsTheInputByteWhileMonitoring) {
    const Color grey{192, 192, 192}, green{0, 255, 128};
    theApp.m_byDIImage[1] = 0xFF & ~0x04;  // card 2, point 3 on
    EXPECT_EQ(FillOf("DI", 1, 2, 3), grey);  // monitoring off: grey
    theApp.m_bMonitorOn = 1;
    EXPECT_EQ(FillOf("DI", 1, 2, 3), green);
    EXPECT_EQ(FillOf("DS", 1, 2, 3), green);
    EXPECT_EQ(FillOf("DI", 1, 2, 4), grey);
    theApp.m_byDIImage[1] = 0x04;
    EXPECT_EQ(FillOf("DI", 1, 2, 3), grey);
    EXPECT_EQ(FillOf("DI", 1, 2, 1), green);
    // No live image of outputs and none of frames 2 and 3; nothing outside the table is read.
    theApp.m_byDIImage.fill(0);
    // With the whole image at zero every valid point would be green, so grey here proves the
    // lookup was refused.
    EXPECT_EQ(FillOf("DO", 1, 2, 3), grey);
    EXPECT_EQ(FillOf("DI", 2, 2, 3), grey);
    EXPECT_EQ(FillOf("DI", 1, 17, 3), grey);
    EXPECT_EQ(FillOf("DI", 1, 0, 3), grey);
    EXPECT_EQ(FillOf("DI", 1, 2, 9), grey);
    EXPECT_EQ(FillOf("DI", 1, 2, 0), grey);
    EXPECT_EQ(FillOf("DI", 1, 2, 65535), grey);
}

// EditProperties returns the element's type after OK and 0 after Cancel. The frame is not typed
// and has to keep its 1.
TEST_F(ElementTest, ContactDialogCopiesBackOnOkOnly) {
    auto pos = Contact(16003, "DI", 1, 1, 1);
    host.onRunModal([](Dialog& d) {
        EXPECT_EQ(d.definition().resourceId, 106);
        return d.runWithoutWidgets([](Dialog& dlg) {
            EXPECT_EQ(dlg.controls().caption(), "POS");
            EXPECT_EQ(dlg.controls().items(3000), (std::vector<std::string>{"DI", "DO", "DS"}));
            dlg.selectItem(3000, 1);  // "DO": a contact stays in card mode
            EXPECT_TRUE(dlg.controls().visible(3003));
            dlg.typeText(3001, "16");
            dlg.typeText(3003, "8");
            dlg.click(IDOK);
        });
    });
    EXPECT_EQ(pos->EditProperties(), 16003);
    EXPECT_EQ(pos->m_strCardType, "DO");
    EXPECT_EQ(pos->m_nCardAddr, 16);
    EXPECT_EQ(pos->m_nPoint, 8);
    EXPECT_EQ(pos->m_nFrame, 1);

    host.onRunModal([](Dialog& d) {
        return d.runWithoutWidgets([](Dialog& dlg) {
            dlg.selectItem(3000, 2);
            dlg.typeText(3001, "3");
            dlg.click(IDCANCEL);
        });
    });
    // The dialog edits its own copy, so the chosen DS and card 3 are dropped and the values from
    // the first run stay.
    EXPECT_EQ(pos->EditProperties(), 0);
    EXPECT_EQ(pos->m_strCardType, "DO");
    EXPECT_EQ(pos->m_nCardAddr, 16);
}

}  // namespace
