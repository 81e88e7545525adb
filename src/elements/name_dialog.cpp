/*
 * Builds the dialog that edits a jump or call name and ties its edit and label to the members. The
 * caller sets the caption, label and name before running it, and takes the name back only after
 * OK.
 */
#include "elements/name_dialog.h"

#include "platform/host.h"
#include "platform/text_codec.h"

DialogDef CJCDlg::Template() {
    using namespace ControlStyle;
    DialogDef d;
    d.resourceId = IDD_JUMP_NAME;
    d.caption = "JCS";
    d.cx = 185;
    d.cy = 56;
    d.fontPointSize = 12;
    d.controls = {
        {IDC_JUMP_NAME, ControlKind::Edit, "", 70, 20, 44, 13, UpperCase, {}, {}},
        {IDOK, ControlKind::Button, "OK", 130, 10, 40, 15, DefaultButton, {}, {}},
        {IDCANCEL, ControlKind::Button, "Cancel", 130, 30, 40, 15, 0, {}, {}},
        {IDC_JUMP_NAME_LABEL, ControlKind::Static, kJumpNameLabel, 20, 22, 50, 10, AlignRight, {}, {}},
    };
    return d;
}

CJCDlg::CJCDlg() : MnemonicTitledDialog(Template(), "JCS") {}

void CJCDlg::DoDataExchange(DataExchange& dx) {
    dx.text(IDC_JUMP_NAME, m_strName);
    // The limit is applied to the name just exchanged, so it has to stay after that line.
    dx.maxChars(m_strName, kMaxJumpNameBytes);
    dx.text(IDC_JUMP_NAME_LABEL, m_strLabel);
}
