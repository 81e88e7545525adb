/*
 * Each request takes the front answer of its queue, or fails the test and falls back to a cancel,
 * and is then recorded together with the answer given. Dialogs differ: they go to one handler that
 * stays set for every later dialog.
 */
#include "support/scripted_host.h"

#include <gtest/gtest.h>

ScriptedHost::~ScriptedHost() {
    if (!m_messageAnswers.empty())
        ADD_FAILURE() << m_messageAnswers.size() << " scripted message box answer(s) never asked for";
    if (!m_fileAnswers.empty())
        ADD_FAILURE() << m_fileAnswers.size() << " scripted file chooser answer(s) never asked for";
}

int ScriptedHost::messageBox(const std::string& text, const std::string& caption, MsgIcon icon, MsgButtons buttons) {
    // IDCANCEL stands unless a queued answer replaces it below.
    MessageBoxCall call{text, caption, icon, buttons, IDCANCEL};
    if (m_messageAnswers.empty()) {
        ADD_FAILURE() << "unexpected message box \"" << text << "\" (caption \"" << caption << "\")";
    } else {
        call.answer = m_messageAnswers.front();
        m_messageAnswers.pop_front();
    }
    m_messageBoxes.push_back(call);
    return call.answer;
}

// Open and save share one queue, so answers must be queued in the order the choosers appear,
// whichever kind they are.
std::optional<std::string> ScriptedHost::chooseFile(const FileDialogRequest& request, bool save) {
    FileChooserCall call{save, request, std::nullopt};
    if (m_fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected " << (save ? "save" : "open") << " file chooser \"" << request.title << "\"";
    } else {
        call.answer = m_fileAnswers.front();
        m_fileAnswers.pop_front();
    }
    m_fileChoosers.push_back(call);
    return call.answer;
}

std::optional<std::string> ScriptedHost::chooseFileToOpen(const FileDialogRequest& request) {
    return chooseFile(request, false);
}

std::optional<std::string> ScriptedHost::chooseFileToSave(const FileDialogRequest& request) {
    return chooseFile(request, true);
}

int ScriptedHost::runModal(Dialog& dialog) {
    // Recorded before the handler runs, so the handler already finds it in dialogs(). Only the
    // pointer is kept, not the dialog.
    m_dialogs.push_back(&dialog);
    if (!m_modalHandler) {
        ADD_FAILURE() << "unexpected modal dialog (no handler set)";
        return IDCANCEL;
    }
    return m_modalHandler(dialog);
}

void ScriptedHost::discardUnusedAnswers() {
    m_messageAnswers.clear();
    m_fileAnswers.clear();
}

// The wait cursor counters and the modal handler are left as they are.
void ScriptedHost::clearRecord() {
    m_messageBoxes.clear();
    m_fileChoosers.clear();
    m_dialogs.clear();
    m_beeps = 0;
}
