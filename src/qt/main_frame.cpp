/*
 * Builds the main window around the ladder view and turns menus, buttons, keys and dropped files
 * into calls on the editor. Menu items, buttons and accelerators end in runCommand, which hands a
 * command id to the editor and then refreshes the action of that id. The editor stays the one
 * source of enabled and checked states: OnIdle copies them to the bars whenever the event loop is
 * about to wait, and updateMenu does so as a menu opens. An application-wide event filter serves
 * the palettes too, since a floating palette is a window of its own.
 */
#include "qt/main_frame.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <functional>

#include "app/command_ids.h"
#include "app/frame_layout.h"
#include "app/ladder_app.h"
#include "app/ladder_editor.h"
#include "qt/qt_text_codec.h"
#include "qt/tool_icons.h"
#include "qt/view_widget.h"

namespace {
constexpr const char* kIdProperty = "commandId";

// Answers 0 for a null action or one without the property, such as a separator; updateAction
// leaves those alone.
int CommandIdOf(const QAction* action) {
    const QVariant id = action ? action->property(kIdProperty) : QVariant();
    return id.isValid() ? id.toInt() : 0;
}

// The status-bar indicator texts, for the panes' widths.
const char* IndicatorText(int id) {
    switch (id) {
        case 59137: return "CAP";
        case 59138: return "NUM";
        case 59139: return "SCRL";
        default: return "";
    }
}
}  // namespace

CMainFrame::CMainFrame(LadderEditor& editor, const TextCodec* codec)
    : m_editor(editor), m_codec(codec ? *codec : Big5Codec::shared()) {
    setObjectName(QStringLiteral("MainFrame"));
    setAcceptDrops(true);
    m_viewWidget = new LadderViewWidget(editor.view, this);
    m_viewWidget->setObjectName(QStringLiteral("LadderView"));
    // The view has no access to the status bar, so its texts come back through this callback.
    m_viewWidget->setStatusSink([this](const std::string& text) { SetStatusText(text); });
    setCentralWidget(m_viewWidget);
    OnCreate();
    // The editor ends the program through close(), so that way out also passes closeEvent and its
    // question about unsaved changes.
    m_editor.setFrameHooks({[this] { close(); }});
    // Installed on the application because key presses in a floating palette never pass through
    // this window.
    qApp->installEventFilter(this);
    // Idle processing: whenever the event loop has nothing left to do.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CMainFrame::OnIdle);
    resize(820, 580);
    OnIdle();
}

// The editor and the application outlive the window, and both hold a pointer to it: the filter,
// and the hook that captured this.
CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    m_editor.setFrameHooks({});
}

QString CMainFrame::toQ(const std::string& text) const { return ToQString(m_codec, text); }

// The menus must come before the bars. An action keeps the first text it gets, so with the bars
// first the menus would show the long prompts in place of their own texts.
int CMainFrame::OnCreate() {
    m_editor.view.OnCreate();
    buildMenus();
    for (const Palette& palette : ElementPalettes()) {
        const std::string name = std::string("Palette ") + palette.letter;
        m_palettes.push_back(buildBar(name.c_str(), palette.buttons));
    }
    m_toolbar = buildBar("Toolbar", MainToolbar());
    buildStatusBar();

    m_toolbar->setAllowedAreas(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    // Each palette in a column of its own on the left, A outermost.
    for (std::size_t i = 0; i < m_palettes.size(); ++i) {
        QToolBar* palette = m_palettes[i];
        palette->setAllowedAreas(Qt::LeftToolBarArea);
        palette->setOrientation(Qt::Vertical);
        // A break goes before each palette but the first, so three palettes get two breaks and
        // stand in three columns.
        if (i > 0) addToolBarBreak(Qt::LeftToolBarArea);
        addToolBar(Qt::LeftToolBarArea, palette);
    }
    return 0;
}

// Hands out one action per command id, shared by menus and bars, so one state update shows in both
// places. A later text is used only if the action has none yet.
QAction* CMainFrame::commandAction(int id, const std::string& text) {
    if (auto it = m_actions.find(id); it != m_actions.end()) {
        if (it->second->text().isEmpty() && !text.empty()) it->second->setText(toQ(text));
        return it->second;
    }
    auto* action = new QAction(toQ(text), this);
    // The id travels with the action, so updateAction can work from whatever a menu or bar lists.
    action->setProperty(kIdProperty, id);
    // Button pictures belong to the bars; the menus show texts only.
    action->setIconVisibleInMenu(false);
    // The menu shows the key text after the tab; no shortcut is registered with Qt.
    connect(action, &QAction::triggered, this, [this, id] {
        SetStatusText(kIdleText);
        runCommand(id);
    });
    connect(action, &QAction::hovered, this, [this, id] {
        // Qt also reports hovering over a tool button; the prompt is wanted only while a menu is
        // open.
        if (QApplication::activePopupWidget()) SetStatusText(CommandPrompt(id));
    });
    m_actions.emplace(id, action);
    return action;
}

QAction* CMainFrame::actionFor(int id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::buildMenus() {
    // Set when the recent files' place is met and cleared once the separator that marks its end is
    // known.
    bool anchorNext = false;
    // A std::function rather than a plain lambda, since it calls itself for submenus.
    std::function<void(QMenu*, const std::vector<MenuItem>&)> fill = [&](QMenu* menu, const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            switch (item.kind) {
                case MenuItem::Command: menu->addAction(commandAction(item.id, item.text)); break;
                case MenuItem::Separator: {
                    QAction* separator = menu->addSeparator();
                    // The recent files are listed just before the separator that follows them.
                    if (anchorNext && menu == m_fileMenu) {
                        m_recentAnchor = separator;
                        anchorNext = false;
                    }
                    break;
                }
                case MenuItem::Submenu: {
                    QMenu* sub = menu->addMenu(toQ(item.text));
                    fill(sub, item.children);
                    connect(sub, &QMenu::aboutToShow, this, [this, sub] { updateMenu(sub); });
                    break;
                }
                case MenuItem::RecentFiles:
                    m_fileMenu = menu;
                    anchorNext = true;
                    break;
            }
        }
        // The list was the last thing in its menu, so no separator followed. A hidden one takes
        // its place, because the entries are inserted before an existing action.
        if (anchorNext && menu == m_fileMenu) {
            m_recentAnchor = menu->addSeparator();
            m_recentAnchor->setVisible(false);
            anchorNext = false;
        }
    };
    for (const Menu& m : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(toQ(m.title));
        fill(menu, m.items);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenu(menu); });
        connect(menu, &QMenu::aboutToHide, this, [this] { SetStatusText(kIdleText); });
    }
    // Fills the list once at the start; later openings of the menu rebuild it through updateMenu.
    rebuildRecentFiles();
}

// Throws away the old entries and makes new ones from theApp's list. It does nothing if the menus
// named no place for recent files.
void CMainFrame::rebuildRecentFiles() {
    if (!m_fileMenu || !m_recentAnchor) return;
    for (QAction* old : m_recentActions) {
        m_fileMenu->removeAction(old);
        delete old;
    }
    m_recentActions.clear();
    const auto& files = theApp.m_RecentFileList;
    if (files.empty()) {
        // An empty list still shows one greyed line, which carries the first recent-file id.
        auto* placeholder = new QAction(QStringLiteral("Recent File"), this);
        placeholder->setProperty(kIdProperty, cmd::FileMru1);
        placeholder->setEnabled(false);
        m_fileMenu->insertAction(m_recentAnchor, placeholder);
        m_recentActions.push_back(placeholder);
        return;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Ids run on from FileMru1: the first file has FileMru1 and the label "1", the third has
        // FileMru1 + 2 and the label "3".
        const int id = cmd::FileMru1 + static_cast<int>(i);
        QString path = QFile::decodeName(files[i].c_str());
        // A single & would be taken as a mnemonic mark, so "R&D.LDD" becomes "R&&D.LDD" and is
        // shown as it is named.
        path.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The path is filled in last, so a "%1" inside a file name is not replaced by the number.
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this);
        action->setProperty(kIdProperty, id);
        connect(action, &QAction::triggered, this, [this, id] {
            SetStatusText(kIdleText);
            runCommand(id);
        });
        m_fileMenu->insertAction(m_recentAnchor, action);
        // These actions stay out of m_actions, which would otherwise keep pointers to entries
        // deleted at the next rebuild.
        m_recentActions.push_back(action);
    }
}

// Makes a bar from a list of command ids, in which 0 stands for a separator. The object name is
// set as well as the title, so the bar can be found by it.
QToolBar* CMainFrame::buildBar(const char* name, const std::vector<int>& ids) {
    auto* bar = new QToolBar(QString::fromLatin1(name), this);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(kToolImageWidth, kToolImageHeight));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setFloatable(true);
    bar->setMovable(true);
    // A floating palette shows without taking the activation from the main window.
    bar->setAttribute(Qt::WA_ShowWithoutActivating);
    for (int id : ids) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        // The prompt becomes the action's text only for a command that no menu has named before.
        QAction* action = commandAction(id, std::string(CommandPrompt(id)));
        if (action->icon().isNull()) action->setIcon(ToolIcon(id));
        bar->addAction(action);
        // Qt makes the button when the action is added, so it can be fetched only after addAction.
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
            button->setObjectName(QStringLiteral("tool%1").arg(id));
            // The prompt shows while the button is held down.
            connect(button, &QToolButton::pressed, this, [this, id] { SetStatusText(CommandPrompt(id)); });
        }
    }
    return bar;
}

void CMainFrame::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    m_messagePane = new QLabel(QString::fromLatin1(kIdleText), bar);
    m_messagePane->setObjectName(QStringLiteral("pane0"));
    // The stretch factor of 1 gives the message pane the width the indicators leave over.
    bar->addWidget(m_messagePane, 1);
    for (int id : StatusIndicators()) {
        // An entry of 0 gets no pane here; the message pane is already in place.
        if (id == 0) continue;
        // The lock-key states cannot be read here, so the panes stay blank.
        auto* pane = new QLabel(bar);
        pane->setObjectName(QStringLiteral("pane%1").arg(id));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Wide enough for the indicator's text plus 8 pixels, though the pane itself is empty. An
        // id without a text gets the 8 pixels alone.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(IndicatorText(id))) + 8);
        bar->addPermanentWidget(pane);
        m_indicators.push_back(pane);
    }
}

void CMainFrame::SetStatusText(const std::string& text) {
    // The view has its status callback before the status bar is built, so a text that comes during
    // OnCreate is dropped here.
    if (!m_messagePane) return;
    m_messagePane->setText(toQ(text));
    // Paints at once, so the text is seen even if a long command keeps the event loop from
    // running.
    m_messagePane->repaint();
}

void CMainFrame::updateAction(QAction* action) {
    const int id = CommandIdOf(action);
    if (id == 0) return;
    const CCmdUI ui = m_editor.state(id);
    action->setEnabled(ui.enabled);
    // An action becomes checkable the first time its command reports checked and stays so, which
    // lets a later unchecked state clear the mark.
    if (ui.checked && !action->isCheckable()) action->setCheckable(true);
    // Clicking a checkable action makes Qt flip the mark by itself; this puts back what the editor
    // says.
    if (action->isCheckable()) action->setChecked(ui.checked);
}

void CMainFrame::updateMenu(QMenu* menu) {
    // Rebuilt before the loop, so that the loop sees the new entries and not deleted ones.
    if (menu == m_fileMenu) rebuildRecentFiles();
    for (QAction* action : menu->actions())
        if (!action->menu()) updateAction(action);
}

// Runs each time the event loop is about to wait, and once by hand at the start. The flag turns
// away a call that arrives while a pass is still at work, for example through the window
// activation below.
void CMainFrame::OnIdle() {
    if (m_inIdle) return;
    m_inIdle = true;
    for (QToolBar* bar : m_palettes)
        for (QAction* action : bar->actions()) updateAction(action);
    if (m_toolbar)
        for (QAction* action : m_toolbar->actions()) updateAction(action);
    const QString title = toQ(m_editor.docs.FrameTitle());
    if (windowTitle() != title) setWindowTitle(title);

    // A floating palette that took the activation gives it back, unless the mouse is busy
    // with it (dragging it, say).
    QWidget* active = QApplication::activeWindow();
    // Only a floating palette meets all these tests: a dialog is active too, but ownsWindow turns
    // it down, so it keeps the activation.
    if (active && active != this && ownsWindow(active) && !QWidget::mouseGrabber()) activateWindow();
    m_inIdle = false;
}

// Answers what the editor's dispatch answers. An id without a shared action is still dispatched;
// there is just no state to refresh.
bool CMainFrame::runCommand(int id) {
    const bool ran = m_editor.dispatch(id);
    // The checked states follow the command at once, not only at the next idle tick.
    if (QAction* action = actionFor(id)) updateAction(action);
    return ran;
}

// Letters and function keys are mapped by their distance from the first: Key_C lies 2 after Key_A
// and becomes Key::A + 2. This needs Key to list A to Z, and F1 to F12, without gaps. Other keys
// go through the switch, and one not named there gives no chord.
std::optional<KeyChord> CMainFrame::ChordFromKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    Key key = Key::None;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        key = static_cast<Key>(static_cast<int>(Key::A) + (qtKey - Qt::Key_A));
    } else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        key = static_cast<Key>(static_cast<int>(Key::F1) + (qtKey - Qt::Key_F1));
    } else {
        switch (qtKey) {
            case Qt::Key_Insert: key = Key::Insert; break;
            case Qt::Key_Delete: key = Key::Delete; break;
            case Qt::Key_Home: key = Key::Home; break;
            case Qt::Key_End: key = Key::End; break;
            case Qt::Key_PageUp: key = Key::PageUp; break;
            case Qt::Key_PageDown: key = Key::PageDown; break;
            case Qt::Key_Backspace: key = Key::Backspace; break;
            default: return std::nullopt;
        }
    }
    return KeyChord{key, modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier),
                    modifiers.testFlag(Qt::AltModifier)};
}

// True means the chord is an accelerator, not that its command ran. The key is used up even if the
// editor turned the command down.
bool CMainFrame::handleKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    const auto chord = ChordFromKey(qtKey, modifiers);
    if (!chord) return false;
    const auto command = MainAccelerators().find(*chord);
    if (!command) return false;
    runCommand(*command);
    return true;
}

// For a widget in a docked palette, window() is this frame; in a floating one it is the palette
// itself. Both must count as ours for keys to work in either place.
bool CMainFrame::ownsWindow(const QWidget* window) const {
    if (!window) return false;
    if (window == this) return true;
    for (const QToolBar* bar : m_palettes)
        if (bar == window) return true;
    return window == m_toolbar;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Qt brings a key to the native window object before the widget. The cast turns that
            // first delivery away, so a chord does not run ahead of the checks on the widget.
            auto* widget = qobject_cast<QWidget*>(watched);
            // Keys of this window and its palettes; never those of a dialog, a message box or
            // an open menu.
            if (!widget || !ownsWindow(widget->window()) || QApplication::activePopupWidget() ||
                QApplication::activeModalWidget())
                break;
            auto* key = static_cast<QKeyEvent*>(event);
            // Returning true stops the key here; one that is no accelerator goes on to the widget
            // with the focus.
            if (handleKey(key->key(), key->modifiers() & ~Qt::KeypadModifier)) return true;
            break;
        }
        case QEvent::ToolTip: {
            // The bars show no tool tips.
            auto* widget = qobject_cast<QWidget*>(watched);
            // The event arrives at the button, so the search climbs through its parents to the
            // bar. A tool tip outside our bars still shows.
            for (QWidget* w = widget; w; w = w->parentWidget())
                if (auto* bar = qobject_cast<QToolBar*>(w); bar && ownsWindow(bar)) return true;
            break;
        }
        default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::event(QEvent* event) {
    // Status tips would overwrite the message pane; the prompts are shown by the frame itself.
    if (event->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(event);
}

// SaveModified answering false, as when the user cancels, keeps the window open.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_editor.docs.SaveModified()) event->accept();
    else event->ignore();
}

// Without this acceptance Qt sends no drop event. Only the first address is looked at, and it must
// be a local file.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    // The same test as on entering, so that the first address can be taken without a further
    // check.
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile()) return;
    event->acceptProposedAction();
    activateWindow();
    // Turns the name into the file system's bytes, the same form in which a path from the command
    // line reaches OpenDocumentPath. When several files are dropped, only the first is opened.
    const QByteArray path = QFile::encodeName(data->urls().first().toLocalFile());
    m_editor.view.OpenDocumentPath(std::string(path.constData(), static_cast<std::size_t>(path.size())));
}
