/*
 * Creates the Qt application object, names it, and returns the result of RunLadderApplication as
 * the exit code.
 */
#include <QApplication>

#include "qt/ladder_shell.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KM-5840Ladder"));
    QApplication::setOrganizationName(QStringLiteral("Plexa Ladder"));
    return RunLadderApplication();
}
