/*
 * Gives access to the BASEn fields by number, through one table that both accessors and Defaults
 * share.
 */
#include "compiler/memory_map.h"

namespace {
// Entry n-1 is BASEn. The table is needed because BASE18 and BASE19 are declared before BASE5, so
// declaration order is not numeric.
int MemoryMap::* const kByNumber[kMemoryMapCount] = {
    &MemoryMap::BASE1,  &MemoryMap::BASE2,  &MemoryMap::BASE3,  &MemoryMap::BASE4,
    &MemoryMap::BASE5,  &MemoryMap::BASE6,  &MemoryMap::BASE7,  &MemoryMap::BASE8,
    &MemoryMap::BASE9,  &MemoryMap::BASE10, &MemoryMap::BASE11, &MemoryMap::BASE12,
    &MemoryMap::BASE13, &MemoryMap::BASE14, &MemoryMap::BASE15, &MemoryMap::BASE16,
    &MemoryMap::BASE17, &MemoryMap::BASE18, &MemoryMap::BASE19};
int g_scratch = 0;
}  // namespace

int& MemoryMap::base(int n) {
    if (n < 1 || n > kMemoryMapCount) {
        // Zeroed on every bad number, so an earlier write through the reference does not show.
        g_scratch = 0;
        return g_scratch;
    }
    return this->*kByNumber[n - 1];
}

int MemoryMap::base(int n) const {
    if (n < 1 || n > kMemoryMapCount) return 0;
    return this->*kByNumber[n - 1];
}

MemoryMap MemoryMap::Defaults() {
    MemoryMap map;
    for (int n = 1; n <= kMemoryMapCount; ++n) map.base(n) = kDefaultBaseAddress[n - 1];
    return map;
}
