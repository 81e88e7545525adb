#pragma once
// The editor without a window: the one document, its view and the command routing, with a
// scripted host and in-memory settings installed in the application object.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "app/ladder_editor.h"
#include "model/lad_page.h"
#include "platform/dialog.h"
#include "platform/profile.h"
#include "support/scripted_host.h"

// The window side of the view: remembers what the view asked for.
class RecordingViewWindow : public ViewWindow {
public:
    void InvalidateAll() override { ++invalidateAll; }
    void InvalidateRect(const ViewRect& rect) override { rects.push_back(rect); }
    void SetStatusText(const std::string& text) override { status.push_back(text); }

    int invalidateAll = 0;
    std::vector<ViewRect> rects;
    std::vector<std::string> status;
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.reset();
        theApp.host = &host;
        theApp.profile = &profile;
        // Property dialogs are answered with OK and their defaults unless a test says otherwise.
        host.onRunModal([](Dialog&) { return static_cast<int>(IDOK); });
        editor = std::make_unique<LadderEditor>();
        editor->view.SetWindow(&window);
    }
    void TearDown() override {
        editor.reset();
        theApp.host = nullptr;
        theApp.profile = nullptr;
        theApp.reset();
    }

    CKorvoLadderView& view() { return editor->view; }
    CKorvoLadderDoc& doc() { return editor->doc; }
    CLadPage* page(int n = 1) { return doc().m_Diagram.GetPage(n); }

    void AddPages(int count) {
        for (int i = 0; i < count; ++i) doc().m_Diagram.InsertPage(doc().m_Diagram.PageCount() + 1);
    }
    // Edit Page on the current page, answered OK; the document then counts as unmodified so
    // tests see what the edits themselves do.
    void EnterEditMode() {
        host.answerMessageBox(IDOK);
        view().OnEditPage();
        ASSERT_TRUE(view().m_bEditPage);
        host.clearRecord();
        doc().SetModifiedFlag(false);
    }
    // A point well inside a cell of the screen geometry.
    static int X(int column) { return 32 + 48 * column + 20; }
    static int Y(int row) { return 5 + 55 * row + 20; }
    void Click(int tool, int column, int row) {
        view().OnSelectElement(tool);
        view().OnLButtonDown(X(column), Y(row));
    }
    // The type of any cell of page 1, rails included.
    int Cell(int column, int row) {
        const CLadRung* rung = page() ? page()->GetRung(row) : nullptr;
        const CBasicElm* cell = rung ? rung->GetCell(column) : nullptr;
        return cell ? cell->m_nType : 0;
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : host.messageBoxes()) texts.push_back(m.text);
        return texts;
    }
    // Plays the Fill Element dialog: the two combo selections and OK, or Cancel.
    void AnswerFill(int type, int row, bool ok = true) {
        host.onRunModal([type, row, ok](Dialog& dialog) {
            dialog.beginModal();
            dialog.selectItem(3016, type);
            dialog.selectItem(3015, row);
            dialog.click(ok ? IDOK : IDCANCEL);
            return dialog.modalResult();
        });
    }

    ScriptedHost host;
    MemoryProfile profile;
    RecordingViewWindow window;
    std::unique_ptr<LadderEditor> editor;
};
