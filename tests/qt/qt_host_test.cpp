/*
 * Drives real Qt message boxes and file dialogs without a user, and checks the helpers that build
 * their buttons, icons, filters and file names. A modal call blocks, so a test first queues a step
 * with whenModal and then makes the call. The event loop inside that call fires the timer, the
 * step looks at the dialog and ends it, and the call returns the answer to compare. What a step
 * sees is kept in locals of the test and compared after the call. TestApp() has to run before the
 * first timer or widget.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "qt/qt_host.h"
#include "qt/qt_text_codec.h"
#include "qt_test_app.h"

namespace {

// Runs `step` on the modal widget once it is up (polling, bounded), then lets the call return.
void whenModal(std::function<void(QWidget*)> step) {
    // The timer has no parent and outlives this function, so both ways out of the lambda hand it
    // to deleteLater, which keeps it and the lambda alive until the callback is over.
    auto* poll = new QTimer;
    // Captures are const inside the lambda, so the countdown sits behind a shared pointer. 2000
    // ticks of 1 ms give a dialog about two seconds to appear.
    auto remaining = std::make_shared<int>(2000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, remaining, step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            // The timer stops before the step runs: a step may enter the event loop again, and
            // another tick would then run it a second time.
            poll->deleteLater();
            poll->stop();
            step(modal);
        } else if (--*remaining <= 0) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal window appeared";
        }
    });
    poll->start(1);
}

// One row: the button set asked for, how the box is ended, the answer expected and the number of
// buttons shown.
struct BoxCase {
    MsgButtons buttons;
    QMessageBox::StandardButton click;  // NoButton: closed without a choice
    int expected;
    int buttonCount;
};

class QtHostMessageBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(QtHostMessageBox, AnswersTheButtonPressed) {
    TestApp();
    QtHost host;
    const BoxCase c = GetParam();
    // These starting values differ from the expected ones in each row, so a step that never ran
    // fails the comparisons below.
    QString seenText, seenCaption;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    int buttonCount = 0;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seenText = box->text();
        seenCaption = box->windowTitle();
        seenIcon = box->icon();
        buttonCount = static_cast<int>(box->buttons().size());
        // reject() ends the box with no button clicked, so these rows check the answer given for a
        // dismissed box.
        if (c.click == QMessageBox::NoButton) {
            box->reject();
        } else {
            // button() returns null when the box lacks that button, so this also checks that the
            // choice is on offer.
            QAbstractButton* button = box->button(c.click);
            ASSERT_NE(button, nullptr);
            button->click();
        }
    });
    // Text and caption go in as Big5 bytes and must reach the box as Unicode: A1 41 becomes U+FF0C
    // and A1 47 becomes U+FF1A.
    EXPECT_EQ(host.messageBox("JSR(A)\xA1\x41'RET' address error", "KM-5840 \xA1\x47", MsgIcon::Exclamation, c.buttons),
              c.expected);
    EXPECT_EQ(seenText, QStringLiteral("JSR(A)\uFF0C'RET' address error"));
    EXPECT_EQ(seenCaption, QStringLiteral("KM-5840 \uFF1A"));
    EXPECT_EQ(seenIcon, QMessageBox::Warning);
    EXPECT_EQ(buttonCount, c.buttonCount);
}

// The NoButton rows fix the answer for a dismissed box: IDOK when OK stands alone, IDCANCEL for
// OkCancel and YesNoCancel, IDNO for YesNo and IDABORT for AbortRetryIgnore. So YesNoCancel gives
// IDNO only when No is really clicked.
INSTANTIATE_TEST_SUITE_P(
    Buttons, QtHostMessageBox,
    ::testing::Values(BoxCase{MsgButtons::Ok, QMessageBox::Ok, IDOK, 1},
                      BoxCase{MsgButtons::Ok, QMessageBox::NoButton, IDOK, 1},
                      BoxCase{MsgButtons::OkCancel, QMessageBox::Cancel, IDCANCEL, 2},
                      BoxCase{MsgButtons::OkCancel, QMessageBox::NoButton, IDCANCEL, 2},
                      BoxCase{MsgButtons::YesNo, QMessageBox::Yes, IDYES, 2},
                      BoxCase{MsgButtons::YesNo, QMessageBox::NoButton, IDNO, 2},
                      BoxCase{MsgButtons::YesNoCancel, QMessageBox::No, IDNO, 3},
                      BoxCase{MsgButtons::YesNoCancel, QMessageBox::NoButton, IDCANCEL, 3},
                      BoxCase{MsgButtons::RetryCancel, QMessageBox::Retry, IDRETRY, 2},
                      BoxCase{MsgButtons::AbortRetryIgnore, QMessageBox::Ignore, IDIGNORE, 3},
                      BoxCase{MsgButtons::AbortRetryIgnore, QMessageBox::NoButton, IDABORT, 3}));

// These conversions are static and show nothing, so the test needs no application object.
TEST(QtHost, ButtonSetsAndIcons) {
    EXPECT_EQ(QtHost::toQtButtons(MsgButtons::YesNoCancel), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(QtHost::toQtButtons(MsgButtons::AbortRetryIgnore),
              QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    EXPECT_EQ(QtHost::toQtIcon(MsgIcon::Stop), QMessageBox::Critical);
    EXPECT_EQ(QtHost::toQtIcon(MsgIcon::Question), QMessageBox::Question);
    EXPECT_EQ(QtHost::toQtIcon(MsgIcon::Information), QMessageBox::Information);
    EXPECT_EQ(QtHost::toQtIcon(MsgIcon::None), QMessageBox::NoIcon);
}

// The pattern list wins over the pattern in the label: "(*.LDD)" becomes "(*.LDD *.ldd)", and a
// label without one gets its patterns appended. With an empty list "(*.*)" becomes "(*)", which
// also matches names without a dot.
TEST(QtHost, FilterStrings) {
    const Big5Codec& codec = Big5Codec::shared();
    EXPECT_EQ(QtHost::filterString({"Ladder Files (*.LDD)", {"*.LDD", "*.ldd"}}, codec),
              QStringLiteral("Ladder Files (*.LDD *.ldd)"));
    EXPECT_EQ(QtHost::filterString({"Image Files", {"*.BIN"}}, codec), QStringLiteral("Image Files (*.BIN)"));
    EXPECT_EQ(QtHost::filterString({"All Files (*.*)", {}}, codec), QStringLiteral("All Files (*)"));
}

// Only a dot in the last path component counts as a typed extension, so "/tmp/v1.2/plant" still
// gets ".LDD". A typed extension stays whatever its case or kind, and an empty path stays empty
// instead of turning into ".LDD".
TEST(QtHost, DefaultExtensionOnlyWhenNoneTyped) {
    const QString ext = QStringLiteral("LDD");
    EXPECT_EQ(QtHost::withDefaultExtension(QStringLiteral("/tmp/plant"), ext), QStringLiteral("/tmp/plant.LDD"));
    EXPECT_EQ(QtHost::withDefaultExtension(QStringLiteral("/tmp/plant.ldd"), ext), QStringLiteral("/tmp/plant.ldd"));
    EXPECT_EQ(QtHost::withDefaultExtension(QStringLiteral("/tmp/plant.txt"), ext), QStringLiteral("/tmp/plant.txt"));
    EXPECT_EQ(QtHost::withDefaultExtension(QStringLiteral("/tmp/v1.2/plant"), ext), QStringLiteral("/tmp/v1.2/plant.LDD"));
    EXPECT_EQ(QtHost::withDefaultExtension(QStringLiteral("/tmp/plant"), QString()), QStringLiteral("/tmp/plant"));
    EXPECT_EQ(QtHost::withDefaultExtension(QString(), ext), QString());
}

TEST(QtHost, SaveChooserAppendsTheDefaultExtension) {
    TestApp();
    QTemporaryDir dir;
    QtHost host;
    FileDialogRequest request;
    request.title = "Save As";
    request.defaultExtension = "LDD";
    request.initialPath = QDir(dir.path()).filePath(QStringLiteral("untitled.LDD")).toStdString();
    request.filters = {{"Ladder Files (*.LDD)", {"*.LDD", "*.ldd"}}};
    QString title;
    QStringList filters;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        // The bare name is resolved in the folder of initialPath, and the chosen path must come
        // back as "plant.LDD" in that folder.
        dialog->selectFile(QStringLiteral("plant"));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto chosen = host.chooseFileToSave(request);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QString::fromStdString(*chosen), QDir(dir.path()).filePath(QStringLiteral("plant.LDD")));
    EXPECT_EQ(title, QStringLiteral("Save As"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Ladder Files (*.LDD *.ldd)")});
}

TEST(QtHost, CancelledChooserAnswersNoFile) {
    TestApp();
    QtHost host;
    // Closing a dialog rejects it. The answer must then be an empty optional, which an empty path
    // would not equal.
    whenModal([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(host.chooseFileToOpen(FileDialogRequest{}), std::nullopt);
}

}  // namespace
