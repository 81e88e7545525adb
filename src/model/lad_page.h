#pragma once
// A page: up to seven rungs, row 0 at the top.

#include <array>
#include <memory>
#include <vector>

#include "model/lad_rung.h"

class CLadPage : public CObject {
public:
    static constexpr int kRows = 7;

    const char* GetClassName() const override { return "CLadPage"; }
    void Serialize(Archive& ar) override;

    int AppendRung();
    void FillNewPage();
    void ClearPage();
    // Removes the empty rungs; 1 when no rung remains.
    int RemoveEmptyRungs();
    CLadRung* GetRung(int row) const;
    int GetCellType(int column, int row) const;
    // -1 outside the element columns or rows, 0 for the null element, 1 for anything else.
    int IsCellUsed(int column, int row) const;
    int EditCellAt(int column, int row);
    // Puts a new element into (column, row) and keeps the cells under blocks covered by boxes.
    // 1 when the cell held an element; 0 when the placement is refused and nothing changed.
    int PlaceElement(int type, int column, int row);
    int DrawCellWithFocus(Canvas* dc, int column, int row);
    int DrawRung(int row, int drawingRow, Canvas* dc, int pageNumber);
    int DrawRungLive(int row, int drawingRow, Canvas* dc);
    int MarkPageUsage();

    int RungCount() const { return static_cast<int>(m_Rungs.size()); }

    std::vector<std::unique_ptr<CLadRung>> m_Rungs;
    int m_nRows = kRows;
    int m_bInMCS = 0;
    std::array<int, kRows> m_bRowCleared{};

private:
    bool CanCoverBlock(int type, int column, int row) const;
    // The cells a block at (column, row) covers besides its head, within the page.
    void ForEachCoveredCell(int type, int column, int row, const auto& visit) const;
};
