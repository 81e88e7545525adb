#pragma once
// The diagram view without a window system: what it shows (current page, rows per screen,
// cursor), the Edit Page and Insert Page modes, element placement with hit regions, page
// navigation, the page commands, Fill Element and the file commands that replace the
// document. The desktop widget forwards its events here, paints through OnDraw and repaints
// what the view invalidates through ViewWindow.
//
// The view is also the first target of every command; the compile, image, print and link
// commands of the view register on commands() from their own collaborators.

#include <array>
#include <functional>
#include <string>

#include "app/command_table.h"
#include "app/compile_commands.h"
#include "app/image_files.h"
#include "app/map_data.h"
#include "platform/canvas.h"

class Canvas;
class CKorvoLadderDoc;
class CLadPage;
class DocManager;

// What the view asks of the window that shows it.
class ViewWindow {
public:
    virtual ~ViewWindow() = default;
    virtual void InvalidateAll() = 0;
    virtual void InvalidateRect(const ViewRect& rect) = 0;
    // The frame's message pane.
    virtual void SetStatusText(const std::string& text) = 0;
};

struct CellPos {
    int column = 0;
    int row = 0;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

// What the device link does around the document; empty until the link is there.
struct ViewLinkHooks {
    std::function<void()> CreateCommWnd;        // when the view is created and may have a link window
    std::function<void()> BuildPollTable;       // after every New and Open
    std::function<void()> RequestLadderHeader;  // after an Open while logged in
};

namespace viewmsg {
inline constexpr const char* kIllegalPosition = "Illeage Position";
inline constexpr const char* kElementExists = "Element exist. change it ?";
inline constexpr const char* kInsertPage = "Insert Page ?";
inline constexpr const char* kDeletePage = "Delete Page ?";
inline constexpr const char* kEditPage = "Edit Page ?";
inline constexpr const char* kSelectPosition = "Select Position";
}  // namespace viewmsg

inline constexpr Color kViewTextColor{0, 0, 255};
inline constexpr ViewRect kEditRegion{80, 5, 608, 390};

class CKorvoLadderView {
public:
    CKorvoLadderView(CKorvoLadderDoc& doc, DocManager& docs);

    CKorvoLadderDoc& GetDocument() { return m_doc; }
    CommandTarget& commands() { return m_commands; }
    void SetWindow(ViewWindow* window) { m_window = window; }
    ViewLinkHooks& linkHooks() { return m_link; }

    // ---- window ----
    // The window exists: the link window may be created now.
    void OnCreate();
    void OnInitialUpdate(int clientWidth, int clientHeight);
    void OnSize(int clientWidth, int clientHeight);
    // Draws the pages from the current one and, in a mode, the cursor frame. The caller has
    // erased the background.
    void OnDraw(Canvas& dc);

    // ---- navigation ----
    void OnPreviousPage();
    void OnNextPage();
    void OnFirstPage();
    void OnLastPage();
    void OnPreviousView();
    void OnNextView();
    void OnUpdatePreviousPage(CCmdUI& ui) const;
    void OnUpdateNextPage(CCmdUI& ui) const;
    void OnUpdateFileSave(CCmdUI& ui) const;

    // ---- placement ----
    int OnSelectElement(int id);
    void OnUpdateSelectElement(CCmdUI& ui) const;
    void OnLButtonDown(int x, int y);
    void OnLButtonDblClk(int x, int y);
    void OnMouseMove(int x, int y);
    CellPos HitTestCell(int x, int y) const;
    int CheckPlacementRule(int type, int column, int row) const;
    int CheckPlacementPosition(int type, int column, int row) const;
    ViewRect GetElementRect(int type, int column, int row) const { return GetElementCellRect(type, column, row); }

    // Cells of a page by its number; nothing (0, -1 for IsCellUsedOnPage) when it does not exist.
    int EditCellOnPage(int page, int column, int row);
    int GetCellTypeOnPage(int page, int column, int row) const;
    int IsCellUsedOnPage(int page, int column, int row) const;
    int DrawCellOnPage(int page, Canvas* dc, int column, int row);
    int PlaceElementOnPage(int page, int type, int column, int row);

    // ---- page commands ----
    void OnInsertPage();
    void OnEditPage();
    void OnDeletePage();
    void OnFillElement();
    void OnUpdateInsertPage(CCmdUI& ui) const;
    void OnUpdateDeletePage(CCmdUI& ui) const;
    void OnUpdateEditPage(CCmdUI& ui) const;
    void OnUpdateFillElement(CCmdUI& ui) const;
    void OnUpdateCompileLadder(CCmdUI& ui) const;

    // ---- compile and image files ----
    void OnCompareImage();

    // ---- the document ----
    void OnFileNew();
    void OnFileOpen();
    int OnOpenRecentFile(int id);
    // The one way a file is opened (menu, recent file, drop, command line): the save question,
    // then the live tables and the card match cleared, the file loaded, the link told.
    enum class OpenResult { Opened, Cancelled, Failed };
    OpenResult OpenDocumentPath(const std::string& path);

    bool InMode() const { return m_bEditPage || m_bInsertPage; }
    CLadPage* CurrentPage() const;

    // ---- state (names as the rest of the program knows them) ----
    int m_nCurPage = 1;
    int m_nPrintPage = 0;
    int m_nPrintSheets = 0;
    int m_nRowsPerSheet = 0;
    int m_nRowsPerScreen = 7;
    std::array<int, 100> m_nSheetFirstPage{};
    int m_nTool = 0;
    int m_bEditPage = 0;
    int m_bInsertPage = 0;
    int m_bPlacing = 0;
    int m_bTrackCursor = 0;
    int m_bPrintDate = 1;
    int m_bPrintFileName = 1;
    int m_bPrintPageNumber = 1;
    int m_bPrintTime = 1;
    int m_nCursorCol = 0;
    int m_nCursorRow = 0;
    int m_nMinPrintWidth = 1900;
    int m_nMinPrintHeight = 1155;
    ViewRect m_rgnEdit = kEditRegion;
    MapDataList m_listMapData;
    FontSpec m_font;

    // The image commands and their buffers (m_byImageA is the image files' own).
    ImageFiles m_images;
    std::array<uint8_t, kImageSize> m_byImageB{};

    // Link state read by the editor's enable rules and file commands.
    int m_bLoggedIn = 0;
    int m_bDeviceMatchesDoc = 0;
    int m_nQueuedOp = 0;

private:
    void RegisterCommands();
    void Invalidate();
    void InvalidateRect(const ViewRect& rect);
    void SetStatusText(const std::string& text);
    // The cell under a point by the page itself: a box answers the head of its block.
    CellPos ModelCellAt(int x, int y) const;
    // The element rectangle, with the rail beside it when it touches column 1 or 11.
    ViewRect RepaintRect(int type, int column, int row) const;
    void PlaceNew(int x, int y, CellPos cell);
    void ReplaceExisting(int x, int y, CellPos cell);
    void LeaveMode();
    void BuildEditRegions();
    int PageCount() const;

    CKorvoLadderDoc& m_doc;
    DocManager& m_docs;
    ViewWindow* m_window = nullptr;
    ViewLinkHooks m_link;
    CompileCommands m_compile;
    CommandTarget m_commands;
};
