/*
 * Lets the user edit the seventeen base addresses as hexadecimal text. Values are kept in key
 * order but texts in edit-id order, and kBaseEditId translates between the two.
 * ExchangeValues(true) fills the texts from the values before they are shown, DoDataExchange ties
 * the texts to the edits, and ExchangeValues(false) parses them back.
 */
#include "compiler/base_address_dialog.h"

#include <cstdint>
#include <cstdio>

#include "platform/host.h"

namespace {

struct Row {
    const char* label;
    const char* prompt;
};

// In key order BASE1..BASE17; the dialog shows them in this order too.
constexpr Row kRows[kBaseEditCount] = {
    {"Pre_DI_Buffer :", "Pre-DI Start Address"},
    {"New_DI_Buffer :", "New-DI Start Address"},
    {"Pre_DO_Buffer :", "Pre-DO Start Address"},
    {"New_DO_Buffer :", "New-DO Start Address"},
    {"ACC_CI_Buffer :", "ACC-CI  Start Address"},
    {"ACC_CF_Buffer :", "ACC-CF Start Address"},
    {"AI_Buffer :", "AI Start Address"},
    {"AO_Buffer :", "AO Start Address"},
    {"CO_Buffer :", "CO Start Address"},
    {"TC_Buffer :", "Timer/Counter Start Address"},
    {"TP_Buffer :", "Timer/Counter PreSet Value Start Address"},
    {"TA_Buffer :", "Timer/Counter Accumulator Start Address"},
    {"Sys_St_Buffer :", "System Status Start Address"},
    {"EEPROM Offset :", "Ladder Program Base Address In EEPROM"},
    {"Main_Code :", "Main Program  Start Address"},
    {"Func_Code :", "Function Code Start Address"},
    {"PSA_Base :", "Page Start Address"},
};

}  // namespace

DialogDef CBaseaddr::Template() {
    using namespace ControlStyle;
    DialogDef d;
    d.resourceId = IDD_BASEADDR;
    d.cx = 176;
    d.cy = 236;
    for (int k = 0; k < kBaseEditCount; ++k) {
        // Rows are 13 units apart: the last, k = 16, starts at 216 and its edit ends at 228,
        // inside the height of 236.
        const int y = 8 + 13 * k;
        d.controls.push_back({kStaticId, ControlKind::Static, kRows[k].label, 6, y + 2, 66, 8, AlignRight, {}, {}});
        // The id comes from the table, not from 2001 + k: row k = 13 (BASE14) carries id 2017.
        // UpperCase matters because ParseHex rejects lower-case digits.
        d.controls.push_back({kBaseEditId[static_cast<std::size_t>(k)], ControlKind::Edit, "", 76, y, 32, 12, UpperCase,
                              {}, kRows[k].prompt});
    }
    d.controls.push_back({IDOK, ControlKind::Button, "OK", 122, 8, 45, 14, DefaultButton, {}, {}});
    d.controls.push_back({IDCANCEL, ControlKind::Button, "Cancel", 122, 27, 45, 14, 0, {}, {}});
    return d;
}

CBaseaddr::CBaseaddr() : Dialog(Template()) {}

void CBaseaddr::DoDataExchange(DataExchange& dx) {
    for (int k = 0; k < kBaseEditCount; ++k) {
        // Here k counts edit ids, not keys, so slot 13 holds the text of BASE15.
        std::string& text = m_strAddr[static_cast<std::size_t>(k)];
        dx.text(IDC_BASE_FIRST + k, text);
        dx.maxChars(text, kBaseEditMaxChars);
    }
}

void CBaseaddr::ExchangeValues(bool toEdits) {
    for (std::size_t k = 0; k < kBaseEditCount; ++k) {
        // Key index to text slot: BASE14 (k = 13) has id 2017 and so uses slot 16.
        std::string& text = m_strAddr[static_cast<std::size_t>(kBaseEditId[k] - IDC_BASE_FIRST)];
        if (toEdits) {
            char buf[16];
            // Upper case without padding, as ParseHex expects: 416 becomes "1A0".
            std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(m_nAddr[k]));
            text = buf;
        } else {
            m_nAddr[k] = ParseHex(text);
        }
    }
}

int CBaseaddr::ParseHex(const std::string& text) {
    uint32_t value = 0;
    for (char c : text) {
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
        else return 0;
        // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 16 + 15 = 31.
        // Four digits reach at most 65535.
        value = (value << 4) + digit;
    }
    return static_cast<int>(value);
}
