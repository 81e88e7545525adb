#pragma once
// Base addresses of the card's memory areas. Every value is a 16-bit offset (only the low 16
// bits are used): BASE15-BASE17 in the code segment that holds the image, the rest in the card's
// data segment.

#include <array>
#include <cstdint>

struct MemoryMap {
    // Declared in the order the application has always kept them.
    int BASE1 = 0, BASE2 = 0, BASE3 = 0, BASE4 = 0, BASE18 = 0, BASE19 = 0;
    int BASE5 = 0, BASE6 = 0, BASE7 = 0, BASE8 = 0, BASE9 = 0, BASE10 = 0, BASE11 = 0;
    int BASE12 = 0, BASE13 = 0, BASE14 = 0, BASE15 = 0, BASE16 = 0, BASE17 = 0;

    // BASEn by its number 1..19; numbers outside give a scratch value that is never read back.
    int& base(int n);
    int base(int n) const;

    // The values the card's resident software has always used.
    static MemoryMap Defaults();
};

inline constexpr int kMemoryMapCount = 19;
inline constexpr std::array<int, kMemoryMapCount> kDefaultBaseAddress = {
    0xFB3F, 0x0000, 0xFB3F, 0x0000, 0x0170, 0x01B0, 0x00E0, 0x00E0, 0xFB00,
    0xF800, 0xF900, 0xFA00, 0xFFC0, 0xC000, 0x0000, 0x3000, 0x3E00, 0xFB6F, 0xFB4F};

// Layout of the areas that generated code reads and writes.
namespace sysstat {  // system status area at BASE13
inline constexpr int kRowPower = 0x00;     // +0..+6: power byte of rows 0..6
inline constexpr int kRunMode = 0x11;      // 0 stopped, 1 single step, else running
inline constexpr int kPage = 0x12;         // page to execute
inline constexpr int kReturnPage = 0x13;   // written by JSR, read by RET
inline constexpr int kLastPage = 0x14;     // set by the card
inline constexpr int kMasterControl = 0x15;
inline constexpr int kStatus = 0x16;
// Status bits.
inline constexpr int kStatusScanDone = 0x01;
inline constexpr int kStatusPageTooHigh = 0x08;
inline constexpr int kStatusQueueFull = 0x20;
inline constexpr int kStatusErrorBits = 0xFC;
inline constexpr int kStatusStopped = 3;
inline constexpr int kStatusEmptyPage = 5;
}  // namespace sysstat

namespace outqueue {  // output event queue at BASE9
inline constexpr int kReadIndex = 0;
inline constexpr int kWriteIndex = 1;
inline constexpr int kWrapFlag = 2;
inline constexpr int kEntries = 3;       // 30 words
inline constexpr int kEntryCount = 30;
}  // namespace outqueue

namespace coiltable {  // BASE19 current scan, BASE18 previous scan
inline constexpr int kWords = 16;
inline constexpr int kMaxCoils = 256;
}  // namespace coiltable

namespace tctable {  // timer/counter tables: status BASE10, preset BASE11, accumulated BASE12
inline constexpr int kItems = 128;
inline constexpr int kTiming = 0x01;
inline constexpr int kTimeBase1s = 0x02;
inline constexpr int kInputMemory = 0x04;
inline constexpr int kOverRange = 0x08;
}  // namespace tctable
