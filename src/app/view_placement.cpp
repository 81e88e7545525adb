// Placing and editing elements with the mouse, the cell cursor and the hit regions.

#include <optional>

#include "app/ladder_app.h"
#include "app/ladder_view.h"
#include "app/palette_tools.h"
#include "model/basic_elm.h"
#include "model/element_kinds.h"
#include "model/ladder_doc.h"
#include "platform/host.h"

namespace {

int BlockRows(int type) { return type == elementtype::kCompare ? 3 : 2; }

bool IsBlock(int type) {
    return type >= elementtype::kFirstBlock && type <= elementtype::kLastBlock && IsBlockElement(type) != 0;
}

// Whether (column, row) lies under a block of `type` whose head is (headColumn, headRow).
bool Covers(int type, int headColumn, int headRow, int column, int row) {
    if (!IsBlock(type)) return column == headColumn && row == headRow;
    return column >= headColumn && column <= headColumn + 1 && row >= headRow && row < headRow + BlockRows(type);
}

void ShowIllegalPosition() {
    if (theApp.host)
        theApp.host->messageBox(viewmsg::kIllegalPosition, kAppName, MsgIcon::Exclamation, MsgButtons::Ok);
}

// Passes everything on to the real host and notes whether a modal dialog was run, so the view
// knows when a property dialog was shown and answered with OK.
class ModalWatch : public Host {
public:
    explicit ModalWatch(Host& inner) : m_inner(inner) {}
    int messageBox(const std::string& text, const std::string& caption, MsgIcon icon, MsgButtons buttons) override {
        return m_inner.messageBox(text, caption, icon, buttons);
    }
    std::optional<std::string> chooseFileToOpen(const FileDialogRequest& request) override {
        return m_inner.chooseFileToOpen(request);
    }
    std::optional<std::string> chooseFileToSave(const FileDialogRequest& request) override {
        return m_inner.chooseFileToSave(request);
    }
    int runModal(Dialog& dialog) override {
        ++m_modals;
        return m_inner.runModal(dialog);
    }
    void beep() override { m_inner.beep(); }
    void setWaitCursor(bool on) override { m_inner.setWaitCursor(on); }
    int modals() const { return m_modals; }

private:
    Host& m_inner;
    int m_modals = 0;
};

// Runs `edit` with the watch installed as the application's host; true when a dialog ran.
template <class Edit>
bool RunWatched(Edit&& edit) {
    if (!theApp.host) {
        edit();
        return false;
    }
    Host* const real = theApp.host;
    ModalWatch watch(*real);
    theApp.host = &watch;
    edit();
    theApp.host = real;
    return watch.modals() > 0;
}

}  // namespace

// ---- page access ----

int CKorvoLadderView::EditCellOnPage(int page, int column, int row) {
    CLadPage* p = m_doc.m_Diagram.GetPage(page);
    return p ? p->EditCellAt(column, row) : 0;
}

int CKorvoLadderView::GetCellTypeOnPage(int page, int column, int row) const {
    const CLadPage* p = m_doc.m_Diagram.GetPage(page);
    return p ? p->GetCellType(column, row) : 0;
}

int CKorvoLadderView::IsCellUsedOnPage(int page, int column, int row) const {
    const CLadPage* p = m_doc.m_Diagram.GetPage(page);
    return p ? p->IsCellUsed(column, row) : -1;
}

int CKorvoLadderView::DrawCellOnPage(int page, Canvas* dc, int column, int row) {
    CLadPage* p = m_doc.m_Diagram.GetPage(page);
    return p ? p->DrawCellWithFocus(dc, column, row) : 0;
}

int CKorvoLadderView::PlaceElementOnPage(int page, int type, int column, int row) {
    CLadPage* p = m_doc.m_Diagram.GetPage(page);
    return p ? p->PlaceElement(type, column, row) : 0;
}

// ---- tools ----

int CKorvoLadderView::OnSelectElement(int id) {
    m_nTool = id;
    m_bPlacing = 1;
    SetStatusText(viewmsg::kSelectPosition);
    return 1;
}

void CKorvoLadderView::OnUpdateSelectElement(CCmdUI& ui) const {
    ui.Enable(InMode() && IsToolAvailable(ui.m_nID));
    ui.SetCheck(ui.m_nID == m_nTool);
}

// ---- hit testing and rules ----

CellPos CKorvoLadderView::ModelCellAt(int x, int y) const {
    // Division truncating toward zero, as the cell arithmetic has always done.
    const CellPos cell{(x - cellgeo::kScreenLeft) / cellgeo::kWidth, (y - cellgeo::kTop) / cellgeo::kHeight};
    const CLadPage* page = CurrentPage();
    if (!page || page->GetCellType(cell.column, cell.row) != elementtype::kBox) return cell;
    // A box belongs to the block whose head is up to one column left and two rows up.
    for (int r = cell.row; r >= cell.row - 2 && r >= 0; --r)
        for (int c = cell.column; c >= cell.column - 1 && c >= 1; --c) {
            if (c == cell.column && r == cell.row) continue;
            const int type = page->GetCellType(c, r);
            if (IsBlock(type) && Covers(type, c, r, cell.column, cell.row)) return {c, r};
        }
    return cell;
}

CellPos CKorvoLadderView::HitTestCell(int x, int y) const {
    const CellPos fromPage = ModelCellAt(x, y);
    // A region answers only while the page still holds its element; where they differ (a
    // region left behind by Fill Element), the page is right.
    if (const CMapData* region = FindMapRegionAt(m_listMapData, x, y)) {
        const CellPos fromRegion{region->m_nCol, region->m_nRow};
        if (GetCellTypeOnPage(m_nCurPage, region->m_nCol, region->m_nRow) == region->m_nType && fromRegion == fromPage)
            return fromRegion;
    }
    return fromPage;
}

int CKorvoLadderView::CheckPlacementRule(int type, int column, int) const {
    if (type >= 16001 && type <= 16004) return column >= 1 && column <= 10;
    switch (type) {
        case 16005: case 16006: case 16013: case 16015: case 16017: case 16019: case 16020: return column == 11;
        case 16014: case 16016: case 16018: return column == 1;
        default: return 1;
    }
}

int CKorvoLadderView::CheckPlacementPosition(int type, int column, int row) const {
    const CLadPage* page = CurrentPage();
    if (!page || column < 1 || column > 11 || row < 0 || row >= page->RungCount()) return -2;
    if (IsBlock(type)) {
        // The whole block must lie on the page, left of the ground rail...
        if (column + 1 > 11 || row + BlockRows(type) > page->RungCount()) return -4;
        // ... and on free cells, or on the boxes of the block it replaces.
        const int old = page->GetCellType(column, row);
        for (int r = row; r < row + BlockRows(type); ++r)
            for (int c = column; c <= column + 1; ++c) {
                if (c == column && r == row) continue;
                const int covered = page->GetCellType(c, r);
                if (covered == elementtype::kNull) continue;
                if (covered == elementtype::kBox && IsBlock(old) && Covers(old, column, row, c, r)) continue;
                return -4;
            }
    }
    if (page->IsCellUsed(column, row) != 0) return -3;
    return 0;
}

ViewRect CKorvoLadderView::RepaintRect(int type, int column, int row) const {
    ViewRect rect = GetElementRect(type, column, row);
    // The rails beside the first and last element columns change with them.
    if (column == 1) rect.left -= cellgeo::kWidth;
    if (rect.right >= cellgeo::kScreenLeft + cellgeo::kWidth * 12) rect.right += cellgeo::kWidth;
    return rect;
}

// ---- mouse ----

void CKorvoLadderView::OnLButtonDown(int x, int y) {
    SetStatusText("");
    if (m_bPlacing && InMode() && m_rgnEdit.contains(x, y)) {
        const CellPos cell = HitTestCell(x, y);
        if (!CheckPlacementRule(m_nTool, cell.column, cell.row)) {
            ShowIllegalPosition();
        } else {
            switch (CheckPlacementPosition(m_nTool, cell.column, cell.row)) {
                case 0: PlaceNew(x, y, cell); break;
                case -3: ReplaceExisting(x, y, cell); break;
                default: ShowIllegalPosition(); break;
            }
        }
    }
    // A tool places at most one element.
    m_nTool = 0;
    m_bPlacing = 0;
}

void CKorvoLadderView::PlaceNew(int, int, CellPos cell) {
    const int tool = m_nTool;
    if (!PlaceElementOnPage(m_nCurPage, tool, cell.column, cell.row)) {
        ShowIllegalPosition();
        return;
    }
    int result = 0;
    RunWatched([&] { result = EditCellOnPage(m_nCurPage, cell.column, cell.row); });
    const ViewRect rect = RepaintRect(tool, cell.column, cell.row);
    AddMapRegion(m_listMapData, cell.column, cell.row, tool);
    InvalidateRect(rect);
    if (result == 0) {
        // Cancelled: the cell is empty again, and has no region.
        PlaceElementOnPage(m_nCurPage, elementtype::kNull, cell.column, cell.row);
        m_listMapData.pop_back();
        InvalidateRect(rect);
        return;
    }
    m_doc.SetModifiedFlag();
}

void CKorvoLadderView::ReplaceExisting(int x, int y, CellPos cell) {
    if (!theApp.host ||
        theApp.host->messageBox(viewmsg::kElementExists, kAppName, MsgIcon::Exclamation, MsgButtons::OkCancel) != IDOK)
        return;
    const int tool = m_nTool;
    const int old = GetCellTypeOnPage(m_nCurPage, cell.column, cell.row);
    if (!PlaceElementOnPage(m_nCurPage, tool, cell.column, cell.row)) {
        ShowIllegalPosition();
        return;
    }
    const ViewRect rect = RepaintRect(old, cell.column, cell.row).united(RepaintRect(tool, cell.column, cell.row));
    // Cells filled by Fill Element have no region; the new element gets one all the same.
    if (!ReplaceMapRegionType(m_listMapData, tool, x, y)) AddMapRegion(m_listMapData, cell.column, cell.row, tool);
    InvalidateRect(rect);
    m_doc.SetModifiedFlag();
}

void CKorvoLadderView::OnLButtonDblClk(int x, int y) {
    if (!InMode()) return;
    const CellPos cell = HitTestCell(x, y);
    int result = 0;
    const bool dialogShown = RunWatched([&] { result = EditCellOnPage(m_nCurPage, cell.column, cell.row); });
    if (result == 0) return;
    InvalidateRect(RepaintRect(result, cell.column, cell.row));
    if (dialogShown) m_doc.SetModifiedFlag();
}

void CKorvoLadderView::OnMouseMove(int x, int y) {
    if (!m_bTrackCursor || !m_rgnEdit.contains(x, y)) return;
    const CellPos cell = HitTestCell(x, y);
    if (cell == CellPos{m_nCursorCol, m_nCursorRow}) return;
    const int oldType = GetCellTypeOnPage(m_nCurPage, m_nCursorCol, m_nCursorRow);
    if (m_nCursorCol != 0 || m_nCursorRow != 0) InvalidateRect(GetElementRect(oldType, m_nCursorCol, m_nCursorRow));
    m_nCursorCol = cell.column;
    m_nCursorRow = cell.row;
    InvalidateRect(GetElementRect(GetCellTypeOnPage(m_nCurPage, cell.column, cell.row), cell.column, cell.row));
}
