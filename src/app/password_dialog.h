#pragma once
// The password dialog: one hidden, upper-case edit of at most 10 characters. The memory-map
// command, the serial login and the Mask command all ask through it.

#include <string>

#include "platform/dialog.h"

inline constexpr int IDD_PASSWORD = 115;
inline constexpr int IDC_PASSWORD = 3028;
inline constexpr int kPasswordMaxChars = 10;

class CPassWord : public Dialog {
public:
    CPassWord();

    std::string m_strPassword;

    void DoDataExchange(DataExchange& dx) override;

    static DialogDef Template();
};
