#include "compiler/library_routines.h"

#include <array>
#include <cstddef>

// Each routine is written as a listing: the offset of every instruction, its bytes in hex with
// "w" where an address word goes, and what that word holds. The listings are laid out at compile
// time; a listing whose offsets do not follow each other, whose word markers and addresses do not
// pair up, or whose length differs from the directory does not compile.

namespace {

struct BaseRef {
    int n = 0;  // BASEn; 0 = the line carries no address word
    int add = 0;
};
constexpr BaseRef operator+(BaseRef b, int k) { return {b.n, b.add + k}; }

constexpr BaseRef BASE1{1}, BASE2{2}, BASE3{3}, BASE4{4}, BASE9{9}, BASE10{10}, BASE11{11},
    BASE12{12}, BASE13{13}, BASE18{18}, BASE19{19};

struct Line {
    int off;
    const char* code;
    BaseRef w{};
};

constexpr int kMaxPatches = 16;

template <int N>
struct Routine {
    std::array<uint8_t, N> bytes{};
    std::array<RoutinePatch, kMaxPatches> patches{};
    int patchCount = 0;
};

// A failed check throws during constant evaluation, which the compiler reports as an error.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw "listing: not a hex digit";
}

// Writes one line at `pos` and returns the position after it.
template <int N>
constexpr int Emit(Routine<N>& r, int pos, const Line& line) {
    bool wordSeen = false;
    for (const char* p = line.code; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        if (*p == 'w') {
            if (wordSeen || line.w.n == 0) throw "listing: address word without its address";
            if (pos + 2 > N || r.patchCount == kMaxPatches) throw "listing: word out of range";
            wordSeen = true;
            r.bytes[pos] = 0;
            r.bytes[pos + 1] = 0;
            r.patches[r.patchCount++] = {static_cast<uint16_t>(pos), static_cast<uint8_t>(line.w.n),
                                         static_cast<uint8_t>(line.w.add)};
            pos += 2;
            ++p;
            continue;
        }
        if (pos >= N) throw "listing: byte out of range";
        r.bytes[pos++] = static_cast<uint8_t>(HexDigit(p[0]) * 16 + HexDigit(p[1]));
        p += 2;
    }
    if (line.w.n != 0 && !wordSeen) throw "listing: address without its word";
    return pos;
}

template <int N, std::size_t L>
constexpr Routine<N> Assemble(const Line (&lines)[L]) {
    Routine<N> r;
    int pos = 0;
    for (const Line& line : lines) {
        if (line.off != pos) throw "listing: offset does not follow the previous line";
        pos = Emit(r, pos, line);
    }
    if (pos != N) throw "listing: length differs from the directory";
    return r;
}

// A routine that differs from another in a few places: each change overwrites the bytes at its
// offset, and any address word it overlaps moves with it.
template <int N, std::size_t L>
constexpr Routine<N> Amend(Routine<N> r, const Line (&changes)[L]) {
    for (const Line& change : changes) {
        Routine<N> scratch;
        const int end = Emit(scratch, change.off, change);
        int kept = 0;
        for (int i = 0; i < r.patchCount; ++i) {
            const RoutinePatch p = r.patches[i];
            if (p.offset + 2 <= change.off || p.offset >= end) r.patches[kept++] = p;
        }
        r.patchCount = kept;
        Emit(r, change.off, change);
    }
    return r;
}

// Code of an empty page (and of page 0): stop the program, status 5 "empty page".
constexpr Line kIcpf[] = {
    {0, "30 C0"},                // xor al, al
    {2, "A2 w", BASE13 + 0x11},  // mov byte [BASE13+0x11], al
    {5, "B0 05"},                // mov al, 5
    {7, "A2 w", BASE13 + 0x16},  // mov byte [BASE13+0x16], al
    {10, "C3"},                  // ret
    {11, "90"},                  // nop
};

// Page prologue. AL bit r = row r starts powered; AH nonzero = the page lies inside a master
// control section, which powers nothing while the master control flag is clear.
constexpr Line kPipf[] = {
    {0, "84 E4"},                   // test ah, ah
    {2, "74 0A"},                   // je 14
    {4, "8A 26 w", BASE13 + 0x15},  // mov ah, byte [BASE13+0x15]
    {8, "84 E4"},                   // test ah, ah
    {10, "75 02"},                  // jne 14
    {12, "30 C0"},                  // xor al, al
    {14, "BB w", BASE13},           // mov bx, BASE13
    {17, "B9 07 00"},               // mov cx, 7
    {20, "31 D2"},                  // xor dx, dx
    {22, "42"},                     // inc dx
    {23, "31 FF"},                  // xor di, di
    {25, "D0 E8"},                  // shr al, 1
    {27, "72 04"},                  // jb 33
    {29, "88 31"},                  // mov byte [bx + di], dh
    {31, "73 02"},                  // jae 35
    {33, "88 11"},                  // mov byte [bx + di], dl
    {35, "47"},                     // inc di
    {36, "E2 F3"},                  // loop 25
    {38, "C3"},                     // ret
    {39, "90"},                     // nop
};

// Page epilogue: next page, or back to page 1 after the last one.
constexpr Line kPepf[] = {
    {0, "A0 w", BASE13 + 0x12},      // mov al, byte [BASE13+0x12]
    {3, "3A 06 w", BASE13 + 0x14},   // cmp al, byte [BASE13+0x14]
    {7, "72 02"},                    // jb 11
    {9, "30 C0"},                    // xor al, al
    {11, "FE C0"},                   // inc al
    {13, "A2 w", BASE13 + 0x12},     // mov byte [BASE13+0x12], al
    {16, "C3"},                      // ret
    {17, "90"},                      // nop
};

// On-delay timer. In: AX preset, DX start value, CL time base, DI item - 1, SI row.
constexpr Line kTonf[] = {
    {0, "D1 E7"},           // shl di, 1
    {2, "BB w", BASE11},    // mov bx, BASE11
    {5, "89 01"},           // mov word [bx + di], ax
    {7, "BB w", BASE13},    // mov bx, BASE13
    {10, "8A 00"},          // mov al, byte [bx + si]
    {12, "84 C0"},          // test al, al
    {14, "75 16"},          // jne 38
    {16, "B8 00 01"},       // mov ax, 0x100
    {19, "89 00"},          // mov word [bx + si], ax
    {21, "B8 FE 00"},       // mov ax, 0xFE
    {24, "BB w", BASE10},   // mov bx, BASE10
    {27, "21 01"},          // and word [bx + di], ax
    {29, "89 D0"},          // mov ax, dx
    {31, "BB w", BASE12},   // mov bx, BASE12
    {34, "89 01"},          // mov word [bx + di], ax
    {36, "EB 35"},          // jmp 91
    {38, "BB w", BASE12},   // mov bx, BASE12
    {41, "8B 01"},          // mov ax, word [bx + di]
    {43, "BB w", BASE11},   // mov bx, BASE11
    {46, "3B 01"},          // cmp ax, word [bx + di]
    {48, "7C 12"},          // jl 68
    {50, "B8 01 00"},       // mov ax, 1
    {53, "BB w", BASE13},   // mov bx, BASE13
    {56, "89 00"},          // mov word [bx + si], ax
    {58, "B8 FE 00"},       // mov ax, 0xFE
    {61, "BB w", BASE10},   // mov bx, BASE10
    {64, "21 01"},          // and word [bx + di], ax
    {66, "EB 17"},          // jmp 91
    {68, "BB w", BASE13},   // mov bx, BASE13
    {71, "B8 00 01"},       // mov ax, 0x100
    {74, "89 00"},          // mov word [bx + si], ax
    {76, "B8 01 00"},       // mov ax, 1
    {79, "BB w", BASE10},   // mov bx, BASE10
    {82, "84 C9"},          // test cl, cl
    {84, "74 03"},          // je 89
    {86, "0D 02 00"},       // or ax, 2
    {89, "09 01"},          // or word [bx + di], ax
    {91, "C3"},             // ret
};

// Off-delay timer: the on-delay timer with the input test and the three row words inverted.
constexpr Line kToffChanges[] = {
    {14, "74"},              // je 38
    {16, "B8 01 00"},        // mov ax, 1
    {50, "B8 00 01"},        // mov ax, 0x100
    {68, "B8 01 00"},        // mov ax, 1
    {71, "BB w", BASE13},    // mov bx, BASE13
};

// Single-shot timer, not retriggered while timing.
constexpr Line kTssf[] = {
    {0, "D1 E7"},           // shl di, 1
    {2, "BB w", BASE11},    // mov bx, BASE11
    {5, "89 01"},           // mov word [bx + di], ax
    {7, "BB w", BASE13},    // mov bx, BASE13
    {10, "8B 28"},          // mov bp, word [bx + si]
    {12, "BB w", BASE10},   // mov bx, BASE10
    {15, "D0 E1"},          // shl cl, 1
    {17, "08 09"},          // or byte [bx + di], cl
    {19, "89 E9"},          // mov cx, bp
    {21, "89 C5"},          // mov bp, ax
    {23, "84 C9"},          // test cl, cl
    {25, "74 41"},          // je 92
    {27, "8B 01"},          // mov ax, word [bx + di]
    {29, "A8 04"},          // test al, 4
    {31, "75 14"},          // jne 53
    {33, "A8 01"},          // test al, 1
    {35, "75 0C"},          // jne 49
    {37, "BB w", BASE12},   // mov bx, BASE12
    {40, "89 11"},          // mov word [bx + di], dx
    {42, "BB w", BASE10},   // mov bx, BASE10
    {45, "B1 01"},          // mov cl, 1
    {47, "08 09"},          // or byte [bx + di], cl
    {49, "B1 04"},          // mov cl, 4
    {51, "08 09"},          // or byte [bx + di], cl
    {53, "8B 01"},          // mov ax, word [bx + di]
    {55, "A8 01"},          // test al, 1
    {57, "74 10"},          // je 75
    {59, "BB w", BASE12},   // mov bx, BASE12
    {62, "39 29"},          // cmp word [bx + di], bp
    {64, "7D 09"},          // jge 75
    {66, "B8 01 00"},       // mov ax, 1
    {69, "BB w", BASE13},   // mov bx, BASE13
    {72, "89 00"},          // mov word [bx + si], ax
    {74, "C3"},             // ret
    {75, "B8 FE 00"},       // mov ax, 0xFE
    {78, "BB w", BASE10},   // mov bx, BASE10
    {81, "21 01"},          // and word [bx + di], ax
    {83, "B8 00 01"},       // mov ax, 0x100
    {86, "BB w", BASE13},   // mov bx, BASE13
    {89, "89 00"},          // mov word [bx + si], ax
    {91, "C3"},             // ret
    {92, "B9 FB 00"},       // mov cx, 0xFB
    {95, "21 09"},          // and word [bx + di], cx
    {97, "EB D2"},          // jmp 53
    {99, "90"},             // nop
};

// Retentive timer; row SI+1 is its reset input.
constexpr Line kTrtf[] = {
    {0, "D1 E7"},           // shl di, 1
    {2, "BB w", BASE11},    // mov bx, BASE11
    {5, "89 01"},           // mov word [bx + di], ax
    {7, "BB w", BASE13},    // mov bx, BASE13
    {10, "8B 00"},          // mov ax, word [bx + si]
    {12, "84 E4"},          // test ah, ah
    {14, "74 0E"},          // je 30
    {16, "B8 00 01"},       // mov ax, 0x100
    {19, "89 00"},          // mov word [bx + si], ax
    {21, "89 D0"},          // mov ax, dx
    {23, "BB w", BASE12},   // mov bx, BASE12
    {26, "89 01"},          // mov word [bx + di], ax
    {28, "EB 48"},          // jmp 102
    {30, "84 C0"},          // test al, al
    {32, "75 0F"},          // jne 49
    {34, "B8 00 01"},       // mov ax, 0x100
    {37, "89 00"},          // mov word [bx + si], ax
    {39, "B8 FE 00"},       // mov ax, 0xFE
    {42, "BB w", BASE10},   // mov bx, BASE10
    {45, "21 01"},          // and word [bx + di], ax
    {47, "EB 35"},          // jmp 102
    {49, "BB w", BASE12},   // mov bx, BASE12
    {52, "8B 01"},          // mov ax, word [bx + di]
    {54, "BB w", BASE11},   // mov bx, BASE11
    {57, "3B 01"},          // cmp ax, word [bx + di]
    {59, "7C 12"},          // jl 79
    {61, "B8 01 00"},       // mov ax, 1
    {64, "BB w", BASE13},   // mov bx, BASE13
    {67, "89 00"},          // mov word [bx + si], ax
    {69, "B8 FE 00"},       // mov ax, 0xFE
    {72, "BB w", BASE10},   // mov bx, BASE10
    {75, "21 01"},          // and word [bx + di], ax
    {77, "EB 17"},          // jmp 102
    {79, "B8 00 01"},       // mov ax, 0x100
    {82, "BB w", BASE13},   // mov bx, BASE13
    {85, "89 00"},          // mov word [bx + si], ax
    {87, "B8 01 00"},       // mov ax, 1
    {90, "BB w", BASE10},   // mov bx, BASE10
    {93, "84 C9"},          // test cl, cl
    {95, "74 03"},          // je 100
    {97, "0D 02 00"},       // or ax, 2
    {100, "09 01"},         // or word [bx + di], ax
    {102, "C3"},            // ret
    {103, "90"},            // nop
};

// Up counter. In: AX preset, DX start value, DI item - 1, SI row; row SI+1 is the reset.
constexpr Line kUctf[] = {
    {0, "D1 E7"},           // shl di, 1
    {2, "BB w", BASE11},    // mov bx, BASE11
    {5, "89 01"},           // mov word [bx + di], ax
    {7, "BB w", BASE13},    // mov bx, BASE13
    {10, "8B 00"},          // mov ax, word [bx + si]
    {12, "84 E4"},          // test ah, ah
    {14, "74 15"},          // je 37
    {16, "31 C0"},          // xor ax, ax
    {18, "89 00"},          // mov word [bx + si], ax
    {20, "89 D0"},          // mov ax, dx
    {22, "BB w", BASE12},   // mov bx, BASE12
    {25, "89 01"},          // mov word [bx + di], ax
    {27, "B8 F7 00"},       // mov ax, 0xF7
    {30, "BB w", BASE10},   // mov bx, BASE10
    {33, "21 01"},          // and word [bx + di], ax
    {35, "EB 5B"},          // jmp 128
    {37, "84 C0"},          // test al, al
    {39, "75 0A"},          // jne 51
    {41, "B8 FB 00"},       // mov ax, 0xFB
    {44, "BB w", BASE10},   // mov bx, BASE10
    {47, "21 01"},          // and word [bx + di], ax
    {49, "EB 29"},          // jmp 92
    {51, "BB w", BASE10},   // mov bx, BASE10
    {54, "8B 01"},          // mov ax, word [bx + di]
    {56, "A8 04"},          // test al, 4
    {58, "75 20"},          // jne 92
    {60, "0C 04"},          // or al, 4
    {62, "89 01"},          // mov word [bx + di], ax
    {64, "BB w", BASE12},   // mov bx, BASE12
    {67, "8B 11"},          // mov dx, word [bx + di]
    {69, "42"},             // inc dx
    {70, "89 11"},          // mov word [bx + di], dx
    {72, "30 C9"},          // xor cl, cl
    {74, "81 FA 0F 27"},    // cmp dx, 0x270F
    {78, "76 0C"},          // jbe 92
    {80, "31 D2"},          // xor dx, dx
    {82, "89 11"},          // mov word [bx + di], dx
    {84, "BB w", BASE10},   // mov bx, BASE10
    {87, "B8 08 00"},       // mov ax, 8
    {90, "09 01"},          // or word [bx + di], ax
    {92, "BB w", BASE10},   // mov bx, BASE10
    {95, "8B 01"},          // mov ax, word [bx + di]
    {97, "A8 08"},          // test al, 8
    {99, "75 1C"},          // jne 129
    {101, "BB w", BASE13},  // mov bx, BASE13
    {104, "88 48 01"},      // mov byte [bx + si + 1], cl
    {107, "31 C9"},         // xor cx, cx
    {109, "BB w", BASE12},  // mov bx, BASE12
    {112, "8B 01"},         // mov ax, word [bx + di]
    {114, "BB w", BASE11},  // mov bx, BASE11
    {117, "3B 01"},         // cmp ax, word [bx + di]
    {119, "7C 02"},         // jl 123
    {121, "41"},            // inc cx
    {122, "90"},            // nop
    {123, "BB w", BASE13},  // mov bx, BASE13
    {126, "89 08"},         // mov word [bx + si], cx
    {128, "C3"},            // ret
    {129, "BB w", BASE13},  // mov bx, BASE13
    {132, "B8 01 01"},      // mov ax, 0x101
    {135, "89 00"},         // mov word [bx + si], ax
    {137, "C3"},            // ret
};

// Down counter, same interface as the up counter.
constexpr Line kDctf[] = {
    {0, "D1 E7"},           // shl di, 1
    {2, "BB w", BASE11},    // mov bx, BASE11
    {5, "89 01"},           // mov word [bx + di], ax
    {7, "BB w", BASE13},    // mov bx, BASE13
    {10, "8B 00"},          // mov ax, word [bx + si]
    {12, "84 E4"},          // test ah, ah
    {14, "74 15"},          // je 37
    {16, "31 C0"},          // xor ax, ax
    {18, "89 00"},          // mov word [bx + si], ax
    {20, "89 D0"},          // mov ax, dx
    {22, "BB w", BASE12},   // mov bx, BASE12
    {25, "89 01"},          // mov word [bx + di], ax
    {27, "B8 F7 00"},       // mov ax, 0xF7
    {30, "BB w", BASE10},   // mov bx, BASE10
    {33, "21 01"},          // and word [bx + di], ax
    {35, "EB 59"},          // jmp 126
    {37, "84 C0"},          // test al, al
    {39, "75 0A"},          // jne 51
    {41, "B8 FB 00"},       // mov ax, 0xFB
    {44, "BB w", BASE10},   // mov bx, BASE10
    {47, "21 01"},          // and word [bx + di], ax
    {49, "EB 25"},          // jmp 88
    {51, "BB w", BASE10},   // mov bx, BASE10
    {54, "8B 01"},          // mov ax, word [bx + di]
    {56, "A8 04"},          // test al, 4
    {58, "75 1C"},          // jne 88
    {60, "0C 04"},          // or al, 4
    {62, "89 01"},          // mov word [bx + di], ax
    {64, "BB w", BASE12},   // mov bx, BASE12
    {67, "8B 11"},          // mov dx, word [bx + di]
    {69, "4A"},             // dec dx
    {70, "79 0E"},          // jns 86
    {72, "BA 0F 27"},       // mov dx, 0x270F
    {75, "BB w", BASE10},   // mov bx, BASE10
    {78, "B8 08 00"},       // mov ax, 8
    {81, "09 01"},          // or word [bx + di], ax
    {83, "BB w", BASE12},   // mov bx, BASE12
    {86, "89 11"},          // mov word [bx + di], dx
    {88, "BB w", BASE10},   // mov bx, BASE10
    {91, "8B 01"},          // mov ax, word [bx + di]
    {93, "A8 08"},          // test al, 8
    {95, "75 15"},          // jne 118
    {97, "31 C9"},          // xor cx, cx
    {99, "BB w", BASE12},   // mov bx, BASE12
    {102, "8B 01"},         // mov ax, word [bx + di]
    {104, "BB w", BASE11},  // mov bx, BASE11
    {107, "3B 01"},         // cmp ax, word [bx + di]
    {109, "7C 01"},         // jl 112
    {111, "41"},            // inc cx
    {112, "BB w", BASE13},  // mov bx, BASE13
    {115, "89 08"},         // mov word [bx + si], cx
    {117, "C3"},            // ret
    {118, "BB w", BASE13},  // mov bx, BASE13
    {121, "B8 00 01"},      // mov ax, 0x100
    {124, "89 00"},         // mov word [bx + si], ax
    {126, "C3"},            // ret
    {127, "90"},            // nop
};

// Three-way signed compare of BP with CX; SI is the row of the first output.
constexpr Line kCmpf[] = {
    {0, "89 F7"},         // mov di, si
    {2, "47"},            // inc di
    {3, "BB w", BASE13},  // mov bx, BASE13
    {6, "31 D2"},         // xor dx, dx
    {8, "89 11"},         // mov word [bx + di], dx
    {10, "8A 00"},        // mov al, byte [bx + si]
    {12, "84 C0"},        // test al, al
    {14, "74 15"},        // je 37
    {16, "88 10"},        // mov byte [bx + si], dl
    {18, "FE C2"},        // inc dl
    {20, "89 E8"},        // mov ax, bp
    {22, "39 C8"},        // cmp ax, cx
    {24, "7D 04"},        // jge 30
    {26, "47"},           // inc di
    {27, "88 11"},        // mov byte [bx + di], dl
    {29, "C3"},           // ret
    {30, "74 03"},        // je 35
    {32, "88 11"},        // mov byte [bx + di], dl
    {34, "C3"},           // ret
    {35, "88 10"},        // mov byte [bx + si], dl
    {37, "C3"},           // ret
};

// DX to packed BCD in DX (four low digits) and AX (ten-thousands).
constexpr Line kBcd1f[] = {
    {0, "B9 10 00"},  // mov cx, 0x10
    {3, "89 D3"},     // mov bx, dx
    {5, "31 D2"},     // xor dx, dx
    {7, "31 C0"},     // xor ax, ax
    {9, "88 D0"},     // mov al, dl
    {11, "D1 E3"},    // shl bx, 1
    {13, "10 C0"},    // adc al, al
    {15, "27"},       // daa
    {16, "88 C2"},    // mov dl, al
    {18, "88 F0"},    // mov al, dh
    {20, "10 C0"},    // adc al, al
    {22, "27"},       // daa
    {23, "88 C6"},    // mov dh, al
    {25, "10 E4"},    // adc ah, ah
    {27, "E2 EC"},    // loop 9
    {29, "88 E0"},    // mov al, ah
    {31, "30 E4"},    // xor ah, ah
    {33, "C3"},       // ret
};

// DX:DI to packed BCD in DX (digits 1-4), BX (5-8) and AL (9-10).
constexpr Line kBcd2f[] = {
    {0, "B9 20 00"},  // mov cx, 0x20
    {3, "89 D6"},     // mov si, dx
    {5, "31 D2"},     // xor dx, dx
    {7, "31 DB"},     // xor bx, bx
    {9, "31 C0"},     // xor ax, ax
    {11, "88 D0"},    // mov al, dl
    {13, "D1 E7"},    // shl di, 1
    {15, "D1 D6"},    // rcl si, 1
    {17, "10 C0"},    // adc al, al
    {19, "27"},       // daa
    {20, "88 C2"},    // mov dl, al
    {22, "88 F0"},    // mov al, dh
    {24, "10 C0"},    // adc al, al
    {26, "27"},       // daa
    {27, "88 C6"},    // mov dh, al
    {29, "88 D8"},    // mov al, bl
    {31, "10 C0"},    // adc al, al
    {33, "27"},       // daa
    {34, "88 C3"},    // mov bl, al
    {36, "88 F8"},    // mov al, bh
    {38, "10 C0"},    // adc al, al
    {40, "27"},       // daa
    {41, "88 C7"},    // mov bh, al
    {43, "88 E0"},    // mov al, ah
    {45, "10 C0"},    // adc al, al
    {47, "27"},       // daa
    {48, "88 C4"},    // mov ah, al
    {50, "E2 D7"},    // loop 11
    {52, "88 E0"},    // mov al, ah
    {54, "30 E4"},    // xor ah, ah
    {56, "C3"},       // ret
    {57, "90"},       // nop
};

// Four packed BCD digits in SI to their value in AX.
constexpr Line kBinf[] = {
    {0, "31 C0"},     // xor ax, ax
    {2, "B3 04"},     // mov bl, 4
    {4, "31 FF"},     // xor di, di
    {6, "B9 04 00"},  // mov cx, 4
    {9, "D1 E6"},     // shl si, 1
    {11, "D1 D7"},    // rcl di, 1
    {13, "E2 FA"},    // loop 9
    {15, "01 F8"},    // add ax, di
    {17, "FE CB"},    // dec bl
    {19, "84 DB"},    // test bl, bl
    {21, "74 07"},    // je 30
    {23, "BA 0A 00"}, // mov dx, 0xA
    {26, "F7 E2"},    // mul dx
    {28, "EB E6"},    // jmp 4
    {30, "C3"},       // ret
    {31, "90"},       // nop
};

// Square root. In: DX:AX signed value (DX high), SI row. Out: BX the root of |DX:AX| rounded to
// nearest, 0 for an unpowered row, for 0 and for |DX:AX| >= 2^30. Written by us; its source is
// rtf.asm beside this file, assembled by hand with nasm (this table holds the listing).
constexpr Line kRtf[] = {
    {0, "BB w", BASE13}, // mov bx, BASE13
    {3, "80 38 00"},     // cmp byte [bx + si], 0
    {6, "74 74"},        // je 124
    {8, "85 D2"},        // test dx, dx
    {10, "79 07"},       // jns 19
    {12, "F7 DA"},       // neg dx
    {14, "F7 D8"},       // neg ax
    {16, "83 DA 00"},    // sbb dx, 0
    {19, "F6 C6 C0"},    // test dh, 0xC0
    {22, "75 64"},       // jnz 124
    {24, "89 D1"},       // mov cx, dx
    {26, "09 C1"},       // or cx, ax
    {28, "74 5E"},       // jz 124
    {30, "D1 E0"},       // shl ax, 1
    {32, "D1 D2"},       // rcl dx, 1
    {34, "89 D7"},       // mov di, dx
    {36, "89 C5"},       // mov bp, ax
    {38, "D1 E0"},       // shl ax, 1
    {40, "D1 D2"},       // rcl dx, 1
    {42, "BB 00 C0"},    // mov bx, 0xC000
    {45, "F6 C6 C0"},    // test dh, 0xC0
    {48, "75 0C"},       // jnz 62
    {50, "D1 E0"},       // shl ax, 1
    {52, "D1 D2"},       // rcl dx, 1
    {54, "D1 E0"},       // shl ax, 1
    {56, "D1 D2"},       // rcl dx, 1
    {58, "D1 EB"},       // shr bx, 1
    {60, "EB EF"},       // jmp 45
    {62, "89 DE"},       // mov si, bx
    {64, "89 FA"},       // mov dx, di
    {66, "89 E8"},       // mov ax, bp
    {68, "F7 F3"},       // div bx
    {70, "D1 EB"},       // shr bx, 1
    {72, "01 C3"},       // add bx, ax
    {74, "19 C0"},       // sbb ax, ax
    {76, "09 C3"},       // or bx, ax
    {78, "29 DE"},       // sub si, bx
    {80, "46"},          // inc si
    {81, "83 FE 02"},    // cmp si, 2
    {84, "77 E8"},       // ja 62
    {86, "D1 E5"},       // shl bp, 1
    {88, "D1 D7"},       // rcl di, 1
    {90, "89 D8"},       // mov ax, bx
    {92, "F7 E3"},       // mul bx
    {94, "29 C5"},       // sub bp, ax
    {96, "19 D7"},       // sbb di, dx
    {98, "73 03"},       // jnc 103
    {100, "4B"},         // dec bx
    {101, "EB 0F"},      // jmp 118
    {103, "89 D8"},      // mov ax, bx
    {105, "31 D2"},      // xor dx, dx
    {107, "D1 E0"},      // shl ax, 1
    {109, "D1 D2"},      // rcl dx, 1
    {111, "29 E8"},      // sub ax, bp
    {113, "19 FA"},      // sbb dx, di
    {115, "73 01"},      // jnc 118
    {117, "43"},         // inc bx
    {118, "D1 EB"},      // shr bx, 1
    {120, "83 D3 00"},   // adc bx, 0
    {123, "C3"},         // ret
    {124, "31 DB"},      // xor bx, bx
    {126, "C3"},         // ret
    {127, "90"},         // nop
};

// End of scan: latch the DI, DO and coil images as the previous scan's.
constexpr Line kEndf[] = {
    {0, "8C D8"},          // mov ax, ds
    {2, "8E C0"},          // mov es, ax
    {4, "BE w", BASE2},    // mov si, BASE2
    {7, "BF w", BASE1},    // mov di, BASE1
    {10, "B9 08 00"},      // mov cx, 8
    {13, "F2 A5"},         // rep movsw (prefix F2)
    {15, "BE w", BASE4},   // mov si, BASE4
    {18, "BF w", BASE3},   // mov di, BASE3
    {21, "B9 08 00"},      // mov cx, 8
    {24, "F2 A5"},         // rep movsw (prefix F2)
    {26, "BE w", BASE19},  // mov si, BASE19
    {29, "BF w", BASE18},  // mov di, BASE18
    {32, "B9 10 00"},      // mov cx, 0x10
    {35, "F2 A5"},         // rep movsw (prefix F2)
    {37, "C3"},            // ret
};

// Coil on a DO point. In: BX row power byte, DI/SI the coil's byte in the current/previous
// coil table, DL its bit, DH NOT DL, BP the value queued on a rising edge.
constexpr Line kCof[] = {
    {0, "8A 05"},                   // mov al, byte [di]
    {2, "08 D0"},                   // or al, dl
    {4, "8A 0F"},                   // mov cl, byte [bx]
    {6, "84 C9"},                   // test cl, cl
    {8, "74 02"},                   // je 12
    {10, "20 F0"},                  // and al, dh
    {12, "88 05"},                  // mov byte [di], al
    {14, "8A 04"},                  // mov al, byte [si]
    {16, "84 C2"},                  // test dl, al
    {18, "74 40"},                  // je 84
    {20, "8A 05"},                  // mov al, byte [di]
    {22, "84 C2"},                  // test dl, al
    {24, "75 3A"},                  // jne 84
    {26, "8A 07"},                  // mov al, byte [bx]
    {28, "84 C0"},                  // test al, al
    {30, "74 34"},                  // je 84
    {32, "BB w", BASE9},            // mov bx, BASE9
    {35, "8B 07"},                  // mov ax, word [bx]
    {37, "38 C4"},                  // cmp ah, al
    {39, "75 07"},                  // jne 48
    {41, "8A 4F 02"},               // mov cl, byte [bx + 2]
    {44, "84 C9"},                  // test cl, cl
    {46, "75 1D"},                  // jne 77
    {48, "88 E0"},                  // mov al, ah
    {50, "30 E4"},                  // xor ah, ah
    {52, "89 C7"},                  // mov di, ax
    {54, "D1 E7"},                  // shl di, 1
    {56, "89 69 03"},               // mov word [bx + di + 3], bp
    {59, "FE C0"},                  // inc al
    {61, "3C 1E"},                  // cmp al, 0x1E
    {63, "7C 09"},                  // jl 74
    {65, "30 C9"},                  // xor cl, cl
    {67, "FE C1"},                  // inc cl
    {69, "88 4F 02"},               // mov byte [bx + 2], cl
    {72, "30 C0"},                  // xor al, al
    {74, "88 47 01"},               // mov byte [bx + 1], al
    {77, "C3"},                     // ret
    {78, "B0 20"},                  // mov al, 0x20
    {80, "08 06 w", BASE13 + 0x16}, // or byte [BASE13+0x16], al
    {84, "C3"},                     // ret
    {85, "90"},                     // nop
};

// Branch junction. AH bit r = row r feeds it, AL bit r = row r leaves it.
constexpr Line kBrnhf[] = {
    {0, "31 F6"},          // xor si, si
    {2, "30 C9"},          // xor cl, cl
    {4, "BB w", BASE13},   // mov bx, BASE13
    {7, "46"},             // inc si
    {8, "83 FE 07"},       // cmp si, 7
    {11, "7F 13"},         // jg 32
    {13, "D0 EC"},         // shr ah, 1
    {15, "73 F6"},         // jae 7
    {17, "89 F7"},         // mov di, si
    {19, "4F"},            // dec di
    {20, "8A 29"},         // mov ch, byte [bx + di]
    {22, "88 09"},         // mov byte [bx + di], cl
    {24, "84 ED"},         // test ch, ch
    {26, "74 EB"},         // je 7
    {28, "B1 01"},         // mov cl, 1
    {30, "EB 02"},         // jmp 34
    {32, "30 C9"},         // xor cl, cl
    {34, "31 F6"},         // xor si, si
    {36, "46"},            // inc si
    {37, "83 FE 07"},      // cmp si, 7
    {40, "7F 0B"},         // jg 53
    {42, "D0 E8"},         // shr al, 1
    {44, "73 F6"},         // jae 36
    {46, "89 F7"},         // mov di, si
    {48, "4F"},            // dec di
    {49, "88 09"},         // mov byte [bx + di], cl
    {51, "EB EF"},         // jmp 36
    {53, "C3"},            // ret
};

// Before every scan: AL = 1 and status bit 0x20 while the output event queue is full.
constexpr Line kCobchk[] = {
    {0, "BB w", BASE9},             // mov bx, BASE9
    {3, "8B 07"},                   // mov ax, word [bx]
    {5, "38 C4"},                   // cmp ah, al
    {7, "75 10"},                   // jne 25
    {9, "8A 4F 02"},                // mov cl, byte [bx + 2]
    {12, "84 C9"},                  // test cl, cl
    {14, "74 09"},                  // je 25
    {16, "B0 20"},                  // mov al, 0x20
    {18, "08 06 w", BASE13 + 0x16}, // or byte [BASE13+0x16], al
    {22, "B0 01"},                  // mov al, 1
    {24, "C3"},                     // ret
    {25, "B0 DF"},                  // mov al, 0xDF
    {27, "20 06 w", BASE13 + 0x16}, // and byte [BASE13+0x16], al
    {31, "30 C0"},                  // xor al, al
    {33, "C3"},                     // ret
};

constexpr auto kICPF = Assemble<12>(kIcpf);
constexpr auto kPIPF = Assemble<40>(kPipf);
constexpr auto kPEPF = Assemble<18>(kPepf);
constexpr auto kTONF = Assemble<92>(kTonf);
constexpr auto kTOFF = Amend(kTONF, kToffChanges);
constexpr auto kTSSF = Assemble<100>(kTssf);
constexpr auto kTRTF = Assemble<104>(kTrtf);
constexpr auto kUCTF = Assemble<138>(kUctf);
constexpr auto kDCTF = Assemble<128>(kDctf);
constexpr auto kCMPF = Assemble<38>(kCmpf);
constexpr auto kBCD1F = Assemble<34>(kBcd1f);
constexpr auto kBCD2F = Assemble<58>(kBcd2f);
constexpr auto kBINF = Assemble<32>(kBinf);
constexpr auto kRTF = Assemble<128>(kRtf);
constexpr auto kENDF = Assemble<38>(kEndf);
constexpr auto kCOF = Assemble<86>(kCof);
constexpr auto kBRNHF = Assemble<54>(kBrnhf);
constexpr auto kCOBCHK = Assemble<34>(kCobchk);

template <int N>
constexpr RoutineTemplate Entry(const char* name, int offset, const Routine<N>& r) {
    return {name, offset, std::span<const uint8_t>(r.bytes),
            std::span<const RoutinePatch>(r.patches.data(), static_cast<std::size_t>(r.patchCount))};
}

constexpr RoutineTemplate kRoutines[kLibraryRoutineCount] = {
    Entry("ICPF", 0, kICPF),       Entry("PIPF", 12, kPIPF),     Entry("PEPF", 52, kPEPF),
    Entry("TONF", 70, kTONF),      Entry("TOFF", 162, kTOFF),    Entry("TSSF", 254, kTSSF),
    Entry("TRTF", 354, kTRTF),     Entry("UCTF", 458, kUCTF),    Entry("DCTF", 596, kDCTF),
    Entry("CMPF", 724, kCMPF),     Entry("BCD1F", 762, kBCD1F),  Entry("BCD2F", 796, kBCD2F),
    Entry("BINF", 854, kBINF),     Entry("RTF", 886, kRTF),      Entry("ENDF", 1014, kENDF),
    Entry("COF", 1052, kCOF),      Entry("BRNHF", 1138, kBRNHF), Entry("COBCHK", 1192, kCOBCHK),
};

constexpr bool BackToBack() {
    int next = 0;
    for (const RoutineTemplate& r : kRoutines) {
        if (r.offset != next) return false;
        next += static_cast<int>(r.bytes.size());
    }
    return next == 1226;
}
static_assert(BackToBack(), "routines must lie back to back and fill 1226 bytes");

constexpr int PatchCount() {
    int n = 0;
    for (const RoutineTemplate& r : kRoutines) n += static_cast<int>(r.patches.size());
    return n;
}
static_assert(PatchCount() == 88, "address words of the library");

}  // namespace

std::span<const RoutineTemplate> LibraryRoutines() { return kRoutines; }
