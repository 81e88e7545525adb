/*
 * Runs dialogs described as data and moves values between a dialog's members and its controls. A
 * session copies the definition into the control store, loads the members through one exchange
 * pass, then takes user actions, which change the store first and notify the dialog afterwards. By
 * default, clicking OK makes another pass over the same DoDataExchange in the saving direction,
 * and the dialog ends only if no field fails. Within a pass the last field's id and a failure flag
 * are shared state, so a validator must directly follow the exchange of its field.
 */
#include "platform/dialog.h"

#include <cstdint>
#include <utility>

#include "platform/host.h"
#include "platform/text_codec.h"

namespace {

// Tests a single byte without context, so callers must walk the text from its start: a trail byte
// can fall in this range too.
bool IsBig5Lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

bool CanTakeFocus(const ControlState& c) {
    if (!c.visible || !c.enabled) return false;
    switch (c.kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
        return false;
    default:
        return true;
    }
}

bool HasList(const ControlState& c) {
    return c.kind == ControlKind::ComboBox || c.kind == ControlKind::ListBox;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The wider set of blanks that the C library skips before a number; IsBlank is the narrower one
// that ScanDecimal accepts after it.
bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A window text ends at its first zero byte.
std::string_view WindowText(std::string_view s) {
    const auto nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}

// Number parsing as the exchange has always done it: blanks around the number are allowed, the
// rest must be a decimal number; a result of 0 counts only when the text starts with the digit 0
// (so "-0" and "+0" are refused); values beyond 32 bits clamp, as the C library's long did.
struct ScanResult {
    bool ok = false;
    int64_t value = 0;
};

// Finds the first non-blank character, converts sign and digits in 64 bits, clamps, then demands
// that only blanks follow. " 42 " gives 42, "42x" and an empty text are refused, and a signed
// "3000000000" gives 2147483647.
ScanResult ScanDecimal(std::string_view text, bool isUnsigned) {
    text = WindowText(text);
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const char first = i < text.size() ? text[i] : '\0';
    if (isUnsigned && first == '-') return {};

    std::size_t j = i;
    while (j < text.size() && IsCSpace(text[j])) ++j;
    bool negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
        negative = text[j] == '-';
        ++j;
    }
    const std::size_t digits = j;
    uint64_t magnitude = 0;
    bool overflow = false;
    while (j < text.size() && IsDigit(text[j])) {
        // Once past 32 bits the magnitude stops growing, so the 64-bit product cannot wrap however
        // many digits follow. The digits are still consumed, because the end check needs to see
        // what comes after them.
        if (magnitude > 0xFFFFFFFFull) overflow = true;
        else magnitude = magnitude * 10 + static_cast<uint64_t>(text[j] - '0');
        ++j;
    }
    // The loop tests before it multiplies, so a number whose last digit crosses the limit is
    // caught only here: 4294967296 arrives with overflow still false.
    if (magnitude > 0xFFFFFFFFull) overflow = true;

    std::size_t end = j;
    int64_t value = 0;
    if (j == digits) {
        end = i;  // nothing converted
    } else if (isUnsigned) {
        if (overflow) value = 0xFFFFFFFFll;
        else value = static_cast<int64_t>(negative ? (0x100000000ull - magnitude) & 0xFFFFFFFFull : magnitude);
    } else {
        // The negative limit is one larger, as in two's complement: "-2147483648" stays exact,
        // while "2147483648" becomes 2147483647.
        const int64_t limit = negative ? 0x80000000ll : 0x7FFFFFFFll;
        const int64_t m = overflow ? limit : static_cast<int64_t>(magnitude);
        value = negative ? -(m > limit ? limit : m) : (m > limit ? limit : m);
    }
    // Also catches text without any digits, since value is then still 0 and first is not '0'. "00"
    // passes.
    if (value == 0 && first != '0') return {};
    while (end < text.size() && IsBlank(text[end])) ++end;
    if (end != text.size()) return {};
    return {true, value};
}

}  // namespace

std::string UpperCaseCodePage(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // A lead byte takes the next byte with it: in 0xA4 0x61 the 0x61 is half a character, not
        // the letter a. A lead byte at the very end has no partner and stays as it is.
        if (IsBig5Lead(c) && i + 1 < out.size()) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// ControlStore

void ControlStore::reset(const DialogDef& def) {
    // Starts from nothing so that no text, selection or limit of an earlier session survives.
    // Pointers that find() gave into the old controls are invalid after this.
    m_controls.clear();
    m_controls.reserve(def.controls.size());
    for (const ControlDef& d : def.controls) {
        ControlState s;
        s.id = d.id;
        s.kind = d.kind;
        s.style = d.style;
        s.text = (d.kind == ControlKind::Edit && (d.style & ControlStyle::UpperCase)) ? UpperCaseCodePage(d.text)
                                                                                        : d.text;
        s.items = d.items;
        s.visible = (d.style & ControlStyle::Hidden) == 0;
        s.enabled = (d.style & ControlStyle::Disabled) == 0;
        m_controls.push_back(std::move(s));
    }
    m_caption = def.caption;
    m_focus = 0;
    ++m_focusSerial;
}

void ControlStore::clear() {
    m_controls.clear();
    m_caption.clear();
    m_focus = 0;
}

ControlState* ControlStore::find(int id) {
    for (ControlState& c : m_controls)
        if (c.id == id) return &c;
    return nullptr;
}

const ControlState* ControlStore::find(int id) const {
    for (const ControlState& c : m_controls)
        if (c.id == id) return &c;
    return nullptr;
}

void ControlStore::setText(int id, std::string_view text) {
    ControlState* c = find(id);
    if (!c || HasList(*c)) return;  // a drop list shows only its items
    // The byte limit and the digits-only and read-only styles are not applied here; they bind
    // typeText.
    if (c->kind == ControlKind::Edit && (c->style & ControlStyle::UpperCase)) c->text = UpperCaseCodePage(text);
    else c->text = text;
}

std::string ControlStore::text(int id) const {
    const ControlState* c = find(id);
    if (!c) return {};
    if (HasList(*c)) {
        if (c->selection < 0 || c->selection >= static_cast<int>(c->items.size())) return {};
        return c->items[static_cast<std::size_t>(c->selection)];
    }
    return c->text;
}

void ControlStore::setVisible(int id, bool visible) {
    if (ControlState* c = find(id)) c->visible = visible;
}

bool ControlStore::visible(int id) const {
    const ControlState* c = find(id);
    return c && c->visible;
}

void ControlStore::setEnabled(int id, bool enabled) {
    if (ControlState* c = find(id)) c->enabled = enabled;
}

bool ControlStore::enabled(int id) const {
    const ControlState* c = find(id);
    return c && c->enabled;
}

void ControlStore::setCheck(int id, int check) {
    if (ControlState* c = find(id)) c->check = check;
}

int ControlStore::check(int id) const {
    const ControlState* c = find(id);
    return c ? c->check : 0;
}

void ControlStore::checkRadio(int id) {
    ControlState* target = find(id);
    if (!target || target->kind != ControlKind::Radio) return;
    // Walk back to the first button of the group, then clear the group and check the target.
    std::size_t index = static_cast<std::size_t>(target - m_controls.data());
    // With buttons A (Group), B, C (Group), D, checking D starts at index 3, steps back to C and
    // stops at its Group style, so A and B keep their state.
    std::size_t start = index;
    while (start > 0 && !(m_controls[start].style & ControlStyle::Group) &&
           m_controls[start - 1].kind == ControlKind::Radio)
        --start;
    // The group is looked up again by id, so radio buttons need ids of their own. setCheck does
    // not move the controls, which keeps target valid.
    for (int member : radioGroup(m_controls[start].id)) setCheck(member, 0);
    target->check = 1;
}

int ControlStore::addItem(int id, std::string_view item) {
    ControlState* c = find(id);
    if (!c || !HasList(*c)) return -1;
    c->items.emplace_back(item);
    return static_cast<int>(c->items.size()) - 1;
}

void ControlStore::clearItems(int id) {
    ControlState* c = find(id);
    if (!c || !HasList(*c)) return;
    c->items.clear();
    c->selection = -1;
}

std::vector<std::string> ControlStore::items(int id) const {
    const ControlState* c = find(id);
    return c ? c->items : std::vector<std::string>{};
}

void ControlStore::setSelection(int id, int index) {
    ControlState* c = find(id);
    if (!c || !HasList(*c)) return;
    c->selection = (index >= 0 && index < static_cast<int>(c->items.size())) ? index : -1;
}

int ControlStore::selection(int id) const {
    const ControlState* c = find(id);
    return c ? c->selection : -1;
}

int ControlStore::findItemPrefix(int id, std::string_view prefix) const {
    const ControlState* c = find(id);
    if (!c) return -1;
    prefix = WindowText(prefix);
    for (std::size_t k = 0; k < c->items.size(); ++k) {
        const std::string& item = c->items[k];
        if (item.size() < prefix.size()) continue;
        bool match = true;
        // An empty prefix matches the first item, as there is no character that could differ;
        // without items the answer is -1.
        for (std::size_t i = 0; i < prefix.size() && match; ++i)
            match = AsciiLower(item[i]) == AsciiLower(prefix[i]);
        if (match) return static_cast<int>(k);
    }
    return -1;
}

void ControlStore::setLimit(int id, std::size_t maxBytes) {
    ControlState* c = find(id);
    if (c && c->kind == ControlKind::Edit) c->limit = maxBytes;
}

void ControlStore::setFocus(int id) {
    if (!find(id)) return;
    m_focus = id;
    ++m_focusSerial;
}

bool ControlStore::typeText(int id, std::string_view text) {
    ControlState* c = find(id);
    if (!c || c->kind != ControlKind::Edit || !c->visible || !c->enabled || (c->style & ControlStyle::ReadOnly))
        return false;
    std::string typed = (c->style & ControlStyle::UpperCase) ? UpperCaseCodePage(text) : std::string(text);
    // Measured after upper-casing, which keeps the length, so the final comparison reveals dropped
    // or cut bytes: "12a4" in a number edit stores "124" and answers false.
    const std::size_t wanted = typed.size();
    if (c->style & ControlStyle::Number) {
        std::string digits;
        for (std::size_t i = 0; i < typed.size(); ++i) {
            const auto ch = static_cast<unsigned char>(typed[i]);
            if (IsBig5Lead(ch) && i + 1 < typed.size()) ++i;  // neither byte is a digit
            else if (IsDigit(typed[i])) digits += typed[i];
        }
        typed = std::move(digits);
    }
    // Non-digits are already gone here, so they do not use up the limit.
    if (c->limit != 0 && typed.size() > c->limit) typed = TruncateBytes(typed, c->limit);
    c->text = std::move(typed);
    return c->text.size() == wanted;
}

std::vector<int> ControlStore::radioGroup(int firstId) const {
    std::vector<int> ids;
    const ControlState* first = find(firstId);
    if (!first || first->kind != ControlKind::Radio) return ids;
    // Runs forward from firstId whether or not it carries Group, so a button in mid-group yields
    // only the tail of its group.
    for (std::size_t k = static_cast<std::size_t>(first - m_controls.data()); k < m_controls.size(); ++k) {
        const ControlState& c = m_controls[k];
        if (c.kind != ControlKind::Radio) break;
        // The first button's own Group style must not end the loop, hence the test for ids already
        // collected.
        if (!ids.empty() && (c.style & ControlStyle::Group)) break;
        ids.push_back(c.id);
    }
    return ids;
}

// ---------------------------------------------------------------------------------------------
// DataExchange

DataExchange::DataExchange(Dialog& dialog, bool saveAndValidate) : m_dialog(dialog), m_save(saveAndValidate) {}

// Remembers the field even when its control is missing; m_lastExists then makes the validators
// skip it instead of judging a value that was not exchanged.
bool DataExchange::begin(int id) {
    if (m_failed) return false;
    m_lastId = id;
    m_lastExists = m_dialog.controls().find(id) != nullptr;
    return true;
}

ControlState* DataExchange::control(int id) { return m_dialog.controls().find(id); }

void DataExchange::fail(const std::string& message) {
    if (m_failed) return;
    m_dialog.showValidationMessage(message);
    m_dialog.controls().setFocus(m_lastId);
    m_failed = true;
}

void DataExchange::text(int id, std::string& value) {
    if (!begin(id) || !control(id)) return;
    if (m_save) value = std::string(WindowText(m_dialog.controls().text(id)));
    else m_dialog.controls().setText(id, value);
}

void DataExchange::text(int id, int& value) {
    if (!begin(id) || !control(id)) return;
    if (!m_save) {
        m_dialog.controls().setText(id, std::to_string(value));
        return;
    }
    // Parsed before value is touched, so a refused text leaves the member as it was.
    const ScanResult r = ScanDecimal(m_dialog.controls().text(id), false);
    if (!r.ok) return fail("Please enter an integer.");
    value = static_cast<int>(r.value);
}

void DataExchange::text(int id, unsigned& value) {
    if (!begin(id) || !control(id)) return;
    if (!m_save) {
        m_dialog.controls().setText(id, std::to_string(value));
        return;
    }
    const ScanResult r = ScanDecimal(m_dialog.controls().text(id), true);
    if (!r.ok) return fail("Please enter a positive integer.");
    value = static_cast<unsigned>(r.value);
}

void DataExchange::text(int id, uint8_t& value) {
    if (!begin(id) || !control(id)) return;
    if (!m_save) {
        m_dialog.controls().setText(id, std::to_string(value));
        return;
    }
    const ScanResult r = ScanDecimal(m_dialog.controls().text(id), true);
    // The range is tested on the wide value, before the cast: 300 would otherwise be stored as 44.
    if (!r.ok || r.value > 255) return fail("Please enter an integer between 0 and 255.");
    value = static_cast<uint8_t>(r.value);
}

void DataExchange::comboString(int id, std::string& value) {
    if (!begin(id) || !control(id)) return;
    ControlStore& store = m_dialog.controls();
    // Without a selection this stores an empty text. Because loading matches by prefix, a value
    // "AB" that selected "ABC" is saved back as "ABC".
    if (m_save) {
        value = store.text(id);
        return;
    }
    // A text no item begins with leaves the selection as it was.
    const int index = store.findItemPrefix(id, value);
    if (index >= 0) store.setSelection(id, index);
}

void DataExchange::comboIndex(int id, int& index) {
    if (!begin(id) || !control(id)) return;
    if (m_save) index = m_dialog.controls().selection(id);
    else m_dialog.controls().setSelection(id, index);
}

void DataExchange::listString(int id, std::string& value) { comboString(id, value); }

void DataExchange::listIndex(int id, int& index) { comboIndex(id, index); }

void DataExchange::radio(int firstId, int& index) {
    if (!begin(firstId) || !control(firstId)) return;
    ControlStore& store = m_dialog.controls();
    // The index is a position in the group, not an id: with the third button checked, saving gives
    // 2.
    const std::vector<int> group = store.radioGroup(firstId);
    if (m_save) {
        index = -1;
        for (std::size_t k = 0; k < group.size(); ++k)
            if (store.check(group[k]) != 0) {
                index = static_cast<int>(k);
                break;
            }
        return;
    }
    for (std::size_t k = 0; k < group.size(); ++k) store.setCheck(group[k], static_cast<int>(k) == index ? 1 : 0);
}

void DataExchange::check(int id, int& value) {
    if (!begin(id) || !control(id)) return;
    if (m_save) value = m_dialog.controls().check(id);
    else m_dialog.controls().setCheck(id, value);
}

// Works in both directions: loading hands the limit to the control, so typing stops there, and
// saving checks the byte length, which also catches text that setText put in.
void DataExchange::maxChars(const std::string& value, int maxBytes) {
    if (m_failed || !m_lastExists) return;
    if (!m_save) {
        m_dialog.controls().setLimit(m_lastId, maxBytes > 0 ? static_cast<std::size_t>(maxBytes) : 0);
        return;
    }
    if (ByteLength(value) > static_cast<std::size_t>(maxBytes < 0 ? 0 : maxBytes))
        fail("Please enter no more than " + std::to_string(maxBytes) + " characters.");
}

// Checks only while saving. The exchange before it has already stored the value in the member, so
// a failure stops the pass but does not bring back the old value.
void DataExchange::minMaxInt(int value, int minValue, int maxValue) {
    if (m_failed || !m_save || !m_lastExists) return;
    if (value < minValue || value > maxValue)
        fail("Please enter an integer between " + std::to_string(minValue) + " and " + std::to_string(maxValue) +
             ".");
}

void DataExchange::minMaxUInt(unsigned value, unsigned minValue, unsigned maxValue) {
    if (m_failed || !m_save || !m_lastExists) return;
    if (value < minValue || value > maxValue)
        fail("Please enter an integer between " + std::to_string(minValue) + " and " + std::to_string(maxValue) +
             ".");
}

// ---------------------------------------------------------------------------------------------
// Dialog

Dialog::Dialog(DialogDef definition) : m_def(std::move(definition)) {}

int Dialog::DoModal(Host& host) {
    m_host = &host;
    m_ended = false;
    m_result = 0;
    return host.runModal(*this);
}

int Dialog::DoModal(Host* host) { return host ? DoModal(*host) : IDCANCEL; }

void Dialog::beginModal(Host* host) {
    if (host) m_host = host;
    // Must come before OnInitDialog, which may already end the dialog; clearing afterwards would
    // lose that.
    m_ended = false;
    m_result = 0;
    // The controls have to exist before OnInitDialog, whose loading pass skips missing ones.
    m_store.reset(m_def);
    // An override that returns false keeps the focus it set itself; true gives the focus to the
    // first control that can take it.
    if (OnInitDialog()) {
        for (const ControlState& c : m_store.all())
            if (CanTakeFocus(c)) {
                m_store.setFocus(c.id);
                break;
            }
    }
}

void Dialog::notify(int id, ControlNotification code) {
    if (m_ended) return;
    // The dialog sees the notification first; answering true for an IDOK click also suppresses
    // OnOK, and with it saving and closing.
    if (onNotify(id, code)) return;
    if (code != ControlNotification::Clicked) return;
    if (id == IDOK) OnOK();
    else if (id == IDCANCEL) OnCancel();
}

bool Dialog::typeText(int id, std::string_view text) {
    const bool whole = m_store.typeText(id, text);
    if (m_store.find(id)) notify(id, ControlNotification::EditChange);
    return whole;
}

void Dialog::selectItem(int id, int index) {
    const ControlState* c = m_store.find(id);
    if (!c || !c->visible || !c->enabled) return;
    m_store.setSelection(id, index);
    notify(id, ControlNotification::SelChange);
}

void Dialog::click(int id) {
    ControlState* c = m_store.find(id);
    if (!c || !c->visible || !c->enabled) return;
    // The indeterminate state 2 also becomes 0. The new state is in place before Clicked goes out,
    // so handlers read it.
    if (c->kind == ControlKind::CheckBox) c->check = c->check ? 0 : 1;
    else if (c->kind == ControlKind::Radio) m_store.checkRadio(id);
    notify(id, ControlNotification::Clicked);
}

bool Dialog::OnInitDialog() {
    updateData(false);
    return true;
}

void Dialog::OnOK() {
    // On failure the dialog stays open with the focus on the failing field; fields before it are
    // already stored in their members.
    if (!updateData(true)) return;
    endDialog(IDOK);
}

void Dialog::OnCancel() { endDialog(IDCANCEL); }

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::onNotify(int, ControlNotification) { return false; }

bool Dialog::updateData(bool saveAndValidate) {
    // Each pass gets a fresh object, so an earlier failure does not block the next attempt.
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.failed();
}

// Only records the end; whoever runs the session must look at isEnded(). If this is called again,
// the later result wins.
void Dialog::endDialog(int result) {
    m_ended = true;
    m_result = result;
}

void Dialog::showValidationMessage(const std::string& message) {
    // Without a host the message is dropped, yet the exchange still counts as failed and moves the
    // focus.
    if (m_host) m_host->messageBox(message, "", MsgIcon::Exclamation, MsgButtons::Ok);
}
