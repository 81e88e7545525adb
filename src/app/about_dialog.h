#pragma once
// The About box: the program's name, version and date.

#include "platform/dialog.h"

inline constexpr int IDD_ABOUTBOX = 100;

class CAboutDlg : public Dialog {
public:
    CAboutDlg();
    static DialogDef Template();
};
