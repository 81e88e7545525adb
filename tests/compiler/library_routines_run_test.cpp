// The routines of the runtime library run on an emulated 8086, case by case.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "compiler/memory_map.h"
#include "compiler/runtime_library.h"
#include "library_cpu.h"

namespace {

// Failures name the case rather than dumping its bytes.
template <typename Case>
    requires requires(const Case& c) { c.what; }
// The constraint limits this to case types with a `what` member; the BCD and binary cases have
// none and keep GoogleTest's default printing. It must stay in the namespace of the case types,
// where argument-dependent lookup finds it.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

using Regs = LibraryCpu::Regs;
using Rows = std::array<uint8_t, 7>;

// Default addresses written out, so a test reads like the card's memory.
constexpr unsigned kStatusArea = 0xFFC0;  // BASE13
// The status area opens with the seven row power bytes, 0xFFC0 to 0xFFC6; the control bytes follow
// from offset 0x11, so this one is at 0xFFD1.
constexpr unsigned kRunMode = kStatusArea + 0x11;
constexpr unsigned kPage = kStatusArea + 0x12;
constexpr unsigned kLastPage = kStatusArea + 0x14;
constexpr unsigned kMasterControl = kStatusArea + 0x15;
constexpr unsigned kStatus = kStatusArea + 0x16;
// Byte 0 is the read index, byte 1 the write index, byte 2 the wrap flag; 30 word entries follow
// from offset 3 and end at offset 62.
constexpr unsigned kQueue = 0xFB00;       // BASE9
// Three tables with one word per item, so item DI sits at byte offset 2 * DI: control bits in the
// first, the preset in the second, the running value in the third.
constexpr unsigned kTc = 0xF800, kTp = 0xF900, kTa = 0xFA00;
// The tables lie 0x20 bytes apart, exactly the 32 bytes ENDF copies from the first to the second.
constexpr unsigned kCoilNow = 0xFB4F, kCoilBefore = 0xFB6F;  // BASE19, BASE18

// Resets theApp and rebuilds the library for each test. LibraryCpu copies the library when it is
// constructed, so a test that changes the memory map must rebuild before it creates its cpu.
class LibraryRun : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.reset();
        ASSERT_EQ(BuildRuntimeLibrary(), kRuntimeLibraryLength);
    }
    void TearDown() override { theApp.reset(); }

    void setRows(LibraryCpu& cpu, const Rows& rows) {
        for (int r = 0; r < 7; ++r) cpu.poke8(kStatusArea + r, rows[r]);
    }
    Rows rows(LibraryCpu& cpu) {
        Rows out{};
        for (int r = 0; r < 7; ++r) out[r] = cpu.peek8(kStatusArea + r);
        return out;
    }
};

// ---- scan control ----

TEST_F(LibraryRun, IcpfStopsWithEmptyPageStatus) {
    LibraryCpu cpu;
    // Starting from run mode 2 makes the expected 0 proof that the routine stored it.
    cpu.poke8(kRunMode, 2);
    cpu.poke8(kStatus, 0x01);
    ASSERT_TRUE(cpu.call("ICPF", {}));
    EXPECT_EQ(cpu.peek8(kRunMode), 0);
    EXPECT_EQ(cpu.peek8(kStatus), 5);
}

struct PipfCase {
    const char* what;
    // Bits 0 to 6 are the power of rows 0 to 6; bit 8 marks a rung inside master control, whose
    // rows then get power only while the master control byte is set.
    uint16_t ax;
    uint8_t masterControl;
    Rows expected;
};

// 0x0055 has bits 0, 2, 4 and 6 set and powers those rows. 0x0141 is bit 8 plus bits 0 and 6, so
// with the flag on rows 0 and 6 get power; 0x017F asks for all seven rows but gets none with the
// flag off.
const PipfCase kPipfCases[] = {
    {"AlternateRows", 0x0055, 0, {1, 0, 1, 0, 1, 0, 1}},
    {"AllRows", 0x007F, 0, {1, 1, 1, 1, 1, 1, 1}},
    {"BitSevenIsNoRow", 0x0080, 0, {0, 0, 0, 0, 0, 0, 0}},
    {"InsideMasterControlWhileItIsOff", 0x017F, 0, {0, 0, 0, 0, 0, 0, 0}},
    {"InsideMasterControlWhileItIsOn", 0x0141, 1, {1, 0, 0, 0, 0, 0, 1}},
    {"OutsideMasterControlIgnoresTheFlag", 0x0003, 0, {1, 1, 0, 0, 0, 0, 0}},
};

class Pipf : public LibraryRun, public ::testing::WithParamInterface<PipfCase> {};

TEST_P(Pipf, RowPower) {
    const PipfCase& c = GetParam();
    LibraryCpu cpu;
    // Stale values in the rows show that the routine writes the zeros as well as the ones.
    setRows(cpu, {9, 9, 9, 9, 9, 9, 9});
    cpu.poke8(kStatusArea + 7, 0x77);
    cpu.poke8(kMasterControl, c.masterControl);
    ASSERT_TRUE(cpu.call("PIPF", {.ax = c.ax}));
    EXPECT_EQ(rows(cpu), c.expected);
    EXPECT_EQ(cpu.peek8(kStatusArea + 7), 0x77);  // seven rows only
}

INSTANTIATE_TEST_SUITE_P(, Pipf, ::testing::ValuesIn(kPipfCases),
                         [](const auto& info) { return std::string(info.param.what); });

struct PepfCase {
    const char* what;
    uint8_t page, lastPage, next;
};

// The page goes up by one while it is below the last page, and otherwise returns to 1. In the last
// case 200 read as a signed byte would be -56, and page 100 would wrongly wrap to 1 instead of
// moving to 101.
const PepfCase kPepfCases[] = {
    {"NextPage", 1, 3, 2},
    {"BeforeTheLast", 2, 3, 3},
    {"LastPageWrapsToOne", 3, 3, 1},
    {"AboveTheLastWrapsToOne", 5, 3, 1},
    {"AfterEndPageZero", 0, 3, 1},
    {"SinglePage", 1, 1, 1},
    {"PagesAbove127CompareUnsigned", 100, 200, 101},
};

class Pepf : public LibraryRun, public ::testing::WithParamInterface<PepfCase> {};

TEST_P(Pepf, NextPage) {
    const PepfCase& c = GetParam();
    LibraryCpu cpu;
    cpu.poke8(kPage, c.page);
    cpu.poke8(kLastPage, c.lastPage);
    ASSERT_TRUE(cpu.call("PEPF", {}));
    EXPECT_EQ(cpu.peek8(kPage), c.next);
    EXPECT_EQ(cpu.peek8(kLastPage), c.lastPage);
}

INSTANTIATE_TEST_SUITE_P(, Pepf, ::testing::ValuesIn(kPepfCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LibraryRun, EndfLatchesTheThreeImages) {
    // Areas apart from each other, unlike the defaults, so each copy is seen on its own.
    MemoryMap& map = theApp.m_MemoryMap;
    map.BASE1 = 0x1000;
    map.BASE2 = 0x1100;
    map.BASE3 = 0x1200;
    map.BASE4 = 0x1300;
    map.BASE18 = 0x1400;
    map.BASE19 = 0x1500;
    // The area addresses are built into the library's code, so the build made in SetUp still uses
    // the default map. This second build has to come after the map is changed and before the cpu
    // is created.
    ASSERT_EQ(BuildRuntimeLibrary(), kRuntimeLibraryLength);
    LibraryCpu cpu;
    // Each source area gets 64 bytes, more than any copy should take, and their value ranges don't
    // overlap (0x10 to 0x4F, 0x60 to 0x9F, 0xA0 to 0xDF). A byte from the wrong area, the wrong
    // offset or beyond the copy's end is therefore recognisable.
    for (unsigned i = 0; i < 0x40; ++i) {
        cpu.poke8(0x1100 + i, 0x10 + i);
        cpu.poke8(0x1300 + i, 0x60 + i);
        cpu.poke8(0x1500 + i, 0xA0 + i);
    }
    ASSERT_TRUE(cpu.call("ENDF", {}));
    for (unsigned i = 0; i < 0x40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cpu.peek8(0x1000 + i), i < 16 ? 0x10 + i : 0);  // 8 words of DI
        EXPECT_EQ(cpu.peek8(0x1200 + i), i < 16 ? 0x60 + i : 0);  // 8 words of DO
        EXPECT_EQ(cpu.peek8(0x1400 + i), i < 32 ? 0xA0 + i : 0);  // 16 words of coil bits
    }
}

// Coil 10: byte 1 of the coil tables, bit 2.
struct CofCase {
    // Coil bits are inverted, 1 meaning unpowered, so a rising edge is a set bit in the previous
    // table together with a nonzero power byte now.
    const char* what;
    bool before;     // the coil's bit in the previous table (1 = was unpowered)
    uint8_t power;   // its row's power byte
    uint8_t read, write, wrap;
    bool bitAfter;   // in the current table
    int queuedAt;    // entry that receives the value, -1 none
    uint8_t writeAfter, wrapAfter;
};

// Equal indexes mean full only when the wrap flag is set: at 7/7 the value goes into entry 7 with
// the flag clear and is dropped with it set. Writing entry 29 sends the write index to 0 and sets
// the flag, as the queue has 30 entries.
const CofCase kCofCases[] = {
    {"RisingPowerQueues", true, 1, 0, 0, 0, false, 0, 1, 0},
    {"AnyNonzeroPowerCounts", true, 0x80, 0, 3, 0, false, 3, 4, 0},
    {"UnpoweredSetsTheBit", true, 0, 0, 0, 0, true, -1, 0, 0},
    {"StillPoweredQueuesNothing", false, 1, 0, 0, 0, false, -1, 0, 0},
    {"FallingPowerQueuesNothing", false, 0, 0, 0, 0, true, -1, 0, 0},
    {"WriteIndexWrapsAfterEntry29", true, 1, 5, 29, 0, false, 29, 0, 1},
    {"EqualIndexesWithoutWrapIsNotFull", true, 1, 7, 7, 0, false, 7, 8, 0},
    {"FullQueueDropsTheValue", true, 1, 7, 7, 1, false, -1, 7, 1},
    {"WrappedButNotFull", true, 1, 9, 7, 1, false, 7, 8, 1},
};

class Cof : public LibraryRun, public ::testing::WithParamInterface<CofCase> {};

TEST_P(Cof, CoilBitAndQueue) {
    const CofCase& c = GetParam();
    constexpr unsigned row = 3;
    LibraryCpu cpu;
    cpu.poke8(kStatusArea + row, c.power);
    // The coil's current bit starts opposite to what it must become; the other bits survive.
    cpu.poke8(kCoilNow + 1, 0x5B | (c.bitAfter ? 0 : 0x04));
    // The base patterns 0x5B and 0xA0 both have bit 2 clear, so the coil's bit can be added or
    // left out with a plain OR while the remaining bits act as markers.
    cpu.poke8(kCoilBefore + 1, 0xA0 | (c.before ? 0x04 : 0));
    cpu.poke8(kQueue + 0, c.read);
    cpu.poke8(kQueue + 1, c.write);
    cpu.poke8(kQueue + 2, c.wrap);
    // A marker in every entry reveals a value stored in the wrong slot, or stored when it should
    // have been dropped.
    for (unsigned e = 0; e < 30; ++e) cpu.poke16(kQueue + 3 + 2 * e, 0xEEEE);
    cpu.poke8(kQueue + 63, 0x33);  // just past the queue

    // BX is the address of the row's power byte, SI and DI the coil's byte in the previous and
    // current tables, BP the value to queue. DX holds both masks for bit 2: 0x04 in DL to set it
    // and the complement 0xFB in DH to clear it.
    const Regs in{.bx = kStatusArea + row, .dx = 0xFB04, .si = kCoilBefore + 1,
                  .di = kCoilNow + 1, .bp = 0x1234};
    ASSERT_TRUE(cpu.call("COF", in));

    EXPECT_EQ(cpu.peek8(kCoilNow + 1), 0x5B | (c.bitAfter ? 0x04 : 0));
    // COF reads the previous table but leaves it alone; ENDF is what copies the current bits over
    // it.
    EXPECT_EQ(cpu.peek8(kCoilBefore + 1), 0xA0 | (c.before ? 0x04 : 0));
    for (int e = 0; e < 30; ++e)
        EXPECT_EQ(cpu.peek16(kQueue + 3 + 2 * e), e == c.queuedAt ? 0x1234 : 0xEEEE) << "entry " << e;
    EXPECT_EQ(cpu.peek8(kQueue + 0), c.read);
    EXPECT_EQ(cpu.peek8(kQueue + 1), c.writeAfter);
    EXPECT_EQ(cpu.peek8(kQueue + 2), c.wrapAfter);
    EXPECT_EQ(cpu.peek8(kQueue + 63), 0x33);
    EXPECT_EQ(cpu.peek8(kStatus), 0);  // a full queue is reported by COBCHK, not here
}

INSTANTIATE_TEST_SUITE_P(, Cof, ::testing::ValuesIn(kCofCases),
                         [](const auto& info) { return std::string(info.param.what); });

struct BrnhfCase {
    const char* what;
    uint16_t ax;  // AH inputs, AL outputs
    Rows before, after;
};

// Inputs are examined from row 0 upward and cleared up to and including the first powered one;
// then every output row is overwritten with 1 or 0. In 0x0A20, AH 0x0A names rows 1 and 3 and AL
// 0x20 names row 5. In 0x0542 the outputs, rows 1 and 6, lose the power they had because inputs 0
// and 2 are dead. 0x0101 shows that outputs are written after inputs are cleared.
const BrnhfCase kBrnhfCases[] = {
    // Rows 1 and 3 feed, both powered: the scan stops at row 1, row 3 keeps its power.
    {"StopsAtTheFirstPoweredInput", 0x0A20, {0, 1, 0, 1, 0, 0, 0}, {0, 0, 0, 1, 0, 1, 0}},
    {"NoPoweredInput", 0x0542, {0, 1, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0}},
    {"UnpoweredInputsAreCleared", 0x0C10, {0, 0, 0, 5, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0}},
    {"AnInputRowCanBeAnOutput", 0x0101, {1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}},
    {"LastRowToFirst", 0x4001, {0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0}},
    {"OnlyBitsZeroToSix", 0x8080, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}},
};

class Brnhf : public LibraryRun, public ::testing::WithParamInterface<BrnhfCase> {};

TEST_P(Brnhf, MergesPower) {
    const BrnhfCase& c = GetParam();
    LibraryCpu cpu;
    setRows(cpu, c.before);
    cpu.poke8(kStatusArea + 7, 0x77);
    ASSERT_TRUE(cpu.call("BRNHF", {.ax = c.ax}));
    EXPECT_EQ(rows(cpu), c.after);
    EXPECT_EQ(cpu.peek8(kStatusArea + 7), 0x77);
}

INSTANTIATE_TEST_SUITE_P(, Brnhf, ::testing::ValuesIn(kBrnhfCases),
                         [](const auto& info) { return std::string(info.param.what); });

struct CobchkCase {
    const char* what;
    uint8_t read, write, wrap, status;
    uint8_t al, statusAfter;
};

// The queue is full when the indexes are equal and the wrap flag is set. That state is mirrored in
// bit 5 of the status byte and the other bits are kept: 0x01 becomes 0x21 when full, and 0xFF
// becomes 0xDF when not.
const CobchkCase kCobchkCases[] = {
    {"FullSetsTheBit", 4, 4, 1, 0x01, 1, 0x21},
    {"StillFull", 4, 4, 1, 0x21, 1, 0x21},
    {"EmptyClearsTheBit", 4, 4, 0, 0x21, 0, 0x01},
    {"WrappedNotFull", 3, 4, 1, 0xFF, 0, 0xDF},
    {"Fresh", 0, 0, 0, 0, 0, 0},
};

class Cobchk : public LibraryRun, public ::testing::WithParamInterface<CobchkCase> {};

TEST_P(Cobchk, QueueFullFlag) {
    const CobchkCase& c = GetParam();
    LibraryCpu cpu;
    cpu.poke8(kQueue + 0, c.read);
    cpu.poke8(kQueue + 1, c.write);
    cpu.poke8(kQueue + 2, c.wrap);
    cpu.poke8(kStatus, c.status);
    Regs out;
    // AL enters as 0x55, neither of the two possible answers, so a routine that forgot to set it
    // would fail.
    ASSERT_TRUE(cpu.call("COBCHK", {.ax = 0x5555}, &out));
    EXPECT_EQ(out.ax & 0xFF, c.al);
    EXPECT_EQ(cpu.peek8(kStatus), c.statusAfter);
}

INSTANTIATE_TEST_SUITE_P(, Cobchk, ::testing::ValuesIn(kCobchkCases),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- timers and counters, scan by scan ----

// Item 5 (DI = 4) on rows 2 and 3.
constexpr unsigned kItem = 4, kRow = 2;

// One call of the routine. The two rows are inputs before it and outputs after it; for TRTF and
// the counters the second input is the reset.
struct Scan {
    uint8_t input, second;  // rows SI and SI+1 before the call
    int cardTa;             // TA as the card advanced it before this scan, -1 untouched
    uint8_t out1, out2;     // rows SI and SI+1 after
    uint16_t tc, ta;
};

// Scans of one scenario run on the same card, so each starts from the control word and running
// value the one before left behind. Preset, start and time base stay the same throughout.
struct TimerScenario {
    const char* what;
    const char* routine;
    uint16_t preset, start;
    uint8_t timeBase;
    std::vector<Scan> scans;
};

// The control word is a sum of bits: 1 timing, 2 one-second time base, 4 input seen on the last
// scan, 8 counter over range. So 7 in TssOneSecondBit is timing, one second and input seen. In the
// UCTF range case a rising edge takes 9999 to 0 and gives 12, input seen plus over range; bit 8
// then stays until a reset.
const TimerScenario kTimerScenarios[] = {
    {"TonPresetZeroFiresAtOnce", "TONF", 0, 0, 0, {
        {1, 0, -1, 1, 0, 0, 0},
        {1, 0, -1, 1, 0, 0, 0},
    }},
    {"TonTimesAndFires", "TONF", 10, 3, 1, {
        {0, 0, -1, 0, 1, 0, 3},   // off: TA := start
        {1, 0, -1, 0, 1, 3, 3},   // timing, 1 s
        {1, 0, 7, 0, 1, 3, 7},
        {1, 0, 10, 1, 0, 2, 10},  // done: timing bit cleared
        {0, 0, -1, 0, 1, 2, 3},
    }},
    {"TonTenthsTimeBase", "TONF", 10, 0, 0, {
        {1, 0, -1, 0, 1, 1, 0},
    }},
    {"TofTimesAfterTheInputDrops", "TOFF", 10, 0, 0, {
        {1, 0, -1, 1, 0, 0, 0},
        {0, 0, -1, 1, 0, 1, 0},   // still on while timing
        {0, 0, 6, 1, 0, 1, 6},
        {0, 0, 10, 0, 1, 0, 10},  // then off
        {1, 0, -1, 1, 0, 0, 0},   // the input again: TA back to the start value
    }},
    {"TofOneSecond", "TOFF", 10, 2, 1, {
        {1, 0, -1, 1, 0, 0, 2},
        {0, 0, -1, 1, 0, 3, 2},
    }},
    {"TssSingleShot", "TSSF", 10, 0, 0, {
        {1, 0, -1, 1, 0, 5, 0},   // rising: timing, input seen
        {0, 0, -1, 1, 0, 1, 0},   // goes on without the input
        {1, 0, 4, 1, 0, 5, 4},    // a second rising edge does not restart it
        {1, 0, 10, 0, 1, 4, 10},  // time out
        {1, 0, -1, 0, 1, 4, 10},  // input still on: stays out
        {0, 0, -1, 0, 1, 0, 10},
        {1, 0, -1, 1, 0, 5, 0},   // the next rising edge restarts from the start value
    }},
    {"TssOneSecondBit", "TSSF", 10, 1, 1, {
        {0, 0, -1, 0, 1, 2, 0},
        {1, 0, -1, 1, 0, 7, 1},
    }},
    {"TrtRetains", "TRTF", 10, 0, 0, {
        {1, 0, -1, 0, 1, 1, 0},
        {0, 0, 6, 0, 1, 0, 6},    // input off keeps TA
        {1, 0, -1, 0, 1, 1, 6},   // and resumes from it
        {1, 0, 10, 1, 0, 0, 10},
        {1, 0, 12, 1, 0, 0, 12},
    }},
    {"TrtOnlyTheResetRestores", "TRTF", 10, 2, 1, {
        {1, 0, -1, 0, 1, 3, 0},
        {1, 1, 5, 0, 1, 3, 2},    // reset: TA := start, TC kept
        {0, 1, 5, 0, 1, 3, 2},
        {0, 0, -1, 0, 1, 2, 2},
    }},
    {"UctCountsRisingEdges", "UCTF", 2, 0, 0, {
        {0, 1, -1, 0, 0, 0, 0},   // reset
        {1, 0, -1, 0, 0, 4, 1},
        {1, 0, -1, 0, 0, 4, 1},   // held input counts once
        {0, 0, -1, 0, 0, 0, 1},
        {1, 0, -1, 1, 0, 4, 2},   // TA >= TP
        {0, 0, -1, 1, 0, 0, 2},
    }},
    {"UctPassesNineThousandNineHundredNinetyNine", "UCTF", 5, 9999, 0, {
        {0, 1, -1, 0, 0, 0, 9999},
        {1, 0, -1, 1, 1, 12, 0},  // over range
        {0, 0, -1, 1, 1, 8, 0},   // until a reset
        {1, 0, -1, 1, 1, 12, 1},
        {0, 1, -1, 0, 0, 4, 9999},
    }},
    {"DctCountsDown", "DCTF", 2, 4, 0, {
        {0, 1, -1, 0, 0, 0, 4},
        {1, 0, -1, 1, 0, 4, 3},
        {1, 0, -1, 1, 0, 4, 3},
        {0, 0, -1, 1, 0, 0, 3},
        {1, 0, -1, 1, 0, 4, 2},
        {0, 0, -1, 1, 0, 0, 2},
        {1, 0, -1, 0, 0, 4, 1},
    }},
    {"DctPassesZero", "DCTF", 2, 0, 0, {
        {0, 1, -1, 0, 0, 0, 0},
        {1, 0, -1, 0, 1, 12, 9999},
        {0, 0, -1, 0, 1, 8, 9999},
        {0, 1, -1, 0, 0, 0, 0},
    }},
};

class TimerCounter : public LibraryRun, public ::testing::WithParamInterface<TimerScenario> {};

TEST_P(TimerCounter, ScanByScan) {
    const TimerScenario& s = GetParam();
    LibraryCpu cpu;
    cpu.poke16(kTp + 2 * kItem, 0xDEAD);  // every call stores the preset
    // Items 4 and 6 in the same table, one word to either side, catch a routine that gets the
    // index scaling wrong.
    cpu.poke16(kTc + 2 * kItem - 2, 0x1111);  // the neighbours stay as they are
    cpu.poke16(kTc + 2 * kItem + 2, 0x2222);
    cpu.poke8(kStatusArea + kRow + 2, 0x77);
    int n = 0;
    for (const Scan& scan : s.scans) {
        SCOPED_TRACE(testing::Message() << "scan " << n++);
        // Both rows must be set again before each call, because the previous call replaced them
        // with its outputs.
        cpu.poke8(kStatusArea + kRow, scan.input);
        cpu.poke8(kStatusArea + kRow + 1, scan.second);
        // Plays the part of the card's clock, since the timer routines don't advance the running
        // value themselves. With -1 the value left by the last call stays.
        if (scan.cardTa >= 0) cpu.poke16(kTa + 2 * kItem, static_cast<unsigned>(scan.cardTa));
        const Regs in{.ax = s.preset, .cx = s.timeBase, .dx = s.start, .si = kRow, .di = kItem};
        ASSERT_TRUE(cpu.call(s.routine, in));
        EXPECT_EQ(cpu.peek8(kStatusArea + kRow), scan.out1);
        EXPECT_EQ(cpu.peek8(kStatusArea + kRow + 1), scan.out2);
        EXPECT_EQ(cpu.peek16(kTc + 2 * kItem), scan.tc);
        EXPECT_EQ(cpu.peek16(kTa + 2 * kItem), scan.ta);
        EXPECT_EQ(cpu.peek16(kTp + 2 * kItem), s.preset);
    }
    EXPECT_EQ(cpu.peek16(kTc + 2 * kItem - 2), 0x1111);
    EXPECT_EQ(cpu.peek16(kTc + 2 * kItem + 2), 0x2222);
    EXPECT_EQ(cpu.peek8(kStatusArea + kRow + 2), 0x77);
}

INSTANTIATE_TEST_SUITE_P(, TimerCounter, ::testing::ValuesIn(kTimerScenarios),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- compare and conversions ----

struct CmpfCase {
    const char* what;
    uint8_t power;
    int16_t first, second;  // BP, CX
    uint8_t eq, gt, lt;     // rows SI, SI+1, SI+2
};

// The operands compare as signed words. In Extremes the 16-bit difference -32768 - 32767 wraps to
// +1, so judging by the sign of the difference alone would report greater instead of less.
const CmpfCase kCmpfCases[] = {
    {"Unpowered", 0, 5, 5, 0, 0, 0},
    {"Equal", 1, 7, 7, 1, 0, 0},
    {"Greater", 1, 8, 7, 0, 1, 0},
    {"LessSigned", 1, -1, 1, 0, 0, 1},
    {"GreaterSigned", 0x80, 1, -1, 0, 1, 0},
    {"Extremes", 1, -32768, 32767, 0, 0, 1},
};

class Cmpf : public LibraryRun, public ::testing::WithParamInterface<CmpfCase> {};

TEST_P(Cmpf, ThreeRows) {
    const CmpfCase& c = GetParam();
    LibraryCpu cpu;
    // Row 2 is the power input and also the first output. Rows 3 and 4 start at 1 so that an
    // output which should be off has to be cleared, and the 9s around them must survive.
    setRows(cpu, {9, 9, c.power, 1, 1, 9, 9});
    const Regs in{.cx = static_cast<uint16_t>(c.second), .si = 2, .bp = static_cast<uint16_t>(c.first)};
    ASSERT_TRUE(cpu.call("CMPF", in));
    EXPECT_EQ(rows(cpu), (Rows{9, 9, c.eq, c.gt, c.lt, 9, 9}));
}

INSTANTIATE_TEST_SUITE_P(, Cmpf, ::testing::ValuesIn(kCmpfCases),
                         [](const auto& info) { return std::string(info.param.what); });

// AX receives the fifth digit, which four BCD digits in DX can't hold: 65535 gives 6 and 0x5535,
// and 10000 gives 1 and 0x0000.
struct Bcd1Case {
    uint16_t value, digits, tenThousands;
};

class Bcd1f : public LibraryRun, public ::testing::WithParamInterface<Bcd1Case> {};

TEST_P(Bcd1f, SixteenBitsToBcd) {
    const Bcd1Case& c = GetParam();
    LibraryCpu cpu;
    Regs out;
    ASSERT_TRUE(cpu.call("BCD1F", {.dx = c.value}, &out));
    EXPECT_EQ(out.dx, c.digits);
    EXPECT_EQ(out.ax, c.tenThousands);
}

INSTANTIATE_TEST_SUITE_P(, Bcd1f, ::testing::Values(Bcd1Case{65535, 0x5535, 6}, Bcd1Case{0, 0, 0},
                                                    Bcd1Case{1234, 0x1234, 0},
                                                    Bcd1Case{9999, 0x9999, 0},
                                                    Bcd1Case{10000, 0x0000, 1}));

struct Bcd2Case {
    uint32_t value;
    // Ten digits are split from the right, four in DX, four in BX and the top two in AX:
    // 4294967295 becomes 0x7295, 0x9496 and 0x0042.
    uint16_t low, high, top;  // DX, BX, AX
};

class Bcd2f : public LibraryRun, public ::testing::WithParamInterface<Bcd2Case> {};

TEST_P(Bcd2f, ThirtyTwoBitsToBcd) {
    const Bcd2Case& c = GetParam();
    LibraryCpu cpu;
    Regs out;
    // The value enters with its high word in DX and its low word in DI, so 65536 is DX = 1 and DI
    // = 0; that case fails if the halves are swapped or the high one is ignored.
    const Regs in{.dx = static_cast<uint16_t>(c.value >> 16), .di = static_cast<uint16_t>(c.value)};
    ASSERT_TRUE(cpu.call("BCD2F", in, &out));
    EXPECT_EQ(out.dx, c.low);
    EXPECT_EQ(out.bx, c.high);
    EXPECT_EQ(out.ax, c.top);
}

INSTANTIATE_TEST_SUITE_P(, Bcd2f, ::testing::Values(Bcd2Case{4294967295u, 0x7295, 0x9496, 0x0042},
                                                    Bcd2Case{0, 0, 0, 0},
                                                    Bcd2Case{1234567890u, 0x7890, 0x3456, 0x0012},
                                                    Bcd2Case{99999999u, 0x9999, 0x9999, 0},
                                                    Bcd2Case{65536u, 0x5536, 0x0006, 0}));

// Each hex digit of `bcd` is one decimal digit: 0x1234 yields 1 * 1000 + 2 * 100 + 3 * 10 + 4 =
// 1234. The cases run up to 0x9999, the largest four-digit value.
struct BinCase {
    uint16_t bcd, value;
};

class Binf : public LibraryRun, public ::testing::WithParamInterface<BinCase> {};

TEST_P(Binf, BcdToBinary) {
    const BinCase& c = GetParam();
    LibraryCpu cpu;
    Regs out;
    ASSERT_TRUE(cpu.call("BINF", {.si = c.bcd}, &out));
    EXPECT_EQ(out.ax, c.value);
}

INSTANTIATE_TEST_SUITE_P(, Binf, ::testing::Values(BinCase{0x1234, 1234}, BinCase{0x9999, 9999},
                                                   BinCase{0, 0}, BinCase{0x0001, 1},
                                                   BinCase{0x1000, 1000}));

}  // namespace
