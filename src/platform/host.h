#pragma once
// What the program asks of the desktop: message boxes, file choosers, modal dialogs, a beep.
// Texts are 8-bit strings in the program's code page; the desktop side converts them.

#include <optional>
#include <string>
#include <vector>

class Dialog;

enum class MsgIcon { None, Stop, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// Answers, with the values the program's code has always compared against.
enum MsgResult { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct FileFilter {
    std::string description;            // "Ladder Files (*.LDD)"
    std::vector<std::string> patterns;  // "*.LDD", "*.ldd"
};

struct FileDialogRequest {
    std::string title;
    std::string defaultExtension;  // without the dot, e.g. "LDD"
    std::string initialPath;
    std::vector<FileFilter> filters;
};

class Host {
public:
    virtual ~Host() = default;
    virtual int messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                           MsgButtons buttons) = 0;
    virtual std::optional<std::string> chooseFileToOpen(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseFileToSave(const FileDialogRequest& request) = 0;
    // Runs a dialog modally; answers IDOK or IDCANCEL.
    virtual int runModal(Dialog& dialog) = 0;
    virtual void beep() = 0;
    // Shows the wait cursor while on; calls nest.
    virtual void setWaitCursor(bool /*on*/) {}
};

// The wait cursor for the life of a scope.
class WaitCursor {
public:
    explicit WaitCursor(Host* host) : m_host(host) {
        if (m_host) m_host->setWaitCursor(true);
    }
    ~WaitCursor() {
        if (m_host) m_host->setWaitCursor(false);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Host* m_host;
};
