#pragma once
// The Fill Element dialog: what to put into the element cells of one row.

#include "platform/dialog.h"

inline constexpr int IDD_FILL_ELEMENT = 112;
inline constexpr int IDC_FILL_ROW = 3015;
inline constexpr int IDC_FILL_TYPE = 3016;

class CFillElm : public Dialog {
public:
    CFillElm();

    int m_nFillType = 1;  // 0 "NULL", 1 "Dash(-)", 2 "Cross(+)"
    int m_nFillRow = 0;   // 0 "1st" .. 6 "7th"

    void DoDataExchange(DataExchange& dx) override;

    static DialogDef Template();
};
