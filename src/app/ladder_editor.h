#pragma once
// The one document with its view and the command routing between them: view, document, frame,
// application, in that order. The desktop's main window owns one of these and sends every
// menu command, accelerator and button through `router`.

#include <functional>

#include "app/command_table.h"
#include "app/doc_manager.h"
#include "app/ladder_view.h"
#include "model/ladder_doc.h"

class LadderEditor {
public:
    struct FrameHooks {
        std::function<void()> closeMainWindow;  // Exit: the window asks to save, then closes
    };

    LadderEditor();
    LadderEditor(const LadderEditor&) = delete;
    LadderEditor& operator=(const LadderEditor&) = delete;

    void setFrameHooks(FrameHooks hooks) { m_frameHooks = std::move(hooks); }

    // The state of a command after its update handlers, as menus and buttons show it.
    CCmdUI state(int id) const { return router.state(id); }
    // Runs a command when its update handlers enable it at this moment.
    bool dispatch(int id) const { return router.dispatch(id); }

    // The About box.
    void OnAppAbout();

    CKorvoLadderDoc doc;
    DocManager docs{doc};
    CKorvoLadderView view{doc, docs};
    CommandTarget docTarget;
    CommandTarget frameTarget;
    CommandTarget appTarget;
    CommandRouter router;

private:
    FrameHooks m_frameHooks;
};
