/*
 * Drives real Qt dialogs through their widgets and checks what reaches the program's data. DoModal
 * and RunIOMemoryMapCommand block until the dialog closes, so each dialog test first hands a
 * callback to WhenShown, keyed by a control id. The callback types and clicks in the live widgets
 * and keeps what it sees in locals of the test. After the blocking call returns, the test compares
 * those locals, the dialog's members and the messages collected by the host. The last test checks
 * the choice of font without opening a dialog.
 */
#include "qt/qt_dialog_renderer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "compiler/base_addresses.h"
#include "platform/dialog.h"
#include "platform/host.h"
#include "platform/profile.h"
#include "dialog_driver.h"
#include "qt_test_app.h"

namespace {

using namespace dialogdriver;

TEST(QtDialogRenderer, MemoryMapCommandThroughWidgets) {
    TestApp();
    theApp.reset();
    // Cleared so that the 0xFB3F expected at the end can come only from the text typed into the
    // map dialog.
    theApp.m_MemoryMap.BASE1 = 0;
    RendererHost host;
    MemoryProfile profile;
    QString passwordShown, passwordText;
    bool passwordHidden = false;
    QString typedShown;

    WhenShown(3028, [&](QWidget* dlg) {
        auto* edit = Control<QLineEdit>(dlg, 3028);
        ASSERT_NE(edit, nullptr);
        // Typed in lower case on purpose: the edit must hold "WKJ", which shows that the field
        // itself raises the letters.
        Type(edit, QStringLiteral("wkj"));
        passwordText = edit->text();
        passwordShown = edit->displayText();
        passwordHidden = edit->echoMode() == QLineEdit::Password;
        // The second callback has to be registered before OK is clicked below, because that click
        // ends the password dialog and lets the command go on to the memory map while this test is
        // still blocked inside it.
        WhenShown(2001, [&](QWidget* map) {
            auto* first = Control<QLineEdit>(map, 2001);
            ASSERT_NE(first, nullptr);
            // With the old value selected, the typed digits replace it; otherwise they would be
            // added to what the field already shows.
            first->selectAll();
            Type(first, QStringLiteral("fb3f"));
            typedShown = first->text();
            Click(map, IDOK);
        });
        Click(dlg, IDOK);
    });
    const bool changed = RunIOMemoryMapCommand(host, profile);

    EXPECT_EQ(passwordText, QStringLiteral("WKJ"));
    EXPECT_TRUE(passwordHidden);
    EXPECT_EQ(passwordShown.size(), 3);
    // Both cases are checked because the field changes case: neither the typed nor the raised
    // letter may appear in the masked text.
    EXPECT_FALSE(passwordShown.contains(QLatin1Char('W')) || passwordShown.contains(QLatin1Char('w')));
    EXPECT_EQ(typedShown, QStringLiteral("FB3F"));
    EXPECT_TRUE(changed);
    EXPECT_EQ(theApp.m_MemoryMap.BASE1, 0xFB3F);
    // BASE16 is not typed into, so this checks a field the user left alone next to the one that
    // was edited.
    EXPECT_EQ(theApp.m_MemoryMap.BASE16, 0x3000);
    EXPECT_TRUE(host.messages.empty());
    // theApp is global, so the typed address would otherwise still be there for the next test in
    // this process.
    theApp.reset();
}

enum : int { kNumber = 300, kName = 301 };

// A small dialog with one number limited by range and one string limited by length, so that both
// kinds of refusal can be tried. Def() is static because the base class needs the definition
// before the members here exist.
class FieldsDialog : public Dialog {
public:
    FieldsDialog() : Dialog(Def()) {}
    int m_nNumber = 1;
    std::string m_strName;

    static DialogDef Def() {
        DialogDef d;
        d.resourceId = 901;
        d.caption = "Fields";
        d.cx = 160;
        d.cy = 60;
        d.controls = {
            {kNumber, ControlKind::Edit, "", 10, 10, 40, 12, 0, {}, {}},
            {kName, ControlKind::Edit, "", 10, 30, 60, 12, 0, {}, {}},
            {IDOK, ControlKind::Button, "OK", 100, 10, 45, 14, ControlStyle::DefaultButton, {}, {}},
            {IDCANCEL, ControlKind::Button, "Cancel", 100, 30, 45, 14, 0, {}, {}},
        };
        return d;
    }
    // Each limit follows the transfer of the value it checks; minMaxInt and maxChars are given the
    // value and its bounds but no control id. The range 1 to 8 includes both ends, and the limit
    // of 5 counts bytes in Big5, not characters.
    void DoDataExchange(DataExchange& dx) override {
        dx.text(kNumber, m_nNumber);
        dx.minMaxInt(m_nNumber, 1, 8);
        dx.text(kName, m_strName);
        dx.maxChars(m_strName, 5);
    }
};

TEST(QtDialogRenderer, RefusedFieldKeepsDialogOpenAndLimitsCountBig5Bytes) {
    TestApp();
    RendererHost host;
    FieldsDialog dialog;
    bool openAfterFailure = false;
    bool focusOnNumber = false;
    QString nameShown;

    WhenShown(kNumber, [&](QWidget* dlg) {
        auto* number = Control<QLineEdit>(dlg, kNumber);
        auto* name = Control<QLineEdit>(dlg, kName);
        ASSERT_NE(number, nullptr);
        ASSERT_NE(name, nullptr);
        // Replaces the initial "1"; without the selection the field would read "19" or "91"
        // instead of the intended 9.
        number->selectAll();
        // 9 is one above the upper bound. The edit accepts the digit, and the refusal comes only
        // when OK runs the data exchange.
        Type(number, QStringLiteral("9"));
        // One byte, then two Big5 characters of two bytes each: five bytes, the limit.
        Type(name, QStringLiteral("A") + QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"));
        Type(name, QString::fromUtf8("\xE5\xAD\x97"));  // a sixth and seventh byte: refused
        Type(name, QStringLiteral("b"));                // a sixth byte: refused
        nameShown = name->text();
        Click(dlg, IDOK);
        // Read straight after the click, before the number is corrected, since the second OK
        // closes the dialog for good.
        openAfterFailure = dlg->isVisible();
        // The dialog's focus widget, whether or not the offscreen window is active yet.
        focusOnNumber = dlg->focusWidget() == number;
        number->selectAll();
        Type(number, QStringLiteral("5"));
        Click(dlg, IDOK);
    });
    const int answer = dialog.DoModal(host);

    EXPECT_EQ(nameShown, QStringLiteral("A") + QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"));
    EXPECT_TRUE(openAfterFailure);
    EXPECT_TRUE(focusOnNumber);
    // One message in total: the refused keystrokes in the name field report nothing, and the
    // second OK passes with 5.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Please enter an integer between 1 and 8.");
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(dialog.m_nNumber, 5);
    // The text comes back in Big5: one byte for "A", then A4 A4 and A4 E5 for the two characters,
    // five bytes in all.
    EXPECT_EQ(dialog.m_strName, "A\xA4\xA4\xA4\xE5");
}

TEST(QtDialogRenderer, EscapeCancelsAndCopiesNothing) {
    TestApp();
    RendererHost host;
    FieldsDialog dialog;
    dialog.m_strName = "keep";
    WhenShown(kName, [&](QWidget* dlg) {
        auto* name = Control<QLineEdit>(dlg, kName);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("keep"));
        // "keep" has four bytes, so "x" still fits the limit of five and the edit really differs
        // from m_strName. Only then does an unchanged member prove that cancelling skips the copy.
        Type(name, QStringLiteral("x"));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dlg, &escape);
    });
    EXPECT_EQ(dialog.DoModal(host), IDCANCEL);
    EXPECT_EQ(dialog.m_strName, "keep");
}

enum : int { kType = 400, kLabel = 401, kPoint = 402, kFlag = 403, kRadioA = 404, kRadioB = 405, kNote = 406 };

// A mode switch like the element dialogs': choosing "DS" relabels a field and hides another.
class ModeDialog : public Dialog {
public:
    // The definition is built by a static method, as the base class is constructed before
    // m_strType and the other members.
    ModeDialog() : Dialog(Def()) {}
    std::string m_strType = "DI";
    int m_bFlag = 0;
    int m_nRadio = 0;
    std::string m_strNote;

    static DialogDef Def() {
        using namespace ControlStyle;
        DialogDef d;
        d.resourceId = 902;
        d.caption = "Mode";
        d.cx = 200;
        d.cy = 110;
        // Group on the first radio button starts the set and the second one joins it by lacking
        // the style. DoDataExchange therefore names only kRadioA, and m_nRadio is the position
        // within the set: 0 for A, 1 for B.
        d.controls = {
            {kType, ControlKind::ComboBox, "", 10, 10, 45, 45, VScroll, {"DI", "DO", "DS"}, {}},
            {kLabel, ControlKind::Static, "Card :", 60, 12, 40, 8, 0, {}, {}},
            {kPoint, ControlKind::Edit, "", 100, 10, 20, 12, 0, {}, {}},
            {kFlag, ControlKind::CheckBox, "Flag", 10, 30, 50, 10, 0, {}, {}},
            {kRadioA, ControlKind::Radio, "A", 10, 45, 30, 10, Group, {}, {}},
            {kRadioB, ControlKind::Radio, "B", 45, 45, 30, 10, 0, {}, {}},
            {kNote, ControlKind::Edit, "", 10, 60, 100, 30, Multiline, {}, {}},
            {IDOK, ControlKind::Button, "OK", 140, 10, 45, 14, DefaultButton, {}, {}},
            {IDCANCEL, ControlKind::Button, "Cancel", 140, 30, 45, 14, 0, {}, {}},
        };
        return d;
    }
    void DoDataExchange(DataExchange& dx) override {
        dx.comboString(kType, m_strType);
        dx.check(kFlag, m_bFlag);
        dx.radio(kRadioA, m_nRadio);
        dx.text(kNote, m_strNote);
        dx.maxChars(m_strNote, 6);
    }
    // Runs while the dialog is open, on a change of the combo box only; other notifications return
    // false as not handled. It reads the text from the control because m_strType keeps its old
    // value until the data exchange.
    bool onNotify(int id, ControlNotification code) override {
        if (id != kType || code != ControlNotification::SelChange) return false;
        const bool ds = itemText(kType) == "DS";
        setItemText(kLabel, ds ? "Index :" : "Card :");
        showItem(kPoint, !ds);
        return true;
    }
};

TEST(QtDialogRenderer, NotificationsCheckBoxesRadiosAndMultilineEdits) {
    TestApp();
    RendererHost host;
    ModeDialog dialog;
    QString labelAfter;
    bool pointHidden = false;
    // These start at values the test does not expect, so a callback that did not run makes the
    // test fail.
    int comboShown = -1;
    bool radioAAfter = true;

    WhenShown(kType, [&](QWidget* dlg) {
        auto* combo = Control<QComboBox>(dlg, kType);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 3);
        // Index 0 follows from m_strType being "DI", the first of the three entries.
        EXPECT_EQ(combo->currentIndex(), 0);
        for (int i = 0; i < 2; ++i) {  // the user steps down to "DS"
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(combo, &down);
        }
        comboShown = combo->currentIndex();
        labelAfter = Control<QLabel>(dlg, kLabel)->text();
        // The dialog itself is visible here, so isVisible() can be false only because the edit was
        // hidden.
        pointHidden = !Control<QLineEdit>(dlg, kPoint)->isVisible();
        Control<QCheckBox>(dlg, kFlag)->click();
        Control<QRadioButton>(dlg, kRadioB)->click();
        Control<QRadioButton>(dlg, kRadioB)->click();  // a second click keeps it chosen
        radioAAfter = Control<QRadioButton>(dlg, kRadioA)->isChecked();
        auto* note = Control<QPlainTextEdit>(dlg, kNote);
        ASSERT_NE(note, nullptr);
        Type(note, QStringLiteral("ab"));
        // Sent to the multiline edit, where Return must start a new line and not press the default
        // OK button. The stored string holds the break as CR LF, which costs two of the six bytes.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(note, &enter);
        Type(note, QStringLiteral("cdef"));  // "ab", CR LF, "cd" fill six bytes
        Click(dlg, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(host), IDOK);
    EXPECT_EQ(comboShown, 2);
    EXPECT_EQ(labelAfter, QStringLiteral("Index :"));
    EXPECT_TRUE(pointHidden);
    EXPECT_FALSE(radioAAfter);
    EXPECT_EQ(dialog.m_strType, "DS");
    EXPECT_EQ(dialog.m_bFlag, 1);
    EXPECT_EQ(dialog.m_nRadio, 1);
    EXPECT_EQ(dialog.m_strNote, "ab\r\ncd");
    // Typing already stopped at the limit, leaving "ef" out, so the length check at OK has nothing
    // to report.
    EXPECT_TRUE(host.messages.empty());
}

TEST(QtDialogRenderer, MissingTemplateFontFallsBackToAnInstalledSans) {
    TestApp();
    const QFont font = DialogFont(QStringLiteral("MS Sans Serif"), 8);
    // Holds whether or not the requested family is installed: the answer must be a family the font
    // database knows.
    EXPECT_TRUE(QFontDatabase::families().contains(font.family(), Qt::CaseInsensitive)) << font.family().toStdString();
    const QSize units = DialogBaseUnits(font);
    EXPECT_GT(units.width(), 2);
    // Characters are taller than they are wide, so this also catches a width and height that were
    // swapped.
    EXPECT_GT(units.height(), units.width());
}

}  // namespace
