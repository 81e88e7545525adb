#pragma once
// The timer dialog: number TC, time base TB (an index into "0.1 Second", "1 Second"), preset
// PR and accumulated start value AC.

#include "elements/mnemonic_titled_dialog.h"

inline constexpr int IDD_TIMER = 107;
inline constexpr int IDC_TIMER_NUMBER = 3010;  // TC; the counter dialog uses the same ids
inline constexpr int IDC_TIMER_BASE = 3011;
inline constexpr int IDC_TIMER_PRESET = 3012;  // PR
inline constexpr int IDC_TIMER_ACCUM = 3013;   // AC

class CTimerElmDlg : public MnemonicTitledDialog {
public:
    CTimerElmDlg();

    unsigned m_nPreset = 0;
    unsigned m_nAccum = 0;
    unsigned m_nNumber = 0;
    int m_nTimeBase = -1;  // index of the selected item; -1 none

    void DoDataExchange(DataExchange& dx) override;

    static DialogDef Template();
};
