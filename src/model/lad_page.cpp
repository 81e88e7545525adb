/*
 * Holds the rungs of one page and keeps multi-cell blocks consistent across them. A block's
 * element sits in its head cell, the top left one, and the other cells it covers hold box
 * elements. PlaceElement checks the space first, then swaps the head, frees the old block's boxes
 * and lays the new ones, so a refused placement changes nothing. Drawing and usage marking pass
 * through to the rungs, and loading replaces the rungs only after the whole record has been read
 * and checked.
 */
#include "model/lad_page.h"

#include "model/element_kinds.h"
#include "platform/archive.h"

namespace {
// Rows a block kind covers: the compare three, every other block two.
int BlockRows(int type) { return type == elementtype::kCompare ? 3 : 2; }
}  // namespace

int CLadPage::AppendRung() {
    auto rung = std::make_unique<CLadRung>();
    rung->FillNewRung();
    m_Rungs.push_back(std::move(rung));
    return 1;
}

void CLadPage::FillNewPage() {
    for (int i = 0; i < m_nRows; ++i) AppendRung();
}

void CLadPage::ClearPage() { m_Rungs.clear(); }

int CLadPage::RemoveEmptyRungs() {
    // Going from the bottom up keeps the indexes of the rows still to be visited valid after an
    // erase.
    for (int row = RungCount() - 1; row >= 0; --row)
        if (m_Rungs[row]->IsRungEmpty()) m_Rungs.erase(m_Rungs.begin() + row);
    return m_Rungs.empty() ? 1 : 0;
}

CLadRung* CLadPage::GetRung(int row) const {
    if (row < 0 || row >= RungCount()) return nullptr;
    return m_Rungs[row].get();
}

int CLadPage::GetCellType(int column, int row) const {
    const CLadRung* rung = GetRung(row);
    return rung ? rung->GetRungCellType(column) : 0;
}

int CLadPage::IsCellUsed(int column, int row) const {
    const CLadRung* rung = GetRung(row);
    // Columns 0 and m_nCells - 1 are the rails, so with 13 cells the element columns are 1 to 11.
    if (!rung || column < 1 || column > rung->m_nCells - 2) return -1;
    const CBasicElm* cell = rung->GetCell(column);
    if (!cell) return -1;
    return cell->m_nType == elementtype::kNull ? 0 : 1;
}

int CLadPage::EditCellAt(int column, int row) {
    const CLadRung* rung = GetRung(row);
    if (!rung || column < 1 || column > rung->m_nCells - 2) return 0;
    CBasicElm* cell = rung->GetCell(column);
    return cell ? cell->EditProperties() : 0;
}

// Visits the covered cells without the head. A compare at column 3, row 2 gives (4,2), (3,3),
// (4,3), (3,4) and (4,4); a two-row block there gives the first three.
void CLadPage::ForEachCoveredCell(int type, int column, int row, const auto& visit) const {
    const int rows = BlockRows(type);
    for (int r = row; r < row + rows; ++r) {
        if (!GetRung(r)) continue;  // a cover below the last rung is skipped
        for (int c = column; c <= column + 1; ++c)
            if (c != column || r != row) visit(c, r);
    }
}

// Row must exist, because head is used without a check; PlaceElement has made sure of that. With
// 13 cells a head in column 11 is refused, since its right half would land on the ground rail in
// column 12.
bool CLadPage::CanCoverBlock(int type, int column, int row) const {
    const CLadRung* head = GetRung(row);
    // The block's right half must stay left of the ground rail, and every row it covers must exist.
    if (column + 1 > head->m_nCells - 2) return false;
    for (int r = row + 1; r < row + BlockRows(type); ++r)
        if (!GetRung(r)) return false;

    // The old type is needed to tell boxes that will disappear with the replaced block from boxes
    // of a neighbouring block. Putting a two-row block over a compare at the same head therefore
    // succeeds, although the covered cells are not null elements.
    const int old = head->GetRungCellType(column);
    bool free = true;
    ForEachCoveredCell(type, column, row, [&](int c, int r) {
        const CLadRung* rung = GetRung(r);
        const CBasicElm* cell = rung ? rung->GetCell(c) : nullptr;
        if (!cell) {
            free = false;
            return;
        }
        if (cell->m_nType == elementtype::kNull) return;
        // Boxes of the block being replaced are freed by the replacement.
        bool ownedByOld = false;
        if (cell->m_nType == elementtype::kBox && IsBlockElement(old))
            ForEachCoveredCell(old, column, row, [&](int oc, int orow) { ownedByOld |= (oc == c && orow == r); });
        if (!ownedByOld) free = false;
    });
    return free;
}

int CLadPage::PlaceElement(int type, int column, int row) {
    CLadRung* rung = GetRung(row);
    if (!rung || column < 1 || column > rung->m_nCells - 2) return 0;
    const CBasicElm* target = rung->GetCell(column);
    // A block is changed or removed at its head, never through one of its boxes.
    if (!target || target->m_nType == elementtype::kBox) return 0;
    if (IsBlockElement(type) && !CanCoverBlock(type, column, row)) return 0;

    // ReplaceCell destroys the element that target points to, so target must not be used from here
    // on. The old boxes are freed before the new ones are laid; in the opposite order the clean-up
    // would wipe the new block's boxes wherever the two areas overlap.
    const int old = rung->ReplaceCell(column, type);
    if (IsBlockElement(old)) {
        ForEachCoveredCell(old, column, row, [&](int c, int r) {
            CLadRung* covered = GetRung(r);
            // Only the old block's own boxes are freed; anything else stays as it is.
            if (covered && covered->GetCell(c) && covered->GetCell(c)->m_nType == elementtype::kBox)
                covered->ReplaceCell(c, elementtype::kNull);
        });
    }
    if (IsBlockElement(type))
        ForEachCoveredCell(type, column, row, [&](int c, int r) { GetRung(r)->ReplaceCell(c, elementtype::kBox); });
    return old != 0 ? 1 : 0;
}

int CLadPage::DrawCellWithFocus(Canvas* dc, int column, int row) {
    CLadRung* rung = GetRung(row);
    if (!rung || column < 1 || column > rung->m_nCells - 2) return 0;
    rung->DrawCell(dc, true, column, row);
    return 1;
}

int CLadPage::DrawRung(int row, int drawingRow, Canvas* dc, int pageNumber) {
    CLadRung* rung = GetRung(row);
    if (!rung) return 0;
    // Both limits matter: m_nCells is the nominal width, while CellCount() is what the rung really
    // holds, which is 0 after ClearRung.
    for (int column = 0; column < rung->m_nCells && column < rung->CellCount(); ++column) {
        if (column == 0 && pageNumber != 0)
            rung->DrawRungCell(dc, pageNumber, column, drawingRow);
        else
            rung->DrawCell(dc, false, column, drawingRow);
    }
    return 1;
}

int CLadPage::DrawRungLive(int row, int drawingRow, Canvas* dc) {
    CLadRung* rung = GetRung(row);
    if (!rung) return 0;
    // The answer reflects the last column alone: 1 when that cell exists, otherwise 0.
    // DrawPageLive stops on a 0, so a rung without its final cell ends the live drawing.
    int last = 0;
    for (int column = 0; column < rung->m_nCells; ++column) {
        CBasicElm* cell = rung->GetCell(column);
        if (cell) cell->DrawLive(column, drawingRow, dc, false);
        last = cell ? 1 : 0;
    }
    return last;
}

int CLadPage::MarkPageUsage() {
    int result = 0;
    for (auto& rung : m_Rungs) result = rung->MarkRungUsage();
    return result;
}

void CLadPage::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar.writeCount(m_Rungs.size());
        for (auto& rung : m_Rungs) ar.writeObject(*rung);
        ar.writeWord(static_cast<uint16_t>(m_nRows & 0xFFFF));
        return;
    }
    const std::size_t count = ar.readCount(2);
    if (ar.failed()) return;
    // A stored page may have fewer than seven rungs, since empty ones can be removed, but never
    // none.
    if (count < 1 || count > static_cast<std::size_t>(kRows)) {
        ar.fail("a page of " + std::to_string(count) + " rungs");
        return;
    }
    std::vector<std::unique_ptr<CLadRung>> rungs;
    for (std::size_t i = 0; i < count; ++i) {
        auto rung = ar.readObjectOf<CLadRung>();
        if (!rung) return;
        rungs.push_back(std::move(rung));
    }
    // The height word follows the rungs and must be 7 even when fewer rungs were stored, because
    // it is the nominal height and not the rung count.
    const int storedRows = ar.readWord();
    if (ar.failed()) return;
    if (storedRows != kRows) {
        ar.fail("a page height of " + std::to_string(storedRows));
        return;
    }
    // Reached only after every check has passed; an earlier return leaves the page's previous
    // rungs in place.
    m_Rungs = std::move(rungs);
    m_nRows = storedRows;
    m_bInMCS = 0;
}
