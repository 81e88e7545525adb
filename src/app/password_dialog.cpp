/*
 * Builds the password dialog from a fixed template and ties its edit to m_strPassword.
 */
#include "app/password_dialog.h"

#include "platform/host.h"

DialogDef CPassWord::Template() {
    using namespace ControlStyle;
    DialogDef d;
    d.resourceId = IDD_PASSWORD;
    d.cx = 186;
    d.cy = 46;
    d.controls = {
        {kStaticId, ControlKind::Static, "Password : ", 8, 17, 42, 8, AlignRight, {}, {}},
        {IDC_PASSWORD, ControlKind::Edit, "", 52, 15, 72, 12, Password | UpperCase, {}, {}},
        {IDOK, ControlKind::Button, "OK", 134, 6, 45, 14, DefaultButton, {}, {}},
        {IDCANCEL, ControlKind::Button, "Cancel", 134, 25, 45, 14, 0, {}, {}},
    };
    return d;
}

// Template() is static, so it can run before the base is constructed.
CPassWord::CPassWord() : Dialog(Template()) {}

void CPassWord::DoDataExchange(DataExchange& dx) {
    dx.text(IDC_PASSWORD, m_strPassword);
    // Binding and limit both name m_strPassword; change them together.
    dx.maxChars(m_strPassword, kPasswordMaxChars);
}
