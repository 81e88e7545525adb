/*
 * Gives the window a fixed title and a starting size that stays resizable.
 */
#include "qt/main_window.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Untitled - KM-5840 Ladder Diagram ( for DNP3.0 CPU Card)"));
    resize(800, 600);
}
