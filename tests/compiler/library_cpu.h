#pragma once
// Runs single runtime-library routines on an emulated 8086 the way page code calls them: the
// built library at BASE16 of its code segment, a separate 64 KiB data segment, a near call with
// the inputs in registers, and a return address that halts the emulator.

#include <x86emu.h>

#include <cstdint>
#include <cstring>

#include "app/ladder_app.h"

class LibraryCpu {
public:
    struct Regs {
        uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0;
    };

    // Takes theApp's library as the last build left it.
    LibraryCpu() : emu_(x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RWX)) {
        const unsigned base16 = static_cast<unsigned>(theApp.m_MemoryMap.BASE16) & 0xFFFF;
        for (int i = 0; i < theApp.m_nLibraryLength; ++i)
            x86emu_write_byte(emu_, kCode + ((base16 + i) & 0xFFFF), theApp.m_byLibrary[i]);
        x86emu_write_byte(emu_, kCode + kHaltAt, 0xF4);
        for (unsigned i = 0; i < 0x10000; ++i) x86emu_write_byte(emu_, kData + i, 0);
    }
    ~LibraryCpu() { x86emu_done(emu_); }
    LibraryCpu(const LibraryCpu&) = delete;
    LibraryCpu& operator=(const LibraryCpu&) = delete;

    void poke8(unsigned at, unsigned value) { x86emu_write_byte(emu_, kData + (at & 0xFFFF), value); }
    void poke16(unsigned at, unsigned value) {
        poke8(at, value & 0xFF);
        poke8(at + 1, (value >> 8) & 0xFF);
    }
    uint8_t peek8(unsigned at) { return static_cast<uint8_t>(x86emu_read_byte(emu_, kData + (at & 0xFFFF))); }
    uint16_t peek16(unsigned at) { return static_cast<uint16_t>(peek8(at) | peek8(at + 1) << 8); }

    // Calls the routine named in theApp's directory; false when it is missing or does not
    // return within a generous number of instructions.
    bool call(const char* name, const Regs& in, Regs* out = nullptr) {
        int offset = -1;
        for (const LibraryEntry& entry : theApp.m_Library)
            if (std::strncmp(entry.szName, name, sizeof entry.szName) == 0) offset = entry.nOffset;
        if (offset < 0) return false;

        auto& x = emu_->x86;
        x86emu_set_seg_register(emu_, x.R_CS_SEL, kCode >> 4);
        x86emu_set_seg_register(emu_, x.R_DS_SEL, kData >> 4);
        x86emu_set_seg_register(emu_, x.R_ES_SEL, kExtra >> 4);  // ENDF must set ES itself
        x86emu_set_seg_register(emu_, x.R_SS_SEL, kStack >> 4);
        x.R_SP = 0xFFFC;
        x86emu_write_byte(emu_, kStack + 0xFFFC, kHaltAt & 0xFF);
        x86emu_write_byte(emu_, kStack + 0xFFFD, kHaltAt >> 8);
        x.R_IP = static_cast<uint16_t>((theApp.m_MemoryMap.BASE16 + offset) & 0xFFFF);
        x.R_FLG = 0x0002;
        x.R_AX = in.ax;
        x.R_BX = in.bx;
        x.R_CX = in.cx;
        x.R_DX = in.dx;
        x.R_SI = in.si;
        x.R_DI = in.di;
        x.R_BP = in.bp;
        emu_->max_instr = x.R_TSC + 100000;
        x86emu_run(emu_, X86EMU_RUN_MAX_INSTR);
        if (out) *out = {static_cast<uint16_t>(x.R_AX), static_cast<uint16_t>(x.R_BX),
                         static_cast<uint16_t>(x.R_CX), static_cast<uint16_t>(x.R_DX),
                         static_cast<uint16_t>(x.R_SI), static_cast<uint16_t>(x.R_DI),
                         static_cast<uint16_t>(x.R_BP)};
        return x.R_IP == kHaltAt + 1 && x.R_SP == 0xFFFE;
    }

private:
    static constexpr unsigned kCode = 0x10000;
    static constexpr unsigned kData = 0x20000;
    static constexpr unsigned kExtra = 0x40000;
    static constexpr unsigned kStack = 0x50000;
    static constexpr unsigned kHaltAt = 0xFFF0;  // above any library a test builds
    x86emu_t* emu_;
};
