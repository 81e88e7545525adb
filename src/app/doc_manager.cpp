/*
 * Decides whether and where the document is saved or opened, and leaves the file work itself to
 * the document object. Save and Save As both funnel into DoSave, and a path enters the recent-file
 * list only after the document reports success. With no host installed nothing can be asked, so
 * each step that needs a dialog answers as if the user had cancelled.
 */
#include "app/doc_manager.h"

#include "app/app_settings.h"
#include "app/ladder_app.h"
#include "model/ladder_doc.h"
#include "platform/host.h"

namespace {
FileDialogRequest LadderFileRequest(const char* title, const std::string& initialPath) {
    FileDialogRequest request;
    request.title = title;
    request.defaultExtension = kLadderExtension;
    request.initialPath = initialPath;
    request.filters = {{kLadderFilter, {"*.LDD", "*.ldd"}}, {"All Files (*.*)", {"*"}}};
    return request;
}
}  // namespace

bool DocManager::SaveModified() {
    if (!m_doc.IsModified()) return true;
    if (!theApp.host) return false;
    const int answer = theApp.host->messageBox("Save changes to " + m_doc.GetTitle() + "?", kAppName,
                                               MsgIcon::Question, MsgButtons::YesNoCancel);
    if (answer == IDCANCEL) return false;
    // No lets the caller go on and leaves the document modified, as nothing is saved or reset
    // here.
    if (answer == IDNO) return true;
    return OnFileSave();
}

bool DocManager::OnFileSave() {
    if (m_doc.GetPathName().empty()) return DoSave("", true);
    return DoSave(m_doc.GetPathName(), false);
}

bool DocManager::OnFileSaveAs() { return DoSave("", true); }

// With `replace` set the passed path is ignored and the chooser supplies the target; otherwise the
// path is used without a question.
bool DocManager::DoSave(const std::string& path, bool replace) {
    std::string target = path;
    if (replace) {
        if (!theApp.host) return false;
        std::string initial = m_doc.GetPathName();
        // An untitled document is offered its title as a file name: "Pump" becomes "Pump.LDD".
        if (initial.empty()) initial = m_doc.GetTitle() + "." + kLadderExtension;
        const auto chosen = theApp.host->chooseFileToSave(LadderFileRequest("Save As", initial));
        if (!chosen) return false;
        target = *chosen;
    }
    if (!m_doc.OnSaveDocument(target)) return false;
    AddToRecentFileList(m_doc.GetPathName());
    return true;
}

void DocManager::NewDocument() { m_doc.OnNewDocument(); }

std::optional<std::string> DocManager::PromptForOpenFile() {
    if (!theApp.host) return std::nullopt;
    return theApp.host->chooseFileToOpen(LadderFileRequest("Open", ""));
}

bool DocManager::OpenDocumentFile(const std::string& path) {
    if (!m_doc.OnOpenDocument(path)) return false;
    AddToRecentFileList(m_doc.GetPathName());
    return true;
}

std::string DocManager::FrameTitle() const { return m_doc.GetTitle() + " - " + kMainWindowTitle; }
