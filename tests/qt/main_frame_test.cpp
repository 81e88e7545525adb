/*
 * Builds the main window around a real editor and a scripted host, then reads its menus, toolbars,
 * status panes and key handling. Commands enter through runCommand, a triggered action or a key
 * press sent to the view widget, and the results are read from the editor, the panes and the boxes
 * the host recorded. Menu and palette states are brought up to date on request: updateMenu does it
 * for a menu and OnIdle for the palettes. A test that changes the editor directly has to call one
 * of them before it looks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/ladder_app.h"
#include "app/ladder_editor.h"
#include "app/palette_tools.h"
#include "platform/dialog.h"
#include "platform/profile.h"
#include "qt/main_frame.h"
#include "qt/tool_icons.h"
#include "qt/view_widget.h"
#include "qt_test_app.h"
#include "support/scripted_host.h"

namespace {

class MainFrameTest : public ::testing::Test {
protected:
    // theApp is cleared first and then pointed at this fixture's host and profile, so both are in
    // place before the editor and the frame are built.
    void SetUp() override {
        TestApp();
        theApp.reset();
        theApp.host = &host;
        theApp.profile = &profile;
        // Answers a dialog with Cancel at once and notes its resource id, so no modal loop blocks
        // the test. Message boxes take a separate path and need answerMessageBox.
        host.onRunModal([this](Dialog& dialog) {
            dialogs.push_back(dialog.definition().resourceId);
            return static_cast<int>(IDCANCEL);
        });
        editor = std::make_unique<LadderEditor>();
        // The frame is given a reference to the editor, so the editor has to exist first and be
        // destroyed last; TearDown resets them in the opposite order.
        frame = std::make_unique<CMainFrame>(*editor);
    }
    void TearDown() override {
        frame.reset();
        editor.reset();
        // theApp outlives the fixture, while host and profile are members of it. Clearing the
        // pointers keeps the global from referring to destroyed objects in the next test.
        theApp.host = nullptr;
        theApp.profile = nullptr;
        theApp.reset();
    }

    // A menu as text: items with their key texts, "-" for a separator, ">" before a submenu,
    // "(off)" after a disabled item.
    std::vector<std::string> MenuTexts(QMenu* menu) {
        // Refreshes the states first, as they would otherwise date from the last update. The
        // recursion below does the same for a submenu.
        frame->updateMenu(menu);
        std::vector<std::string> texts;
        for (QAction* a : menu->actions()) {
            // Hidden actions are left out completely, so the fixed positions used by the tests,
            // such as file[12], count visible entries only.
            if (!a->isVisible()) continue;
            if (a->isSeparator()) {
                texts.push_back("-");
            } else if (a->menu()) {
                // The title of a submenu is listed without "(off)", even if it is disabled; its
                // items follow, indented by two spaces for each level.
                texts.push_back(">" + a->text().toStdString());
                for (const std::string& t : MenuTexts(a->menu())) texts.push_back("  " + t);
            } else {
                texts.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (off)"));
            }
        }
        return texts;
    }
    QMenu* TopMenu(int index) { return frame->menuBar()->actions().at(index)->menu(); }
    // The command ids of a bar in order, with 0 for a separator, so one comparison covers both the
    // buttons and their grouping.
    std::vector<int> BarIds(QToolBar* bar) {
        std::vector<int> ids;
        for (QAction* a : bar->actions()) ids.push_back(a->isSeparator() ? 0 : a->property("commandId").toInt());
        return ids;
    }
    // Sends the press to the view widget, where keys arrive in use, and tells whether it ended up
    // accepted there or by a parent it was passed on to.
    bool Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(frame->viewWidget(), &press);
        return press.isAccepted();
    }
    // A new document already has one page, so AddPages(3) makes four; the key test relies on this
    // when End leads to page 4. Page numbers start at 1.
    void AddPages(int n) {
        for (int i = 0; i < n; ++i) editor->doc.m_Diagram.InsertPage(1);
    }

    // Members are destroyed in reverse order, so the host, the profile and the list of dialogs
    // outlive the editor and the frame that may use them.
    ScriptedHost host;
    MemoryProfile profile;
    std::vector<int> dialogs;
    std::unique_ptr<LadderEditor> editor;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrameTest, MenusAsTheyStandWithTheirStates) {
    // Checked with ASSERT because TopMenu indexes the bar directly and a missing menu would be
    // read out of range.
    ASSERT_EQ(frame->menuBar()->actions().size(), 6);
    std::vector<std::string> titles;
    for (QAction* a : frame->menuBar()->actions()) titles.push_back(a->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"File(&F)", "View(&V)", "Edit(&E)", "Connect(&C)", "comPile(&P)", "Help(&H)"}));

    // The fresh document is unmodified, so Save is off. A tab separates the label from its key
    // text, which is only text here. The comparison is exact, so any change to a label must be
    // made here too.
    EXPECT_EQ(MenuTexts(TopMenu(0)),
              (std::vector<std::string>{"New ...\tCtrl+N", "Open ...\tCtrl+O", "Save ...\tCtrl+S (off)", "Save As...",
                                        "Save Image ...", "Compare Image", "-", "Print ...\tCtrl+P (off)",
                                        "Print Preview (off)", "Print Config. ... (off)", "Printer Setup ... (off)", "-",
                                        "Recent File (off)", "-", "Exit"}));
    EXPECT_EQ(MenuTexts(TopMenu(1)),
              (std::vector<std::string>{"Privous Page\tPgUp (off)", "Next Page\tPgDn (off)", "Privous View\tCtrl+PgUp (off)",
                                        "Next View\tCtrl+PgDn (off)", "First Page\tHome (off)", "Last Page\tEnd (off)", "-",
                                        "Version"}));
    EXPECT_EQ(MenuTexts(TopMenu(2)),
              (std::vector<std::string>{"Insert Page\tInsert", "Delete Page\tDelete (off)", "Edit Page\tCtrl+E (off)",
                                        "Fill Element\tCtrl+Ins (off)", "-", "Tools Box (off)", "Privous Group (off)",
                                        "Next Group (off)"}));
    EXPECT_EQ(MenuTexts(TopMenu(3)),
              (std::vector<std::string>{">Connection", "  Config. IP Address ( RTU ) (off)", "  Connect to RTU (TCP/IP) (off)",
                                        "  -", "  Com Port Setting (RS-232) (off)", "  Connect (RS-232) (off)", "-",
                                        "Stop (off)", "Single Step (off)", "Run (off)", "-", "Monitor (off)",
                                        "Information (off)", "Download (off)", "-", "Upload Image (off)",
                                        "Download Image (off)", "Erase Ladder (off)", "-", "Mask (off)"}));
    EXPECT_EQ(MenuTexts(TopMenu(4)), (std::vector<std::string>{"Compile Ladder"}));
    EXPECT_EQ(MenuTexts(TopMenu(5)), (std::vector<std::string>{"About KM-5840 Ladder(&A)..."}));

    // With pages and a modified document the states follow.
    AddPages(3);
    // Page 2 of 4 has neighbours on both sides, so the previous and the next commands must both be
    // enabled.
    editor->view.m_nCurPage = 2;
    editor->doc.SetModifiedFlag();
    const auto view = MenuTexts(TopMenu(1));
    EXPECT_EQ(view[0], "Privous Page\tPgUp");
    EXPECT_EQ(view[3], "Next View\tCtrl+PgDn");
    EXPECT_EQ(MenuTexts(TopMenu(0))[2], "Save ...\tCtrl+S");
    // Set directly instead of through the command, which avoids the question it asks. Edit mode
    // turns off compiling and paging, and the field is put back before the recent files are
    // checked.
    editor->view.m_bEditPage = 1;
    EXPECT_EQ(MenuTexts(TopMenu(4)), (std::vector<std::string>{"Compile Ladder (off)"}));
    EXPECT_EQ(MenuTexts(TopMenu(1))[0], "Privous Page\tPgUp (off)");
    editor->view.m_bEditPage = 0;

    // Recent files replace the placeholder.
    theApp.m_RecentFileList = {"/data/A.LDD", "/data/R&D.LDD"};
    const auto file = MenuTexts(TopMenu(0));
    // Position 12 is where "Recent File (off)" stood. Two files take its place and push the
    // separator from 13 to 14. The "&" inside "R&D" is doubled so that Qt shows it and does not
    // take it for a mnemonic mark.
    EXPECT_EQ(file[12], "&1 /data/A.LDD");
    EXPECT_EQ(file[13], "&2 /data/R&&D.LDD");
    EXPECT_EQ(file[14], "-");

    // No action carries a Qt shortcut: the accelerator table alone handles keys.
    for (QAction* a : frame->findChildren<QAction*>()) EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
}

TEST_F(MainFrameTest, ToolbarPalettesDockingAndPanes) {
    EXPECT_EQ(BarIds(frame->mainToolbar()),
              (std::vector<int>{57600, 57601, 57603, 0, 13011, 13012, 13015, 13016, 13013, 13014, 0, 13021, 13022,
                                13023, 0, 13025, 0, 13034, 13039, 13038, 13031, 13032, 13033, 0, 57664}));
    // The loops below use the positions 0 to 3 without further checks.
    ASSERT_EQ(frame->palettes().size(), 4u);
    const std::vector<std::vector<int>> palettes = {
        {16021, 16023, 16025, 16026, 16027, 16042, 16028, 16029, 16030, 16031, 16032, 16033, 16034, 16035},
        {13220, 13203, 13205, 13206, 13207, 13209, 13210, 13211, 13212, 13213, 13214, 13215},
        {16001, 16002, 16003, 16004, 16005, 16006, 16007, 16008, 16009, 16010, 16011, 16012, 16013, 16014, 16015,
         16016, 16017, 16018, 16019, 16020},
        {16043, 16044, 16045, 16046, 16047, 16048, 16049, 16050, 16051, 16052, 16053, 16059, 16063, 16064, 16065},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        QToolBar* bar = frame->palettes()[i];
        EXPECT_EQ(BarIds(bar), palettes[i]);
        EXPECT_EQ(bar->allowedAreas(), Qt::LeftToolBarArea);
        EXPECT_EQ(frame->toolBarArea(bar), Qt::LeftToolBarArea);
        EXPECT_TRUE(bar->isFloatable());
        EXPECT_EQ(bar->orientation(), Qt::Vertical);
    }
    EXPECT_EQ(frame->mainToolbar()->allowedAreas(), Qt::TopToolBarArea);
    EXPECT_EQ(frame->toolBarArea(frame->mainToolbar()), Qt::TopToolBarArea);

    // Each palette in a column of its own, A outermost.
    frame->show();
    // Lets Qt carry out the pending show and layout events, so that the positions read next are
    // those of the laid out bars.
    QApplication::processEvents();
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_GT(frame->palettes()[i]->geometry().left(), frame->palettes()[i - 1]->geometry().left()) << i;

    // Every button has a picture of its own, 16 x 15.
    std::set<QByteArray> pictures;
    // Counts the pictures added. The set drops equal ones, so two buttons with the same picture
    // would leave it smaller than this count.
    std::size_t buttons = 0;
    for (QToolBar* bar : frame->palettes())
        for (int id : BarIds(bar)) {
            const QImage image = ToolImage(id);
            ASSERT_FALSE(image.isNull()) << id;
            EXPECT_EQ(image.size(), QSize(16, 15)) << id;
            pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
            ++buttons;
        }
    for (int id : BarIds(frame->mainToolbar())) {
        // Only the main toolbar needs this: its list has zeros for separators, while the four
        // palette lists above contain none.
        if (id == 0) continue;
        const QImage image = ToolImage(id);
        ASSERT_FALSE(image.isNull()) << id;
        EXPECT_EQ(image.size(), QSize(16, 15)) << id;
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        ++buttons;
    }
    // The palettes hold 14 + 12 + 20 + 15 = 61 buttons and the main toolbar 20.
    EXPECT_EQ(buttons, 61u + 20u);
    EXPECT_EQ(pictures.size(), buttons);

    EXPECT_EQ(frame->messagePane()->text().toStdString(), "Ready");
    ASSERT_EQ(frame->indicatorPanes().size(), 3u);
    for (QLabel* pane : frame->indicatorPanes()) EXPECT_TRUE(pane->text().isEmpty());
    EXPECT_EQ(frame->windowTitle().toStdString(), "Untitled - KM-5840 Ladder Diagram ( for DNP3.0 CPU Card)");
}

TEST_F(MainFrameTest, PalettesFollowTheModesAndShowNoToolTips) {
    AddPages(1);
    // Outside edit mode the tools have nothing to act on, so after the idle update the palettes
    // must be off as a whole.
    frame->OnIdle();
    for (QToolBar* bar : frame->palettes())
        for (QAction* a : bar->actions()) EXPECT_FALSE(a->isEnabled());

    // Entering the mode asks for confirmation, so the answer has to be waiting before the command
    // runs.
    host.answerMessageBox(IDOK);
    ASSERT_TRUE(frame->runCommand(cmd::EditPage));
    EXPECT_TRUE(frame->actionFor(cmd::EditPage)->isChecked());
    frame->OnIdle();
    for (QToolBar* bar : frame->palettes())
        for (QAction* a : bar->actions()) {
            const int id = a->property("commandId").toInt();
            // The expected state comes from the same rule the editor offers. The two fixed ids
            // after the loop guard against a rule that turns everything off.
            EXPECT_EQ(a->isEnabled(), IsToolAvailable(id)) << id;
        }
    EXPECT_TRUE(frame->actionFor(13220)->isEnabled());
    EXPECT_TRUE(frame->actionFor(16020)->isEnabled());

    // Holding a button shows its prompt; choosing it asks for the position and shows it pressed.
    auto* button = frame->palettes()[1]->findChild<QToolButton*>(QStringLiteral("tool13215"));
    ASSERT_NE(button, nullptr);
    // Emits only the pressed signal, which shows the prompt without choosing the tool. The tool
    // changes when the action is triggered below.
    emit button->pressed();
    EXPECT_EQ(frame->messagePane()->text().toStdString(), "Branch Element \"15\"");
    frame->actionFor(13215)->trigger();
    EXPECT_EQ(editor->view.m_nTool, 13215);
    EXPECT_EQ(frame->messagePane()->text().toStdString(), "Select Position");
    // Triggering has set the tool and the message, and the idle update then marks its button as
    // pressed and leaves the others unmarked.
    frame->OnIdle();
    EXPECT_TRUE(frame->actionFor(13215)->isChecked());
    EXPECT_FALSE(frame->actionFor(13220)->isChecked());

    // The button has to be on screen for a tool tip to be possible at all; without that its
    // absence would prove nothing.
    frame->show();
    QHelpEvent tip(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(button, &tip);
    EXPECT_FALSE(QToolTip::isVisible());

    // Leaving the mode drops the tool.
    ASSERT_TRUE(frame->runCommand(cmd::EditPage));
    EXPECT_FALSE(frame->actionFor(cmd::EditPage)->isChecked());
    // The menu entry loses its check with the command itself, while the palette button is checked
    // after another idle update.
    frame->OnIdle();
    EXPECT_FALSE(frame->actionFor(13215)->isChecked());
    EXPECT_FALSE(frame->actionFor(13215)->isEnabled());
}

TEST_F(MainFrameTest, KeysGoThroughTheAcceleratorTable) {
    AddPages(3);
    // This test does not show the window, so the number of rows is set by hand.
    editor->view.m_nRowsPerScreen = 7;
    // The steps form a chain in which each one starts from the page the last one reached: 1, 2, 1,
    // 4, 1, 2, 1, 2. Changing their order changes the expected pages. The last step carries the
    // keypad flag and must act like the plain key.
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 2}, {Qt::Key_PageUp, Qt::NoModifier, 1}, {Qt::Key_End, Qt::NoModifier, 4},
        {Qt::Key_Home, Qt::NoModifier, 1},     {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_PageUp, Qt::ControlModifier, 1}, {Qt::Key_PageDown, Qt::KeypadModifier, 2},
    };
    for (const Step& s : steps) {
        Key(s.key, s.modifiers);
        EXPECT_EQ(editor->view.m_nCurPage, s.page) << s.key;
    }

    // Insert enters Insert mode (after its question).
    host.answerMessageBox(IDOK);
    Key(Qt::Key_Insert);
    ASSERT_TRUE(editor->view.m_bInsertPage);
    // Entering Insert mode adds no page by itself; the count is still the four from AddPages(3).
    EXPECT_EQ(editor->doc.m_Diagram.PageCount(), 4);

    // Ctrl+Insert is Copy, which has no handler: no Fill Element dialog. Delete and Ctrl+E
    // are disabled here: their keys do nothing either, and the view never sees them.
    EXPECT_TRUE(Key(Qt::Key_Insert, Qt::ControlModifier));
    EXPECT_TRUE(Key(Qt::Key_Delete));
    EXPECT_TRUE(Key(Qt::Key_E, Qt::ControlModifier));
    EXPECT_TRUE(dialogs.empty());
    // The one box is the question asked on entering Insert mode, so none of the three keys above
    // raised another.
    EXPECT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(editor->doc.m_Diagram.PageCount(), 4);
    EXPECT_TRUE(editor->view.m_bInsertPage);

    // Insert again leaves the mode; the hidden memory-map key asks for the access code.
    Key(Qt::Key_Insert);
    EXPECT_FALSE(editor->view.m_bInsertPage);
    Key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(dialogs, (std::vector<int>{115}));
    // Without Alt the combination must not match: the list still holds the single entry from the
    // full chord.
    Key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs.size(), 1u);

    // Shift sets the middle one of the three flags and leaves the other two false. A key the table
    // has no name for, such as Escape here, gives an empty result.
    EXPECT_EQ(CMainFrame::ChordFromKey(Qt::Key_F6, Qt::ShiftModifier), (KeyChord{Key::F6, false, true, false}));
    EXPECT_FALSE(CMainFrame::ChordFromKey(Qt::Key_Escape, Qt::NoModifier).has_value());
}

TEST_F(MainFrameTest, ClosingAModifiedDocumentAsks) {
    frame->show();
    editor->doc.SetModifiedFlag();
    host.answerMessageBox(IDCANCEL);
    // close() returns false when the window refuses it, which is what Cancel must bring about.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(host.messageBoxes().back().text, "Save changes to Untitled?");
    // The document is still modified after Cancel, so leaving through the Exit command asks again;
    // No discards the changes and the window goes.
    host.answerMessageBox(IDNO);
    EXPECT_TRUE(frame->runCommand(cmd::AppExit));
    EXPECT_FALSE(frame->isVisible());
}

}  // namespace
