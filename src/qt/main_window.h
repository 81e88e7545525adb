#pragma once

#include <QMainWindow>

// The editor's main window (its menus, palettes and view come with the editor shell).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};
