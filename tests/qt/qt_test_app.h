#pragma once
// The one QApplication of the Qt tests, made on first use on the offscreen platform, with the
// user's folders (settings, runtime) pointed at a temporary folder so no test touches the real
// ones.

#include <QString>

class QApplication;

QApplication& TestApp();
// The temporary folder standing in for XDG_CONFIG_HOME.
QString TestConfigHome();
