#include "elements/flow_elements.h"

#include <array>

#include "app/ladder_app.h"
#include "compiler/memory_map.h"
#include "elements/name_dialog.h"
#include "platform/archive.h"
#include "platform/host.h"
#include "platform/text_codec.h"

namespace {

constexpr int kMissingENDF = -15;
constexpr int kBadReturnPage = -1;
constexpr int kBadCallPage = -2;
constexpr int kLastPageEntry = 201;

int CurrentPage() { return StatusAddress(sysstat::kPage); }
int ReturnPage() { return StatusAddress(sysstat::kReturnPage); }
int MasterFlag() { return StatusAddress(sysstat::kMasterControl); }

bool IsPageEntry(int page) { return page >= 1 && page <= kLastPageEntry; }

// mov al, [R] / test al, al / jne +5 / mov al, page / mov [P], al
constexpr std::array<uint8_t, 12> kJCS = {0xA0, 0, 0, 0x84, 0xC0, 0x75, 0x05, 0xB0, 0, 0xA2, 0, 0};
constexpr std::array<uint8_t, 2> kMarkOnly = {0x90, 0x90};
// mov al, [R] / mov [M], al
constexpr std::array<uint8_t, 6> kMCS = {0xA0, 0, 0, 0xA2, 0, 0};
// mov al, [R] / test al, al / je +4 / xor al, al / je +2 / inc al / mov [M], al
constexpr std::array<uint8_t, 16> kMCR = {0xA0, 0,    0,    0x84, 0xC0, 0x74, 0x04, 0x30,
                                          0xC0, 0x74, 0x02, 0xFE, 0xC0, 0xA2, 0,    0};
// mov al, [R] / test al, al / je +11 / mov al, call / mov [P], al / mov al, ret / mov [Q], al / nop
constexpr std::array<uint8_t, 18> kJSR = {0xA0, 0, 0, 0x84, 0xC0, 0x74, 0x0B, 0xB0, 0,
                                          0xA2, 0, 0, 0xB0, 0,    0xA2, 0,    0,    0x90};
// mov al, [R] / test al, al / je +11 / mov al, [Q] / mov [P], al / xor al, al / mov [Q], al
constexpr std::array<uint8_t, 18> kRET = {0xA0, 0, 0, 0x84, 0xC0, 0x74, 0x0B, 0xA0, 0,
                                          0,    0xA2, 0, 0, 0x30, 0xC0, 0xA2, 0, 0};
// mov al, [R] / test al, al / je +14 / mov ax, ds / mov es, ax / xor al, al / mov [P], al /
// mov ax, ENDF / call ax
constexpr std::array<uint8_t, 21> kEND = {0xA0, 0,    0,    0x84, 0xC0, 0x74, 0x0E, 0x8C, 0xD8, 0x8E, 0xC0,
                                          0x30, 0xC0, 0xA2, 0,    0,    0xB8, 0,    0,    0xFF, 0xD0};

void ShowJsrMessage(const std::string& text) {
    if (theApp.host) theApp.host->messageBox(text, kAppName, MsgIcon::Exclamation, MsgButtons::Ok);
}

}  // namespace

std::string JsrReturnPageMessage(const std::string& name) {
    return "JSR(" + name + ")" + std::string(cp950::ideographicComma) + "'RET' address error";
}

std::string JsrCallPageMessage(const std::string& name) {
    return "JSR(" + name + ")" + std::string(cp950::ideographicComma) + "'LBL' address error";
}

void CNamedFlowElm::Serialize(Archive& ar) {
    CBasicElm::Serialize(ar);
    if (ar.IsStoring()) ar.writeString(m_strName);
    else m_strName = ar.readString();
}

int CNamedFlowElm::EditProperties() {
    CJCDlg dlg;
    dlg.m_strCaption = KindMnemonic();
    dlg.m_strLabel = kJumpNameLabel;
    dlg.m_strName = m_strName;
    if (dlg.DoModal(theApp.host) != IDOK) return 0;
    m_strName = dlg.m_strName;
    return m_nType;
}

void CNamedFlowElm::Draw(int column, int row, Canvas* dc, bool focus) {
    if (!dc) return;
    CBasicElm::Draw(column, row, dc, focus);
    const cellgeo::CellRect r = cellgeo::CellRectOn(*dc, column, row);
    TextCentredAbove(*dc, m_strName, r.left, r.width, r.top + 13 * cellgeo::ScaleOf(*dc));
}

int CJCSElm::Compile(int, int row, uint8_t* code, int* length) {
    PutTemplate(code, length, kJCS);
    PutWord(code, 1, RowPowerAddress(row));
    PutByte(code, 8, m_nTargetPage);
    PutWord(code, 10, CurrentPage());
    return 0;
}

int CJCRElm::Compile(int, int, uint8_t* code, int* length) {
    PutTemplate(code, length, kMarkOnly);
    return 0;
}

int CLBLElm::Compile(int, int, uint8_t* code, int* length) {
    PutTemplate(code, length, kMarkOnly);
    return 0;
}

int CJSRElm::Compile(int, int row, uint8_t* code, int* length) {
    *length = 0;
    if (!IsPageEntry(m_nReturnPage)) {
        ShowJsrMessage(JsrReturnPageMessage(m_strName));
        return kBadReturnPage;
    }
    if (!IsPageEntry(m_nCallPage)) {
        ShowJsrMessage(JsrCallPageMessage(m_strName));
        return kBadCallPage;
    }
    PutTemplate(code, length, kJSR);
    PutWord(code, 1, RowPowerAddress(row));
    PutByte(code, 8, m_nCallPage);
    PutWord(code, 10, CurrentPage());
    PutByte(code, 13, m_nReturnPage);
    PutWord(code, 15, ReturnPage());
    return 0;
}

int CMCSElm::Compile(int, int row, uint8_t* code, int* length) {
    PutTemplate(code, length, kMCS);
    PutWord(code, 1, RowPowerAddress(row));
    PutWord(code, 4, MasterFlag());
    return 0;
}

int CMCRElm::Compile(int, int row, uint8_t* code, int* length) {
    PutTemplate(code, length, kMCR);
    PutWord(code, 1, RowPowerAddress(row));
    PutWord(code, 14, MasterFlag());
    return 0;
}

int CRETElm::Compile(int, int row, uint8_t* code, int* length) {
    PutTemplate(code, length, kRET);
    PutWord(code, 1, RowPowerAddress(row));
    PutWord(code, 8, ReturnPage());
    PutWord(code, 11, CurrentPage());
    PutWord(code, 16, ReturnPage());
    return 0;
}

int CENDElm::Compile(int, int row, uint8_t* code, int* length) {
    *length = 0;
    const int endf = FindSymbol("ENDF", 4);
    if (endf == 0xFFFF) return kMissingENDF;
    PutTemplate(code, length, kEND);
    PutWord(code, 1, RowPowerAddress(row));
    PutWord(code, 14, CurrentPage());
    PutWord(code, 17, endf + theApp.m_MemoryMap.BASE16);
    return 0;
}
