// Timers and counters compiled into a page and run on the simulated card, scan by scan, with
// the card's clock advancing the timers between scans.
//
// The page of every case: row 0 holds contact DI1-1-1 (the block's input), row 1 contact
// DI1-1-2 (the reset of TRT and the counters); the block sits at column 2 over both rows; each
// row carries the block's output to coil DS1-2-1 (row 0) or DS1-2-2 (row 1) in column 11.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>


#include "app/ladder_app.h"
#include "compiler/image_assembly.h"
#include "compiler/link_step.h"
#include "compiler/runtime_library.h"
#include "elements/instruction_elements.h"
#include "model/ladder_doc.h"
#include "support/ladder_fixture.h"
#include "support/simulated_card.h"

namespace {


constexpr int kBrnh5 = 13205, kNOC = 16001, kCOE = 16005;

template <typename Case>
    requires requires(const Case& c) { c.what; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class TimerCounterRun : public ::testing::Test, protected LadderFixture {
protected:
    TimerCounterRun() : LadderFixture("timer_run") {}
    void SetUp() override {
        doc.m_Diagram.InsertPage(1);
        page = doc.m_Diagram.GetPage(1);
    }

    // The element put at (column, row); null, with a failure, when it is not there.
    template <typename T>
    T* place(int type, int column, int row) {
        page->PlaceElement(type, column, row);
        T* element = dynamic_cast<T*>(page->GetRung(row)->GetCell(column));
        EXPECT_NE(element, nullptr) << "type " << type << " at " << column << ", " << row;
        return element;
    }
    // Contact DI1-1-point in column 1.
    void contact(int row, int point) {
        CNOCElm* noc = place<CNOCElm>(kNOC, 1, row);
        if (!noc) return;
        noc->m_strCardType = "DI";
        noc->m_nCardAddr = 1;
        noc->m_nFrame = 1;
        noc->m_nPoint = point;
    }
    // Horizontal line from column 4 to a coil DS1-2-point in column 11.
    void output(int row, int point) {
        for (int c = 4; c <= 10; ++c) page->PlaceElement(kBrnh5, c, row);
        CCOEElm* coil = place<CCOEElm>(kCOE, 11, row);
        if (!coil) return;
        coil->m_strCardType = "DS";
        coil->m_nCardAddr = 2;
        coil->m_nFrame = 1;
        coil->m_nPoint = point;
    }

    // Compiles the document, assembles the image and powers the card up with it.
    void load() {
        std::array<uint8_t, 16384> image{};
        ASSERT_TRUE(CompileAndAssemble(image));
        ASSERT_TRUE(card.loadImage(image));
        card.powerOn();
    }

    CLadPage* page = nullptr;
    SimulatedCard card;
};

constexpr int kItem = 5;

struct Step {
    bool input, reset;  // DI1-1-1, DI1-1-2 before the scan
    uint32_t ms;        // card time passing before the scan
    bool out1, out2;    // the block's rows after the scan, as coils DS1-2-1 and DS1-2-2
    int ta;             // accumulated value after the scan
    int tc;             // status word after the scan; -1 not checked
};

struct Scenario {
    const char* what;
    int type;
    int preset, timeBase, start;  // counters ignore the time base
    std::vector<Step> steps;
};

void RunScenario(SimulatedCard& card, const Scenario& s) {
    int n = 0;
    for (const Step& step : s.steps) {
        SCOPED_TRACE(testing::Message() << "step " << n++);
        card.setPoint("DI", 1, 1, 1, step.input);
        card.setPoint("DI", 1, 1, 2, step.reset);
        card.advanceTime(step.ms);
        const CardRunResult run = card.scan();
        ASSERT_TRUE(run.ok()) << run.describe();
        EXPECT_EQ(card.pointOn("DS", 1, 2, 1), step.out1);
        EXPECT_EQ(card.pointOn("DS", 1, 2, 2), step.out2);
        EXPECT_EQ(card.timerAccumulated(kItem), step.ta);
        if (step.tc >= 0) {
            EXPECT_EQ(card.timerStatus(kItem), step.tc);
        }
        EXPECT_EQ(card.timerPreset(kItem), s.preset);
    }
    // Its neighbours in the tables are never touched.
    for (int other : {kItem - 1, kItem + 1}) {
        EXPECT_EQ(card.timerStatus(other), 0);
        EXPECT_EQ(card.timerPreset(other), 0);
        EXPECT_EQ(card.timerAccumulated(other), 0);
    }
}

// A timer or counter at (2, 0) fed by contacts on DI 1-1 (input) and 1-2 (reset), its two
// outputs driving DS coils 1-2-1 and 1-2-2, run through a scenario.
class BlockOnCard : public TimerCounterRun, public ::testing::WithParamInterface<Scenario> {
protected:
    void RunBlockScenario(const Scenario& s) {
        contact(0, 1);
        contact(1, 2);
        CItemBlockElm* block = place<CItemBlockElm>(s.type, 2, 0);
        ASSERT_NE(block, nullptr);
        block->m_nNumber = kItem;
        block->m_nPreset = s.preset;
        block->m_nAccum = s.start;
        if (auto* timer = dynamic_cast<CTimerBlockElm*>(block)) timer->m_nTimeBase = s.timeBase;
        output(0, 1);
        output(1, 2);
        load();
        RunScenario(card, s);
    }
};

// ---- timers ----

const Scenario kTimers[] = {
    {"TonSwitchesAfterItsPresetAndResetsWhenTheInputDrops", 16007, 3, 0, 0, {
        {false, false, 0, false, true, 0, 0},
        {true, false, 0, false, true, 0, 1},     // timing in tenths
        {true, false, 100, false, true, 1, 1},
        {true, false, 200, true, false, 3, 0},   // preset reached
        {true, false, 500, true, false, 3, 0},   // no longer timing
        {false, false, 0, false, true, 0, 0},    // input off: back to the start value
    }},
    {"TonPresetZeroSwitchesAtOnceWithoutTiming", 16007, 0, 1, 0, {
        {true, false, 0, true, false, 0, 0},
        {true, false, 1000, true, false, 0, 0},
    }},
    {"TonInSeconds", 16007, 2, 1, 0, {
        {true, false, 0, false, true, 0, 3},
        {true, false, 900, false, true, 0, 3},
        {true, false, 100, false, true, 1, 3},
        {true, false, 1000, true, false, 2, 2},
    }},
    {"TofHoldsTheOutputAfterTheInputDrops", 16008, 2, 0, 0, {
        {true, false, 0, true, false, 0, 0},
        {false, false, 0, true, false, 0, 1},
        {false, false, 100, true, false, 1, 1},
        {false, false, 100, false, true, 2, 0},
        {false, false, 300, false, true, 2, 0},
        {true, false, 0, true, false, 0, 0},     // the input again: start value
    }},
    {"TssIsNotRetriggeredWhileTiming", 16009, 3, 0, 0, {
        {false, false, 0, false, true, 0, 0},
        {true, false, 0, true, false, 0, 5},     // rising: timing, input seen
        {false, false, 0, true, false, 0, 1},    // goes on without the input
        {true, false, 100, true, false, 1, 5},   // a second rising edge does not restart it
        {true, false, 200, false, true, 3, 4},   // time out with the input still on
        {true, false, 300, false, true, 3, 4},
        {false, false, 0, false, true, 3, 0},
        {true, false, 0, true, false, 0, 5},     // the next rising edge starts again
    }},
    {"TrtKeepsItsValueUntilReset", 16010, 3, 0, 1, {
        {false, true, 0, false, true, 1, 0},     // reset: start value
        {true, false, 0, false, true, 1, 1},
        {true, false, 100, false, true, 2, 1},
        {false, false, 0, false, true, 2, 0},    // input off keeps TA
        {false, false, 500, false, true, 2, 0},
        {true, false, 0, false, true, 2, 1},     // and resumes from it
        {true, false, 100, true, false, 3, 0},
        {true, true, 0, false, true, 1, 0},      // only the reset restores the start value
    }},
};

class TimerOnCard : public BlockOnCard {};

TEST_P(TimerOnCard, ScanByScan) { RunBlockScenario(GetParam()); }

INSTANTIATE_TEST_SUITE_P(, TimerOnCard, ::testing::ValuesIn(kTimers),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- counters ----

const Scenario kCounters[] = {
    {"UctCountsRisingEdgesAndItsSecondRowResets", 16011, 2, 0, 0, {
        {false, true, 0, false, false, 0, 0},
        {true, false, 0, false, false, 1, 4},
        {true, false, 0, false, false, 1, 4},    // a held input counts once
        {false, false, 0, false, false, 1, 0},
        {true, false, 0, true, false, 2, 4},     // preset reached
        {false, false, 0, true, false, 2, 0},
        {true, false, 0, true, false, 3, 4},
        {true, true, 0, false, false, 0, 4},     // reset
    }},
    {"UctPastNineThousandNineHundredNinetyNine", 16011, 5, 0, 9999, {
        {false, true, 0, false, false, 9999, 0},
        {true, false, 0, true, true, 0, 12},     // over its range: both rows until a reset
        {false, false, 0, true, true, 0, 8},
        {true, false, 0, true, true, 1, 12},
        {false, true, 0, false, false, 9999, 4},  // the reset clears bit 3, not the input memory
    }},
    {"DctBelowZero", 16012, 0, 0, 1, {
        {false, true, 0, false, false, 1, 0},
        {true, false, 0, true, false, 0, 4},     // 0 >= 0
        {false, false, 0, true, false, 0, 0},
        {true, false, 0, false, true, 9999, 12}, // below 0: 9999 and bit 3
        {false, false, 0, false, true, 9999, 8},
        {false, true, 0, false, false, 1, 0},
    }},
};

class CounterOnCard : public BlockOnCard {};

TEST_P(CounterOnCard, ScanByScan) { RunBlockScenario(GetParam()); }

INSTANTIATE_TEST_SUITE_P(, CounterOnCard, ::testing::ValuesIn(kCounters),
                         [](const auto& info) { return std::string(info.param.what); });

// A timer and a counter of the same number share its three words: the timer, while its input is
// off, holds the accumulated word at its start value, so the counter cannot count past one; once
// the timer runs, the card's ticks bring the counter's output on without a count.
TEST_F(TimerCounterRun, TimerAndCounterSharingANumber) {
    contact(0, 1);
    CTONElm* ton = place<CTONElm>(16007, 2, 0);
    ASSERT_NE(ton, nullptr);
    ton->m_nNumber = kItem;
    ton->m_nPreset = 100;
    ton->m_nTimeBase = 0;
    output(0, 1);
    contact(2, 3);
    CUCTElm* uct = place<CUCTElm>(16011, 2, 2);
    ASSERT_NE(uct, nullptr);
    uct->m_nNumber = kItem;
    uct->m_nPreset = 3;
    output(2, 3);
    load();

    struct Shared {
        bool timerInput, countInput;
        uint32_t ms;
        bool timerOut, counterOut;
        int ta;
    };
    const Shared steps[] = {
        {false, false, 0, false, false, 0},
        {false, true, 0, false, false, 1},   // counted, and the timer resets it on the next scan
        {false, false, 0, false, false, 0},
        {false, true, 0, false, false, 1},
        {true, false, 0, false, false, 1},   // the timer runs from the count
        {true, false, 200, false, true, 3},  // the card's ticks reach the counter's preset
    };
    int n = 0;
    for (const Shared& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << n++);
        card.setPoint("DI", 1, 1, 1, s.timerInput);
        card.setPoint("DI", 1, 1, 3, s.countInput);
        card.advanceTime(s.ms);
        const CardRunResult run = card.scan();
        ASSERT_TRUE(run.ok()) << run.describe();
        EXPECT_EQ(card.pointOn("DS", 1, 2, 1), s.timerOut);
        EXPECT_EQ(card.pointOn("DS", 1, 2, 3), s.counterOut);
        EXPECT_EQ(card.timerAccumulated(kItem), s.ta);
        EXPECT_EQ(card.timerPreset(kItem), 3);  // the counter runs after the timer and writes last
    }
    EXPECT_EQ(card.timerStatus(kItem) & 1, 1);  // the timer's bit in the word they share
}

}  // namespace
