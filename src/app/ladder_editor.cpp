/*
 * Connects the document, its file manager and the view to one command router. The constructor
 * registers the document and application commands, then chains the targets; the view has
 * registered its own by then.
 */
#include "app/ladder_editor.h"

#include "app/about_dialog.h"
#include "app/command_ids.h"
#include "app/ladder_app.h"
#include "platform/host.h"

LadderEditor::LadderEditor() {
    using namespace cmd;
    docTarget.on(Version, [this](int) { doc.OnVersion(); });
    docTarget.on(IOMemoryMap, [this](int) { doc.OnIOMemoryMap(); });
    docTarget.on(FileSave, [this](int) { docs.OnFileSave(); });
    docTarget.on(FileSaveAs, [this](int) { docs.OnFileSaveAs(); });

    appTarget.on(AppAbout, [this](int) { OnAppAbout(); });
    appTarget.on(AppExit, [this](int) {
        // The hook is looked up when Exit runs, so it may be installed after construction.
        if (m_frameHooks.closeMainWindow) m_frameHooks.closeMainWindow();
    });
    // The recent-file entries: the view opens them; an empty slot is disabled.
    for (int id = FileMru1; id <= FileMru4; ++id)
        appTarget.onUpdate(id, [](CCmdUI& ui) {
            // With two recent files, offsets 0 and 1 are enabled and offset 2 fails 2 < 2.
            ui.Enable(ui.m_nID - FileMru1 < static_cast<int>(theApp.m_RecentFileList.size()));
        });

    router.setChain({&view.commands(), &docTarget, &frameTarget, &appTarget});
}

void LadderEditor::OnAppAbout() {
    CAboutDlg about;
    about.DoModal(theApp.host);
}
