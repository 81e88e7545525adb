#pragma once
// Dialogs as data, and the dialog class that exchanges its members with the controls.
//
// A dialog is a DialogDef (controls by id, positions in dialog units, styles) plus a class
// derived from Dialog that lists its fields in DoDataExchange. While the dialog runs, the
// controls' state lives in a ControlStore: the Qt renderer mirrors it into widgets, tests set it
// directly. Texts are 8-bit code page bytes throughout; lengths count bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Host;

enum class ControlKind { Static, Edit, ComboBox, ListBox, Button, GroupBox, Radio, CheckBox };

namespace ControlStyle {
inline constexpr uint32_t UpperCase = 1u << 0;      // edit: ASCII letters become upper case
inline constexpr uint32_t Password = 1u << 1;       // edit: what is typed is hidden
inline constexpr uint32_t ReadOnly = 1u << 2;       // edit: shown, not editable
inline constexpr uint32_t Number = 1u << 3;         // edit: only digits can be typed
inline constexpr uint32_t Multiline = 1u << 4;      // edit: several lines
inline constexpr uint32_t DefaultButton = 1u << 5;  // button: Enter presses it
inline constexpr uint32_t Hidden = 1u << 6;         // created hidden
inline constexpr uint32_t Disabled = 1u << 7;       // created disabled
inline constexpr uint32_t Group = 1u << 8;          // radio: first button of a group
inline constexpr uint32_t AlignRight = 1u << 9;     // static: right-aligned text
inline constexpr uint32_t AlignCenter = 1u << 10;   // static: centred text
inline constexpr uint32_t VScroll = 1u << 11;       // combo or list: vertical scroll bar
}  // namespace ControlStyle

// The id the templates give every label nobody refers to.
inline constexpr int kStaticId = -1;

struct ControlDef {
    int id = kStaticId;
    ControlKind kind = ControlKind::Static;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint32_t style = 0;
    std::vector<std::string> items;  // initial list of a combo or list box
    std::string prompt;              // help line shown while the pointer rests on the control
};

struct DialogDef {
    int resourceId = 0;
    std::string caption;
    int cx = 0, cy = 0;  // client size in dialog units
    std::string fontName = "MS Sans Serif";
    int fontPointSize = 8;
    std::vector<ControlDef> controls;
};

// State of one control while its dialog runs.
struct ControlState {
    int id = kStaticId;
    ControlKind kind = ControlKind::Static;
    uint32_t style = 0;
    std::string text;                // edit/static/button text; a combo's is its selected item
    std::vector<std::string> items;  // combo and list boxes
    int selection = -1;              // combo and list boxes; -1 none
    int check = 0;                   // check boxes and radio buttons: 0, 1 (2 indeterminate)
    bool visible = true;
    bool enabled = true;
    std::size_t limit = 0;  // edits: most bytes the user may type; 0 no limit
};

// The controls of a running dialog by id. Ids need not be unique (labels share kStaticId);
// lookups find the first control with the id. Unknown ids are ignored, never an error.
class ControlStore {
public:
    void reset(const DialogDef& def);
    void clear();

    ControlState* find(int id);
    const ControlState* find(int id) const;
    const std::vector<ControlState>& all() const { return m_controls; }

    // The program's side (what a dialog does to its own controls).
    void setText(int id, std::string_view text);  // an upper-case edit upper-cases it
    std::string text(int id) const;
    void setVisible(int id, bool visible);
    bool visible(int id) const;
    void setEnabled(int id, bool enabled);
    bool enabled(int id) const;
    void setCheck(int id, int check);
    int check(int id) const;
    void checkRadio(int id);  // checks it and clears the other buttons of its group
    int addItem(int id, std::string_view item);  // index of the new item, -1 when no list
    void clearItems(int id);
    std::vector<std::string> items(int id) const;
    void setSelection(int id, int index);  // out of range: no selection
    int selection(int id) const;
    // The first item that begins with prefix (ASCII case ignored), or -1.
    int findItemPrefix(int id, std::string_view prefix) const;
    void setLimit(int id, std::size_t maxBytes);
    void setFocus(int id);
    int focus() const { return m_focus; }
    // Bumped by every focus request, so a renderer can tell a new request from an old one.
    unsigned focusSerial() const { return m_focusSerial; }
    void setCaption(std::string_view caption) { m_caption = caption; }
    const std::string& caption() const { return m_caption; }

    // The user's side: replaces an edit's text as typing it would. Upper-cases an upper-case
    // edit, drops non-digits from a number edit and stops at the byte limit (never inside a
    // double-byte character). Refused for a read-only, disabled or hidden control. Answers
    // whether the whole text went in unchanged in length.
    bool typeText(int id, std::string_view text);

    // Ids of the radio buttons of the group that starts at firstId, in template order.
    std::vector<int> radioGroup(int firstId) const;

private:
    std::vector<ControlState> m_controls;
    std::string m_caption;
    int m_focus = 0;
    unsigned m_focusSerial = 0;
};

// ASCII upper-casing that leaves both bytes of a Big5 double-byte character alone (a trail byte
// may fall in the range of the ASCII letters).
std::string UpperCaseCodePage(std::string_view text);

enum class ControlNotification { Clicked, SelChange, DoubleClick, EditChange };

class Dialog;

// One pass of data exchange. In the saving direction the first failing field shows its message,
// takes the focus and stops the pass: later fields are neither read nor validated.
class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saveAndValidate);

    bool saving() const { return m_save; }
    bool failed() const { return m_failed; }
    int failedControl() const { return m_failed ? m_lastId : 0; }

    void text(int id, std::string& value);
    void text(int id, int& value);
    void text(int id, unsigned& value);
    void text(int id, uint8_t& value);
    void comboString(int id, std::string& value);  // loading selects the first item beginning with it
    void comboIndex(int id, int& index);
    void listString(int id, std::string& value);
    void listIndex(int id, int& index);
    void radio(int firstId, int& index);  // -1 none
    void check(int id, int& value);

    // Validators for the field exchanged just before (skipped when its control is missing).
    void maxChars(const std::string& value, int maxBytes);
    void minMaxInt(int value, int minValue, int maxValue);
    void minMaxUInt(unsigned value, unsigned minValue, unsigned maxValue);

    // Shows message, puts the focus on the last field and stops the pass.
    void fail(const std::string& message);

private:
    bool begin(int id);  // false once the pass has stopped
    ControlState* control(int id);

    Dialog& m_dialog;
    bool m_save;
    bool m_failed = false;
    int m_lastId = 0;
    bool m_lastExists = false;
};

class Dialog {
public:
    explicit Dialog(DialogDef definition);
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog through the host; IDOK or IDCANCEL. Without a host (none installed yet)
    // nothing is shown and the answer is IDCANCEL.
    int DoModal(Host& host);
    int DoModal(Host* host);

    // The modal session, driven by a renderer or by a test: beginModal fills the store from the
    // definition and runs OnInitDialog; notifications and user actions follow until isEnded().
    void beginModal(Host* host = nullptr);  // null keeps the host given to DoModal or setHost
    void notify(int id, ControlNotification code);
    bool isEnded() const { return m_ended; }
    int modalResult() const { return m_result; }

    // A whole session without widgets: begins, plays the user's actions, and closes the window
    // (as Cancel) if they left it open. Answers the dialog's result.
    template <typename Actions>
    int runWithoutWidgets(Actions&& actions) {
        beginModal();
        if (!m_ended) actions(*this);
        if (!m_ended) OnCancel();
        return m_result;
    }

    // What a user does, for sessions without widgets: each sends its notification.
    bool typeText(int id, std::string_view text);
    void selectItem(int id, int index);
    void click(int id);  // a check box toggles, a radio button is chosen

    virtual bool OnInitDialog();  // members into the controls
    virtual void OnOK();          // ends with IDOK only when the whole exchange succeeds
    virtual void OnCancel();      // ends with IDCANCEL; nothing is read
    virtual void DoDataExchange(DataExchange& dx);
    // A control notification; answer true when handled. OK and Cancel clicks that are not
    // handled here go to OnOK and OnCancel.
    virtual bool onNotify(int id, ControlNotification code);

    bool updateData(bool saveAndValidate);
    void endDialog(int result);

    ControlStore& controls() { return m_store; }
    const ControlStore& controls() const { return m_store; }
    const DialogDef& definition() const { return m_def; }
    Host* host() const { return m_host; }
    void setHost(Host* host) { m_host = host; }

    // Run-time changes of the controls.
    void setCaption(std::string_view caption) { m_store.setCaption(caption); }
    void setItemText(int id, std::string_view text) { m_store.setText(id, text); }
    std::string itemText(int id) const { return m_store.text(id); }
    void showItem(int id, bool show) { m_store.setVisible(id, show); }
    void enableItem(int id, bool enable) { m_store.setEnabled(id, enable); }
    void focusItem(int id) { m_store.setFocus(id); }

    // Shows a validation message the way the exchange does (no caption, exclamation, OK).
    void showValidationMessage(const std::string& message);

private:
    DialogDef m_def;
    ControlStore m_store;
    Host* m_host = nullptr;
    bool m_ended = false;
    int m_result = 0;
};
