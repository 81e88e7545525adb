#include "compiler/startup_stub.h"

#include "app/ladder_app.h"
#include "compiler/page_compiler.h"

namespace {
constexpr std::array<uint8_t, kStubLength> kStub = {
    0xA0, 0x00, 0x00,        //  0 mov al, [run mode]
    0x84, 0xC0,              //  3 test al, al
    0x74, 0x34,              //  5 je 59
    0xB8, 0x00, 0x00,        //  7 mov ax, COBCHK
    0xFF, 0xD0,              // 10 call ax
    0x84, 0xC0,              // 12 test al, al
    0x74, 0x01,              // 14 je 17
    0xCB,                    // 16 retf
    0x31, 0xC0,              // 17 xor ax, ax
    0xA0, 0x00, 0x00,        // 19 mov al, [page]
    0x3D, 0xC8, 0x00,        // 22 cmp ax, 200
    0x7F, 0x2A,              // 25 jg 69
    0xD1, 0xE0,              // 27 shl ax, 1
    0xBB, 0x00, 0x00,        // 29 mov bx, page jump table
    0x90,                    // 32 nop
    0x90,                    // 33 nop
    0x89, 0xC7,              // 34 mov di, ax
    0x2E, 0x8B, 0x01,        // 36 mov ax, cs:[bx + di]
    0xFF, 0xD0,              // 39 call ax
    0xA0, 0x00, 0x00,        // 41 mov al, [status]
    0xA8, 0xFC,              // 44 test al, 0xFC
    0x75, 0x2E,              // 46 jne 94
    0xA0, 0x00, 0x00,        // 48 mov al, [run mode]
    0x84, 0xC0,              // 51 test al, al
    0x74, 0x1A,              // 53 je 81
    0xFE, 0xC8,              // 55 dec al
    0x84, 0xC0,              // 57 test al, al
    0x74, 0x01,              // 59 je 62
    0xCB,                    // 61 retf
    0xB0, 0x01,              // 62 mov al, 1
    0x08, 0x06, 0x00, 0x00,  // 64 or [status], al
    0xCB,                    // 68 retf
    0x30, 0xC0,              // 69 xor al, al
    0xA2, 0x00, 0x00,        // 71 mov [run mode], al
    0xB0, 0x08,              // 74 mov al, 8
    0x08, 0x06, 0x00, 0x00,  // 76 or [status], al
    0xCB,                    // 80 retf
    0xA0, 0x00, 0x00,        // 81 mov al, [status]
    0xA8, 0xFC,              // 84 test al, 0xFC
    0x75, 0x06,              // 86 jne 94
    0xB0, 0x03,              // 88 mov al, 3
    0xA2, 0x00, 0x00,        // 90 mov [status], al
    0xCB,                    // 93 retf
    0x30, 0xC0,              // 94 xor al, al
    0xA2, 0x00, 0x00,        // 96 mov [run mode], al
    0xCB,                    // 99 retf
};

void PutWord(uint8_t* at, int value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
}  // namespace

const std::array<uint8_t, kStubLength>& StartupStubTemplate() { return kStub; }

int ResetImage() {
    theApp.m_PageCode.fill(PageCodeEntry{});
    theApp.m_byImage.fill(0x90);
    uint8_t* image = theApp.m_byImage.data();
    std::copy(kStub.begin(), kStub.end(), image);
    theApp.m_PageCode[0].nLength = kStubLength;
    theApp.m_PageCode[1].nStart = kStubLength;

    const MemoryMap& map = theApp.m_MemoryMap;
    const int runMode = map.BASE13 + 0x11, page = map.BASE13 + 0x12, status = map.BASE13 + 0x16;
    for (int at : {1, 49, 72, 97}) PutWord(image + at, runMode);
    PutWord(image + 20, page);
    for (int at : {42, 66, 78, 82, 91}) PutWord(image + at, status);
    PutWord(image + 30, map.BASE17 - map.BASE15);
    // A missing COBCHK cannot happen after a successful library build; its lookup answer is
    // patched as it comes.
    const int cobchk = RoutineAddress("COBCHK", 6);
    PutWord(image + 8, cobchk < 0 ? 0xFFFF + map.BASE16 : cobchk);
    return kStubLength;
}
