/*
 * Turns commands into page movement, editing, compiling and file operations on the ladder
 * document, and draws the pages that result. The constructor registers the handlers, pairing many
 * with an update handler that decides whether the command is enabled. Handlers change the view's
 * state and then invalidate the window, so drawing happens later in OnDraw from that state. New
 * and Open share a fixed order: save question, clearing of the live tables, replacement of the
 * document, poll table, repaint.
 */
#include "app/ladder_view.h"

#include <filesystem>
#include <system_error>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app/doc_manager.h"
#include "app/frame_layout.h"
#include "app/ladder_app.h"
#include "compiler/base_addresses.h"
#include "compiler/image_compare.h"
#include "compiler/rule_checks.h"
#include "model/basic_elm.h"
#include "model/ladder_doc.h"
#include "platform/canvas.h"

// The compile helper gets callbacks instead of values, so it sees the editing modes, the Save As
// path and the rule check as they stand when it calls them.
CKorvoLadderView::CKorvoLadderView(CKorvoLadderDoc& doc, DocManager& docs)
    : m_images(doc),
      m_doc(doc),
      m_docs(docs),
      m_compile(doc, {[this] { return EditorModes{m_bEditPage != 0, m_bInsertPage != 0, m_bLoggedIn != 0}; },
                      [this] { m_docs.OnFileSaveAs(); }, [this] { return CheckLadderRules(m_doc.m_Diagram); }}) {
    m_font.face = "Courier New";
    m_font.height = -14;
    m_font.weight = 700;
    m_font.charSet = 0;
    m_font.pitchAndFamily = 0x32;  // variable pitch, modern family
    // The live tables belong to theApp and not to the view, so a new view clears whatever they
    // held before.
    ClearLiveTables();
    RegisterCommands();
}

void CKorvoLadderView::RegisterCommands() {
    using namespace cmd;
    auto& t = m_commands;
    // These two adapters turn member functions into table callbacks. They capture `this`, so the
    // view must stay at its address as long as the table is in use.
    auto update = [this](void (CKorvoLadderView::*fn)(CCmdUI&) const) {
        return [this, fn](CCmdUI& ui) { (this->*fn)(ui); };
    };
    auto run = [this](void (CKorvoLadderView::*fn)()) { return [this, fn](int) { (this->*fn)(); }; };

    t.on(PreviousPage, run(&CKorvoLadderView::OnPreviousPage), update(&CKorvoLadderView::OnUpdatePreviousPage));
    t.on(FirstPage, run(&CKorvoLadderView::OnFirstPage), update(&CKorvoLadderView::OnUpdatePreviousPage));
    t.on(PreviousView, run(&CKorvoLadderView::OnPreviousView), update(&CKorvoLadderView::OnUpdatePreviousPage));
    t.on(NextPage, run(&CKorvoLadderView::OnNextPage), update(&CKorvoLadderView::OnUpdateNextPage));
    t.on(LastPage, run(&CKorvoLadderView::OnLastPage), update(&CKorvoLadderView::OnUpdateNextPage));
    t.on(NextView, run(&CKorvoLadderView::OnNextView), update(&CKorvoLadderView::OnUpdateNextPage));
    // Only the enabled state of Save is decided here; the command itself is run by the editor's
    // document target.
    t.onUpdate(FileSave, update(&CKorvoLadderView::OnUpdateFileSave));

    t.on(InsertPage, run(&CKorvoLadderView::OnInsertPage), update(&CKorvoLadderView::OnUpdateInsertPage));
    t.on(DeletePage, run(&CKorvoLadderView::OnDeletePage), update(&CKorvoLadderView::OnUpdateDeletePage));
    t.on(EditPage, run(&CKorvoLadderView::OnEditPage), update(&CKorvoLadderView::OnUpdateEditPage));
    t.on(FillElement, run(&CKorvoLadderView::OnFillElement), update(&CKorvoLadderView::OnUpdateFillElement));
    t.on(CompileLadder, [this](int) { m_compile.OnCompileLadder(); }, update(&CKorvoLadderView::OnUpdateCompileLadder));
    t.on(SaveImage, [this](int) { m_images.OnSaveImage(); });
    t.on(CompareImage, run(&CKorvoLadderView::OnCompareImage));

    t.on(FileNew, run(&CKorvoLadderView::OnFileNew));
    t.on(FileOpen, run(&CKorvoLadderView::OnFileOpen));
    t.onRange(FileMru1, FileMru4, [this](int id) { OnOpenRecentFile(id); });

    // Each palette button shares one handler, which receives the button's id as the tool to
    // select.
    for (const Palette& palette : ElementPalettes())
        for (int id : palette.buttons)
            t.on(id, [this](int tool) { OnSelectElement(tool); }, update(&CKorvoLadderView::OnUpdateSelectElement));
}

void CKorvoLadderView::Invalidate() {
    if (m_window) m_window->InvalidateAll();
}

void CKorvoLadderView::InvalidateRect(const ViewRect& rect) {
    if (m_window) m_window->InvalidateRect(rect);
}

void CKorvoLadderView::SetStatusText(const std::string& text) {
    if (m_window) m_window->SetStatusText(text);
}

int CKorvoLadderView::PageCount() const { return m_doc.m_Diagram.PageCount(); }

CLadPage* CKorvoLadderView::CurrentPage() const { return m_doc.m_Diagram.GetPage(m_nCurPage); }

// ---- window ----

void CKorvoLadderView::OnCreate() {
    if (g_bCommWndAllowed && m_link.CreateCommWnd) m_link.CreateCommWnd();
}

void CKorvoLadderView::OnInitialUpdate(int clientWidth, int clientHeight) { OnSize(clientWidth, clientHeight); }

void CKorvoLadderView::OnSize(int, int clientHeight) {
    // Integer division drops a row that is only partly visible, and a client height of zero or
    // less gives 0 rows.
    m_nRowsPerScreen = clientHeight > 0 ? clientHeight / cellgeo::kHeight : 0;
    Invalidate();
}

void CKorvoLadderView::OnDraw(Canvas& dc) {
    // The origin is shared with printing, so it is set back to the screen's (0, 0) before anything
    // is drawn.
    theApp.g_nDrawOriginX = 0;
    theApp.g_nDrawOriginY = 0;
    const FontSpec previousFont = dc.selectFont(m_font);
    const Color previousColor = dc.setTextColor(kViewTextColor);
    const BkMode previousMode = dc.setBkMode(BkMode::Transparent);

    // The pages are drawn first and the cursor cell after them. No cursor is drawn at column 0,
    // row 0, or on a row beyond the visible ones.
    m_doc.DrawPages(m_nCurPage, m_nRowsPerScreen, &dc);
    // The cursor is part of what the view shows: drawn from its state on every repaint.
    if (InMode() && m_bTrackCursor && (m_nCursorCol != 0 || m_nCursorRow != 0) && m_nCursorRow < m_nRowsPerScreen)
        DrawCellOnPage(m_nCurPage, &dc, m_nCursorCol, m_nCursorRow);
    // A zero flag suppresses the cursor for one repaint only: it is tested above and set again
    // here for the next one.
    if (InMode() && !m_bTrackCursor) m_bTrackCursor = 1;

    dc.setBkMode(previousMode);
    dc.setTextColor(previousColor);
    dc.selectFont(previousFont);
}

// ---- navigation ----

void CKorvoLadderView::OnUpdatePreviousPage(CCmdUI& ui) const { ui.Enable(!InMode() && m_nCurPage > 1); }

// The last position is one past the page count: with 3 pages the view can stand on 4, but not go
// further.
void CKorvoLadderView::OnUpdateNextPage(CCmdUI& ui) const { ui.Enable(!InMode() && m_nCurPage < PageCount() + 1); }

void CKorvoLadderView::OnUpdateFileSave(CCmdUI& ui) const { ui.Enable(m_doc.IsModified()); }

void CKorvoLadderView::OnPreviousPage() {
    if (m_nCurPage > 1) --m_nCurPage;
    Invalidate();
}

void CKorvoLadderView::OnNextPage() {
    if (m_nCurPage < PageCount() + 1) ++m_nCurPage;
    Invalidate();
}

void CKorvoLadderView::OnFirstPage() {
    m_nCurPage = 1;
    Invalidate();
}

void CKorvoLadderView::OnLastPage() {
    m_nCurPage = PageCount() + 1;
    Invalidate();
}

namespace {
// A position without a page counts as 0 rungs, so the loops below can run over the place after the
// last page.
int RungsOf(const CKorvoLadderDoc& doc, int page) {
    const CLadPage* p = doc.m_Diagram.GetPage(page);
    return p ? p->RungCount() : 0;
}
}  // namespace

// Adds up rungs from the current page and moves to the first page that no longer fits. With 10
// rows and pages of 4, 5 and 3 rungs, the sums from page 1 are 4, 9 and 12, so page 3 comes next.
// If the rest fits, the view goes to the position after the last page.
void CKorvoLadderView::OnNextView() {
    const int last = PageCount() + 1;
    int next = last;
    int sum = 0;
    for (int p = m_nCurPage; p <= last; ++p) {
        sum += RungsOf(m_doc, p);
        if (sum > m_nRowsPerScreen) {
            next = p;
            break;
        }
    }
    m_nCurPage = next;
    Invalidate();
}

// Walks backwards while the pages before the current one still fit together. From page 4 with 10
// rows and pages 3, 2 and 1 of 3, 5 and 4 rungs, the sums are 3, 8 and 12, so the view moves to
// page 2. On page 1 the loop does not run and the page stays.
void CKorvoLadderView::OnPreviousView() {
    int sum = 0;
    int previous = m_nCurPage;
    for (int p = m_nCurPage - 1; p >= 1; --p) {
        sum += RungsOf(m_doc, p);
        if (sum > m_nRowsPerScreen) break;
        previous = p;
    }
    m_nCurPage = previous;
    Invalidate();
}

// ---- compile and image files ----

void CKorvoLadderView::OnCompareImage() {
    CImgcmp dialog(m_images.m_byImageA, m_byImageB);
    dialog.DoModal(theApp.host);
}

// ---- the document ----

void CKorvoLadderView::OnFileNew() {
    // The question comes first, so a document that is saved keeps its own memory map.
    if (!m_docs.SaveModified()) return;
    ClearLiveTables();
    m_bDeviceMatchesDoc = 0;
    LoadBaseAddresses();
    m_docs.NewDocument();
    // Runs after the document has been replaced, so the hook finds the new one in place.
    if (m_link.BuildPollTable) m_link.BuildPollTable();
    Invalidate();
}

void CKorvoLadderView::OnFileOpen() {
    // The chooser comes before the save question, which OpenDocumentPath asks, so cancelling the
    // chooser changes nothing and asks nothing more.
    const auto path = m_docs.PromptForOpenFile();
    if (path) OpenDocumentPath(*path);
}

int CKorvoLadderView::OnOpenRecentFile(int id) {
    const int index = id - cmd::FileMru1;
    if (index < 0 || index >= static_cast<int>(theApp.m_RecentFileList.size())) return 1;
    // The path is copied because opening can reorder the recent list, and it is needed again below
    // if the open fails.
    const std::string path = theApp.m_RecentFileList[static_cast<std::size_t>(index)];
    // Only a failed load drops the entry; a cancelled save question says nothing about the file,
    // so the entry stays.
    if (OpenDocumentPath(path) == OpenResult::Failed) RemoveFromRecentFileList(path);
    return 1;
}

// Cancelled covers both a Cancel answer and a save that did not succeed; either way the live
// tables and the document have not yet been replaced. Failed means the load was tried, with the
// live tables already cleared.
CKorvoLadderView::OpenResult CKorvoLadderView::OpenDocumentPath(const std::string& path) {
    if (!m_docs.SaveModified()) return OpenResult::Cancelled;
    ClearLiveTables();
    m_bDeviceMatchesDoc = 0;
    // The recent-file list and the title keep a path that still holds after a change of folder.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // Normalizing works on the text alone, so "/plans/old/../a.LDD" becomes "/plans/a.LDD". If no
    // absolute path can be formed, the path is used as given.
    const bool opened = m_docs.OpenDocumentFile(ec ? path : absolute.lexically_normal().string());
    if (m_link.BuildPollTable) m_link.BuildPollTable();
    if (m_bLoggedIn) {
        // Set before the request, so the value is already in place if the hook acts on it at once.
        m_nQueuedOp = 255;
        if (m_link.RequestLadderHeader) m_link.RequestLadderHeader();
    }
    Invalidate();
    return opened ? OpenResult::Opened : OpenResult::Failed;
}
