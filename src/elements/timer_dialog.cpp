/*
 * Lays out and validates the timer dialog, which edits the item number, time base, preset and
 * accumulated start value. The constructor passes the template to the base dialog with a default
 * title, and DoDataExchange links the controls to the members and enforces the item limits.
 */
#include "elements/timer_dialog.h"

#include "elements/item_blocks.h"

DialogDef CTimerElmDlg::Template() {
    using namespace ControlStyle;
    DialogDef d;
    d.resourceId = IDD_TIMER;
    d.caption = "TON";
    d.cx = 167;
    d.cy = 101;
    d.fontPointSize = 12;
    d.controls = {
        {kStaticId, ControlKind::Static, "TC :", 15, 15, 20, 10, AlignRight, {}, {}},
        {IDC_TIMER_NUMBER, ControlKind::Edit, "", 45, 13, 20, 12, 0, {}, {}},
        {kStaticId, ControlKind::Static, "TB :", 15, 35, 20, 10, AlignRight, {}, {}},
        {IDC_TIMER_BASE, ControlKind::ComboBox, "", 45, 33, 50, 30, VScroll, {"0.1 Second", "1 Second"}, {}},
        {kStaticId, ControlKind::Static, "PR :", 15, 55, 20, 10, AlignRight, {}, {}},
        {IDC_TIMER_PRESET, ControlKind::Edit, "", 45, 53, 25, 12, 0, {}, {}},
        {kStaticId, ControlKind::Static, "AC :", 15, 75, 20, 10, AlignRight, {}, {}},
        {IDC_TIMER_ACCUM, ControlKind::Edit, "", 45, 73, 25, 12, 0, {}, {}},
        {IDOK, ControlKind::Button, "OK", 110, 10, 40, 15, DefaultButton, {}, {}},
        {IDCANCEL, ControlKind::Button, "Cancel", 110, 30, 40, 15, 0, {}, {}},
    };
    return d;
}

CTimerElmDlg::CTimerElmDlg() : MnemonicTitledDialog(Template(), "TON") {}

// As with the counters, a range check belongs right after the exchange of its field. The number's
// limits match IsItemNumber, so an accepted number also passes the check made when compiling.
void CTimerElmDlg::DoDataExchange(DataExchange& dx) {
    dx.text(IDC_TIMER_PRESET, m_nPreset);
    dx.minMaxUInt(m_nPreset, 0, kItemValueMax);
    dx.text(IDC_TIMER_ACCUM, m_nAccum);
    dx.minMaxUInt(m_nAccum, 0, kItemValueMax);
    dx.text(IDC_TIMER_NUMBER, m_nNumber);
    dx.minMaxUInt(m_nNumber, kItemNumberMin, kItemNumberMax);
    // The time base is held as a list position, 0 for 0.1 second and 1 for 1 second, so reordering
    // the template's strings would change what a value means.
    dx.comboIndex(IDC_TIMER_BASE, m_nTimeBase);
}
