#pragma once
// The KM-5840 CPU card as the tests see it: an emulated 8086 that runs a 16,384-byte memory
// image the way the card's resident software does.
//
// Memory: the code segment is the image (code offset = image offset, read only, nothing
// beyond offset 0x3FFF), the data segment is a separate 64 KiB (zeroed until a test writes
// it), and the card keeps its own stack segment. ES (and FS, GS) start on a segment that maps
// nothing, so code that uses ES without loading it fails. Any other access, a port access, an
// instruction the 8086 does not have, an interrupt or HLT ends the run with a failure result;
// an instruction budget ends runaway code. Nothing here throws or crashes on any image.
//
// A scan is one far call from the card to image offset 0; it succeeds when the image's code
// returns with RETF to the card with the stack as the card left it. The general registers
// start each scan on fixed non-zero values (the card promises none), the direction flag
// clear. A word that runs past a segment's end is refused rather than wrapped as the 8086
// would; generated code never places one there. Base addresses come from
// the image header (BASE1-BASE17 behind the 201-word page table at 0x3E00); BASE18 and BASE19
// are not in the header and are given to the card.
//
// Between scans the test plays the card's resident software: run mode, page and last-page
// bytes (setLadderMode or the single setters), time for the timers (advanceTime) and the
// output event queue (drainOutputQueue).

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct x86emu_s;

inline constexpr std::size_t kCardImageSize = 16384;

enum class CardRunOutcome {
    Returned,          // the code gave control back to the card as it should
    BudgetExhausted,   // still running when the instruction budget ran out
    MemoryFault,       // access outside the image, the data segment and the card's stack,
                       // a write to the image, or an instruction fetch from data or stack
    PortAccess,        // IN or OUT
    InvalidOpcode,     // not an 8086 instruction
    Interrupt,         // INT n, INT3, INTO, divide error, a word across a segment's end
    Halted,            // HLT
    UnbalancedReturn,  // back at the card's return address with a different stack pointer
                       // (RET in place of RETF, or a push left behind)
    Refused,           // the card did not start: no image, or a fragment outside the image
    WroteOutsideAreas, // the scan changed a data byte outside the areas an image may write
};

const char* CardRunOutcomeName(CardRunOutcome outcome);

struct CardRunResult {
    CardRunOutcome outcome = CardRunOutcome::Refused;
    // Instructions executed by the image's code (the card's own call instruction not counted).
    uint64_t instructions = 0;
    // Where the last instruction that started lies (segment and offset).
    uint16_t cs = 0;
    uint16_t ip = 0;
    uint8_t interruptNumber = 0;  // for Interrupt and InvalidOpcode raised by the emulator
    std::string detail;           // what went wrong, in words

    bool ok() const { return outcome == CardRunOutcome::Returned; }
    std::string describe() const;
};

void PrintTo(const CardRunResult& result, std::ostream* os);

struct CpuRegisters {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0;
    uint16_t flags = 0x0002;

    static constexpr uint16_t kCarry = 0x0001;
    static constexpr uint16_t kParity = 0x0004;
    static constexpr uint16_t kAuxCarry = 0x0010;
    static constexpr uint16_t kZero = 0x0040;
    static constexpr uint16_t kSign = 0x0080;
    static constexpr uint16_t kDirection = 0x0400;
    static constexpr uint16_t kOverflow = 0x0800;

    bool carry() const { return (flags & kCarry) != 0; }
    bool zero() const { return (flags & kZero) != 0; }
    bool sign() const { return (flags & kSign) != 0; }
    bool overflow() const { return (flags & kOverflow) != 0; }
};

struct FragmentResult {
    CardRunResult run;
    CpuRegisters regs;  // as the fragment left them
    uint16_t ds = 0;
    uint16_t es = 0;
    uint16_t sp = 0;

    bool ok() const { return run.ok(); }
};

class SimulatedCard {
public:
    static constexpr uint16_t kDefaultBase18 = 0xFB6F;
    static constexpr uint16_t kDefaultBase19 = 0xFB4F;
    static constexpr uint64_t kDefaultInstructionBudget = 1'000'000;
    static constexpr uint16_t kDefaultFragmentOffset = 0x0100;

    // Offsets in the system status area at BASE13.
    static constexpr uint16_t kRunModeOffset = 0x11;
    static constexpr uint16_t kPageOffset = 0x12;
    static constexpr uint16_t kReturnPageOffset = 0x13;
    static constexpr uint16_t kLastPageOffset = 0x14;
    static constexpr uint16_t kMasterControlOffset = 0x15;
    static constexpr uint16_t kStatusOffset = 0x16;

    static constexpr int kQueueEntries = 30;
    static constexpr int kTimerItems = 128;

    // Without an image (or with one that is not 16,384 bytes) the card refuses to scan until
    // loadImage succeeds; fragments run all the same.
    explicit SimulatedCard(std::span<const uint8_t> image = {}, uint16_t base18 = kDefaultBase18,
                           uint16_t base19 = kDefaultBase19);
    ~SimulatedCard();
    SimulatedCard(const SimulatedCard&) = delete;
    SimulatedCard& operator=(const SimulatedCard&) = delete;

    // Replaces the image and takes the base addresses from its header. False, and nothing
    // changed, unless the image has exactly 16,384 bytes. The data segment is kept.
    bool loadImage(std::span<const uint8_t> image);
    bool hasImage() const { return m_hasImage; }
    std::span<const uint8_t> image() const { return m_image; }
    // BASE1..BASE19 as the card uses them; 0 for other numbers.
    uint16_t base(int n) const;
    // The page count byte of the header.
    uint8_t headerPageCount() const;

    // One scan. The budget counts the image's instructions of one run.
    CardRunResult scan();
    void setInstructionBudget(uint64_t instructions) { m_budget = instructions; }
    uint64_t instructionBudget() const { return m_budget; }
    uint64_t lastScanInstructions() const { return m_lastInstructions; }
    // Runs scans as the card does while a ladder runs: after each, the card's clock moves on
    // by millisecondsPerScan and, when drained is given, the output queue is drained into it.
    // Stops at the first scan that fails and returns it, else the last scan's result.
    CardRunResult runScans(int count, uint32_t millisecondsPerScan = 0, std::vector<uint16_t>* drained = nullptr);

    // What the card does for a run, stop or single-step request: run mode, page byte, last
    // page byte (the header's page count); a run or step also clears the status byte, so
    // that the error bits of an earlier stop do not stop the new run at once.
    void setLadderMode(uint8_t mode, uint8_t page);
    void setRunMode(uint8_t mode) { setStatusByte(kRunModeOffset, mode); }
    void setPage(uint8_t page) { setStatusByte(kPageOffset, page); }
    void setLastPage(uint8_t page) { setStatusByte(kLastPageOffset, page); }
    uint8_t runMode() const { return statusByte(kRunModeOffset); }
    uint8_t page() const { return statusByte(kPageOffset); }
    uint8_t lastPage() const { return statusByte(kLastPageOffset); }
    uint8_t status() const { return statusByte(kStatusOffset); }

    // The card's clock moves on: every timer whose status bit 0 is set gains one count per
    // 0.1 s tick (status bit 1 clear) or per 1 s tick (bit 1 set). Ticks fall on whole
    // multiples of 100 ms and 1 s of the card's running time, so 50 ms twice make one tick.
    // The accumulated value stops at 32767 rather than turn negative.
    void advanceTime(uint32_t milliseconds);
    uint64_t elapsedMilliseconds() const { return m_clockMs; }

    // Takes every queued entry, oldest first, and advances the read index past them. When
    // the read index wraps from 29 to 0 the card clears the wrap flag: the writer is no
    // longer a lap ahead. Indexes outside 0-29 are taken as an empty queue.
    std::vector<uint16_t> drainOutputQueue();
    // The queued entries without taking them.
    std::vector<uint16_t> pendingOutputs() const;
    uint8_t queueReadIndex() const { return readByte(base(9)); }
    uint8_t queueWriteIndex() const { return readByte(static_cast<uint16_t>(base(9) + 1)); }
    uint8_t queueWrapFlag() const { return readByte(static_cast<uint16_t>(base(9) + 2)); }
    // Entry 0..29; 0 for other numbers.
    uint16_t queueEntry(int index) const;

    // Data segment; addresses wrap inside the 64 KiB, words are little-endian.
    uint8_t readByte(uint16_t address) const { return m_data[address]; }
    uint16_t readWord(uint16_t address) const;
    void writeByte(uint16_t address, uint8_t value) { m_data[address] = value; }
    void writeWord(uint16_t address, uint16_t value);
    void writeBytes(uint16_t address, std::span<const uint8_t> bytes);
    void fillData(uint8_t value);

    // The card's state after power-up with the loaded image: run mode 2 (run), page 1, last page
    // from the header, status and master-control flag 0, coil tables 0xFF, inputs and outputs
    // of frames 1-3 off (bits 1), previous-scan images 0xFF, timer/counter tables 0. From then
    // on every scan also checks that no data byte changed outside the areas an image may write:
    // the I/O areas of frames 1-3, the status area, the output queue, the coil tables, the
    // timer/counter tables and what allowWrites adds (the operand areas of compiled elements).
    void powerOn();
    void allowWrites(uint16_t address, uint16_t length);
    std::span<const uint8_t> data() const { return m_data; }

    // System status area (BASE13 + offset) and the row power bytes (rows 0..6).
    uint8_t statusByte(uint16_t offset) const { return readByte(static_cast<uint16_t>(base(13) + offset)); }
    void setStatusByte(uint16_t offset, uint8_t value) { writeByte(static_cast<uint16_t>(base(13) + offset), value); }
    uint8_t rowPower(int row) const { return statusByte(static_cast<uint16_t>(row)); }

    // Bit operands: type "DO" lies in the DO areas (BASE4, previous BASE3), any other type
    // ("DI", "DS") in the DI areas (BASE2, previous BASE1); byte (frame - 1) * 16 + card - 1,
    // bit point - 1. Points are active low: on means the bit is 0.
    uint16_t bitByteAddress(std::string_view type, int frame, int card) const;
    uint16_t previousBitByteAddress(std::string_view type, int frame, int card) const;
    uint8_t bitByte(std::string_view type, int frame, int card) const;
    uint8_t previousBitByte(std::string_view type, int frame, int card) const;
    void setBitByte(std::string_view type, int frame, int card, uint8_t value);
    bool pointOn(std::string_view type, int frame, int card, int point) const;
    void setPoint(std::string_view type, int frame, int card, int point, bool on);

    // Coil bit tables (BASE19 current, BASE18 previous): bit n mod 8 of byte n / 8, holding
    // the inverse of the coil's rung power.
    bool coilBit(int coil, bool previous = false) const;

    // Timer/counter tables, items 1..128 (word n - 1 at BASE10, BASE11, BASE12). Other item
    // numbers read 0 and write nothing.
    uint16_t timerStatus(int item) const { return tableWord(10, item); }
    uint16_t timerPreset(int item) const { return tableWord(11, item); }
    int16_t timerAccumulated(int item) const { return static_cast<int16_t>(tableWord(12, item)); }
    void setTimerStatus(int item, uint16_t value) { setTableWord(10, item, value); }
    void setTimerPreset(int item, uint16_t value) { setTableWord(11, item, value); }
    void setTimerAccumulated(int item, int16_t value) { setTableWord(12, item, static_cast<uint16_t>(value)); }

    // Runs a code fragment as element code runs a library routine: the bytes are written
    // into the card's image at code offset `at`, a trampoline of the card near-calls them with
    // the given registers (DS on the data segment, ES on nothing), and the run ends when the
    // fragment's RET comes back to the trampoline. The image keeps the bytes.
    FragmentResult runFragment(std::span<const uint8_t> code, const CpuRegisters& in,
                               uint16_t at = kDefaultFragmentOffset);
    // The same for code already in the image.
    FragmentResult callNear(uint16_t codeOffset, const CpuRegisters& in);

private:
    enum class Region { None, Image, CardCode, Data, Stack };

    static unsigned onMemoryAccess(x86emu_s* emu, uint32_t address, uint32_t* value, unsigned type);
    static int onInterrupt(x86emu_s* emu, uint8_t number, unsigned type);
    static int onInstruction(x86emu_s* emu);

    unsigned memoryAccess(uint32_t address, uint32_t* value, unsigned type);
    int beforeInstruction();
    void fail(CardRunOutcome outcome, std::string detail);
    bool peekLinear(uint32_t address, uint8_t& byte) const;
    // The opcode byte after any prefixes, and the byte after it; false when not in the image.
    bool opcodeAt(uint32_t segmentBase, uint16_t ip, uint8_t& op, uint8_t& modrm) const;
    uint8_t* byteAt(Region region, uint16_t offset);
    Region regionOf(uint32_t linear, uint16_t& offset) const;

    // Sets up the machine, runs the trampoline's one call and reports how it ended.
    CardRunResult run(std::span<const uint8_t> trampoline, const CpuRegisters& in, FragmentResult* fragment);
    uint16_t tableWord(int baseNumber, int item) const;
    void setTableWord(int baseNumber, int item, uint16_t value);
    int pendingCount() const;

    // The first changed byte outside the writable areas, if any.
    std::optional<uint16_t> strayWrite(std::span<const uint8_t> before) const;

    bool m_checkWrites = false;
    std::vector<std::pair<uint16_t, uint16_t>> m_writable;  // address, length

    x86emu_s* m_emu = nullptr;
    std::vector<uint8_t> m_image;
    std::vector<uint8_t> m_data;
    std::vector<uint8_t> m_stack;
    std::array<uint8_t, 16> m_cardCode{};  // the trampoline at code offset 0xFFF0
    bool m_hasImage = false;
    std::array<uint16_t, 19> m_bases{};

    uint64_t m_budget = kDefaultInstructionBudget;
    uint64_t m_lastInstructions = 0;
    uint64_t m_clockMs = 0;

    // State of the run in progress.
    uint64_t m_executed = 0;
    uint16_t m_returnIp = 0;
    uint16_t m_lastCs = 0;
    uint16_t m_lastIp = 0;
    bool m_returned = false;
    bool m_failed = false;
    CardRunOutcome m_failure = CardRunOutcome::Returned;
    uint8_t m_interrupt = 0;
    std::string m_detail;
};
