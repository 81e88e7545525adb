/*
 * Lays out the Version dialog and ties four strings to its controls. The constructor hands the
 * finished template to the base class, and the data exchange then links members and controls by
 * id.
 */
#include "model/version_dialog.h"

#include "platform/host.h"

DialogDef CVersion::Template() {
    using namespace ControlStyle;
    DialogDef d;
    d.resourceId = IDD_VERSION;
    d.caption = "Version";
    d.cx = 217;
    d.cy = 110;
    // Only the version and the description are edit boxes; date and file name are static texts
    // that the user cannot type into. The captions share kStaticId because the data exchange never
    // addresses them.
    d.controls = {
        {kStaticId, ControlKind::Static, "Version :", 10, 12, 50, 8, AlignRight, {}, {}},
        {IDC_VERSION_TEXT, ControlKind::Edit, "", 64, 10, 40, 12, UpperCase, {}, {}},
        {kStaticId, ControlKind::Static, "Date :", 10, 30, 50, 8, AlignRight, {}, {}},
        {IDC_VERSION_DATE, ControlKind::Static, "MM/DD/YY", 64, 30, 60, 8, 0, {}, {}},
        {kStaticId, ControlKind::Static, "Filename :", 10, 48, 50, 8, AlignRight, {}, {}},
        {IDC_VERSION_FILENAME, ControlKind::Static, "xxxxxxxx", 64, 48, 60, 8, 0, {}, {}},
        {kStaticId, ControlKind::Static, "Description :", 10, 66, 50, 8, AlignRight, {}, {}},
        {IDC_VERSION_DESCRIPTION, ControlKind::Edit, "", 64, 64, 143, 12, 0, {}, {}},
        {IDOK, ControlKind::Button, "OK", 104, 88, 50, 14, DefaultButton, {}, {}},
        {IDCANCEL, ControlKind::Button, "Cancel", 158, 88, 50, 14, 0, {}, {}},
    };
    return d;
}

CVersion::CVersion() : Dialog(Template()) {}

void CVersion::DoDataExchange(DataExchange& dx) {
    dx.text(IDC_VERSION_DATE, m_strDate);
    // Each limit follows the text call for the same member. Eight characters match the MM/DD/YY
    // placeholder.
    dx.maxChars(m_strDate, 8);
    dx.text(IDC_VERSION_DESCRIPTION, m_strDescription);
    dx.maxChars(m_strDescription, 38);
    dx.text(IDC_VERSION_TEXT, m_strVersion);
    dx.maxChars(m_strVersion, 4);
    dx.text(IDC_VERSION_FILENAME, m_strFileName);
    dx.maxChars(m_strFileName, 8);
}
