#include "elements/bit_operand_dialog.h"

#include "platform/host.h"
#include "platform/text_codec.h"

namespace bitdlg {
const std::string kPointLabel = "BIT" + std::string(cp950::fullwidthColon);
const std::string kIndexLabel = "Index" + std::string(cp950::fullwidthColon);
}  // namespace bitdlg

DialogDef CBasicElmDlg::Template() {
    using namespace ControlStyle;
    DialogDef d;
    d.resourceId = IDD_BIT_OPERAND;
    d.caption = "Normal Open";  // replaced by the element's caption when the dialog opens
    d.cx = 199;
    d.cy = 103;
    d.fontPointSize = 12;
    d.controls = {
        {IDC_CARD_TYPE_LABEL, ControlKind::Static, bitdlg::kCardTypeLabel, 10, 17, 55, 8, AlignRight, {}, {}},
        {IDC_CARD_TYPE, ControlKind::ComboBox, "", 70, 15, 45, 45, VScroll, {}, {}},
        {IDC_FRAME_LABEL, ControlKind::Static, bitdlg::kFrameLabel, 10, 37, 55, 8, AlignRight, {}, {}},
        {IDC_FRAME_NO, ControlKind::Edit, "", 70, 35, 20, 12, UpperCase | Disabled, {}, {}},
        {IDC_CARD_LABEL, ControlKind::Static, bitdlg::kCardLabel, 10, 57, 55, 8, AlignRight, {}, {}},
        {IDC_CARD_ADDR, ControlKind::Edit, "", 70, 55, 20, 12, UpperCase, {}, {}},
        {IDC_POINT_LABEL, ControlKind::Static, "Point No. : ", 10, 77, 55, 8, AlignRight, {}, {}},
        {IDC_POINT_NO, ControlKind::Edit, "", 70, 75, 20, 12, 0, {}, {}},
        {IDOK, ControlKind::Button, "OK", 135, 15, 40, 15, DefaultButton, {}, {}},
        {IDCANCEL, ControlKind::Button, "Cancel", 135, 35, 40, 15, 0, {}, {}},
        {IDC_INDEX_NUM, ControlKind::CheckBox, "Index Num.", 136, 61, 50, 10, Hidden, {}, {}},
    };
    return d;
}

CBasicElmDlg::CBasicElmDlg() : Dialog(Template()) {}

bool CBasicElmDlg::IsCoilCaption() const { return m_strCaption == "COE" || m_strCaption == "COD"; }

void CBasicElmDlg::SetIndexMode(bool index) {
    m_bIndexMode = index;
    m_strCardLabel = index ? bitdlg::kIndexLabel : bitdlg::kCardLabel;
    m_nMaxCardAddr = index ? kMaxCoilIndex : kMaxCardAddr;
    showItem(IDC_POINT_NO, !index);
    showItem(IDC_POINT_LABEL, !index);
}

void CBasicElmDlg::DoDataExchange(DataExchange& dx) {
    // With no item selected (a type from elsewhere that the list does not offer) the element
    // keeps its type rather than take an empty one.
    if (!dx.saving() || controls().selection(IDC_CARD_TYPE) >= 0) dx.comboString(IDC_CARD_TYPE, m_strCardType);
    // The point is not part of an index; a hidden field could not be corrected by the user.
    if (!dx.saving() || !m_bIndexMode) {
        dx.text(IDC_POINT_NO, m_nPointEdit);
        dx.minMaxInt(m_nPointEdit, 1, kMaxPoint);
    }
    dx.text(IDC_CARD_LABEL, m_strCardLabel);
    dx.text(IDC_POINT_LABEL, m_strPointLabel);
    dx.text(IDC_CARD_TYPE_LABEL, m_strCardTypeLabel);
    dx.text(IDC_CARD_ADDR, m_nCardAddrEdit);
    dx.minMaxInt(m_nCardAddrEdit, 1, m_nMaxCardAddr);
    dx.text(IDC_FRAME_LABEL, m_strFrameLabel);
    dx.text(IDC_FRAME_NO, m_nFrame);
    dx.minMaxInt(m_nFrame, 1, kMaxFrame);
    dx.check(IDC_INDEX_NUM, m_bIndexNum);
}

bool CBasicElmDlg::OnInitDialog() {
    if (m_bAllowDI) controls().addItem(IDC_CARD_TYPE, "DI");
    controls().addItem(IDC_CARD_TYPE, "DO");
    controls().addItem(IDC_CARD_TYPE, "DS");
    setCaption(m_strCaption);
    SetIndexMode(IsCoilCaption() && m_strCardType == "DO");
    m_nCardAddrEdit = m_nCardAddr;
    m_nPointEdit = m_nPoint;
    updateData(false);
    return true;
}

bool CBasicElmDlg::onNotify(int id, ControlNotification code) {
    if (id == IDC_CARD_TYPE && code == ControlNotification::SelChange) {
        OnSelchangeCardType();
        return true;
    }
    return false;
}

void CBasicElmDlg::OnSelchangeCardType() {
    updateData(true);  // a refused field has shown its message; the mode still follows the list
    if (IsCoilCaption()) {
        const int selected = controls().selection(IDC_CARD_TYPE);
        if (selected == 0) SetIndexMode(true);
        else if (selected == 1) SetIndexMode(false);
    }
    updateData(false);
}

void CBasicElmDlg::OnOK() {
    // The first refused field keeps the dialog open with the focus on it.
    if (!updateData(true)) return;
    m_nPoint = m_nPointEdit;
    m_nCardAddr = m_nCardAddrEdit;
    updateData(false);
    endDialog(IDOK);
}
