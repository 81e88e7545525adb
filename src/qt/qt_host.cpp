/*
 * Shows message boxes, file dialogs and kit dialogs over one parent widget and turns the user's
 * answer back into the codes and byte strings the program works with. Titles, captions and filter
 * descriptions are converted with m_codec, whereas file paths go through QFile's decodeName and
 * encodeName. The static functions hold the mappings and text rules; messageBox and chooseFile set
 * up their dialogs with them and pass the answer back through them. The parent is held in a
 * QPointer, so once that widget is destroyed it reads as null and later boxes open without a
 * parent.
 */
#include "qt/qt_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "qt/qt_dialog_renderer.h"
#include "qt/qt_text_codec.h"

// The codec is kept by reference, so one that is passed in must outlive this host; the shared one
// is a static object.
QtHost::QtHost(QWidget* parent, const TextCodec* codec)
    : m_parent(parent), m_codec(codec ? *codec : Big5Codec::shared()) {}

QMessageBox::Icon QtHost::toQtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Stop: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtHost::toQtButtons(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok: return QMessageBox::Ok;
        case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
        case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton QtHost::escapeButton(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok: return QMessageBox::Ok;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
        case MsgButtons::RetryCancel: return QMessageBox::Cancel;
        // These have no cancelling choice; closing the box takes the safe one.
        case MsgButtons::YesNo: return QMessageBox::No;
        case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort;
    }
    return QMessageBox::Ok;
}

// The button is first checked against the set on offer, because QMessageBox can report NoButton,
// which has no result code. With YesNo and NoButton the mask test gives zero, escapeButton
// supplies No, and the answer is IDNO.
int QtHost::toMsgResult(QMessageBox::StandardButton button, MsgButtons buttons) {
    if (!(toQtButtons(buttons) & button)) button = escapeButton(buttons);
    switch (button) {
        case QMessageBox::Ok: return IDOK;
        case QMessageBox::Cancel: return IDCANCEL;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        case QMessageBox::Retry: return IDRETRY;
        case QMessageBox::Abort: return IDABORT;
        case QMessageBox::Ignore: return IDIGNORE;
        default: break;
    }
    return IDCANCEL;
}

int QtHost::messageBox(const std::string& text, const std::string& caption, MsgIcon icon, MsgButtons buttons) {
    QMessageBox box(toQtIcon(icon), ToQString(m_codec, caption), ToQString(m_codec, text), toQtButtons(buttons),
                    m_parent.data());
    // Left to itself Qt guesses the format, and a text containing something like a tag would be
    // shown as rich text.
    box.setTextFormat(Qt::PlainText);
    // The first button is the default one, as the program's boxes have always had it.
    static constexpr QMessageBox::StandardButton order[] = {QMessageBox::Ok,    QMessageBox::Yes, QMessageBox::Retry,
                                                            QMessageBox::Abort, QMessageBox::No,  QMessageBox::Cancel};
    for (QMessageBox::StandardButton b : order) {
        if (toQtButtons(buttons) & b) {
            box.setDefaultButton(b);
            break;
        }
    }
    // Escape and the window's close control count as a click on this button, so closing a
    // YesNoCancel box answers IDCANCEL.
    box.setEscapeButton(escapeButton(buttons));
    box.exec();
    return toMsgResult(box.standardButton(box.clickedButton()), buttons);
}

// The description "Ladder (*.LDD)" with the patterns *.LDD and *.ldd has its bracket at index 7;
// the part before it is trimmed to "Ladder" and the result is "Ladder (*.LDD *.ldd)".
QString QtHost::filterString(const FileFilter& filter, const TextCodec& codec) {
    QString description = ToQString(codec, filter.description).trimmed();
    // Qt reads the patterns from the parentheses, so a pattern list of the description's own
    // is replaced by the full one.
    if (description.endsWith(QLatin1Char(')'))) {
        // The last opening bracket is the one that counts, so "Old (v1) (*.LDD)" keeps its "Old
        // (v1)".
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0) description = description.left(open).trimmed();
    }
    QStringList patterns;
    for (const std::string& p : filter.patterns) patterns.append(QString::fromUtf8(p.data(), static_cast<qsizetype>(p.size())));
    // A filter without patterns matches every file instead of giving Qt an empty list.
    if (patterns.isEmpty()) patterns.append(QStringLiteral("*"));
    const QString list = patterns.join(QLatin1Char(' '));
    return description.isEmpty() ? list : description + QStringLiteral(" (") + list + QLatin1Char(')');
}

// Looks for a dot in the last path part only: with the extension "ldd", "/a.b/plan" becomes
// "/a.b/plan.ldd" while "/a.b/plan.v2" stays as it is. The extension must come without its dot,
// since one is put in front here. A path ending in a slash has no file name and is returned
// unchanged.
QString QtHost::withDefaultExtension(const QString& path, const QString& extension) {
    if (path.isEmpty() || extension.isEmpty()) return path;
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || name.contains(QLatin1Char('.'))) return path;
    return path + QLatin1Char('.') + extension;
}

// Opening and saving share this body; `save` decides the accept mode and whether a file that does
// not exist yet may be named.
std::optional<std::string> QtHost::chooseFile(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(m_parent.data(), ToQString(m_codec, request.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Decoded as a file name and not with m_codec, because it becomes part of a path.
    const QString extension = QFile::decodeName(request.defaultExtension.c_str());
    if (!extension.isEmpty()) dialog.setDefaultSuffix(extension);

    QStringList filters;
    for (const FileFilter& f : request.filters) filters.append(filterString(f, m_codec));
    if (!filters.isEmpty()) dialog.setNameFilters(filters);

    if (!request.initialPath.empty()) {
        const QFileInfo initial(QFile::decodeName(request.initialPath.c_str()));
        // An existing directory only sets where the dialog starts. Any other path, whether or not
        // the file exists, opens its parent directory with the file name filled in.
        if (initial.isDir()) {
            dialog.setDirectory(initial.absoluteFilePath());
        } else {
            dialog.setDirectory(initial.absolutePath());
            dialog.selectFile(initial.fileName());
        }
    }

    // Cancelling gives nullopt, so a caller never has to treat an empty string as an answer.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    // A native dialog may not apply the default suffix itself.
    const QString path = withDefaultExtension(chosen.first(), extension);
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<std::string> QtHost::chooseFileToOpen(const FileDialogRequest& request) {
    return chooseFile(request, false);
}

std::optional<std::string> QtHost::chooseFileToSave(const FileDialogRequest& request) {
    return chooseFile(request, true);
}

int QtHost::runModal(Dialog& dialog) {
    return RunDialogWithQt(dialog, m_parent, &m_codec);
}

// Qt keeps override cursors on a stack, so each call with true needs its own call with false; two
// on and one off leave the wait cursor showing.
void QtHost::setWaitCursor(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtHost::beep() {
    QApplication::beep();
}
