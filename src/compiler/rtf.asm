; Square root routine of the runtime library (directory name "RTF", 128 bytes).
;
; In:  DX:AX signed 32-bit value (DX high), SI row of the element.
; Out: BX = square root of |DX:AX| rounded to the nearest integer; 0 when the row is
;      unpowered, when the value is 0 and when |value| >= 2^30. Nothing in memory is written.
;      All other registers are clobbered.
;
; Newton's method on N = 4|v| gives x = isqrt(N) = floor(2 sqrt|v|); halving x and rounding
; up an odd x then rounds sqrt|v| to nearest. Everything is unsigned: DIV, the borrow of the
; 32-bit subtractions, and the comparisons of the loop.
;
; Assembled by hand with "nasm -f bin rtf.asm -l rtf.lst"; the listing's bytes go into the
; routine table of library_routines.cpp. The word after the first opcode (offset 1) is the
; address of the row power bytes, patched with BASE13 at every library build.

        bits 16
        org 0

rtf:
        mov bx, 0                ; BASE13, patched
        cmp byte [bx + si], 0
        je .zero                 ; row unpowered

        ; v = |DX:AX|
        test dx, dx
        jns .positive
        neg dx
        neg ax
        sbb dx, 0
.positive:
        test dh, 0xC0
        jnz .zero                ; v >= 2^30 (also -2^31, which stays 0x80000000)
        mov cx, dx
        or cx, ax
        jz .zero                 ; v = 0

        ; M = N / 2 = 2v in DI:BP
        shl ax, 1
        rcl dx, 1
        mov di, dx
        mov bp, ax

        ; First estimate 0xC000 >> k, k = leading zero bit pairs of N = 4v. The pairs of N are
        ; those of v shifted by one pair, so count them on DX:AX = 2v shifted once more.
        shl ax, 1
        rcl dx, 1                ; DX:AX = N
        mov bx, 0xC000
.pair:
        test dh, 0xC0
        jnz .newton
        shl ax, 1
        rcl dx, 1
        shl ax, 1
        rcl dx, 1
        shr bx, 1
        jmp .pair

        ; x := x / 2 + M / x until x moves by at most 1. The high word of M stays below x
        ; for every v < 2^30, so DIV cannot overflow; the sum can exceed 16 bits on the first
        ; step from 0xC000 and is held at 0xFFFF, which lies above every root.
.newton:
        mov si, bx
        mov dx, di
        mov ax, bp
        div bx
        shr bx, 1
        add bx, ax
        sbb ax, ax
        or bx, ax                ; 0xFFFF on a carry
        sub si, bx
        inc si
        cmp si, 2
        ja .newton               ; old - new outside -1..1

        ; Correct to isqrt(N): N - x^2 < 0 gives x - 1, 2x < N - x^2 gives x + 1.
        shl bp, 1
        rcl di, 1                ; DI:BP = N
        mov ax, bx
        mul bx                   ; DX:AX = x^2
        sub bp, ax
        sbb di, dx               ; DI:BP = N - x^2, borrow when negative
        jnc .notBelow
        dec bx
        jmp .round
.notBelow:
        mov ax, bx
        xor dx, dx
        shl ax, 1
        rcl dx, 1                ; DX:AX = 2x
        sub ax, bp
        sbb dx, di
        jnc .round
        inc bx

        ; BX = x / 2, plus 1 when x is odd.
.round:
        shr bx, 1
        adc bx, 0
        ret

.zero:
        xor bx, bx
        ret

        times 128 - ($ - $$) db 0x90
