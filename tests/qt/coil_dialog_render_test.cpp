// The coil's property dialog as the user sees it: built by the Qt renderer from its template,
// in index mode for "DO", switching to card mode for "DS".
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "elements/coils.h"
#include "platform/dialog.h"
#include "platform/host.h"
#include "qt/qt_dialog_renderer.h"
#include "dialog_driver.h"
#include "qt_test_app.h"

namespace {

using namespace dialogdriver;

TEST(CoilDialogOnScreen, IndexModeForOutputsCardModeForDs) {
    TestApp();
    theApp.reset();
    RendererHost host;
    theApp.host = &host;
    CCOEElm coil;  // a new coil: "DO", index 1
    // Values are copied out while the dialog is up, because its controls cannot be relied on once
    // EditProperties has returned. The flags start as the opposite of what is expected, so a step
    // that never ran fails the checks.
    struct Seen {
        QString title, cardLabel, pointLabel, cardLabelAfter, pointLabelAfter;
        QStringList items;
        bool pointHidden = false, pointShownAfter = false, openAfterRefusal = false, frameEnabled = true;
    } seen;

    // Must be set up before EditProperties, which does not return until the dialog ends; the step
    // runs from a timer while the dialog is open.
    WhenShown(3000, [&](QWidget* dlg) {
        auto* combo = Control<QComboBox>(dlg, 3000);
        auto* index = Control<QLineEdit>(dlg, 3001);
        auto* point = Control<QLineEdit>(dlg, 3003);
        auto* cardLabel = Control<QLabel>(dlg, 3009);
        auto* frame = Control<QLineEdit>(dlg, 3002);
        // A failed assertion only leaves this lambda, not the test. The dialog then stays open
        // until the guard in WhenShown closes it.
        ASSERT_TRUE(combo && index && point && cardLabel && frame);
        seen.title = dlg->windowTitle();
        for (int i = 0; i < combo->count(); ++i) seen.items << combo->itemText(i);
        seen.cardLabel = cardLabel->text();
        seen.pointHidden = point->isHidden();
        seen.frameEnabled = frame->isEnabled();
        // Selecting the old text makes the typing replace it; otherwise the digits would be added
        // to the index already there.
        index->selectAll();
        Type(index, QStringLiteral("300"));
        Control<QPushButton>(dlg, IDOK)->click();
        seen.openAfterRefusal = dlg->isVisible();

        // The user picks "DS" from the list.
        combo->setFocus();
        // The key goes through the combo box's own handling, as a user's choice does. Calling
        // setCurrentIndex instead would not emit the activated signal. The index field still holds
        // the refused 300 at this point.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(combo, &down);
        seen.cardLabelAfter = cardLabel->text();
        seen.pointShownAfter = !point->isHidden();
        seen.pointLabelAfter = Control<QLabel>(dlg, 3005)->text();
        index->selectAll();
        Type(index, QStringLiteral("12"));
        point->selectAll();
        Type(point, QStringLiteral("7"));
        Control<QPushButton>(dlg, IDOK)->click();
        // If OK was refused, cancelling lets EditProperties return, so the test fails at once
        // instead of waiting for the guard.
        if (dlg->isVisible()) {
            ADD_FAILURE() << "still open";
            Control<QPushButton>(dlg, IDCANCEL)->click();
        }
    });
    const int result = coil.EditProperties();
    // The host is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    theApp.host = nullptr;

    EXPECT_EQ(seen.title, QStringLiteral("COE"));
    EXPECT_EQ(seen.items, (QStringList{QStringLiteral("DO"), QStringLiteral("DS")}));
    EXPECT_EQ(seen.cardLabel, QString::fromUtf8("Index\xEF\xBC\x9A"));  // the full-width colon
    EXPECT_TRUE(seen.pointHidden);
    EXPECT_FALSE(seen.frameEnabled);
    EXPECT_TRUE(seen.openAfterRefusal);
    // Refused on OK, and once more when the list changes (the change saves the fields first).
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Please enter an integer between 1 and 256.",
                                                       "Please enter an integer between 1 and 256."}));
    EXPECT_EQ(seen.cardLabelAfter, QStringLiteral("Card Addr. : "));
    EXPECT_TRUE(seen.pointShownAfter);
    EXPECT_EQ(seen.pointLabelAfter, QString::fromUtf8("BIT\xEF\xBC\x9A"));
    EXPECT_EQ(result, 16005);
    EXPECT_EQ(coil.m_strCardType, "DS");
    // The 12 was typed into control 3001, the field that takes the index for "DO"; with "DS"
    // chosen, the same field supplies the card address.
    EXPECT_EQ(coil.m_nCardAddr, 12);
    EXPECT_EQ(coil.m_nPoint, 7);
    theApp.reset();
}

}  // namespace
