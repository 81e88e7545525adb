#pragma once
// The code templates of the runtime library: eighteen fixed 8086 routines, in directory order,
// whose address words are left zero here and filled in from the memory map at every build.

#include <cstdint>
#include <span>

struct RoutinePatch {
    uint16_t offset;  // of the 16-bit word inside the routine
    uint8_t base;     // n of BASEn
    uint8_t addend;   // added to BASEn; the sum is stored truncated to 16 bits, low byte first
};

struct RoutineTemplate {
    const char* name;                       // at most 8 characters
    int offset;                             // from the start of the library
    std::span<const uint8_t> bytes;         // the whole routine, padding included
    std::span<const RoutinePatch> patches;  // its address words
};

inline constexpr int kLibraryRoutineCount = 18;

// The routines back to back from library offset 0, ICPF first and COBCHK last.
std::span<const RoutineTemplate> LibraryRoutines();
