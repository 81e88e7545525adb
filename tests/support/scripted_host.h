#pragma once
// A Host for tests: records every message box, file chooser and dialog it is asked for, and
// answers from queues the test fills beforehand, one answer per call. A call with no answer
// left fails the test (ADD_FAILURE) and answers IDCANCEL or "no file"; answers still queued
// when the host is destroyed fail it too, since the code under test asked less than expected.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"

struct MessageBoxCall {
    std::string text;
    std::string caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int answer = IDCANCEL;
};

struct FileChooserCall {
    bool save = false;
    FileDialogRequest request;
    std::optional<std::string> answer;
};

class ScriptedHost : public Host {
public:
    ScriptedHost() = default;
    ~ScriptedHost() override;

    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    // The answer of the next message box.
    void answerMessageBox(int result) { m_messageAnswers.push_back(result); }
    // The answer of the next file chooser, open or save (nullopt: the user cancelled).
    void answerFile(std::optional<std::string> path) { m_fileAnswers.push_back(std::move(path)); }
    // What runModal does with a dialog (fill its controls, answer IDOK or IDCANCEL).
    void onRunModal(std::function<int(Dialog&)> handler) { m_modalHandler = std::move(handler); }

    int messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                   MsgButtons buttons) override;
    std::optional<std::string> chooseFileToOpen(const FileDialogRequest& request) override;
    std::optional<std::string> chooseFileToSave(const FileDialogRequest& request) override;
    int runModal(Dialog& dialog) override;
    void beep() override { ++m_beeps; }
    void setWaitCursor(bool on) override {
        m_waitDepth += on ? 1 : -1;
        if (on) ++m_waitShown;
    }
    // How deep the wait cursor is nested now, and how often it was shown.
    int waitCursorDepth() const { return m_waitDepth; }
    int waitCursorShown() const { return m_waitShown; }

    const std::vector<MessageBoxCall>& messageBoxes() const { return m_messageBoxes; }
    const std::vector<FileChooserCall>& fileChoosers() const { return m_fileChoosers; }
    const std::vector<Dialog*>& dialogs() const { return m_dialogs; }
    int beeps() const { return m_beeps; }

    std::size_t unusedAnswers() const { return m_messageAnswers.size() + m_fileAnswers.size(); }
    // Drops the queued answers (a test that scripts more than a path may need).
    void discardUnusedAnswers();
    // Forgets what was recorded; the queued answers stay.
    void clearRecord();

private:
    std::optional<std::string> chooseFile(const FileDialogRequest& request, bool save);

    std::deque<int> m_messageAnswers;
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::function<int(Dialog&)> m_modalHandler;
    std::vector<MessageBoxCall> m_messageBoxes;
    std::vector<FileChooserCall> m_fileChoosers;
    std::vector<Dialog*> m_dialogs;
    int m_beeps = 0;
    int m_waitDepth = 0;
    int m_waitShown = 0;
};
