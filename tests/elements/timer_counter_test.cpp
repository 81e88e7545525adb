// The timers and counters as elements: records, compiled code, usage flags and their dialogs.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "compiler/runtime_library.h"
#include "elements/counter_dialog.h"
#include "elements/instruction_elements.h"
#include "elements/timer_dialog.h"
#include "model/element_kinds.h"
#include "platform/archive.h"
#include "support/scripted_host.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fixture for tests that work through the global theApp: its routine directory, its usage flags
// and the host pointer that EditProperties needs to open a dialog. Each test starts from a reset
// application with a ScriptedHost of its own, so what one test leaves in theApp does not decide
// the result of the next.
class TimerCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.reset();
        // Set after the reset, so the pointer stands whatever reset does to the host.
        theApp.host = &host;
    }
    void TearDown() override {
        // The host is a member and dies with the fixture while theApp lives on, so the pointer is
        // cleared here before it could dangle.
        theApp.host = nullptr;
        theApp.reset();
    }

    // Plays the one dialog the element opens with `script`, which must end it.
    void playDialog(std::function<void(Dialog&)> script) {
        // The script is captured by value because the handler runs later, inside EditProperties,
        // when playDialog has already returned.
        host.onRunModal([script](Dialog& dialog) {
            dialog.beginModal();
            script(dialog);
            EXPECT_TRUE(dialog.isEnded()) << "the script left the dialog open";
            // A dialog left open has no valid result. Reporting IDCANCEL makes the element keep
            // its values, so after the failure above no half-typed input is copied back.
            return dialog.isEnded() ? dialog.modalResult() : static_cast<int>(IDCANCEL);
        });
    }

    ScriptedHost host;
};

// Returns the bytes one element writes to an archive. They start with the record head, which is
// the type as a little-endian word, a length byte and the mnemonic, and the fields follow as
// 16-bit words. For a TRT the head is 8A 3E (0x3E8A = 16010), 3, 'T', 'R', 'T'.
Bytes Stored(CBasicElm& element) {
    Archive ar;
    element.Serialize(ar);
    return ar.bytes();
}

// ---- records ----

TEST_F(TimerCounterTest, NewElementsHoldTheDefaults) {
    // The four timer kinds share CTimerBlockElm and the two counter kinds below share
    // CCounterBlockElm, so one cast per family reaches the fields. ASSERT stops the test on a
    // failed cast, before the null pointer is used.
    for (int type : {16007, 16008, 16009, 16010}) {
        auto element = CreateElement(type);
        auto* timer = dynamic_cast<CTimerBlockElm*>(element.get());
        ASSERT_NE(timer, nullptr) << type;
        EXPECT_EQ(timer->m_nNumber, 1);
        EXPECT_EQ(timer->m_nTimeBase, 1);
        EXPECT_EQ(timer->m_nPreset, 0);
        EXPECT_EQ(timer->m_nAccum, 0);
    }
    for (int type : {16011, 16012}) {
        auto element = CreateElement(type);
        auto* counter = dynamic_cast<CCounterBlockElm*>(element.get());
        ASSERT_NE(counter, nullptr) << type;
        EXPECT_EQ(counter->m_nNumber, 1);
        EXPECT_EQ(counter->m_nPreset, 0);
        EXPECT_EQ(counter->m_nAccum, 0);
    }
}

// Pins the field order of the stored record, which differs from the order in which the test sets
// the members. Each field gets a different value, so two swapped words would show up.
TEST_F(TimerCounterTest, TimerRecordIsPresetTimeBaseAccumNumber) {
    CTRTElm trt;
    trt.m_nPreset = 100;
    trt.m_nTimeBase = 0;
    trt.m_nAccum = 0x1234;
    trt.m_nNumber = 7;
    EXPECT_EQ(Stored(trt), (Bytes{0x8A, 0x3E, 3, 'T', 'R', 'T', 0x64, 0x00, 0x00, 0x00, 0x34, 0x12, 0x07, 0x00}));

    // Only the low 16 bits are kept.
    trt.m_nPreset = 70000;  // 0x11170
    // -1 is stored as FF FF, which reads back as 65535 and not as -1.
    trt.m_nNumber = -1;
    EXPECT_EQ(Stored(trt), (Bytes{0x8A, 0x3E, 3, 'T', 'R', 'T', 0x70, 0x11, 0x00, 0x00, 0x34, 0x12, 0xFF, 0xFF}));
}

// Counters have no time base, so their record is one word shorter than a timer's: after the head
// come three words, here 10, 3 and 128.
TEST_F(TimerCounterTest, CounterRecordIsPresetAccumNumber) {
    CDCTElm dct;
    dct.m_nPreset = 10;
    dct.m_nAccum = 3;
    dct.m_nNumber = 128;
    EXPECT_EQ(Stored(dct), (Bytes{0x8C, 0x3E, 3, 'D', 'C', 'T', 0x0A, 0x00, 0x03, 0x00, 0x80, 0x00}));
}

// Loading widens each word without a sign and applies no range check: FF FF becomes 65535, and
// number 129 or time base 5 is kept although the dialog offers neither. Storing again must give
// the same bytes, so a file with odd values survives a load and save unchanged.
TEST_F(TimerCounterTest, RecordsReadBackZeroExtended) {
    const Bytes timer = {0x87, 0x3E, 3, 'T', 'O', 'N', 0xFF, 0xFF, 0x05, 0x00, 0x0F, 0x27, 0x81, 0x00};
    CTONElm ton;
    Archive in(timer, CreateLadderObject);
    ton.Serialize(in);
    ASSERT_FALSE(in.failed()) << in.error();
    EXPECT_EQ(ton.m_nPreset, 65535);
    EXPECT_EQ(ton.m_nTimeBase, 5);
    EXPECT_EQ(ton.m_nAccum, 9999);
    EXPECT_EQ(ton.m_nNumber, 129);
    EXPECT_EQ(Stored(ton), timer);

    const Bytes counter = {0x8B, 0x3E, 3, 'U', 'C', 'T', 0x02, 0x00, 0xFE, 0xFF, 0x10, 0x00};
    CUCTElm uct;
    Archive in2(counter, CreateLadderObject);
    uct.Serialize(in2);
    ASSERT_FALSE(in2.failed()) << in2.error();
    EXPECT_EQ(uct.m_nPreset, 2);
    EXPECT_EQ(uct.m_nAccum, 65534);
    EXPECT_EQ(uct.m_nNumber, 16);
    EXPECT_EQ(Stored(uct), counter);

    // A record cut short fails the archive rather than inventing fields.
    CUCTElm cut;
    // Dropping the last byte leaves only half of the number word, so the head and the first two
    // fields are still complete when the read fails.
    const Bytes shortRecord(counter.begin(), counter.end() - 1);
    Archive in3(shortRecord, CreateLadderObject);
    cut.Serialize(in3);
    EXPECT_TRUE(in3.failed());
}

// ---- code ----

struct CompileCase {
    const char* what;
    int type;
    // The values for the element's fields, then the row passed to Compile. SetFields ignores
    // timeBase for counters.
    int number, timeBase, preset, accum, row;
    Bytes code;  // with the default memory map, the library built
};

// Each template is x86 code that loads registers and calls a library routine: DX = accumulator, AX
// = preset, CX = time base, DI = number - 1, SI = row, BX = routine address, then FF D3 (call bx).
// For "Ton", number 5 gives BF 04 00 and preset 100 gives B8 64 00. Counters leave out the CX load
// and end in a 90 (nop), so they take 18 bytes against 20. The BX values depend on where the built
// library places its routines and change when its layout does.
const CompileCase kCompileCases[] = {
    {"Ton", 16007, 5, 0, 100, 0, 2,
     {0xBA, 0x00, 0x00, 0xB8, 0x64, 0x00, 0xB9, 0x00, 0x00, 0xBF, 0x04, 0x00, 0xBE, 0x02, 0x00, 0xBB, 0x46, 0x30,
      0xFF, 0xD3}},
    {"Tof", 16008, 1, 1, 9999, 9999, 0,
     {0xBA, 0x0F, 0x27, 0xB8, 0x0F, 0x27, 0xB9, 0x01, 0x00, 0xBF, 0x00, 0x00, 0xBE, 0x00, 0x00, 0xBB, 0xA2, 0x30,
      0xFF, 0xD3}},
    {"TssOddTimeBaseCompiledAsStored", 16009, 128, 7, 3, 1, 5,
     {0xBA, 0x01, 0x00, 0xB8, 0x03, 0x00, 0xB9, 0x07, 0x00, 0xBF, 0x7F, 0x00, 0xBE, 0x05, 0x00, 0xBB, 0xFE, 0x30,
      0xFF, 0xD3}},
    {"Trt", 16010, 17, 0, 0x1234, 0x0102, 1,
     {0xBA, 0x02, 0x01, 0xB8, 0x34, 0x12, 0xB9, 0x00, 0x00, 0xBF, 0x10, 0x00, 0xBE, 0x01, 0x00, 0xBB, 0x62, 0x31,
      0xFF, 0xD3}},
    {"Uct", 16011, 1, 0, 10, 0, 0,
     {0xBA, 0x00, 0x00, 0xB8, 0x0A, 0x00, 0xBF, 0x00, 0x00, 0xBE, 0x00, 0x00, 0xBB, 0xCA, 0x31, 0xFF, 0xD3, 0x90}},
    {"Dct", 16012, 100, 0, 500, 20, 4,
     {0xBA, 0x14, 0x00, 0xB8, 0xF4, 0x01, 0xBF, 0x63, 0x00, 0xBE, 0x04, 0x00, 0xBB, 0x54, 0x32, 0xFF, 0xD3, 0x90}},
};

// Finds the family by dynamic_cast, so one table row can fill a timer or a counter. An element of
// another kind is left untouched.
void SetFields(CBasicElm& element, const CompileCase& c) {
    if (auto* timer = dynamic_cast<CTimerBlockElm*>(&element)) {
        timer->m_nNumber = c.number;
        timer->m_nTimeBase = c.timeBase;
        timer->m_nPreset = c.preset;
        timer->m_nAccum = c.accum;
    } else if (auto* counter = dynamic_cast<CCounterBlockElm*>(&element)) {
        counter->m_nNumber = c.number;
        counter->m_nPreset = c.preset;
        counter->m_nAccum = c.accum;
    }
}

class TimerCounterCompile : public TimerCounterTest, public ::testing::WithParamInterface<CompileCase> {};

TEST_P(TimerCounterCompile, Template) {
    const CompileCase& c = GetParam();
    // The library has to be built before Compile, which looks up the kind's routine in its
    // directory and puts the address into the BX load.
    ASSERT_EQ(BuildRuntimeLibrary(), kRuntimeLibraryLength);
    auto element = CreateElement(c.type);
    SetFields(*element, c);
    // The buffer is larger than any template and filled with zeros, so the last check can prove
    // that nothing was written past the reported length.
    Bytes code(128, 0);
    // A value no template can have, so the test notices if Compile does not set the length.
    int length = -5;
    ASSERT_EQ(element->Compile(3, c.row, code.data(), &length), 0);
    // Must be an ASSERT: the length is used below to cut the buffer, and a wrong one could reach
    // outside it.
    ASSERT_EQ(length, static_cast<int>(c.code.size()));
    EXPECT_EQ(Bytes(code.begin(), code.begin() + length), c.code);
    EXPECT_EQ(Bytes(code.begin() + length, code.end()), Bytes(128 - c.code.size(), 0));
}

// Each test is named by the `what` of its row, so those strings must be unique and hold only
// characters that are valid in an identifier.
INSTANTIATE_TEST_SUITE_P(, TimerCounterCompile, ::testing::ValuesIn(kCompileCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TimerCounterTest, MissingRoutineGivesTheKindsCode) {
    struct Case {
        int type;
        const char* routine;
        int code;
    };
    // The codes run down with the type, code = 16003 - type: TON 16007 gives -4 and DCT 16012
    // gives -9. A caller can tell from the result which routine the directory lacks.
    const Case cases[] = {{16007, "TONF", -4}, {16008, "TOFF", -5}, {16009, "TSSF", -6},
                          {16010, "TRTF", -7}, {16011, "UCTF", -8}, {16012, "DCTF", -9}};
    for (const Case& missing : cases) {
        SCOPED_TRACE(missing.routine);
        // A directory with every other routine of the six.
        ClearRuntimeLibrary();
        int entry = 0;
        for (const Case& other : cases) {
            if (other.type == missing.type) continue;
            // Four letters without a terminator are enough, as the lookup compares only the length
            // it is given.
            std::memcpy(theApp.m_Library[entry].szName, other.routine, 4);
            theApp.m_Library[entry].nOffset = 0x40 * (entry + 1);
            ++entry;
        }
        // All six kinds are compiled against each directory, which shows that a missing routine
        // stops its own kind and none of the others.
        for (const Case& c : cases) {
            Bytes code(128, 0);
            int length = 0;
            EXPECT_EQ(CreateElement(c.type)->Compile(1, 0, code.data(), &length), c.type == missing.type ? c.code : 0)
                << c.routine;
        }
    }
}

// Numbers run from 1 to 128. The library is built first, so no lookup can fail and -1 can only
// come from the number; it also differs from the missing-routine codes -4 to -9.
TEST_F(TimerCounterTest, NumberOutsideTheTablesDoesNotCompile) {
    ASSERT_EQ(BuildRuntimeLibrary(), kRuntimeLibraryLength);
    for (int type : {16007, 16008, 16009, 16010, 16011, 16012}) {
        for (int number : {0, 129, -1, 65535}) {
            auto element = CreateElement(type);
            CompileCase c{"", type, number, 0, 1, 1, 0, {}};
            SetFields(*element, c);
            Bytes code(128, 0);
            int length = 0;
            EXPECT_EQ(element->Compile(1, 0, code.data(), &length), -1) << type << " number " << number;
        }
    }
}

// ---- usage ----

TEST_F(TimerCounterTest, UsageMarksTheBlockOfSixteenAndTheInputs) {
    struct Case {
        int number;
        int flag;  // -1: none
    };
    // The flag index is (number - 1) / 16 for numbers 1 to 128: 16 gives 15 / 16 = 0, 17 gives 1
    // and 100 gives 99 / 16 = 6. The case 0 needs a real range check, because -1 / 16 truncates to
    // 0 in C++ and would mark the first block.
    const Case cases[] = {{1, 0}, {16, 0}, {17, 1}, {100, 6}, {128, 7}, {0, -1}, {129, -1}, {-15, -1}};
    for (int type : {16007, 16010, 16011, 16012}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << type << " number " << c.number);
            // Flags are only set by MarkUsage, so without a reset the block marked by the previous
            // case would still show.
            theApp.reset();
            auto element = CreateElement(type);
            SetFields(*element, {"", type, c.number, 0, 0, 0, 0, {}});
            // MarkUsage returns 1 and marks the inputs even when the number is out of range; only
            // the block flags stay clear.
            EXPECT_EQ(element->MarkUsage(), 1);
            EXPECT_EQ(theApp.m_bDIUsed(), 1);
            for (std::size_t k = 0; k < 8; ++k) {
                // With c.flag at -1 no index matches, so all eight flags are expected to be 0.
                const int expected = static_cast<int>(k) == c.flag ? 1 : 0;
                EXPECT_EQ(theApp.m_bTCUsed[k], expected) << k;
                EXPECT_EQ(theApp.m_bTPUsed[k], expected) << k;
                EXPECT_EQ(theApp.m_bTAUsed[k], expected) << k;
                EXPECT_EQ(theApp.m_bCIUsed[k], 0);
            }
        }
    }
}

// ---- dialogs ----

TEST_F(TimerCounterTest, TimerDialogOpensWithTheElementAndCopiesBackOnOk) {
    CTOFElm tof;
    playDialog([](Dialog& d) {
        EXPECT_EQ(d.definition().resourceId, 107);
        EXPECT_EQ(d.controls().caption(), "TOF");
        EXPECT_EQ(d.itemText(3010), "1");
        EXPECT_EQ(d.itemText(3012), "0");
        EXPECT_EQ(d.itemText(3013), "0");
        // The list index is the time base itself: 0 is "0.1 Second" and 1, the default, is "1
        // Second". Reordering the items would change the meaning of stored elements.
        EXPECT_EQ(d.controls().selection(3011), 1);
        EXPECT_EQ(d.controls().items(3011), (std::vector<std::string>{"0.1 Second", "1 Second"}));
        d.typeText(3010, "128");
        d.typeText(3012, "9999");
        d.typeText(3013, "25");
        d.selectItem(3011, 0);
        d.click(IDOK);
    });
    // The script runs inside this call. On OK the result is the element's type, on cancel it is 0.
    EXPECT_EQ(tof.EditProperties(), 16008);
    EXPECT_EQ(tof.m_nNumber, 128);
    EXPECT_EQ(tof.m_nPreset, 9999);
    EXPECT_EQ(tof.m_nAccum, 25);
    EXPECT_EQ(tof.m_nTimeBase, 0);
}

TEST_F(TimerCounterTest, CancelKeepsTheElement) {
    CTSSElm tss;
    tss.m_nPreset = 40;
    playDialog([](Dialog& d) {
        d.typeText(3012, "50");
        d.click(IDCANCEL);
    });
    EXPECT_EQ(tss.EditProperties(), 0);
    EXPECT_EQ(tss.m_nPreset, 40);

    CUCTElm uct;
    uct.m_nAccum = 4;
    playDialog([](Dialog& d) {
        d.typeText(3013, "5");
        d.click(IDCANCEL);
    });
    EXPECT_EQ(uct.EditProperties(), 0);
    EXPECT_EQ(uct.m_nAccum, 4);
}

// The first out-of-range field in exchange order shows its message and the dialog stays open.
struct RefusalCase {
    const char* what;
    int type;
    int field;
    const char* text;
    const char* message;
};

const RefusalCase kRefusals[] = {
    {"TimerNumberZero", 16007, 3010, "0", "Please enter an integer between 1 and 128."},
    {"TimerNumber129", 16010, 3010, "129", "Please enter an integer between 1 and 128."},
    {"TimerPreset10000", 16008, 3012, "10000", "Please enter an integer between 0 and 9999."},
    {"TimerAccum10000", 16009, 3013, "10000", "Please enter an integer between 0 and 9999."},
    {"CounterNumberZero", 16011, 3010, "0", "Please enter an integer between 1 and 128."},
    {"CounterNumber129", 16012, 3010, "129", "Please enter an integer between 1 and 128."},
    {"CounterPreset10000", 16011, 3012, "10000", "Please enter an integer between 0 and 9999."},
    {"CounterAccum10000", 16012, 3013, "10000", "Please enter an integer between 0 and 9999."},
};

class DialogRefusal : public TimerCounterTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DialogRefusal, KeepsTheDialogOpen) {
    const RefusalCase& c = GetParam();
    auto element = CreateElement(c.type);
    // The answer is prepared before the dialog runs, since the message box opens in the middle of
    // the script, during the first click on OK.
    host.answerMessageBox(IDOK);
    playDialog([&c](Dialog& d) {
        d.typeText(c.field, c.text);
        d.click(IDOK);
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(d.controls().focus(), c.field);
        // 1 lies within both ranges, so the same correction serves every row.
        d.typeText(c.field, "1");  // mended, it closes
        d.click(IDOK);
    });
    EXPECT_EQ(element->EditProperties(), c.type);
    // Exactly one box: the first OK was refused once and the second passed without a message.
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, c.message);
    EXPECT_EQ(host.messageBoxes()[0].icon, MsgIcon::Exclamation);
}

INSTANTIATE_TEST_SUITE_P(, DialogRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TimerCounterTest, TimeBaseLeftUnselectedKeepsTheElementsValue) {
    CTONElm ton;
    ton.m_nTimeBase = 5;  // only a damaged file holds it
    playDialog([](Dialog& d) {
        // The list has two entries, so 5 matches none and nothing is selected. OK then has no
        // choice to copy back and must leave the 5 alone.
        EXPECT_EQ(d.controls().selection(3011), -1);
        d.click(IDOK);
    });
    EXPECT_EQ(ton.EditProperties(), 16007);
    EXPECT_EQ(ton.m_nTimeBase, 5);

    playDialog([](Dialog& d) {
        d.selectItem(3011, 1);
        d.click(IDOK);
    });
    EXPECT_EQ(ton.EditProperties(), 16007);
    EXPECT_EQ(ton.m_nTimeBase, 1);
}

TEST_F(TimerCounterTest, CounterDialogIsTitledByTheMnemonic) {
    CDCTElm dct;
    dct.m_nPreset = 12;
    dct.m_nAccum = 3;
    dct.m_nNumber = 9;
    playDialog([](Dialog& d) {
        EXPECT_EQ(d.definition().resourceId, 108);
        // Both counter kinds share one dialog definition, whose own caption is "UCT". The caption
        // shown is replaced by the element's mnemonic when the dialog opens.
        EXPECT_EQ(d.definition().caption, "UCT");
        EXPECT_EQ(d.controls().caption(), "DCT");
        EXPECT_EQ(d.itemText(3010), "9");
        EXPECT_EQ(d.itemText(3012), "12");
        EXPECT_EQ(d.itemText(3013), "3");
        EXPECT_EQ(d.controls().find(3011), nullptr);  // no time base
        d.typeText(3010, "2");
        d.typeText(3012, "0");
        d.typeText(3013, "9999");
        d.click(IDOK);
    });
    EXPECT_EQ(dct.EditProperties(), 16012);
    EXPECT_EQ(dct.m_nNumber, 2);
    EXPECT_EQ(dct.m_nPreset, 0);
    EXPECT_EQ(dct.m_nAccum, 9999);
}

// A dialog built on its own holds no usable values: time base -1 means no selection, and number 0
// is outside 1 to 128. The element's values have to be copied in before it is shown.
TEST_F(TimerCounterTest, DialogsAfterConstruction) {
    CTimerElmDlg timer;
    EXPECT_EQ(timer.m_strCaption, "TON");
    EXPECT_EQ(timer.m_nTimeBase, -1);
    EXPECT_EQ(timer.m_nNumber, 0u);
    CCntrElmDlg counter;
    EXPECT_EQ(counter.m_strCaption, "UCT");
    EXPECT_EQ(counter.m_nNumber, 0u);
}

TEST_F(TimerCounterTest, WithoutAHostNothingChanges) {
    // With no host there is nobody to run the dialog, so EditProperties returns 0, the same result
    // as a cancel.
    theApp.host = nullptr;
    CTONElm ton;
    EXPECT_EQ(ton.EditProperties(), 0);
    EXPECT_EQ(ton.m_nNumber, 1);
}

}  // namespace
