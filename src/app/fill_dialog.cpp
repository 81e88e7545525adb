/*
 * Describes the Fill Element dialog as data and ties its two combo boxes to integer members, which
 * hold list positions and not texts.
 */
#include "app/fill_dialog.h"

#include "platform/host.h"

DialogDef CFillElm::Template() {
    using namespace ControlStyle;
    DialogDef d;
    d.resourceId = IDD_FILL_ELEMENT;
    d.caption = "Fill Element";
    d.cx = 186;
    d.cy = 62;
    // The order of the combo texts carries meaning: choosing "Cross(+)", the third entry, stores 2
    // in m_nFillType, so reordering the texts changes what callers read.
    d.controls = {
        {kStaticId, ControlKind::Static, "Column : ", 8, 12, 36, 8, AlignRight, {}, {}},
        {IDC_FILL_TYPE, ControlKind::ComboBox, "", 46, 10, 70, 60, VScroll, {"NULL", "Dash(-)", "Cross(+)"}, {}},
        {kStaticId, ControlKind::Static, "Raw : ", 8, 34, 36, 8, AlignRight, {}, {}},
        {IDC_FILL_ROW, ControlKind::ComboBox, "", 46, 32, 70, 90, VScroll,
         {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th"}, {}},
        {IDOK, ControlKind::Button, "OK", 130, 8, 48, 14, DefaultButton, {}, {}},
        {IDCANCEL, ControlKind::Button, "Cancel", 130, 28, 48, 14, 0, {}, {}},
    };
    return d;
}

CFillElm::CFillElm() : Dialog(Template()) {}

void CFillElm::DoDataExchange(DataExchange& dx) {
    dx.comboIndex(IDC_FILL_TYPE, m_nFillType);
    dx.comboIndex(IDC_FILL_ROW, m_nFillRow);
}
