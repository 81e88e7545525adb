/*
 * Lays out and validates the dialog in which a counter's number, preset and accumulated start
 * value are edited. Template builds the control list that the constructor hands to the base
 * dialog, and DoDataExchange binds the edits to the members by control id. The caller fills the
 * members before the dialog runs and reads them back afterwards.
 */
#include "elements/counter_dialog.h"

#include "elements/item_blocks.h"

DialogDef CCntrElmDlg::Template() {
    using namespace ControlStyle;
    DialogDef d;
    d.resourceId = IDD_COUNTER;
    d.caption = "UCT";
    d.cx = 137;
    d.cy = 79;
    d.fontPointSize = 12;
    d.controls = {
        {kStaticId, ControlKind::Static, "TC :", 10, 15, 25, 10, AlignRight, {}, {}},
        {IDC_TIMER_NUMBER, ControlKind::Edit, "", 45, 13, 20, 12, 0, {}, {}},
        {kStaticId, ControlKind::Static, "PR :", 10, 35, 25, 10, AlignRight, {}, {}},
        {IDC_TIMER_PRESET, ControlKind::Edit, "", 45, 33, 20, 12, 0, {}, {}},
        {kStaticId, ControlKind::Static, "AC :", 10, 55, 25, 10, AlignRight, {}, {}},
        {IDC_TIMER_ACCUM, ControlKind::Edit, "", 45, 53, 20, 12, 0, {}, {}},
        {IDOK, ControlKind::Button, "OK", 80, 10, 40, 15, DefaultButton, {}, {}},
        {IDCANCEL, ControlKind::Button, "Cancel", 80, 30, 40, 15, 0, {}, {}},
    };
    return d;
}

CCntrElmDlg::CCntrElmDlg() : MnemonicTitledDialog(Template(), "UCT") {}

// Each range check directly follows the exchange of its own field, so it tests the value just
// exchanged. Preset and accumulated value may be 0 to 9999, while the number starts at 1 because
// the compiled code uses number - 1 as a table index.
void CCntrElmDlg::DoDataExchange(DataExchange& dx) {
    dx.text(IDC_TIMER_ACCUM, m_nAccum);
    dx.minMaxUInt(m_nAccum, 0, kItemValueMax);
    dx.text(IDC_TIMER_PRESET, m_nPreset);
    dx.minMaxUInt(m_nPreset, 0, kItemValueMax);
    dx.text(IDC_TIMER_NUMBER, m_nNumber);
    dx.minMaxUInt(m_nNumber, kItemNumberMin, kItemNumberMax);
}
