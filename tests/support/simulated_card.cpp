/*
 * Runs a memory image on an emulated 8086 and turns each way a run can end into a result value.
 * scan, runFragment and callNear build a short call instruction, and run places it at the top of
 * the code segment, resets registers and run state, and starts the emulator. From there control
 * comes back through three callbacks: one before an instruction executes, one on memory and port
 * accesses, one on interrupts. They find the object through the emulator's private pointer and
 * report trouble through fail, which run reads once the emulator stops. The remaining methods work
 * directly on the data segment between runs, at addresses derived from the base table. Load an
 * image before powerOn, and call allowWrites after it, because powerOn computes the writable areas
 * from the current bases and drops earlier ones.
 */
#include "simulated_card.h"

#include <x86emu.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Real-mode segments, 64 KiB apart so that each owns its own 64 KiB window of linear memory.
constexpr uint16_t kCodeSegment = 0x1000;
// regionOf tells the segments apart by the upper bits of the linear address (0x3000 gives linear
// 0x30000, window 3), so each value must be a multiple of 0x1000.
constexpr uint16_t kDataSegment = 0x3000;
constexpr uint16_t kStackSegment = 0x5000;
constexpr uint16_t kNowhereSegment = 0x7000;  // maps nothing
// SP starts here and must be back here when the call returns; run compares the two.
constexpr uint16_t kStackTop = 0xFF00;
// The card's own code sits at the top of the code segment, far above the image.
constexpr uint16_t kCardCodeOffset = 0xFFF0;
constexpr uint8_t kHlt = 0xF4;

constexpr std::size_t kHeaderOffset = 0x3E00;
// Gives 0x3F92 for the first base word; the 17 words end at 0x3FB3, well before the page count
// byte at 0x3FFE.
constexpr std::size_t kHeaderBasesOffset = kHeaderOffset + 402;  // behind the 201-word page table
constexpr std::size_t kHeaderPageCountOffset = kHeaderOffset + 510;

// A guard for the case where the code handler is somehow not reached; the instruction budget
// is what ends runaway code.
constexpr unsigned kTimeoutSeconds = 120;

// Text beyond 159 characters is cut off, not overrun, because snprintf gets the buffer size and
// terminates the string.
std::string Format(const char* format, auto... args) {
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Segment overrides, LOCK and the two repeat prefixes. opcodeAt skips these to reach the real
// opcode.
bool IsPrefix(uint8_t op) {
    return op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E || op == 0xF0 || op == 0xF2 || op == 0xF3;
}

// Why an opcode byte is no 8086 instruction, or nullptr. The emulator runs later processors'
// instructions too; the card's processor does not.
const char* Not8086(uint8_t op) {
    if (op == 0x0F) return "a two-byte opcode of later processors (POP CS on the 8086)";
    // Must come before the 0x60 to 0x6F test below, whose range also covers these four bytes.
    if (op >= 0x64 && op <= 0x67) return "a prefix of the 80386";
    if ((op >= 0x60 && op <= 0x6F) || op == 0xC0 || op == 0xC1 || op == 0xC8 || op == 0xC9)
        return "an instruction of the 80186 and later";
    if (op == 0xD6 || op == 0xF1) return "an undocumented opcode";
    if (op == 0x9B || (op >= 0xD8 && op <= 0xDF)) return "a coprocessor instruction";
    return nullptr;
}

const char* AccessName(unsigned kind) {
    switch (kind) {
    case X86EMU_MEMIO_W: return "write";
    case X86EMU_MEMIO_X: return "instruction fetch";
    default: return "read";
    }
}

}  // namespace

const char* CardRunOutcomeName(CardRunOutcome outcome) {
    switch (outcome) {
    case CardRunOutcome::Returned: return "returned";
    case CardRunOutcome::BudgetExhausted: return "instruction budget exhausted";
    case CardRunOutcome::MemoryFault: return "memory fault";
    case CardRunOutcome::PortAccess: return "port access";
    case CardRunOutcome::InvalidOpcode: return "invalid opcode";
    case CardRunOutcome::Interrupt: return "interrupt";
    case CardRunOutcome::Halted: return "halted";
    case CardRunOutcome::UnbalancedReturn: return "unbalanced return";
    case CardRunOutcome::Refused: return "refused";
    case CardRunOutcome::WroteOutsideAreas: return "wrote outside the writable areas";
    }
    // Reached only by a value that is not one of the enumerators.
    return "?";
}

std::string CardRunResult::describe() const {
    std::string text = Format("%s after %llu instructions, last at %04X:%04X", CardRunOutcomeName(outcome),
                              static_cast<unsigned long long>(instructions), cs, ip);
    // Appended outside Format, so the detail does not count against that function's length limit.
    if (!detail.empty()) text += ": " + detail;
    return text;
}

void PrintTo(const CardRunResult& result, std::ostream* os) { *os << result.describe(); }

// An image of the wrong size is not reported here: loadImage rejects it, m_hasImage stays false
// and scan refuses. The image buffer is allocated and zeroed in any case, which lets fragments run
// without an image.
SimulatedCard::SimulatedCard(std::span<const uint8_t> image, uint16_t base18, uint16_t base19)
    : m_emu(x86emu_new(0, 0)), m_image(kCardImageSize, 0), m_data(0x10000, 0), m_stack(0x10000, 0) {
    m_bases[17] = base18;
    m_bases[18] = base19;
    // The static callbacks get only the emulator pointer and recover the object from this field,
    // so the object must stay at one address; that is why copying is deleted.
    m_emu->_private = this;
    x86emu_set_memio_handler(m_emu, &SimulatedCard::onMemoryAccess);
    x86emu_set_intr_handler(m_emu, &SimulatedCard::onInterrupt);
    x86emu_set_code_handler(m_emu, &SimulatedCard::onInstruction);
    if (!image.empty()) loadImage(image);
}

SimulatedCard::~SimulatedCard() { x86emu_done(m_emu); }

bool SimulatedCard::loadImage(std::span<const uint8_t> image) {
    // Checked before anything is touched, so a rejected image leaves the old one and its bases in
    // place.
    if (image.size() != kCardImageSize) return false;
    std::copy(image.begin(), image.end(), m_image.begin());
    for (int n = 1; n <= 17; ++n) {
        const std::size_t at = kHeaderBasesOffset + 2 * static_cast<std::size_t>(n - 1);
        // Little-endian word: bytes 0x34 0x12 give 0x1234. The bases are read only here, so a
        // fragment that later overwrites the header does not move them.
        m_bases[n - 1] = static_cast<uint16_t>(m_image[at] | m_image[at + 1] << 8);
    }
    m_hasImage = true;
    return true;
}

uint16_t SimulatedCard::base(int n) const { return n >= 1 && n <= 19 ? m_bases[n - 1] : 0; }

// Read from the image on each call, unlike the bases; it is 0 while the buffer still holds its
// initial zeros.
uint8_t SimulatedCard::headerPageCount() const { return m_image[kHeaderPageCountOffset]; }

CardRunResult SimulatedCard::scan() {
    if (!m_hasImage) {
        // A default CardRunResult already has the outcome Refused, so only the reason has to be
        // filled in.
        CardRunResult refused;
        refused.detail = "no image loaded";
        m_lastInstructions = 0;
        return refused;
    }
    // call far kCodeSegment:0000
    const uint8_t farCall[] = {0x9A, 0x00, 0x00, kCodeSegment & 0xFF, kCodeSegment >> 8};
    std::vector<uint8_t> before;
    // The 64 KiB copy is made only when powerOn has switched the write check on.
    if (m_checkWrites) before = m_data;
    CardRunResult result =
        run(farCall, CpuRegisters{0x4A11, 0x4B22, 0x4C33, 0x4D44, 0x5155, 0x5266, 0x5377, 0x0002}, nullptr);
    // A run that already failed keeps its own outcome; the write check can only turn a success
    // into a failure.
    if (result.ok() && m_checkWrites) {
        if (const std::optional<uint16_t> stray = strayWrite(before)) {
            result.outcome = CardRunOutcome::WroteOutsideAreas;
            result.detail = Format("data byte 0x%04X changed from 0x%02X to 0x%02X", *stray, before[*stray],
                                   m_data[*stray]);
        }
    }
    return result;
}

void SimulatedCard::allowWrites(uint16_t address, uint16_t length) { m_writable.emplace_back(address, length); }

void SimulatedCard::powerOn() {
    // The cast wraps the address inside the 64 KiB, so an area that starts near 0xFFFF continues
    // at 0.
    auto fill = [this](uint16_t address, int length, uint8_t value) {
        for (int i = 0; i < length; ++i) m_data[static_cast<uint16_t>(address + i)] = value;
    };
    // Drops areas from an earlier power-up, whose bases may have differed, along with what
    // allowWrites added.
    m_writable.clear();
    auto area = [&](uint16_t address, int length) {
        m_writable.emplace_back(address, static_cast<uint16_t>(length));
    };
    constexpr int kIoArea = 3 * 16;  // frames 1-3 of 16 cards
    for (int n : {1, 2, 3, 4}) {
        fill(base(n), kIoArea, 0xFF);
        area(base(n), kIoArea);
    }
    for (int n : {18, 19}) {
        // 32 bytes hold one bit for each of 256 coils.
        fill(base(n), 32, 0xFF);
        area(base(n), 32);
    }
    for (int n : {10, 11, 12}) {
        fill(base(n), 2 * kTimerItems, 0);
        area(base(n), 2 * kTimerItems);
    }
    // Three control bytes (read index, write index, wrap flag) and 30 words make 63 bytes. The
    // queue is only marked writable here; its contents and indexes keep their values.
    area(base(9), 3 + 2 * kQueueEntries);
    area(base(13), 0x20);
    setStatusByte(kStatusOffset, 0);
    setStatusByte(kMasterControlOffset, 0);
    setRunMode(2);
    setPage(1);
    setLastPage(headerPageCount());
    // Set last and not cleared again by this class, so fragments and test writes stay unchecked
    // but later scans are compared.
    m_checkWrites = true;
}

// Compares contents before and after the scan, so a byte that was written with its old value, or
// changed and then restored, does not count as changed.
std::optional<uint16_t> SimulatedCard::strayWrite(std::span<const uint8_t> before) const {
    for (std::size_t a = 0; a < m_data.size(); ++a) {
        if (before[a] == m_data[a]) continue;
        bool allowed = false;
        for (auto [address, length] : m_writable)
            if (static_cast<uint16_t>(a - address) < length) allowed = true;
        if (!allowed) return static_cast<uint16_t>(a);
    }
    return std::nullopt;
}

CardRunResult SimulatedCard::runScans(int count, uint32_t millisecondsPerScan, std::vector<uint16_t>* drained) {
    CardRunResult result;
    // Makes a count of 0 or less a success with no instructions, since the default outcome would
    // be Refused.
    result.outcome = CardRunOutcome::Returned;
    for (int i = 0; i < count; ++i) {
        result = scan();
        // Leaving before the clock and the queue are touched keeps the state the failed scan left
        // behind available for inspection.
        if (!result.ok()) break;
        advanceTime(millisecondsPerScan);
        if (drained) {
            const std::vector<uint16_t> taken = drainOutputQueue();
            drained->insert(drained->end(), taken.begin(), taken.end());
        }
    }
    return result;
}

FragmentResult SimulatedCard::runFragment(std::span<const uint8_t> code, const CpuRegisters& in, uint16_t at) {
    // Tested before the copy, so a refused fragment does not alter the image. An empty fragment at
    // offset 0x4000 passes here but is refused by callNear.
    if (at + code.size() > kCardImageSize) {
        FragmentResult refused;
        refused.run.detail = Format("a fragment of %zu bytes at code offset 0x%04X does not fit in the image",
                                    code.size(), at);
        return refused;
    }
    // m_hasImage is left alone, so writing a fragment does not by itself make scan possible.
    std::copy(code.begin(), code.end(), m_image.begin() + at);
    return callNear(at, in);
}

FragmentResult SimulatedCard::callNear(uint16_t codeOffset, const CpuRegisters& in) {
    FragmentResult result;
    if (codeOffset >= kCardImageSize) {
        result.run.detail = Format("code offset 0x%04X lies outside the image", codeOffset);
        return result;
    }
    // call near codeOffset, relative to the end of the three-byte instruction
    const uint16_t rel = static_cast<uint16_t>(codeOffset - (kCardCodeOffset + 3));
    const uint8_t nearCall[] = {0xE8, static_cast<uint8_t>(rel & 0xFF), static_cast<uint8_t>(rel >> 8)};
    result.run = run(nearCall, in, &result);
    return result;
}

// Shared by scan and callNear. Image, data and stack contents carry over from the previous run;
// registers and the run state below do not. A null fragment means the caller has no use for the
// final registers.
CardRunResult SimulatedCard::run(std::span<const uint8_t> trampoline, const CpuRegisters& in,
                                 FragmentResult* fragment) {
    // The bytes after the call are HLT, so image code that jumps into them ends as Halted.
    m_cardCode.fill(kHlt);
    std::copy(trampoline.begin(), trampoline.end(), m_cardCode.begin());
    m_returnIp = static_cast<uint16_t>(kCardCodeOffset + trampoline.size());

    auto& x = m_emu->x86;
    x86emu_set_seg_register(m_emu, x.R_CS_SEL, kCodeSegment);
    x86emu_set_seg_register(m_emu, x.R_DS_SEL, kDataSegment);
    x86emu_set_seg_register(m_emu, x.R_SS_SEL, kStackSegment);
    // An access through ES lands in a window that regionOf maps to nothing and fails, unless the
    // code loads ES first.
    x86emu_set_seg_register(m_emu, x.R_ES_SEL, kNowhereSegment);
    x86emu_set_seg_register(m_emu, x.R_FS_SEL, kNowhereSegment);
    x86emu_set_seg_register(m_emu, x.R_GS_SEL, kNowhereSegment);
    x.R_EIP = kCardCodeOffset;
    x.R_ESP = kStackTop;
    // Assigning the full 32-bit registers also clears their upper halves.
    x.R_EAX = in.ax;
    x.R_EBX = in.bx;
    x.R_ECX = in.cx;
    x.R_EDX = in.dx;
    x.R_ESI = in.si;
    x.R_EDI = in.di;
    x.R_EBP = in.bp;
    // The 8086 flags without the trap flag; bit 1 always reads 1.
    x.R_EFLG = (in.flags & 0x0ED5u) | 0x0002u;
    x.mode &= ~static_cast<u32>(_MODE_HALTED);  // left set by the stop that ended the last run

    m_executed = 0;
    m_lastCs = kCodeSegment;
    m_lastIp = kCardCodeOffset;
    m_returned = false;
    m_failed = false;
    m_failure = CardRunOutcome::Returned;
    m_interrupt = 0;
    m_detail.clear();

    m_emu->timeout = kTimeoutSeconds;
    // The timeout field takes effect only with this flag. The call comes back when a callback
    // stops the run or the time is up.
    x86emu_run(m_emu, X86EMU_RUN_TIMEOUT);

    CardRunResult result;
    result.instructions = m_executed;
    result.cs = m_lastCs;
    result.ip = m_lastIp;
    result.interruptNumber = m_interrupt;
    // A recorded failure takes precedence over everything else, including the stack check.
    if (m_failed) {
        result.outcome = m_failure;
        // The trampoline shares the image's code segment, so a near RET in place of RETF still
        // reaches the return address. It pops two of the four pushed bytes, leaving SP at 0xFEFE,
        // and is recognised by that.
        result.detail = m_detail;
    } else if (m_returned && static_cast<uint16_t>(x.R_SP) != kStackTop) {
        result.outcome = CardRunOutcome::UnbalancedReturn;
        result.detail = Format("back at the card with SP 0x%04X instead of 0x%04X",
                               static_cast<unsigned>(x.R_SP & 0xFFFF), kStackTop);
    } else if (m_returned) {
        result.outcome = CardRunOutcome::Returned;
    } else {
        result.outcome = CardRunOutcome::BudgetExhausted;
        result.detail = Format("still running after %u seconds", kTimeoutSeconds);
    }
    // Fragments update this as well, so lastScanInstructions gives the count of the latest run of
    // either kind.
    m_lastInstructions = m_executed;

    // Copied after failures too; the registers then show the state in which the run stopped.
    if (fragment) {
        fragment->regs = {static_cast<uint16_t>(x.R_AX), static_cast<uint16_t>(x.R_BX),
                          static_cast<uint16_t>(x.R_CX), static_cast<uint16_t>(x.R_DX),
                          static_cast<uint16_t>(x.R_SI), static_cast<uint16_t>(x.R_DI),
                          static_cast<uint16_t>(x.R_BP), static_cast<uint16_t>(x.R_FLG & 0xFFFF)};
        fragment->ds = x.R_DS;
        fragment->es = x.R_ES;
        fragment->sp = static_cast<uint16_t>(x.R_SP);
    }
    return result;
}

// Callbacks cannot unwind the emulator: they record the failure, ask for a stop and return
// normally. The same instruction may cause further callbacks after that, which must not replace
// the original cause.
void SimulatedCard::fail(CardRunOutcome outcome, std::string detail) {
    if (m_failed) return;  // the first failure is the one that counts
    m_failed = true;
    m_failure = outcome;
    m_detail = std::move(detail);
    x86emu_stop(m_emu);
}

unsigned SimulatedCard::onMemoryAccess(x86emu_s* emu, uint32_t address, uint32_t* value, unsigned type) {
    return static_cast<SimulatedCard*>(emu->_private)->memoryAccess(address, value, type);
}

int SimulatedCard::onInterrupt(x86emu_s* emu, uint8_t number, unsigned /*type*/) {
    SimulatedCard& card = *static_cast<SimulatedCard*>(emu->_private);
    // Guarded like the failure itself, so that the number belongs to the interrupt that ended the
    // run.
    if (!card.m_failed) card.m_interrupt = number;
    // The emulator marks some exceptions (the divide error) as software interrupts, so the
    // instruction that raised it tells which one it was.
    uint8_t op = 0;
    uint8_t modrm = 0;
    // beforeInstruction stored this position before the instruction began, so it still points at
    // the one that raised the interrupt.
    const bool known = card.opcodeAt(static_cast<uint32_t>(card.m_lastCs) << 4, card.m_lastIp, op, modrm);
    // INT3, INT n and INTO. INT 0 (CD 00) is thus reported as a software interrupt, while a DIV by
    // zero, also number 0, falls through to the divide error.
    if (known && (op == 0xCC || op == 0xCD || op == 0xCE)) {
        card.fail(CardRunOutcome::Interrupt, Format("software interrupt 0x%02X", number));
    } else if (number == 6) {
        card.fail(CardRunOutcome::InvalidOpcode, "the processor does not know the instruction");
    } else if (number == 0) {
        card.fail(CardRunOutcome::Interrupt, "divide error");
    } else if (number == 13) {
        card.fail(CardRunOutcome::Interrupt, "general protection: an access across the end of a segment");
    } else {
        card.fail(CardRunOutcome::Interrupt, Format("processor exception %u", number));
    }
    return 1;  // handled: the card has no interrupt table for the image
}

int SimulatedCard::onInstruction(x86emu_s* emu) { return static_cast<SimulatedCard*>(emu->_private)->beforeInstruction(); }

// A non-zero return ends the run and 0 lets the instruction execute. The order of the checks
// matters: return address, budget, then opcode.
int SimulatedCard::beforeInstruction() {
    if (m_failed) return 1;
    const auto& x = m_emu->x86;
    const uint16_t cs = x.R_CS;
    const uint16_t ip = static_cast<uint16_t>(x.R_IP);
    // Must precede the HLT check, because the byte at the return address is one of the HLT
    // fillers. It also precedes the budget check, so code that uses exactly its budget and then
    // returns succeeds.
    if (cs == kCodeSegment && ip == m_returnIp) {
        m_returned = true;
        return 1;
    }
    // The card's own call is exempt from the budget and the count.
    const bool cardCode = cs == kCodeSegment && ip >= kCardCodeOffset;
    if (!cardCode) {
        if (m_executed >= m_budget) {
            fail(CardRunOutcome::BudgetExhausted,
                 Format("still running after %llu instructions", static_cast<unsigned long long>(m_budget)));
            return 1;
        }
        ++m_executed;
    }
    // Set after the budget check, so a run that is out of budget reports the last instruction that
    // started, not the one held back.
    m_lastCs = cs;
    m_lastIp = ip;

    uint8_t op = 0;
    uint8_t modrm = 0;
    if (!opcodeAt(x.R_CS_BASE, ip, op, modrm)) return 0;  // the fetch itself reports it
    if (op == kHlt) {
        fail(CardRunOutcome::Halted, "HLT");
        return 1;
    }
    if (const char* why = Not8086(op)) {
        fail(CardRunOutcome::InvalidOpcode, Format("opcode 0x%02X is %s", op, why));
        return 1;
    }
    // Moves to and from segment registers, where bits 3 to 5 of the second byte choose the
    // register and the 8086 has only 0 to 3. 8E D8 selects 3 (DS) and passes; 8E E0 selects 4 (FS)
    // and is refused.
    if ((op == 0x8C || op == 0x8E) && (modrm >> 3 & 7) >= 4) {
        fail(CardRunOutcome::InvalidOpcode, Format("opcode 0x%02X names a segment register of the 80386", op));
        return 1;
    }
    return 0;
}

// Uses peekLinear instead of memoryAccess, so looking ahead cannot itself end the run with a
// fault.
bool SimulatedCard::opcodeAt(uint32_t segmentBase, uint16_t ip, uint8_t& op, uint8_t& modrm) const {
    // Bounds the search: the opcode must be among the first eight bytes, so at most seven prefixes
    // are skipped. Offsets wrap at 16 bits like IP.
    for (uint16_t k = 0; k < 8; ++k) {
        if (!peekLinear(segmentBase + static_cast<uint16_t>(ip + k), op)) return false;
        if (IsPrefix(op)) continue;
        // Stays 0 when the next byte is unreadable, as for an opcode in the last image byte; a
        // register field of 0 then passes the segment register check.
        modrm = 0;
        peekLinear(segmentBase + static_cast<uint16_t>(ip + k + 1), modrm);
        return true;
    }
    return false;
}

// Works on the linear address, so the segment value used does not matter: 3001:0000 is linear
// 0x30010 and gives data offset 0x10. The offset is set even for Region::None, because the error
// texts need it.
SimulatedCard::Region SimulatedCard::regionOf(uint32_t linear, uint16_t& offset) const {
    offset = static_cast<uint16_t>(linear & 0xFFFF);
    switch (linear >> 16) {
    case kCodeSegment >> 12: return offset < kCardImageSize ? Region::Image
                                    : offset >= kCardCodeOffset ? Region::CardCode
                                                                : Region::None;
    case kDataSegment >> 12: return Region::Data;
    case kStackSegment >> 12: return Region::Stack;
    default: return Region::None;
    }
}

uint8_t* SimulatedCard::byteAt(Region region, uint16_t offset) {
    switch (region) {
    // The bounds test matters for multi-byte accesses, whose later bytes can lie past the end of
    // the region in which the first one was found.
    case Region::Image: return offset < m_image.size() ? &m_image[offset] : nullptr;
    case Region::CardCode: return offset >= kCardCodeOffset ? &m_cardCode[offset - kCardCodeOffset] : nullptr;
    case Region::Data: return &m_data[offset];
    case Region::Stack: return &m_stack[offset];
    case Region::None: break;
    }
    return nullptr;
}

// Reads code only; an address in the data or stack segment counts as unreadable, since
// instructions may not be fetched there.
bool SimulatedCard::peekLinear(uint32_t address, uint8_t& byte) const {
    uint16_t offset = 0;
    const Region region = regionOf(address, offset);
    if (region == Region::Image) {
        byte = m_image[offset];
        return true;
    }
    if (region == Region::CardCode) {
        byte = m_cardCode[offset - kCardCodeOffset];
        return true;
    }
    return false;
}

unsigned SimulatedCard::memoryAccess(uint32_t address, uint32_t* value, unsigned type) {
    // The type argument holds the kind of access in its upper bits and the operand size in its low
    // byte.
    const unsigned kind = type & ~0xFFu;
    const unsigned size = type & 0xFFu;
    if (kind == X86EMU_MEMIO_I || kind == X86EMU_MEMIO_O) {
        fail(CardRunOutcome::PortAccess,
             Format("%s port 0x%04X", kind == X86EMU_MEMIO_I ? "IN from" : "OUT to", address & 0xFFFF));
        // The emulator goes on to use the value, so it gets a defined one, all bits set.
        if (kind == X86EMU_MEMIO_I) *value = 0xFFFFFFFFu;
        return 0;
    }
    const unsigned count = size == X86EMU_MEMIO_16 ? 2 : size == X86EMU_MEMIO_32 ? 4 : 1;
    uint32_t read = 0;
    // Reads and fetches get 0 for the same reason. The failure itself travels through fail, not
    // through the return value.
    auto refuse = [&](std::string why) {
        fail(CardRunOutcome::MemoryFault, std::move(why));
        if (kind != X86EMU_MEMIO_W) *value = 0;
        return 0u;
    };

    uint16_t offset = 0;
    const Region region = regionOf(address, offset);
    const char* access = AccessName(kind);
    // Without this the 16-bit offset in the loop below would wrap to the start of the window. A
    // word at 0xFFFE fits; one at 0xFFFF is refused.
    if (offset + count - 1 > 0xFFFF)
        return refuse(Format("%u-byte %s at linear 0x%05X runs past the end of its segment", count, access, address));
    // Judges the access by its first byte alone; the loop below checks the others.
    switch (region) {
    case Region::None:
        if ((address >> 16) == (kCodeSegment >> 12))
            return refuse(Format("%s at code offset 0x%04X, outside the image", access, offset));
        return refuse(Format("%s at linear 0x%05X, outside the card's segments", access, address));
    case Region::Image:
    case Region::CardCode:
        if (kind == X86EMU_MEMIO_W) return refuse(Format("write to the code segment at offset 0x%04X", offset));
        break;
    case Region::Data:
    case Region::Stack:
        if (kind == X86EMU_MEMIO_X)
            return refuse(Format("instruction fetch from the %s segment at 0x%04X",
                                 region == Region::Data ? "data" : "stack", offset));
        break;
    }
    for (unsigned i = 0; i < count; ++i) {
        const uint16_t at = static_cast<uint16_t>(offset + i);
        uint8_t* byte = byteAt(region, at);
        // Catches a read that starts inside the image and leaves it, such as a word at 0x3FFF.
        // Writes cannot stop halfway here: only the data and stack segments accept them, and both
        // fill their whole window.
        if (!byte) return refuse(Format("%s at code offset 0x%04X, outside the image", access, at));
        if (kind == X86EMU_MEMIO_W)
            *byte = static_cast<uint8_t>(*value >> (8 * i));
        else
            read |= static_cast<uint32_t>(*byte) << (8 * i);
    }
    if (kind != X86EMU_MEMIO_W) *value = read;
    return 0;
}

void SimulatedCard::setLadderMode(uint8_t mode, uint8_t page) {
    setRunMode(mode);
    setPage(page);
    setLastPage(headerPageCount());
    // Mode 0 leaves the status byte alone, so what the last run stored there can still be read.
    if (mode != 0) setStatusByte(kStatusOffset, 0);
}

void SimulatedCard::advanceTime(uint32_t milliseconds) {
    const uint64_t before = m_clockMs;
    m_clockMs += milliseconds;
    // Counts the boundaries crossed, not the time passed: going from 950 to 1050 ms gives one
    // tenth and one second. powerOn does not reset the clock, so the position between ticks
    // carries over.
    const uint64_t tenths = m_clockMs / 100 - before / 100;
    const uint64_t seconds = m_clockMs / 1000 - before / 1000;
    for (int item = 1; item <= kTimerItems; ++item) {
        const uint16_t tc = timerStatus(item);
        if ((tc & 0x01) == 0) continue;
        const uint64_t ticks = (tc & 0x02) ? seconds : tenths;
        // Added in 64 bits so that the sum can be capped before narrowing: 32760 plus 10 ticks
        // gives 32767. The preset is not consulted, so counting goes on past it.
        const int64_t advanced = std::min<int64_t>(timerAccumulated(item) + static_cast<int64_t>(ticks), 0x7FFF);
        setTimerAccumulated(item, static_cast<int16_t>(advanced));
    }
}

int SimulatedCard::pendingCount() const {
    const int read = queueReadIndex();
    const int write = queueWriteIndex();
    if (read >= kQueueEntries || write >= kQueueEntries) return 0;
    // Equal indexes mean either empty or completely full; only the wrap flag tells which.
    if (read == write) return queueWrapFlag() != 0 ? kQueueEntries : 0;
    // Adding the size keeps the difference from going negative: read 28 and write 2 give 4
    // entries.
    return (write - read + kQueueEntries) % kQueueEntries;
}

std::vector<uint16_t> SimulatedCard::pendingOutputs() const {
    std::vector<uint16_t> entries;
    const int count = pendingCount();
    for (int i = 0, index = queueReadIndex(); i < count; ++i, index = (index + 1) % kQueueEntries)
        entries.push_back(queueEntry(index));
    return entries;
}

std::vector<uint16_t> SimulatedCard::drainOutputQueue() {
    std::vector<uint16_t> entries;
    const int count = pendingCount();
    int index = queueReadIndex();
    for (int i = 0; i < count; ++i) {
        entries.push_back(queueEntry(index));
        if (++index == kQueueEntries) {
            index = 0;
            // Needed after a full queue: the indexes are equal again once it is drained, and a
            // flag left set would make it look full once more.
            writeByte(static_cast<uint16_t>(base(9) + 2), 0);
        }
    }
    // With nothing pending this writes the old index back, so an out-of-range index is kept as it
    // is.
    writeByte(base(9), static_cast<uint8_t>(index));
    return entries;
}

uint16_t SimulatedCard::queueEntry(int index) const {
    if (index < 0 || index >= kQueueEntries) return 0;
    return readWord(static_cast<uint16_t>(base(9) + 3 + 2 * index));
}

// For address 0xFFFF the high byte comes from address 0.
uint16_t SimulatedCard::readWord(uint16_t address) const {
    return static_cast<uint16_t>(m_data[address] | m_data[static_cast<uint16_t>(address + 1)] << 8);
}

void SimulatedCard::writeWord(uint16_t address, uint16_t value) {
    m_data[address] = static_cast<uint8_t>(value & 0xFF);
    m_data[static_cast<uint16_t>(address + 1)] = static_cast<uint8_t>(value >> 8);
}

void SimulatedCard::writeBytes(uint16_t address, std::span<const uint8_t> bytes) {
    for (uint8_t byte : bytes) m_data[address++] = byte;
}

void SimulatedCard::fillData(uint8_t value) { std::fill(m_data.begin(), m_data.end(), value); }

// Frame and card count from 1 and are not range-checked: DO, frame 2, card 3 is BASE4 + 18.
uint16_t SimulatedCard::bitByteAddress(std::string_view type, int frame, int card) const {
    return static_cast<uint16_t>(base(type == "DO" ? 4 : 2) + (frame - 1) * 16 + (card - 1));
}

uint16_t SimulatedCard::previousBitByteAddress(std::string_view type, int frame, int card) const {
    return static_cast<uint16_t>(base(type == "DO" ? 3 : 1) + (frame - 1) * 16 + (card - 1));
}

uint8_t SimulatedCard::bitByte(std::string_view type, int frame, int card) const {
    return readByte(bitByteAddress(type, frame, card));
}

uint8_t SimulatedCard::previousBitByte(std::string_view type, int frame, int card) const {
    return readByte(previousBitByteAddress(type, frame, card));
}

void SimulatedCard::setBitByte(std::string_view type, int frame, int card, uint8_t value) {
    writeByte(bitByteAddress(type, frame, card), value);
}

bool SimulatedCard::pointOn(std::string_view type, int frame, int card, int point) const {
    // An invalid point reads as off, which differs from a 0 bit, since that means on.
    if (point < 1 || point > 8) return false;
    return (bitByte(type, frame, card) & (1u << (point - 1))) == 0;
}

// Changes the current area only; the previous-scan byte stays as it was. Turning point 3 on uses
// mask 0x04 and takes 0xFF to 0xFB.
void SimulatedCard::setPoint(std::string_view type, int frame, int card, int point, bool on) {
    if (point < 1 || point > 8) return;
    const uint8_t mask = static_cast<uint8_t>(1u << (point - 1));
    const uint8_t byte = bitByte(type, frame, card);
    setBitByte(type, frame, card, static_cast<uint8_t>(on ? byte & ~mask : byte | mask));
}

// Returns the stored bit without inverting it, so false means the rung had power. A coil number
// outside 0 to 255 also gives false. Coil 10 is bit 2 of byte 1.
bool SimulatedCard::coilBit(int coil, bool previous) const {
    if (coil < 0 || coil > 255) return false;
    const uint16_t at = static_cast<uint16_t>(base(previous ? 18 : 19) + coil / 8);
    return (readByte(at) >> (coil % 8) & 1) != 0;
}

uint16_t SimulatedCard::tableWord(int baseNumber, int item) const {
    // The 0 returned for a bad item looks the same as a stored 0, so callers that must tell them
    // apart have to check the number first.
    if (item < 1 || item > kTimerItems) return 0;
    return readWord(static_cast<uint16_t>(base(baseNumber) + 2 * (item - 1)));
}

void SimulatedCard::setTableWord(int baseNumber, int item, uint16_t value) {
    if (item < 1 || item > kTimerItems) return;
    writeWord(static_cast<uint16_t>(base(baseNumber) + 2 * (item - 1)), value);
}
