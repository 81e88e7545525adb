#pragma once
// The desktop side of Host: Qt message boxes, file dialogs, the dialog renderer and the beep.

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/host.h"

class TextCodec;

class QtHost : public Host {
public:
    // Texts arrive in the program's code page and are converted with `codec` (the shared Big5
    // codec when null). Message boxes and dialogs are made children of `parent`.
    explicit QtHost(QWidget* parent = nullptr, const TextCodec* codec = nullptr);

    void setParentWidget(QWidget* parent) { m_parent = parent; }
    QWidget* parentWidget() const { return m_parent; }

    int messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                   MsgButtons buttons) override;
    // File names come back in the file system's encoding, ready to open; titles and filter
    // texts are program texts.
    std::optional<std::string> chooseFileToOpen(const FileDialogRequest& request) override;
    std::optional<std::string> chooseFileToSave(const FileDialogRequest& request) override;
    int runModal(Dialog& dialog) override;
    void beep() override;
    void setWaitCursor(bool on) override;

    // The pieces of the above that do not need a user.
    static QMessageBox::Icon toQtIcon(MsgIcon icon);
    static QMessageBox::StandardButtons toQtButtons(MsgButtons buttons);
    // The button that answers when the box is closed without a choice.
    static QMessageBox::StandardButton escapeButton(MsgButtons buttons);
    static int toMsgResult(QMessageBox::StandardButton button, MsgButtons buttons);
    // "Ladder Files (*.LDD *.ldd)": the description without any pattern list of its own,
    // then the patterns.
    static QString filterString(const FileFilter& filter, const TextCodec& codec);
    // Adds ".ext" when the file name part has no extension.
    static QString withDefaultExtension(const QString& path, const QString& extension);

private:
    std::optional<std::string> chooseFile(const FileDialogRequest& request, bool save);

    QPointer<QWidget> m_parent;
    const TextCodec& m_codec;
};
