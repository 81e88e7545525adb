// The simulated card itself: tiny images and fragments written as bytes here (checked with
// ndisasm -b 16), run the way the card runs them.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/simulated_card.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::size_t kBasesAt = 0x3F92;      // BASE1..BASE17 behind the 201-word page table
constexpr std::size_t kPageCountAt = 0x3FFE;

// BASE1..BASE17 with the usual values, low byte first.
const Bytes kDefaultBases = {0x3F, 0xFB, 0x00, 0x00, 0x3F, 0xFB, 0x00, 0x00, 0x70, 0x01, 0xB0, 0x01,
                             0xE0, 0x00, 0xE0, 0x00, 0x00, 0xFB, 0x00, 0xF8, 0x00, 0xF9, 0x00, 0xFA,
                             0xC0, 0xFF, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x30, 0x00, 0x3E};
// A map where every area moved: BASE1 0x0400, BASE2 0x0440, BASE3 0x0480, BASE4 0x04C0,
// BASE9 0x0500, BASE10 0x0600, BASE11 0x0700, BASE12 0x0800, BASE13 0x1200, the rest 0.
const Bytes kMovedBases = {0x00, 0x04, 0x40, 0x04, 0x80, 0x04, 0xC0, 0x04, 0x00, 0x00, 0x00, 0x00,
                           0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x06, 0x00, 0x07, 0x00, 0x08,
                           0x00, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

void Place(Bytes& image, std::size_t at, const Bytes& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) image.at(at + i) = bytes[i];
}

// NOPs everywhere, the code at offset 0 and the bases in the header.
Bytes Image(const Bytes& code, const Bytes& bases = kDefaultBases) {
    Bytes image(kCardImageSize, 0x90);
    Place(image, 0, code);
    Place(image, kBasesAt, bases);
    return image;
}

const Bytes kJustReturn = {0xCB};  // retf

TEST(SimulatedCardScan, FarCallsImageOffsetZeroWithTheImageAsCodeAndItsOwnDataSegment) {
    Bytes image = Image({
        0xC6, 0x06, 0x34, 0x12, 0x5A,  // mov byte [0x1234], 0x5A
        0x2E, 0xA0, 0x00, 0x20,        // mov al, cs:[0x2000]
        0xA2, 0x35, 0x12,              // mov [0x1235], al
        0xCB,                          // retf
    });
    image[0x2000] = 0xA7;
    SimulatedCard card(image);
    ASSERT_TRUE(card.hasImage());

    for (int scan = 0; scan < 3; ++scan) {  // the card keeps working scan after scan
        const CardRunResult result = card.scan();
        ASSERT_TRUE(result.ok()) << result.describe();
        EXPECT_EQ(result.instructions, 4u);
        EXPECT_EQ(card.lastScanInstructions(), 4u);
    }
    EXPECT_EQ(card.readByte(0x1234), 0x5A);
    EXPECT_EQ(card.readByte(0x1235), 0xA7);
    EXPECT_EQ(card.readByte(0x2000), 0x00);  // the data segment is not the image
}

TEST(SimulatedCardScan, RefusesWithoutAWholeImage) {
    SimulatedCard card;
    EXPECT_FALSE(card.hasImage());
    EXPECT_EQ(card.scan().outcome, CardRunOutcome::Refused);
    EXPECT_FALSE(card.loadImage(Bytes(100, 0xCB)));
    EXPECT_FALSE(card.loadImage(Bytes(kCardImageSize + 1, 0xCB)));
    EXPECT_EQ(card.scan().outcome, CardRunOutcome::Refused);
    EXPECT_TRUE(card.loadImage(Image(kJustReturn)));
    EXPECT_TRUE(card.scan().ok());
}

TEST(SimulatedCardScan, BaseAddressesComeFromTheHeaderExceptTheCoilTables) {
    SimulatedCard standard(Image(kJustReturn));
    EXPECT_EQ(standard.base(1), 0xFB3F);
    EXPECT_EQ(standard.base(9), 0xFB00);
    EXPECT_EQ(standard.base(13), 0xFFC0);
    EXPECT_EQ(standard.base(17), 0x3E00);
    EXPECT_EQ(standard.base(18), 0xFB6F);
    EXPECT_EQ(standard.base(19), 0xFB4F);
    EXPECT_EQ(standard.base(0), 0);
    EXPECT_EQ(standard.base(20), 0);

    SimulatedCard moved(Image(kJustReturn, kMovedBases), 0x2000, 0x2020);
    EXPECT_EQ(moved.base(2), 0x0440);
    EXPECT_EQ(moved.base(12), 0x0800);
    EXPECT_EQ(moved.base(13), 0x1200);
    EXPECT_EQ(moved.base(18), 0x2000);
    EXPECT_EQ(moved.base(19), 0x2020);
}

TEST(SimulatedCardScan, LadderModeSetsRunModePageAndLastPageInTheStatusArea) {
    // Copies run mode, page, last page and status (BASE13 = 0x1200) to 0x100-0x103.
    Bytes image = Image(
        {
            0xA0, 0x11, 0x12, 0xA2, 0x00, 0x01,  // mov al, [0x1211]; mov [0x100], al
            0xA0, 0x12, 0x12, 0xA2, 0x01, 0x01,  // mov al, [0x1212]; mov [0x101], al
            0xA0, 0x14, 0x12, 0xA2, 0x02, 0x01,  // mov al, [0x1214]; mov [0x102], al
            0xA0, 0x16, 0x12, 0xA2, 0x03, 0x01,  // mov al, [0x1216]; mov [0x103], al
            0xCB,                                // retf
        },
        kMovedBases);
    image[kPageCountAt] = 3;
    SimulatedCard card(image);

    struct Case {
        uint8_t mode, page;
        uint8_t statusBefore;
        Bytes seen;  // run mode, page, last page, status
    };
    const Case cases[] = {
        {2, 5, 0x24, {2, 5, 3, 0x00}},  // run: old error bits go
        {1, 1, 0x01, {1, 1, 3, 0x00}},  // single step
        {0, 7, 0x24, {0, 7, 3, 0x24}},  // stop: the status tells why it stopped
    };
    for (const Case& c : cases) {
        card.writeByte(0x1216, c.statusBefore);
        card.setLadderMode(c.mode, c.page);
        ASSERT_TRUE(card.scan().ok());
        EXPECT_EQ(Bytes(card.data().begin() + 0x100, card.data().begin() + 0x104), c.seen) << int(c.mode);
        EXPECT_EQ(card.runMode(), c.mode);
        EXPECT_EQ(card.page(), c.page);
        EXPECT_EQ(card.lastPage(), 3);
    }

    card.setRunMode(9);
    card.setPage(200);
    card.setLastPage(17);
    EXPECT_EQ(card.readByte(0x1211), 9);
    EXPECT_EQ(card.readByte(0x1212), 200);
    EXPECT_EQ(card.readByte(0x1214), 17);
}

TEST(SimulatedCardScan, InstructionBudgetEndsRunawayCodeAndCountsExactly) {
    SimulatedCard forever(Image({0xEB, 0xFE}));  // jmp $
    forever.setInstructionBudget(500);
    for (int scan = 0; scan < 2; ++scan) {
        const CardRunResult result = forever.scan();
        EXPECT_EQ(result.outcome, CardRunOutcome::BudgetExhausted) << result.describe();
        EXPECT_EQ(result.instructions, 500u);
        EXPECT_EQ(result.ip, 0x0000);
        EXPECT_EQ(forever.lastScanInstructions(), 500u);
    }

    // mov cx, 16; loop $; retf: 1 + 16 + 1 instructions.
    SimulatedCard counted(Image({0xB9, 0x10, 0x00, 0xE2, 0xFE, 0xCB}));
    counted.setInstructionBudget(17);
    EXPECT_EQ(counted.scan().outcome, CardRunOutcome::BudgetExhausted);
    counted.setInstructionBudget(18);
    const CardRunResult result = counted.scan();
    EXPECT_TRUE(result.ok()) << result.describe();
    EXPECT_EQ(result.instructions, 18u);
}

TEST(SimulatedCardScan, RunScansMovesTheClockAndDrainsTheQueueBetweenScans) {
    SimulatedCard card(Image({
        0xA0, 0x01, 0xFB,        // mov al, [0xFB01]     the queue's write index
        0x30, 0xE4,              // xor ah, ah
        0x89, 0xC7,              // mov di, ax
        0xD1, 0xE7,              // shl di, 1
        0x89, 0x85, 0x03, 0xFB,  // mov [di + 0xFB03], ax  queue the index itself
        0xFE, 0x06, 0x01, 0xFB,  // inc byte [0xFB01]
        0xFE, 0x06, 0x00, 0x02,  // inc byte [0x200]
        0xCB,                    // retf
    }));
    card.writeWord(0xF800, 0x0001);  // timer 1 timing at 0.1 s
    std::vector<uint16_t> drained;
    const CardRunResult result = card.runScans(5, 250, &drained);
    EXPECT_TRUE(result.ok()) << result.describe();
    EXPECT_EQ(result.instructions, 8u);
    EXPECT_EQ(card.readByte(0x0200), 5);
    EXPECT_EQ(card.readWord(0xFA00), 12);  // 1250 ms
    EXPECT_EQ(drained, (std::vector<uint16_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(card.readByte(0xFB00), 5);

    // Without a place to drain to, the entries stay queued.
    EXPECT_TRUE(card.runScans(2).ok());
    EXPECT_EQ(card.pendingOutputs(), (std::vector<uint16_t>{5, 6}));

    // A failing scan ends the run at once.
    SimulatedCard failing(Image({0xFE, 0x06, 0x00, 0x02, 0xF4}));  // inc byte [0x200]; hlt
    EXPECT_EQ(failing.runScans(5, 100).outcome, CardRunOutcome::Halted);
    EXPECT_EQ(failing.readByte(0x0200), 1);
    EXPECT_EQ(failing.elapsedMilliseconds(), 0u);
}

struct FailureCase {
    const char* name;
    Bytes code;
    CardRunOutcome outcome;
    int ip;  // where the failing instruction starts, -1: not checked
    int interrupt = -1;
    const char* detail = "";  // part of the explanation
};

class SimulatedCardFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SimulatedCardFailure, IsReportedAndTheCardRunsTheNextImage) {
    const FailureCase& c = GetParam();
    SimulatedCard card(Image(c.code));
    card.setInstructionBudget(10000);
    const CardRunResult result = card.scan();
    EXPECT_EQ(result.outcome, c.outcome) << result.describe();
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.detail.empty());
    EXPECT_NE(result.detail.find(c.detail), std::string::npos) << result.detail;
    if (c.ip >= 0) {
        EXPECT_EQ(result.ip, c.ip) << result.describe();
    }
    if (c.interrupt >= 0) {
        EXPECT_EQ(result.interruptNumber, c.interrupt) << result.describe();
    }

    ASSERT_TRUE(card.loadImage(Image({0xC6, 0x06, 0x00, 0x01, 0x77, 0xCB})));  // mov byte [0x100], 0x77; retf
    const CardRunResult next = card.scan();
    EXPECT_TRUE(next.ok()) << next.describe();
    EXPECT_EQ(card.readByte(0x0100), 0x77);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SimulatedCardFailure,
    ::testing::Values(
        FailureCase{"EsBeforeItIsLoaded", {0x26, 0xA0, 0x00, 0x00, 0xCB}, CardRunOutcome::MemoryFault, 0, -1,
                    "outside the card's segments"},
        FailureCase{"JumpPastTheImage", {0xE9, 0xFD, 0x3F}, CardRunOutcome::MemoryFault, 0x4000, -1,
                    "code offset 0x4000, outside the image"},
        FailureCase{"WriteIntoTheImage", {0x2E, 0xC6, 0x06, 0x00, 0x01, 0x00, 0xCB}, CardRunOutcome::MemoryFault, 0, -1,
                    "write to the code segment at offset 0x0100"},
        FailureCase{"JumpIntoTheDataSegment", {0xEA, 0x00, 0x00, 0x00, 0x30}, CardRunOutcome::MemoryFault, 0, -1,
                    "fetch from the data segment"},
        FailureCase{"DsOnAnUnmappedSegment", {0xB8, 0x00, 0x70, 0x8E, 0xD8, 0xA0, 0x00, 0x00, 0xCB},
                    CardRunOutcome::MemoryFault, 5},
        FailureCase{"RetfWithAPushLeftBehind", {0x50, 0xCB}, CardRunOutcome::MemoryFault, -1},
        FailureCase{"TwoByteOpcode", {0x0F, 0x0B}, CardRunOutcome::InvalidOpcode, 0},
        FailureCase{"ShiftByImmediate", {0xC1, 0xE0, 0x02, 0xCB}, CardRunOutcome::InvalidOpcode, 0},
        FailureCase{"PushImmediate", {0x6A, 0x01, 0xCB}, CardRunOutcome::InvalidOpcode, 0},
        FailureCase{"PrefixedLaterOpcode", {0x2E, 0x0F, 0xB6, 0x07, 0xCB}, CardRunOutcome::InvalidOpcode, 0},
        FailureCase{"UndocumentedOpcode", {0xD6, 0xCB}, CardRunOutcome::InvalidOpcode, 0},
        FailureCase{"MoveToGs", {0x8E, 0xE8, 0xCB}, CardRunOutcome::InvalidOpcode, 0},
        FailureCase{"UndefinedGroupMember", {0xFF, 0xFF, 0xCB}, CardRunOutcome::InvalidOpcode, 0, 6},
        FailureCase{"SoftwareInterrupt", {0xCD, 0x21, 0xCB}, CardRunOutcome::Interrupt, 0, 0x21, "software interrupt 0x21"},
        FailureCase{"Breakpoint", {0xCC, 0xCB}, CardRunOutcome::Interrupt, 0, 3},
        FailureCase{"DivideByZero", {0x31, 0xC9, 0xF7, 0xF1, 0xCB}, CardRunOutcome::Interrupt, 2, 0, "divide error"},
        // mov al, 0x7F; add al, 1; into
        FailureCase{"InterruptOnOverflow", {0xB0, 0x7F, 0x04, 0x01, 0xCE, 0xCB}, CardRunOutcome::Interrupt, 4, 4},
        FailureCase{"WordAcrossTheSegmentEnd", {0xA1, 0xFF, 0xFF, 0xCB}, CardRunOutcome::MemoryFault, 0, -1,
                    "past the end of its segment"},
        FailureCase{"Halt", {0xF4}, CardRunOutcome::Halted, 0},
        FailureCase{"PortIn", {0xE4, 0x10, 0xCB}, CardRunOutcome::PortAccess, 0},
        FailureCase{"PortOut", {0xE6, 0x10, 0xCB}, CardRunOutcome::PortAccess, 0},
        FailureCase{"NearReturnToTheCard", {0xC3}, CardRunOutcome::UnbalancedReturn, 0}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

struct TimerCase {
    int item;
    uint16_t statusAddress;  // BASE10 = 0x0600
    uint16_t accAddress;     // BASE12 = 0x0800
    uint16_t status;
    int16_t start;
    std::vector<uint32_t> steps;  // milliseconds per advanceTime call
    int16_t expected;
};

TEST(SimulatedCardTime, AdvancesTimingTimersAtTheTimeBaseOfTheirStatus) {
    const TimerCase cases[] = {
        {1, 0x0600, 0x0800, 0x0001, 0, {100}, 1},
        {1, 0x0600, 0x0800, 0x0001, 0, {250}, 2},
        {1, 0x0600, 0x0800, 0x0001, 0, {99}, 0},
        {1, 0x0600, 0x0800, 0x0001, 0, {50, 50}, 1},  // ticks come from the card's clock
        {1, 0x0600, 0x0800, 0x0001, 0, {60, 60, 60, 60, 60}, 3},
        {37, 0x0648, 0x0848, 0x0003, 0, {900}, 0},  // bit 1: whole seconds
        {37, 0x0648, 0x0848, 0x0003, 0, {900, 100}, 1},
        {37, 0x0648, 0x0848, 0x0003, 5, {2500}, 7},
        {128, 0x06FE, 0x08FE, 0x0001, 0, {1000}, 10},
        {128, 0x06FE, 0x08FE, 0x0101, 0, {300}, 3},   // only the low bits count
        {2, 0x0602, 0x0802, 0x0002, 4, {5000}, 4},    // time base set, not timing
        {2, 0x0602, 0x0802, 0x0000, 4, {5000}, 4},
        {2, 0x0602, 0x0802, 0x000C, 4, {5000}, 4},    // counter bits
        {3, 0x0604, 0x0804, 0x0001, -3, {200}, -1},
        {3, 0x0604, 0x0804, 0x0001, 32760, {1000}, 32767},  // stops before it turns negative
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " status " << c.status << " start " << c.start);
        SimulatedCard card(Image(kJustReturn, kMovedBases));
        card.writeWord(c.statusAddress, c.status);
        card.writeWord(c.accAddress, static_cast<uint16_t>(c.start));
        for (uint32_t ms : c.steps) card.advanceTime(ms);
        EXPECT_EQ(static_cast<int16_t>(card.readWord(c.accAddress)), c.expected);
        EXPECT_EQ(card.timerAccumulated(c.item), c.expected);
        EXPECT_EQ(card.readWord(c.statusAddress), c.status);  // the card never touches the status
        // The neighbours have no status bits and stay where they were.
        EXPECT_EQ(card.readWord(static_cast<uint16_t>(c.accAddress + 2)), 0);
        EXPECT_EQ(card.readWord(static_cast<uint16_t>(c.accAddress - 2)), 0);
    }
}

TEST(SimulatedCardTime, TablesAreWordsPerItem) {
    SimulatedCard card(Image(kJustReturn, kMovedBases));
    card.setTimerStatus(5, 0x0003);
    card.setTimerPreset(5, 500);
    card.setTimerAccumulated(5, -2);
    EXPECT_EQ(card.readWord(0x0608), 0x0003);
    EXPECT_EQ(card.readWord(0x0708), 500);
    EXPECT_EQ(card.readWord(0x0808), 0xFFFE);
    card.writeWord(0x07FE, 0x1234);
    EXPECT_EQ(card.timerPreset(128), 0x1234);
    card.setTimerPreset(0, 0x5555);    // no item 0
    card.setTimerPreset(129, 0x5555);  // nor 129
    EXPECT_EQ(card.readWord(0x06FE), 0);
    EXPECT_EQ(card.readWord(0x0800), 0);
    EXPECT_EQ(card.timerPreset(129), 0);
}

struct QueueCase {
    uint8_t read, write, wrap;
    int first, count;  // entries expected, by index, oldest first
    uint8_t readAfter;
};

TEST(SimulatedCardQueue, DrainTakesTheQueuedEntriesOldestFirst) {
    const QueueCase cases[] = {
        {0, 3, 0, 0, 3, 3},
        {7, 7, 0, 0, 0, 7},     // empty
        {28, 1, 1, 28, 3, 1},   // across the wrap: the flag goes
        {5, 5, 1, 5, 30, 5},    // full
        {0, 0, 1, 0, 30, 0},
        {29, 0, 1, 29, 1, 0},
        {31, 2, 0, 0, 0, 31},   // an index outside the queue: nothing to take
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "read " << int(c.read) << " write " << int(c.write) << " wrap "
                                        << int(c.wrap));
        SimulatedCard card(Image(kJustReturn));  // BASE9 = 0xFB00
        card.writeByte(0xFB00, c.read);
        card.writeByte(0xFB01, c.write);
        card.writeByte(0xFB02, c.wrap);
        for (int i = 0; i < 30; ++i) card.writeWord(static_cast<uint16_t>(0xFB03 + 2 * i), static_cast<uint16_t>(0x1000 + i));
        std::vector<uint16_t> expected;
        for (int i = 0; i < c.count; ++i) expected.push_back(static_cast<uint16_t>(0x1000 + (c.first + i) % 30));

        EXPECT_EQ(card.pendingOutputs(), expected);
        EXPECT_EQ(card.drainOutputQueue(), expected);
        EXPECT_EQ(card.readByte(0xFB00), c.readAfter);
        EXPECT_EQ(card.readByte(0xFB01), c.write);  // the writer's index is the ladder's
        EXPECT_EQ(card.readByte(0xFB02), c.count > 0 ? 0 : c.wrap);
        EXPECT_TRUE(card.pendingOutputs().empty());
        EXPECT_TRUE(card.drainOutputQueue().empty());
    }
}

TEST(SimulatedCardQueue, EntriesReadFromTheHeaderQueueAddress) {
    SimulatedCard card(Image(kJustReturn, kMovedBases));  // BASE9 = 0x0500
    card.writeByte(0x0501, 2);
    card.writeWord(0x0503, 0xBEEF);
    card.writeWord(0x0505, 0x0102);
    card.writeWord(0x053D, 0x7777);  // entry 29
    EXPECT_EQ(card.queueWriteIndex(), 2);
    EXPECT_EQ(card.queueEntry(0), 0xBEEF);
    EXPECT_EQ(card.queueEntry(29), 0x7777);
    EXPECT_EQ(card.queueEntry(30), 0);
    EXPECT_EQ(card.drainOutputQueue(), (std::vector<uint16_t>{0xBEEF, 0x0102}));
    EXPECT_EQ(card.queueReadIndex(), 2);
}

// The start-up stub, COBCHK and ICPF as they stand in an image built with the usual map, and a
// page 1 that counts its runs in data byte 0x200.
Bytes StubImage() {
    Bytes image = Image({
        0xA0, 0xD1, 0xFF, 0x84, 0xC0, 0x74, 0x34, 0xB8, 0xA8, 0x34, 0xFF, 0xD0, 0x84, 0xC0, 0x74, 0x01, 0xCB,
        0x31, 0xC0, 0xA0, 0xD2, 0xFF, 0x3D, 0xC8, 0x00, 0x7F, 0x2A, 0xD1, 0xE0, 0xBB, 0x00, 0x3E, 0x90, 0x90,
        0x89, 0xC7, 0x2E, 0x8B, 0x01, 0xFF, 0xD0, 0xA0, 0xD6, 0xFF, 0xA8, 0xFC, 0x75, 0x2E, 0xA0, 0xD1, 0xFF,
        0x84, 0xC0, 0x74, 0x1A, 0xFE, 0xC8, 0x84, 0xC0, 0x74, 0x01, 0xCB, 0xB0, 0x01, 0x08, 0x06, 0xD6, 0xFF,
        0xCB, 0x30, 0xC0, 0xA2, 0xD1, 0xFF, 0xB0, 0x08, 0x08, 0x06, 0xD6, 0xFF, 0xCB, 0xA0, 0xD6, 0xFF, 0xA8,
        0xFC, 0x75, 0x06, 0xB0, 0x03, 0xA2, 0xD6, 0xFF, 0xCB, 0x30, 0xC0, 0xA2, 0xD1, 0xFF, 0xCB,
    });
    Place(image, 100, {0xFE, 0x06, 0x00, 0x02, 0xC3});  // inc byte [0x200]; ret
    Place(image, 0x3000, {0x30, 0xC0, 0xA2, 0xD1, 0xFF, 0xB0, 0x05, 0xA2, 0xD6, 0xFF, 0xC3, 0x90});  // ICPF
    Place(image, 0x34A8, {0xBB, 0x00, 0xFB, 0x8B, 0x07, 0x38, 0xC4, 0x75, 0x10, 0x8A, 0x4F, 0x02,  // COBCHK
                          0x84, 0xC9, 0x74, 0x09, 0xB0, 0x20, 0x08, 0x06, 0xD6, 0xFF, 0xB0, 0x01,
                          0xC3, 0xB0, 0xDF, 0x20, 0x06, 0xD6, 0xFF, 0x30, 0xC0, 0xC3});
    for (int page = 0; page <= 200; ++page) Place(image, 0x3E00 + 2 * page, {0x00, 0x30});
    Place(image, 0x3E02, {0x64, 0x00});  // page 1 at offset 100
    image[kPageCountAt] = 1;
    return image;
}

TEST(SimulatedCardStub, RunsTheStartupStubThroughRunModesAQueueFullAndBadPages) {
    SimulatedCard card(StubImage());
    auto scan = [&card] {
        const CardRunResult result = card.scan();
        EXPECT_TRUE(result.ok()) << result.describe();
        return result;
    };

    card.setLadderMode(0, 1);
    EXPECT_EQ(scan().instructions, 7u);  // stopped: the stub only notes the request
    EXPECT_EQ(card.readByte(0x0200), 0);
    EXPECT_EQ(card.status(), 0x01);

    card.setLadderMode(2, 1);
    EXPECT_EQ(card.lastPage(), 1);
    EXPECT_EQ(scan().instructions, 41u);
    scan();
    scan();
    EXPECT_EQ(card.readByte(0x0200), 3);
    EXPECT_EQ(card.status(), 0x00);
    EXPECT_EQ(card.runMode(), 2);

    // A full queue holds the page back until the card has emptied it.
    card.writeByte(0xFB00, 5);
    card.writeByte(0xFB01, 5);
    card.writeByte(0xFB02, 1);
    scan();
    EXPECT_EQ(card.readByte(0x0200), 3);
    EXPECT_EQ(card.status(), 0x20);
    EXPECT_EQ(card.drainOutputQueue().size(), 30u);
    scan();
    EXPECT_EQ(card.readByte(0x0200), 4);
    EXPECT_EQ(card.status(), 0x00);

    card.setLadderMode(1, 1);
    scan();
    EXPECT_EQ(card.readByte(0x0200), 5);
    EXPECT_EQ(card.status(), 0x01);
    EXPECT_EQ(card.runMode(), 1);

    card.setLadderMode(2, 0);  // page 0 is ICPF: stops the program
    scan();
    EXPECT_EQ(card.status(), 0x05);
    EXPECT_EQ(card.runMode(), 0);

    card.setLadderMode(2, 201);
    scan();
    EXPECT_EQ(card.status(), 0x08);
    EXPECT_EQ(card.runMode(), 0);
    EXPECT_EQ(card.readByte(0x0200), 5);
}

TEST(SimulatedCardPoints, BitOperandsAreActiveLowBytesOfTheirAreas) {
    // BASE1 0x0400, BASE2 0x0440, BASE3 0x0480, BASE4 0x04C0; copies DI 2-3 to DO 1-5:
    // mov al, [0x452]; mov [0x4C4], al; retf
    SimulatedCard card(Image({0xA0, 0x52, 0x04, 0xA2, 0xC4, 0x04, 0xCB}, kMovedBases), 0x2000, 0x2020);
    card.fillData(0xFF);  // everything off

    card.setPoint("DI", 2, 3, 4, true);
    EXPECT_EQ(card.readByte(0x0452), 0xF7);
    EXPECT_TRUE(card.pointOn("DI", 2, 3, 4));
    EXPECT_FALSE(card.pointOn("DI", 2, 3, 5));
    card.setPoint("DS", 1, 1, 8, true);
    EXPECT_EQ(card.readByte(0x0440), 0x7F);

    ASSERT_TRUE(card.scan().ok());
    EXPECT_EQ(card.bitByte("DO", 1, 5), 0xF7);
    EXPECT_TRUE(card.pointOn("DO", 1, 5, 4));
    EXPECT_FALSE(card.pointOn("DO", 1, 5, 3));
    EXPECT_FALSE(card.pointOn("DO", 1, 5, 9));
    EXPECT_EQ(card.bitByteAddress("DO", 1, 5), 0x04C4);
    EXPECT_EQ(card.bitByteAddress("DI", 3, 16), 0x046F);

    card.writeByte(0x0484, 0x12);
    card.writeByte(0x0412, 0x34);
    EXPECT_EQ(card.previousBitByte("DO", 1, 5), 0x12);
    EXPECT_EQ(card.previousBitByte("DI", 2, 3), 0x34);
    EXPECT_EQ(card.previousBitByteAddress("DS", 1, 2), 0x0401);

    card.setPoint("DI", 2, 3, 4, false);
    EXPECT_EQ(card.readByte(0x0452), 0xFF);
    card.setPoint("DI", 2, 3, 0, true);  // no point 0
    EXPECT_EQ(card.readByte(0x0452), 0xFF);

    card.writeByte(0x2022, 0x08);  // coil 19: byte 2, bit 3
    card.writeByte(0x2002, 0x00);
    EXPECT_TRUE(card.coilBit(19));
    EXPECT_FALSE(card.coilBit(18));
    EXPECT_FALSE(card.coilBit(19, true));
}

TEST(SimulatedCardData, WordsAreLittleEndianAndWrapInsideTheSegment) {
    SimulatedCard card;
    card.writeWord(0x1000, 0xA1B2);
    EXPECT_EQ(card.readByte(0x1000), 0xB2);
    EXPECT_EQ(card.readByte(0x1001), 0xA1);
    card.writeWord(0xFFFF, 0x1234);
    EXPECT_EQ(card.readByte(0xFFFF), 0x34);
    EXPECT_EQ(card.readByte(0x0000), 0x12);
    EXPECT_EQ(card.readWord(0xFFFF), 0x1234);
    card.writeBytes(0xFFFE, Bytes{1, 2, 3});
    EXPECT_EQ(card.readByte(0x0000), 3);
}

// Fragments: near-called like a library routine, registers in and out.

TEST(SimulatedCardFragment, RegistersGoInAndComeBackUntouchedByTheRunner) {
    SimulatedCard card;
    CpuRegisters in{0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777,
                    0x0002 | CpuRegisters::kCarry | CpuRegisters::kZero | CpuRegisters::kOverflow};
    const FragmentResult out = card.runFragment(Bytes{0xC3}, in);  // ret
    ASSERT_TRUE(out.ok()) << out.run.describe();
    EXPECT_EQ(out.run.instructions, 1u);
    EXPECT_EQ(out.regs.ax, 0x1111);
    EXPECT_EQ(out.regs.bx, 0x2222);
    EXPECT_EQ(out.regs.cx, 0x3333);
    EXPECT_EQ(out.regs.dx, 0x4444);
    EXPECT_EQ(out.regs.si, 0x5555);
    EXPECT_EQ(out.regs.di, 0x6666);
    EXPECT_EQ(out.regs.bp, 0x7777);
    EXPECT_TRUE(out.regs.carry());
    EXPECT_TRUE(out.regs.zero());
    EXPECT_TRUE(out.regs.overflow());
    EXPECT_FALSE(out.regs.sign());
    EXPECT_NE(out.es, out.ds);  // ES is for the fragment to set
}

struct FlagCase {
    const char* what;
    Bytes code;
    uint16_t ax, bx, flagsIn;
    uint16_t axOut;
    bool carry, zero, sign, overflow;
};

TEST(SimulatedCardFragment, ArithmeticResultsAndFlags) {
    const FlagCase cases[] = {
        {"add ax, bx", {0x01, 0xD8, 0xC3}, 0xFFFF, 0x0001, 0x0002, 0x0000, true, true, false, false},
        {"sub ax, bx", {0x29, 0xD8, 0xC3}, 0x0001, 0x0002, 0x0002, 0xFFFF, true, false, true, false},
        {"add al, bl", {0x00, 0xD8, 0xC3}, 0x007F, 0x0001, 0x0002, 0x0080, false, false, true, true},
        {"cmp ax, bx", {0x39, 0xD8, 0xC3}, 0xFFFE, 0x0001, 0x0002, 0xFFFE, false, false, true, false},
        {"cmc", {0xF5, 0xC3}, 0x0000, 0x0000, 0x0003, 0x0000, false, false, false, false},
    };
    SimulatedCard card;
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.what);
        CpuRegisters in;
        in.ax = c.ax;
        in.bx = c.bx;
        in.flags = c.flagsIn;
        const FragmentResult out = card.runFragment(c.code, in);
        ASSERT_TRUE(out.ok()) << out.run.describe();
        EXPECT_EQ(out.regs.ax, c.axOut);
        EXPECT_EQ(out.regs.carry(), c.carry);
        EXPECT_EQ(out.regs.zero(), c.zero);
        EXPECT_EQ(out.regs.sign(), c.sign);
        EXPECT_EQ(out.regs.overflow(), c.overflow);
    }
}

TEST(SimulatedCardFragment, ReadsAndWritesTheDataSegment) {
    SimulatedCard card;
    card.writeByte(0xFFC0, 0x42);
    CpuRegisters in;
    in.bx = 0xFFC0;
    // mov al, [bx]; mov [bx+1], al; ret
    const FragmentResult out = card.runFragment(Bytes{0x8A, 0x07, 0x88, 0x47, 0x01, 0xC3}, in);
    ASSERT_TRUE(out.ok()) << out.run.describe();
    EXPECT_EQ(out.regs.ax & 0xFF, 0x42);
    EXPECT_EQ(card.readByte(0xFFC1), 0x42);
}

TEST(SimulatedCardFragment, RepeatPrefixF2CopiesWordsLikeTheEightySixDoes) {
    SimulatedCard card;
    card.writeBytes(0x0010, Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    CpuRegisters in;
    in.si = 0x0010;
    in.di = 0x0020;
    in.cx = 3;
    in.flags = 0x0002 | CpuRegisters::kZero;  // F2 with MOVSW ignores ZF
    // mov ax, ds; mov es, ax; repne movsw; ret
    const FragmentResult out = card.runFragment(Bytes{0x8C, 0xD8, 0x8E, 0xC0, 0xF2, 0xA5, 0xC3}, in);
    ASSERT_TRUE(out.ok()) << out.run.describe();
    EXPECT_EQ(Bytes(card.data().begin() + 0x20, card.data().begin() + 0x28), (Bytes{1, 2, 3, 4, 5, 6, 0, 0}));
    EXPECT_EQ(out.regs.cx, 0);
    EXPECT_EQ(out.regs.si, 0x0016);
    EXPECT_EQ(out.regs.di, 0x0026);
    EXPECT_EQ(out.es, out.ds);
}

TEST(SimulatedCardFragment, CallsOnIntoCodeAlreadyInTheImage) {
    Bytes image = Image(kJustReturn);
    Place(image, 0x3000, {0xB8, 0x34, 0x12, 0xC3});  // mov ax, 0x1234; ret
    SimulatedCard card(image);
    // mov bx, 0x3000; call bx; inc ax; ret
    const FragmentResult out = card.runFragment(Bytes{0xBB, 0x00, 0x30, 0xFF, 0xD3, 0x40, 0xC3}, {}, 0x0200);
    ASSERT_TRUE(out.ok()) << out.run.describe();
    EXPECT_EQ(out.regs.ax, 0x1235);
    EXPECT_EQ(out.run.instructions, 6u);
    EXPECT_EQ(card.image()[0x0200], 0xBB);

    const FragmentResult direct = card.callNear(0x3000, {});
    ASSERT_TRUE(direct.ok()) << direct.run.describe();
    EXPECT_EQ(direct.regs.ax, 0x1234);
}

TEST(SimulatedCardFragment, FailuresAreReportedLikeScans) {
    SimulatedCard card;
    card.setInstructionBudget(1000);
    EXPECT_EQ(card.runFragment(Bytes{0xEB, 0xFE}, {}).run.outcome, CardRunOutcome::BudgetExhausted);
    EXPECT_EQ(card.lastScanInstructions(), 1000u);
    EXPECT_FALSE(card.runFragment(Bytes{0xCB}, {}).ok());  // retf from a near call
    // push ax; ret: returns to offset 0x4000, past the image
    EXPECT_EQ(card.runFragment(Bytes{0x50, 0xC3}, CpuRegisters{0x4000}).run.outcome, CardRunOutcome::MemoryFault);
    EXPECT_EQ(card.runFragment(Bytes{0x90, 0x90, 0xC3}, {}, 0x3FFE).run.outcome, CardRunOutcome::Refused);
    EXPECT_EQ(card.callNear(0x4000, {}).run.outcome, CardRunOutcome::Refused);
    EXPECT_TRUE(card.runFragment(Bytes{0xC3}, {}).ok());
}

}  // namespace
