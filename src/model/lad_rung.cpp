/*
 * Holds the cells of one rung and keeps the two rail elements in step with their neighbours.
 * ReplaceCell is where an existing cell gets a new element, and it exchanges a rail when the cell
 * next to it becomes empty or occupied. Column checks go through GetCell, which answers null
 * outside the stored cells. Loading accepts exactly 13 cells and installs them after the last
 * check.
 */
#include "model/lad_rung.h"

#include "model/element_kinds.h"
#include "platform/archive.h"

namespace {
int TypeOf(const CBasicElm* element) { return element ? element->m_nType : 0; }
}  // namespace

CBasicElm* CLadRung::GetCell(int column) const {
    if (column < 0 || column >= CellCount()) return nullptr;
    return m_Cells[column].get();
}

void CLadRung::FillNewRung() {
    // Cells are appended, so a rung that still holds cells would grow past its width; ClearRung
    // has to come first.
    m_Cells.push_back(CreateElement(elementtype::kPwrd));
    for (int column = 1; column <= m_nCells - 2; ++column) m_Cells.push_back(CreateElement(elementtype::kNull));
    m_Cells.push_back(CreateElement(elementtype::kGndd));
}

void CLadRung::ClearRung() { m_Cells.clear(); }

int CLadRung::IsRungEmpty() const {
    for (int column = 1; column <= m_nCells - 2; ++column) {
        const CBasicElm* cell = GetCell(column);
        // A missing cell makes the rung count as not empty, so RemoveEmptyRungs keeps it.
        if (!cell || cell->m_nType != elementtype::kNull) return 0;
    }
    return 1;
}

int CLadRung::GetRungCellType(int column) const {
    // The power rail's type is reported for column 0, but the ground rail column gives 0 like a
    // column outside the rung.
    if (column < 0 || column > m_nCells - 2) return 0;
    return TypeOf(GetCell(column));
}

int CLadRung::MarkRungUsage() {
    int result = 0;
    for (int column = 0; column < m_nCells && column < CellCount(); ++column)
        if (CBasicElm* cell = GetCell(column)) result = cell->MarkUsage();
    return result;
}

int CLadRung::ReplaceCell(int column, int type) {
    if (!GetCell(column)) return 0;
    const int old = m_Cells[column]->m_nType;
    // The old element is destroyed here, so pointers obtained earlier from GetCell for this column
    // become invalid.
    m_Cells[column] = CreateElement(type);

    // In column 1 a box counts as empty; in column 11 it counts as connected.
    if (column == 1 && GetCell(0)) {
        const int rail = m_Cells[0]->m_nType;
        // A null element or box next to the rail turns kPwre into kPwrd, and other types do the
        // reverse. A rail already in the right state is not recreated.
        if (type == elementtype::kNull || type == elementtype::kBox) {
            if (rail == elementtype::kPwre) m_Cells[0] = CreateElement(elementtype::kPwrd);
        } else if (rail == elementtype::kPwrd) {
            m_Cells[0] = CreateElement(elementtype::kPwre);
        }
    }
    const int groundColumn = m_nCells - 1;
    if (column == m_nCells - 2 && GetCell(groundColumn)) {
        const int rail = m_Cells[groundColumn]->m_nType;
        // Only the null element disconnects this side. A box in column 11 is the right half of a
        // block headed in column 10, so the rail becomes or stays kGnde.
        if (type == elementtype::kNull) {
            if (rail == elementtype::kGnde) m_Cells[groundColumn] = CreateElement(elementtype::kGndd);
        } else if (rail == elementtype::kGndd) {
            m_Cells[groundColumn] = CreateElement(elementtype::kGnde);
        }
    }
    return old;
}

void CLadRung::DrawCell(Canvas* dc, bool focus, int column, int row) {
    if (CBasicElm* cell = GetCell(column)) cell->Draw(column, row, dc, focus);
}

void CLadRung::DrawRungCell(Canvas* dc, int pageNumber, int column, int row) {
    CBasicElm* cell = GetCell(column);
    if (!cell) return;
    // The rail kinds take a page number through DrawRail; another element in this column is drawn
    // without it and without focus.
    if (cell->m_nType == elementtype::kPwrd || cell->m_nType == elementtype::kPwre)
        cell->DrawRail(column, row, dc, pageNumber);
    else
        cell->Draw(column, row, dc, false);
}

void CLadRung::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar.writeCount(m_Cells.size());
        for (auto& cell : m_Cells) {
            // writeObject needs a real element to refer to, so a null cell fails the archive
            // instead of being skipped, which would also break the count already written.
            if (!cell) {
                ar.fail("a rung cell without an element");
                return;
            }
            ar.writeObject(*cell);
        }
        ar.writeWord(static_cast<uint16_t>(m_nCells & 0xFFFF));
        return;
    }
    // An element record takes at least a tag, a type word and a string length.
    const std::size_t count = ar.readCount(5);
    if (ar.failed()) return;
    if (count != kCells) {
        ar.fail("a rung of " + std::to_string(count) + " cells");
        return;
    }
    std::vector<std::unique_ptr<CBasicElm>> cells;
    cells.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto cell = ar.readObjectOf<CBasicElm>();
        if (!cell) return;
        cells.push_back(std::move(cell));
    }
    const int storedCells = ar.readWord();
    if (ar.failed()) return;
    // The width is stored a second time after the cells and has to agree with the fixed 13.
    if (storedCells != kCells) {
        ar.fail("a rung width of " + std::to_string(storedCells));
        return;
    }
    m_Cells = std::move(cells);
    m_nCells = storedCells;
}
