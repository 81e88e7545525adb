/*
 * Describes the About box as a DialogDef, which the constructor passes straight to Dialog; the
 * class keeps no state.
 */
#include "app/about_dialog.h"

#include "platform/host.h"

DialogDef CAboutDlg::Template() {
    using namespace ControlStyle;
    DialogDef d;
    d.resourceId = IDD_ABOUTBOX;
    d.caption = "About KM-5840 Ladder";
    d.cx = 217;
    d.cy = 55;
    // __DATE__ is fixed when this source is compiled, so a build that does not recompile it keeps
    // the old date.
    d.controls = {
        {kStaticId, ControlKind::Static, "KM-5840 Ladder Version 1.0", 40, 10, 119, 8, 0, {}, {}},
        {kStaticId, ControlKind::Static, "Built " __DATE__, 40, 25, 119, 8, 0, {}, {}},
        {IDOK, ControlKind::Button, "OK", 178, 7, 32, 14, DefaultButton, {}, {}},
    };
    return d;
}

CAboutDlg::CAboutDlg() : Dialog(Template()) {}
