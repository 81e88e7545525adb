#pragma once
// A rung: 13 cells, the power rail in column 0, elements in 1-11, the ground rail in 12.

#include <memory>
#include <vector>

#include "model/basic_elm.h"
#include "platform/cobject.h"

class CLadRung : public CObject {
public:
    static constexpr int kCells = 13;

    const char* GetClassName() const override { return "CLadRung"; }
    void Serialize(Archive& ar) override;

    // PWRD, eleven null elements, GNDD. Used on empty rungs only.
    void FillNewRung();
    void ClearRung();
    int IsRungEmpty() const;
    int GetRungCellType(int column) const;
    int MarkRungUsage();
    // Replaces a cell by a new element of `type`, keeping the rails in step; the replaced
    // element's type, or 0 when the column holds no element.
    int ReplaceCell(int column, int type);
    void DrawCell(Canvas* dc, bool focus, int column, int row);
    void DrawRungCell(Canvas* dc, int pageNumber, int column, int row);

    // The element of a column, or null outside the rung.
    CBasicElm* GetCell(int column) const;
    int CellCount() const { return static_cast<int>(m_Cells.size()); }

    std::vector<std::unique_ptr<CBasicElm>> m_Cells;
    int m_nCells = kCells;
};
