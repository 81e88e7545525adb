#pragma once
// The counter dialog: number TC, preset PR and accumulated start value AC.

#include "elements/mnemonic_titled_dialog.h"
#include "elements/timer_dialog.h"

inline constexpr int IDD_COUNTER = 108;

class CCntrElmDlg : public MnemonicTitledDialog {
public:
    CCntrElmDlg();

    unsigned m_nAccum = 0;
    unsigned m_nPreset = 0;
    unsigned m_nNumber = 0;

    void DoDataExchange(DataExchange& dx) override;

    static DialogDef Template();
};
