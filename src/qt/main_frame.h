#pragma once
// The main window: menus, the main toolbar, the four element palettes, the status bar and the
// diagram view, all built from the frame tables. Every menu command, button and accelerator
// goes through the editor's command routing; Qt shortcuts are never registered, so the
// accelerator table alone decides what a key does (the first entry for a key wins, and a
// disabled command swallows its key).

#include <QMainWindow>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/accelerators.h"

class LadderEditor;
class LadderViewWidget;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TextCodec;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(LadderEditor& editor, const TextCodec* codec = nullptr);
    ~CMainFrame() override;

    // Builds the bars; 0 (a bar that cannot be made is not a failure Qt knows).
    int OnCreate();
    // The message pane, repainted at once.
    void SetStatusText(const std::string& text);
    // What the program does while it waits: toolbar and palette states, the title, and the
    // activation handed back from a floating palette.
    void OnIdle();
    // Runs a command the way a menu, button or key does: a disabled command does nothing.
    bool runCommand(int id);
    // The accelerator lookup for a key; true when the table has the key (whether the command
    // ran or, being disabled, swallowed it).
    bool handleKey(int qtKey, Qt::KeyboardModifiers modifiers);

    static std::optional<KeyChord> ChordFromKey(int qtKey, Qt::KeyboardModifiers modifiers);

    // For tests and the shell.
    QAction* actionFor(int id) const;
    QToolBar* mainToolbar() const { return m_toolbar; }
    const std::vector<QToolBar*>& palettes() const { return m_palettes; }
    QLabel* messagePane() const { return m_messagePane; }
    const std::vector<QLabel*>& indicatorPanes() const { return m_indicators; }
    LadderViewWidget* viewWidget() const { return m_viewWidget; }
    const std::vector<QAction*>& recentFileActions() const { return m_recentActions; }
    // Refreshes the states of a menu's items, as opening it does.
    void updateMenu(QMenu* menu);
    void rebuildRecentFiles();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* commandAction(int id, const std::string& text);
    void updateAction(QAction* action);
    void buildMenus();
    QToolBar* buildBar(const char* name, const std::vector<int>& ids);
    void buildStatusBar();
    bool ownsWindow(const QWidget* window) const;
    QString toQ(const std::string& text) const;

    LadderEditor& m_editor;
    const TextCodec& m_codec;
    LadderViewWidget* m_viewWidget = nullptr;
    std::map<int, QAction*> m_actions;
    QToolBar* m_toolbar = nullptr;
    std::vector<QToolBar*> m_palettes;
    QLabel* m_messagePane = nullptr;
    std::vector<QLabel*> m_indicators;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentAnchor = nullptr;  // the separator after the recent files
    std::vector<QAction*> m_recentActions;
    bool m_inIdle = false;
};
