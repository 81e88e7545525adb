/*
 * Creates the shared QApplication on the first call and returns that same one afterwards. The
 * folders and environment variables are set up before the constructor, because Qt picks its
 * platform there.
 */
#include "qt_test_app.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
QTemporaryDir& homeDir() {
    static QTemporaryDir dir;
    return dir;
}
}  // namespace

QString TestConfigHome() {
    return homeDir().filePath(QStringLiteral("config"));
}

QApplication& TestApp() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    QDir().mkpath(TestConfigHome());
    const QString runtime = homeDir().filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // Qt expects the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ::setenv("XDG_CONFIG_HOME", TestConfigHome().toLocal8Bit().constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);  // lives until the process ends
    return *app;
}
