#include "compiler/runtime_library.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/ladder_app.h"
#include "compiler/library_routines.h"

static_assert(kLibraryRoutineCount <= kLibraryEntries);
static_assert(kRuntimeLibraryLength <= kLibrarySize);

int BuildRuntimeLibrary() {
    const MemoryMap& map = theApp.m_MemoryMap;
    ClearRuntimeLibrary();

    // The templates stay as they are; each copy is patched on its way into the buffer, so a
    // build never sees the words of the one before.
    int index = 0;
    for (const RoutineTemplate& routine : LibraryRoutines()) {
        uint8_t* at = theApp.m_byLibrary.data() + routine.offset;
        std::copy(routine.bytes.begin(), routine.bytes.end(), at);
        for (const RoutinePatch& patch : routine.patches) {
            // Unsigned, so any stored int wraps to its low 16 bits instead of overflowing.
            const auto value =
                static_cast<uint16_t>(static_cast<unsigned>(map.base(patch.base)) + patch.addend);
            at[patch.offset] = static_cast<uint8_t>(value & 0xFF);
            at[patch.offset + 1] = static_cast<uint8_t>(value >> 8);
        }
        LibraryEntry& entry = theApp.m_Library[index++];
        std::memcpy(entry.szName, routine.name, std::min(std::strlen(routine.name), sizeof entry.szName));
        entry.nOffset = routine.offset;
        entry.nLength = static_cast<int>(routine.bytes.size());
    }
    theApp.m_nLibraryLength = kRuntimeLibraryLength;

    // Only the low 16 bits of a base address are an address.
    const int room = (map.BASE17 & 0xFFFF) - (map.BASE16 & 0xFFFF);
    return room < kRuntimeLibraryLength ? kRuntimeLibraryNoRoom : kRuntimeLibraryLength;
}
