#pragma once
// A Host for dialog tests: records every message box and plays each modal dialog with the next
// script in line (the script types and clicks; the dialog's own logic decides how it ends).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/host.h"

struct RecordedMessage {
    std::string text;
    std::string caption;
    MsgIcon icon;
    MsgButtons buttons;
};

class DialogFakeHost : public Host {
public:
    using Script = std::function<void(Dialog&)>;

    std::vector<RecordedMessage> messages;
    std::deque<Script> scripts;
    int dialogsRun = 0;

    int messageBox(const std::string& text, const std::string& caption, MsgIcon icon, MsgButtons buttons) override {
        messages.push_back({text, caption, icon, buttons});
        return IDOK;
    }
    std::optional<std::string> chooseFileToOpen(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> chooseFileToSave(const FileDialogRequest&) override { return std::nullopt; }
    int runModal(Dialog& dialog) override {
        ++dialogsRun;
        dialog.beginModal();
        if (!scripts.empty()) {
            Script script = std::move(scripts.front());
            scripts.pop_front();
            script(dialog);
        }
        // A script that leaves the dialog open is a broken test; say so with an answer no
        // dialog gives.
        return dialog.isEnded() ? dialog.modalResult() : -1;
    }
    void beep() override {}
};
