#pragma once
// Runs single runtime-library routines on the simulated card the way page code calls them: the
// built library at BASE16 of the image, the card's data segment, a near call with the inputs in
// registers.

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/ladder_app.h"
#include "support/simulated_card.h"

class LibraryCpu {
public:
    using Regs = CpuRegisters;

    // Takes theApp's library as the last build left it.
    LibraryCpu() {
        std::vector<uint8_t> image(kCardImageSize, 0x90);
        const unsigned base16 = static_cast<unsigned>(theApp.m_MemoryMap.BASE16) & 0xFFFF;
        for (int i = 0; i < theApp.m_nLibraryLength && base16 + i < kCardImageSize; ++i)
            image[base16 + i] = theApp.m_byLibrary[i];
        m_card.loadImage(image);
    }

    void poke8(unsigned at, unsigned value) { m_card.writeByte(static_cast<uint16_t>(at), static_cast<uint8_t>(value)); }
    void poke16(unsigned at, unsigned value) { m_card.writeWord(static_cast<uint16_t>(at), static_cast<uint16_t>(value)); }
    uint8_t peek8(unsigned at) const { return m_card.readByte(static_cast<uint16_t>(at)); }
    uint16_t peek16(unsigned at) const { return m_card.readWord(static_cast<uint16_t>(at)); }

    // Calls the routine named in theApp's directory; false when it is missing or does not
    // return cleanly.
    bool call(const char* name, const Regs& in, Regs* out = nullptr) {
        int offset = -1;
        for (const LibraryEntry& entry : theApp.m_Library)
            if (std::strncmp(entry.szName, name, sizeof entry.szName) == 0) offset = entry.nOffset;
        if (offset < 0) return false;
        const FragmentResult result =
            m_card.callNear(static_cast<uint16_t>((theApp.m_MemoryMap.BASE16 + offset) & 0xFFFF), in);
        if (out) *out = result.regs;
        return result.ok();
    }

private:
    SimulatedCard m_card;
};
