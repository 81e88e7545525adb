#pragma once
// Driving dialogs rendered by the Qt renderer in tests: a host that records message boxes and
// runs dialogs in the renderer, and helpers to find controls, type and click once a dialog is up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/host.h"
#include "qt/qt_dialog_renderer.h"

namespace dialogdriver {

// Message boxes are recorded and answered at once; dialogs run in the Qt renderer.
class RendererHost : public Host {
public:
    std::vector<std::string> messages;
    int messageBox(const std::string& text, const std::string&, MsgIcon, MsgButtons) override {
        messages.push_back(text);
        return IDOK;
    }
    std::optional<std::string> chooseFileToOpen(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> chooseFileToSave(const FileDialogRequest&) override { return std::nullopt; }
    int runModal(Dialog& dialog) override { return RunDialogWithQt(dialog, nullptr); }
    void beep() override {}
};

template <typename T>
T* Control(QWidget* dialog, int id) {
    return dialog ? dialog->findChild<T*>(QStringLiteral("ctl_%1").arg(id)) : nullptr;
}

// Runs `step` once a modal dialog with control `id` is up; gives up (closing every modal
// dialog) after a few seconds so a broken renderer fails the test instead of hanging it.
inline void WhenShown(int id, std::function<void(QWidget*)> step, int triesLeft = 500) {
    QTimer::singleShot(10, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && Control<QWidget>(modal, id)) {
            step(modal);
            // Every step ends its dialog; one left open (a failed check) is closed here.
            QPointer<QWidget> guard(modal);
            QTimer::singleShot(3000, [guard] {
                if (!guard || !guard->isVisible()) return;
                ADD_FAILURE() << "the dialog was left open";
                guard->close();
            });
            return;
        }
        if (triesLeft > 0) return WhenShown(id, step, triesLeft - 1);
        ADD_FAILURE() << "no dialog with control " << id << " came up";
        while (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
}

inline void Type(QWidget* target, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

inline void Click(QWidget* dialog, int id) {
    if (auto* button = Control<QPushButton>(dialog, id)) button->click();
    else ADD_FAILURE() << "no button " << id;
}

}  // namespace dialogdriver
