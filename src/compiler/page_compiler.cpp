/*
 * Generates the 8086 code of one page. CompilePage writes the prologue call, then takes the
 * columns left to right, with BranchPass and then ElementPass appending to the same PageWriter,
 * and closes with the epilogue. RoutineAddress supplies the call targets, so a routine missing
 * from the directory ends the compilation. The m_bRowCleared flags carry each row's state from one
 * column to the next. Page.m_bInMCS is read here and set by CheckMasterControl, which therefore
 * has to run first.
 */
#include "compiler/page_compiler.h"

#include <cstring>

#include "app/ladder_app.h"
#include "model/element_kinds.h"
#include "model/lad_page.h"
#include "model/structural_cells.h"

namespace {
void PutWord(uint8_t* at, int value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// mov ax, mask / mov bx, routine / call bx
void PutMaskCall(uint8_t* at, int mask, int routine) {
    at[0] = 0xB8;
    PutWord(at + 1, mask);
    at[3] = 0xBB;
    PutWord(at + 4, routine);
    at[6] = 0xFF;
    at[7] = 0xD3;
}

// A page never holds more than seven rungs; the row tables are sized for that.
int RowsOf(const CLadPage& page) { return page.RungCount() < CLadPage::kRows ? page.RungCount() : CLadPage::kRows; }

// A missing rung or cell gives type 0, which matches no branch rule.
int CellType(const CLadPage& page, int column, int row) {
    const CLadRung* rung = page.GetRung(row);
    const CBasicElm* cell = rung ? rung->GetCell(column) : nullptr;
    return cell ? cell->m_nType : 0;
}

// How a cell takes part in a column's branch groups.
struct BranchRule {
    int type;
    bool needsOpen;   // allowed only inside a group (it connects upwards)
    int inputBit;     // 0x100 << row
    int outputBit;    // 1 << row
    bool openAfter;   // the group goes on below the cell
};

// The bit columns hold only 0 or 1 here; BranchPass shifts the real bit into place by row. Type
// 13205 contributes nothing to a mask but still may not stand inside an open group.
constexpr BranchRule kBranchRules[] = {
    {13205, false, 0, 0, false}, {13209, false, 1, 0, true}, {13212, false, 0, 1, true},
    {13213, false, 1, 1, true},  {13210, true, 0, 0, true},  {13211, true, 1, 0, true},
    {13214, true, 0, 1, true},   {13215, true, 1, 1, true},  {13203, true, 1, 0, false},
    {13206, true, 0, 1, false},  {13207, true, 1, 1, false},
};

const BranchRule* FindBranchRule(int type) {
    for (const BranchRule& rule : kBranchRules)
        if (rule.type == type) return &rule;
    return nullptr;
}

struct PageWriter {
    uint8_t* buf;
    int capacity;
    int length = 0;
    bool fits(int n) const { return length + n <= capacity; }
};

// Follows one column downwards and emits one BRNHF call per closed group. Inputs collect in bits 8
// to 14 and outputs in bits 0 to 6. For example, 13209 in row 0 and 13206 in row 1 give 0x100 |
// 0x02 = 0x102.
int BranchPass(const CLadPage& page, int column, PageWriter& out) {
    bool open = false;
    int mask = 0;
    for (int row = 0; row < RowsOf(page); ++row) {
        const BranchRule* rule = FindBranchRule(CellType(page, column, row));
        if (!rule) {
            // A group must continue without a gap, so a cell that is no branch cell may not
            // interrupt it.
            if (open) return -35;
            continue;
        }
        if (rule->needsOpen && !open) return -33;
        if (!rule->needsOpen && open) return -34;
        if (rule->inputBit) mask |= 0x100 << row;
        if (rule->outputBit) mask |= 1 << row;
        // Worked out before open is overwritten, since it needs the state from the row above.
        const bool closes = open && !rule->openAfter;
        open = rule->openAfter;
        if (closes) {
            const int brnhf = RoutineAddress("BRNHF", 5);
            if (brnhf < 0) return -17;
            if (!out.fits(pagecode::kJunctionLength)) return -37;
            PutMaskCall(out.buf + out.length, mask, brnhf);
            out.length += pagecode::kJunctionLength;
            // A column can hold several groups, and each starts from an empty mask.
            mask = 0;
        }
    }
    return open ? -36 : 0;
}

// Branch cells are left out because BranchPass has already handled them.
bool EmitsNoCode(int type) {
    if (type == 13216 || type == 16014 || type == 16018) return true;  // box, JCR, LBL
    return type >= 13203 && type <= 13215 && FindBranchRule(type) != nullptr;
}

int ElementPass(CLadPage& page, int column, PageWriter& out) {
    for (int row = 0; row < RowsOf(page); ++row) {
        uint8_t scratch[pagecode::kScratch];
        std::memset(scratch, 0, sizeof scratch);
        const int type = CellType(page, column, row);
        int& cleared = page.m_bRowCleared[row];
        if (EmitsNoCode(type)) {
            // The next empty cell in this row then emits its clearing code again.
            cleared = 0;
            continue;
        }
        if (type == elementtype::kNull) {
            // Only the first empty cell of a run clears the row.
            if (cleared) continue;
            cleared = 1;
        } else {
            cleared = 0;
        }
        CBasicElm* cell = page.GetRung(row) ? page.GetRung(row)->GetCell(column) : nullptr;
        if (!cell) continue;
        int n = 0;
        // The cell compiles into scratch first, so the page buffer only receives code whose length
        // has been checked against the space left.
        if (cell->Compile(column, row, scratch, &n) < 0) return -40;
        if (n <= 0) continue;
        if (n > pagecode::kScratch || !out.fits(n)) return -38;
        std::memcpy(out.buf + out.length, scratch, static_cast<std::size_t>(n));
        out.length += n;
    }
    return 0;
}
}  // namespace

// The length is passed because directory names of 8 characters have no terminator. An offset of
// 0x0120 with BASE16 at 0x3000 gives 0x3120; the mask keeps the result within 16 bits, so -1
// cannot be mistaken for an address.
int RoutineAddress(const char* name, unsigned length) {
    CNullElm anyCell;
    const int offset = anyCell.FindSymbol(name, length);
    if (offset == 0xFFFF) return -1;
    return (offset + theApp.m_MemoryMap.BASE16) & 0xFFFF;
}

int CompilePage(CLadPage& page, uint8_t* buf, int* len) {
    const int capacity = *len;
    if (capacity < pagecode::kPrologueLength) return -39;
    std::memset(buf, 0, static_cast<std::size_t>(capacity));
    PageWriter out{buf, capacity};

    int mask = 0;
    for (int row = 0; row < RowsOf(page); ++row) {
        if (CellType(page, 0, row) == elementtype::kPwre) {
            // Rails in rows 0 and 2 give mask 0x05. A powered row starts as not cleared, so its
            // first empty cell emits code; an unpowered row has nothing to clear.
            mask |= 1 << row;
            page.m_bRowCleared[row] = 0;
        } else {
            page.m_bRowCleared[row] = 1;
        }
    }
    if (page.m_bInMCS) mask |= 0x100;
    const int pipf = RoutineAddress("PIPF", 4);
    if (pipf < 0) return -2;
    PutMaskCall(buf, mask, pipf);
    out.length = pagecode::kPrologueLength;

    const CLadRung* first = page.GetRung(0);
    // The first and last cells are the rails, so 13 cells leave columns 1 to 11.
    const int lastColumn = first ? first->m_nCells - 2 : 0;
    for (int column = 1; column <= lastColumn; ++column) {
        // Junction code goes ahead of the column's element code, so it also runs first.
        if (int rc = BranchPass(page, column, out); rc < 0) return rc;
        if (int rc = ElementPass(page, column, out); rc < 0) return rc;
    }

    if (!out.fits(pagecode::kEpilogueLength)) return -39;
    const int pepf = RoutineAddress("PEPF", 4);
    if (pepf < 0) return -3;
    uint8_t* epilogue = buf + out.length;
    epilogue[0] = 0xB8;  // mov ax, PEPF / call ax / ret
    PutWord(epilogue + 1, pepf);
    epilogue[3] = 0xFF;
    epilogue[4] = 0xD0;
    epilogue[5] = 0xC3;
    *len = out.length + pagecode::kEpilogueLength;
    return 0;
}
