/*
 * Turns an operand, given as a type text with frame and number, into a device address, a display
 * text, a usage flag or a live value. Word addresses and texts come from one table of base numbers
 * and strides, while live reads pick an image table by type and check the range before touching
 * it. All of it works on theApp: base addresses and image tables are read, card masks and usage
 * flags are written. Asking for a "DS" or "AS" address therefore has a side effect on the masks,
 * and nothing here clears a bit or flag again.
 */
#include "model/operands.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "app/ladder_app.h"

namespace {

bool Is(const std::string* type, std::string_view name) { return type && *type == name; }

// Arithmetic on addresses is done wide so that no operand number can overflow; the conversion
// back to int keeps the low 32 bits.
int Wrap(int64_t value) { return static_cast<int>(static_cast<uint32_t>(value)); }

struct WordArea {
    std::string_view type;
    int base;    // base address number, BASEn
    int stride;  // bytes per frame; 0 for the tables that have no frames
};

// "DS" shares base and stride with "DI", and "AS" with "AI", so the same frame and number give the
// same address. Types missing here, such as "SS", "CF" and "TC", get the invalid address and the
// text "Error", even though other functions below accept them.
constexpr std::array<WordArea, 9> kWordAreas = {{
    {"DI", 2, 16}, {"DO", 4, 16}, {"DS", 2, 16}, {"AI", 7, 128}, {"AO", 8, 128},
    {"AS", 7, 128}, {"CI", 5, 256}, {"TP", 11, 0}, {"TA", 12, 0},
}};

// The result points into the constant table, so it stays valid for the whole run; null means a
// null or unlisted type.
const WordArea* FindWordArea(const std::string* type) {
    if (!type) return nullptr;
    for (const WordArea& area : kWordAreas)
        if (*type == area.type) return &area;
    return nullptr;
}

// The flags array entry (n - 1) / 16 when it exists.
template <std::size_t N>
void MarkBlock(std::array<int, N>& flags, int n) {
    // One flag covers 16 numbers: n = 16 gives index 0 and n = 17 gives index 1. Numbers below 1
    // or past the last block are ignored.
    if (n < 1) return;
    const int64_t index = (static_cast<int64_t>(n) - 1) / 16;
    if (index < static_cast<int64_t>(N)) flags[static_cast<std::size_t>(index)] = 1;
}

// Entry n - 1 (and, for `count` entries, those after it) of a live table; false when any of
// them lies outside.
template <class T>
bool TableRange(std::span<const T> table, int n, int count, std::size_t& first) {
    // first is written only on success. With 128 entries and count 2, n = 127 fits (126 + 2 =
    // 128), but n = 128 is refused.
    if (n < 1) return false;
    const int64_t start = static_cast<int64_t>(n) - 1;
    if (start + count > static_cast<int64_t>(table.size())) return false;
    first = static_cast<std::size_t>(start);
    return true;
}

// At most one of the two spans is filled. Both stay empty for a type without a live table, which
// the readers answer with 0.
struct LiveTable {
    std::span<const uint8_t> bytes;
    std::span<const int16_t> words;
    bool perFrame = true;
};

LiveTable LiveTableOf(const std::string* type) {
    const CKorvoLadderApp& app = theApp;
    LiveTable t;
    if (Is(type, "DI") || Is(type, "DS") || Is(type, "SS")) {
        t.bytes = app.m_byDIImage;
    } else if (Is(type, "DO")) {
        t.bytes = app.m_byDOImage;
    } else if (Is(type, "AI") || Is(type, "AS")) {
        t.words = app.m_wAIImage;
    } else if (Is(type, "AO")) {
        t.words = app.m_wAOImage;
    } else if (Is(type, "CI")) {
        t.words = app.m_wCIImage;
    } else if (Is(type, "CF")) {
        t.words = app.m_wCFImage;
    } else if (Is(type, "TP") || Is(type, "TA")) {
        // The timer/counter tables are words as the card keeps them; their values read signed.
        const auto& table = Is(type, "TP") ? app.m_wTPImage : app.m_wTAImage;
        // The view changes only how the bits read, so a stored 0xFFFF comes out as -1. It refers
        // to the application's table and copies nothing.
        t.words = std::span<const int16_t>(reinterpret_cast<const int16_t*>(table.data()), table.size());
        t.perFrame = false;
    }
    return t;
}

}  // namespace

void SetCardMaskBit(int& mask, int bit) {
    // Shifting by a negative count is undefined, so this test must come before the shift. Callers
    // pass -1 to say that there is no bit to set.
    if (bit < 0 || bit >= 16) return;
    mask |= 1 << bit;
}

int InvalidOperandAddress() { return Wrap(static_cast<int64_t>(theApp.m_MemoryMap.BASE3) + 0x200); }

int OperandAddress(int frame, int n, const std::string* type) {
    // The test on n comes before the subtraction, so the smallest int cannot overflow. Number 1
    // sets bit 0 and number 16 sets bit 15.
    if (Is(type, "DS")) SetCardMaskBit(theApp.m_nDSCardMask, n < 1 ? -1 : n - 1);
    if (Is(type, "AS")) SetCardMaskBit(theApp.m_nASCardMask, n / 4);

    const WordArea* area = FindWordArea(type);
    if (!area || frame < 0 || n < 1) return InvalidOperandAddress();
    const int64_t base = theApp.m_MemoryMap.base(area->base);
    const int64_t word = (static_cast<int64_t>(n) - 1) * 2;
    if (area->stride == 0) return Wrap(base + word);
    // Frames and words count from 1, and a word takes two bytes: "AI" frame 2, word 3 gives BASE7
    // + 1 * 128 + 2 * 2 = BASE7 + 132.
    return Wrap(base + (static_cast<int64_t>(frame) - 1) * area->stride + word);
}

std::string FormatOperand(const std::string* type, int frame, int n) {
    char text[kOperandTextSize];
    FormatOperand(type, text, frame, n);
    return text;
}

void FormatOperand(const std::string* type, char* text, int frame, int n) {
    if (!text) return;
    const WordArea* area = FindWordArea(type);
    if (!area) {
        std::snprintf(text, kOperandTextSize, "Error");
        return;
    }
    // The type is one of the two-letter names of the table, so the text always fits.
    if (area->stride == 0)
        std::snprintf(text, kOperandTextSize, "%.2s%d", area->type.data(), n);
    else
        std::snprintf(text, kOperandTextSize, "%.2s%d-%d", area->type.data(), frame, n);
}

// The number comes before the frame here, the reverse of OperandAddress and the live readers; both
// are int, so the compiler does not notice a swap.
void MarkOperandUsage(int n, int frame, const std::string* type) {
    CKorvoLadderApp& app = theApp;
    if (Is(type, "DI") || Is(type, "DS") || Is(type, "SS")) {
        app.m_bDIUsed() = 1;
    } else if (Is(type, "AI") || Is(type, "AS") || Is(type, "AO")) {
        // Only frame 1 is marked because the live readers return 0 for other frames of these
        // types.
        if (frame == 1) MarkBlock(app.m_bAIUsed, n);
    } else if (Is(type, "CI") || Is(type, "CF")) {
        if (frame == 1) MarkBlock(app.m_bCIUsed, n);
    } else if (Is(type, "TC")) {
        MarkBlock(app.m_bTCUsed, n);
    } else if (Is(type, "TP")) {
        MarkBlock(app.m_bTPUsed, n);
    } else if (Is(type, "TA")) {
        MarkBlock(app.m_bTAUsed, n);
    }
    // "DO" marks nothing: no monitor read fills the DO table, so there is nothing to enable.
}

int ReadLiveValue(int frame, int n, const std::string* type) {
    const LiveTable t = LiveTableOf(type);
    // The tables with frames are read for frame 1 only, so another frame must stop here; otherwise
    // it would show frame 1's value.
    if (t.perFrame && frame != 1) return 0;
    std::size_t i = 0;
    if (!t.bytes.empty()) return TableRange(t.bytes, n, 1, i) ? t.bytes[i] : 0;
    if (!t.words.empty()) return TableRange(t.words, n, 1, i) ? t.words[i] : 0;
    return 0;
}

int ReadLiveValue32(int frame, int n, const std::string* type) {
    const LiveTable t = LiveTableOf(type);
    if (t.perFrame && frame != 1) return 0;
    std::size_t i = 0;
    uint32_t value = 0;
    if (!t.bytes.empty()) {
        if (!TableRange(t.bytes, n, 4, i)) return 0;
        // Going from the highest byte down leaves the first byte lowest: 01 02 00 00 gives 0x0201,
        // or 513.
        for (int k = 3; k >= 0; --k) value = (value << 8) | t.bytes[i + static_cast<std::size_t>(k)];
    } else if (!t.words.empty()) {
        if (!TableRange(t.words, n, 2, i)) return 0;
        // The casts through uint16_t stop sign extension. Words -1 and 0 give 65535; without the
        // cast on the low word, its sign bits would overwrite the high half.
        value = static_cast<uint16_t>(t.words[i]) | (static_cast<uint32_t>(static_cast<uint16_t>(t.words[i + 1])) << 16);
    }
    return static_cast<int>(value);
}

namespace {
// There is one byte for each card and 16 for each frame, so frame 2, card 3 gives 16 + 2 = 18. The
// current and previous addresses share this offset, which keeps both on the same card.
int BitOperandOffset(int frame, int card) {
    return Wrap((static_cast<int64_t>(frame) - 1) * 16 + (static_cast<int64_t>(card) - 1));
}
}  // namespace

int BitOperandByteAddress(const std::string* type, int frame, int card) {
    const int base = Is(type, "DO") ? theApp.m_MemoryMap.BASE4 : theApp.m_MemoryMap.BASE2;
    return Wrap(static_cast<int64_t>(base) + BitOperandOffset(frame, card));
}

int BitOperandPreviousByteAddress(const std::string* type, int frame, int card) {
    const int base = Is(type, "DO") ? theApp.m_MemoryMap.BASE3 : theApp.m_MemoryMap.BASE1;
    return Wrap(static_cast<int64_t>(base) + BitOperandOffset(frame, card));
}

uint8_t BitOperandMask(int point) {
    if (point < 1 || point > 8) return 0;
    return static_cast<uint8_t>(1u << (point - 1));
}

// The bit address functions leave the masks alone, unlike OperandAddress, so the card of a "DS"
// bit operand is recorded only through this call.
void MarkBitOperandCard(const std::string* type, int card) {
    if (Is(type, "DS")) SetCardMaskBit(theApp.m_nDSCardMask, card < 1 ? -1 : card - 1);
}
