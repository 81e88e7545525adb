// Insert Page, Edit Page, Delete Page and Fill Element, with their modes and enable rules.

#include "app/fill_dialog.h"
#include "app/ladder_app.h"
#include "app/ladder_view.h"
#include "model/element_kinds.h"
#include "model/ladder_doc.h"
#include "platform/host.h"

namespace {
bool Confirm(const char* question) {
    return theApp.host &&
           theApp.host->messageBox(question, kAppName, MsgIcon::Question, MsgButtons::OkCancel) == IDOK;
}
}  // namespace

void CKorvoLadderView::OnUpdateInsertPage(CCmdUI& ui) const {
    // In Insert mode the command is the way out, so it stays enabled at 200 pages.
    ui.Enable(!m_bEditPage && !m_bLoggedIn && (PageCount() < CLadDiagram::kMaxPageCount || m_bInsertPage));
    ui.SetCheck(m_bInsertPage != 0);
}

void CKorvoLadderView::OnUpdateDeletePage(CCmdUI& ui) const {
    ui.Enable(!InMode() && !m_bLoggedIn && PageCount() >= 1 && PageCount() >= m_nCurPage);
}

void CKorvoLadderView::OnUpdateEditPage(CCmdUI& ui) const {
    ui.Enable(!m_bInsertPage && !m_bLoggedIn && PageCount() >= 1 && PageCount() >= m_nCurPage);
    ui.SetCheck(m_bEditPage != 0);
}

void CKorvoLadderView::OnUpdateFillElement(CCmdUI& ui) const { ui.Enable(InMode()); }

void CKorvoLadderView::OnUpdateCompileLadder(CCmdUI& ui) const { ui.Enable(!InMode() && !m_bLoggedIn); }

void CKorvoLadderView::OnInsertPage() {
    m_bTrackCursor = 0;
    m_bInsertPage = !m_bInsertPage;
    if (!m_bInsertPage) return LeaveMode();
    if (!Confirm(viewmsg::kInsertPage) || !m_doc.m_Diagram.InsertPage(m_nCurPage)) {
        m_bInsertPage = 0;
        return;
    }
    // A position past the end appends: the view follows the page it works on.
    if (m_nCurPage > PageCount()) m_nCurPage = PageCount();
    m_doc.SetModifiedFlag();
    ClearMapRegions(m_listMapData);
    Invalidate();
}

void CKorvoLadderView::OnEditPage() {
    m_bTrackCursor = 0;
    m_bEditPage = !m_bEditPage;
    if (!m_bEditPage) return LeaveMode();
    if (!Confirm(viewmsg::kEditPage)) {
        m_bEditPage = 0;
        return;
    }
    m_doc.m_Diagram.RefillPage(m_nCurPage);
    m_doc.SetModifiedFlag();
    BuildEditRegions();
    Invalidate();
}

void CKorvoLadderView::BuildEditRegions() {
    ClearMapRegions(m_listMapData);
    for (int row = 0; row <= 6; ++row)
        for (int column = 1; column <= 11; ++column) {
            const int type = GetCellTypeOnPage(m_nCurPage, column, row);
            if (type != 0 && type != elementtype::kBox && type != elementtype::kNull)
                AddMapRegion(m_listMapData, column, row, type);
        }
}

void CKorvoLadderView::LeaveMode() {
    // Both flags: the command that leaves one mode has just switched its own flag off.
    m_bEditPage = 0;
    m_bInsertPage = 0;
    m_bTrackCursor = 0;
    m_nCursorCol = 0;
    m_nCursorRow = 0;
    // A tool picked in the mode does not outlive it.
    m_nTool = 0;
    m_bPlacing = 0;
    m_doc.m_Diagram.CompactPage(m_nCurPage);
    ClearMapRegions(m_listMapData);
    Invalidate();
}

void CKorvoLadderView::OnDeletePage() {
    if (!Confirm(viewmsg::kDeletePage)) return;
    if (PageCount() == 1) {
        m_doc.m_Diagram.DeleteAllPages();
    } else {
        m_doc.m_Diagram.DeletePage(m_nCurPage);
        if (m_nCurPage > PageCount()) m_nCurPage = PageCount();
    }
    m_doc.SetModifiedFlag();
    Invalidate();
}

void CKorvoLadderView::OnFillElement() {
    CFillElm dialog;
    dialog.m_nFillType = 1;
    dialog.m_nFillRow = 0;
    if (dialog.DoModal(theApp.host) != IDOK) return;

    int fill = 0;
    switch (dialog.m_nFillType) {
        case 0: fill = elementtype::kNull; break;
        case 1: fill = 13205; break;  // BRNH5, the horizontal line
        case 2: fill = 13215; break;  // BRNH15, the cross
        default: return;              // nothing chosen
    }
    const int row = dialog.m_nFillRow;
    if (row < 0 || row > 6) return;

    for (int column = 1; column <= 11; ++column) {
        if (fill == elementtype::kNull) {
            // A block headed here goes with its whole cover; boxes of a block headed in another
            // row are refused by the page and stay.
            PlaceElementOnPage(m_nCurPage, fill, column, row);
        } else if (GetCellTypeOnPage(m_nCurPage, column, row) == elementtype::kNull) {
            PlaceElementOnPage(m_nCurPage, fill, column, row);
        }
    }
    m_doc.SetModifiedFlag();
    Invalidate();
}
