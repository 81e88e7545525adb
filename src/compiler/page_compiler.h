#pragma once
// Turns one page into the block of 8086 code that the start-up stub calls once per scan while
// the page is current: a prologue that powers the rows from their rails, then column by column
// the branch junctions and the code of each cell, then an epilogue that moves to the next page.

#include <cstdint>

class CLadPage;

namespace pagecode {
inline constexpr int kCapacity = 512;
inline constexpr int kScratch = 128;
inline constexpr int kPrologueLength = 8;
inline constexpr int kJunctionLength = 8;
inline constexpr int kEpilogueLength = 6;
}  // namespace pagecode

// On entry *len is the capacity of buf; on success 0 and *len the code length; otherwise a
// negative code and buf holds nothing of use.
int CompilePage(CLadPage& page, uint8_t* buf, int* len);

// The 16-bit address of a runtime routine (directory offset + BASE16), or -1 when the routine
// is not in the directory.
int RoutineAddress(const char* name, unsigned length);
