#pragma once
// The name dialog of JCS, JCR, JSR and LBL: one upper-case edit of at most 10 bytes.

#include <string>

#include "elements/mnemonic_titled_dialog.h"

inline constexpr int IDD_JUMP_NAME = 109;
inline constexpr int IDC_JUMP_NAME = 3001;
inline constexpr int IDC_JUMP_NAME_LABEL = 3002;
inline constexpr int kMaxJumpNameBytes = 10;
inline constexpr const char* kJumpNameLabel = "Name : ";

// Its window title (m_strCaption) is the element's mnemonic.
class CJCDlg : public MnemonicTitledDialog {
public:
    CJCDlg();

    std::string m_strName;
    std::string m_strLabel = kJumpNameLabel;

    void DoDataExchange(DataExchange& dx) override;

    static DialogDef Template();
};
