/*
 * Exercises the dialog kit without any real window. A sample dialog joins a control template to
 * member variables through DoDataExchange, and a fake host runs it: the host starts the modal
 * dialog, lets a script type and click, and returns the dialog's answer. Loading copies members
 * into controls; OK copies them back field by field with validation, while Cancel leaves the
 * members alone. Scripts have to close the dialog themselves, except in the last test, where the
 * session closes what was left open.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fake_host.h"
#include "support/scripted_host.h"
#include "platform/host.h"

namespace {

using namespace ControlStyle;

enum : int {
    kName = 100,     // text, upper case, at most 5 bytes
    kPoint = 101,    // int 1..8
    kPreset = 102,   // unsigned 0..9999
    kType = 103,     // combo
    kFlag = 104,     // check box
    kRadioA = 105,   // radio group 105..107
    kRadioB = 106,
    kRadioC = 107,
    kStation = 108,  // byte
    kList = 109,     // list box
    kLabel = 110,    // static text the combo changes
    kOther = 111,    // second radio group
    kDigits = 112,   // number-only edit
};

// The order of the controls is part of the test. The static text comes first, so the initial focus
// has to skip it and land on kName. Radio buttons belong to the group opened by the nearest Group
// style before them, which puts A, B and C in one group and X in another.
DialogDef SampleTemplate() {
    DialogDef d;
    d.resourceId = 900;
    d.caption = "Sample";
    d.cx = 200;
    d.cy = 150;
    d.controls = {
        {kStaticId, ControlKind::Static, "Name :", 5, 5, 40, 8, AlignRight, {}, {}},
        {kName, ControlKind::Edit, "", 50, 5, 40, 12, UpperCase, {}, {}},
        {kPoint, ControlKind::Edit, "", 50, 20, 40, 12, 0, {}, {}},
        {kPreset, ControlKind::Edit, "", 50, 35, 40, 12, 0, {}, {}},
        {kType, ControlKind::ComboBox, "", 50, 50, 40, 40, VScroll, {"DI", "DO", "DS"}, {}},
        {kFlag, ControlKind::CheckBox, "Flag", 50, 65, 40, 10, 0, {}, {}},
        {kRadioA, ControlKind::Radio, "A", 50, 80, 20, 10, Group, {}, {}},
        {kRadioB, ControlKind::Radio, "B", 70, 80, 20, 10, 0, {}, {}},
        {kRadioC, ControlKind::Radio, "C", 90, 80, 20, 10, 0, {}, {}},
        {kOther, ControlKind::Radio, "X", 110, 80, 20, 10, Group, {}, {}},
        {kStation, ControlKind::Edit, "", 50, 95, 40, 12, 0, {}, {}},
        {kList, ControlKind::ListBox, "", 100, 5, 60, 40, 0, {"one", "two"}, {}},
        {kLabel, ControlKind::Static, "Card :", 5, 110, 40, 8, 0, {}, {}},
        {kDigits, ControlKind::Edit, "", 50, 110, 40, 12, Number | Hidden, {}, {}},
        {IDOK, ControlKind::Button, "OK", 150, 100, 40, 14, DefaultButton, {}, {}},
        {IDCANCEL, ControlKind::Button, "Cancel", 150, 120, 40, 14, 0, {}, {}},
    };
    return d;
}

// The starting values are chosen to pass validation, so a test that changes one field gets
// messages about that field only. A radio index of -1 means that no button in the group is chosen.
class SampleDialog : public Dialog {
public:
    SampleDialog() : Dialog(SampleTemplate()) {}

    std::string m_strName = "ab";
    int m_nPoint = 3;
    unsigned m_nPreset = 40;
    std::string m_strType = "do";
    int m_bFlag = 1;
    int m_nRadio = 2;
    int m_nOther = -1;
    uint8_t m_byStation = 7;
    int m_nList = 1;
    std::vector<int> selChanges;

    // Runs in both directions, loading and saving. Each check directly follows the transfer of the
    // field it belongs to, because a failure stops the exchange and puts the focus on that field.
    // The order also decides what has already been saved by then: fields above the failing one are
    // stored and those below are not.
    void DoDataExchange(DataExchange& dx) override {
        dx.text(kName, m_strName);
        // When loading, this also sets the edit's typing limit, which the load test reads back as
        // 5.
        dx.maxChars(m_strName, 5);
        dx.text(kPoint, m_nPoint);
        dx.minMaxInt(m_nPoint, 1, 8);
        dx.text(kPreset, m_nPreset);
        dx.minMaxUInt(m_nPreset, 0, 9999);
        dx.comboString(kType, m_strType);
        dx.check(kFlag, m_bFlag);
        // Takes the first id of a group and exchanges the position of the checked button within
        // it, so C is 2.
        dx.radio(kRadioA, m_nRadio);
        dx.radio(kOther, m_nOther);
        // No range check follows, because the byte overload brings its own limits of 0 to 255.
        dx.text(kStation, m_byStation);
        dx.listIndex(kList, m_nList);
    }

    // The way the element dialogs switch modes: choosing "DS" relabels and shows a field.
    bool onNotify(int id, ControlNotification code) override {
        // Other notifications are answered with false, meaning not handled here.
        if (id == kType && code == ControlNotification::SelChange) {
            selChanges.push_back(controls().selection(kType));
            const bool ds = itemText(kType) == "DS";
            setItemText(kLabel, ds ? "Index :" : "Card :");
            showItem(kDigits, ds);
            return true;
        }
        return false;
    }
};

// Plays one dialog through the fake host and answers what DoModal answered.
int Play(SampleDialog& dialog, DialogFakeHost& host, DialogFakeHost::Script script) {
    // The script is queued before DoModal, since the host takes the next one from the queue as
    // soon as the dialog begins. A script that does not end the dialog yields -1 here.
    host.scripts.push_back(std::move(script));
    return dialog.DoModal(host);
}

// The controls are read inside the script, while the dialog is open, and compared afterwards. The
// preset of 40000 lies above the limit of 9999 and still appears unchanged with no message,
// because range checks apply only when saving.
TEST(DialogKit, InitDialogLoadsEveryMemberIntoItsControl) {
    DialogFakeHost host;
    SampleDialog dialog;
    dialog.m_nPreset = 40000;  // out of range: loading never validates
    ControlStore* seen = nullptr;
    std::string name, point, preset, type, list;
    int flag = -1, a = -1, b = -1, c = -1, x = -1;
    std::size_t limit = 0;
    int focus = 0;
    Play(dialog, host, [&](Dialog& d) {
        ControlStore& s = d.controls();
        seen = &s;
        name = s.text(kName);
        point = s.text(kPoint);
        preset = s.text(kPreset);
        type = s.text(kType);
        list = s.text(kList);
        flag = s.check(kFlag);
        a = s.check(kRadioA), b = s.check(kRadioB), c = s.check(kRadioC), x = s.check(kOther);
        limit = s.find(kName)->limit;
        focus = s.focus();
        d.click(IDCANCEL);
    });
    // Proves that the script really ran; the pointer is not used for anything else.
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(name, "AB");  // the upper-case edit shows it upper case
    EXPECT_EQ(point, "3");
    EXPECT_EQ(preset, "40000");
    EXPECT_EQ(type, "DO");  // "do" selects the first item that begins with it, case ignored
    EXPECT_EQ(list, "two");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(limit, 5u);
    EXPECT_EQ(focus, kName);  // the first control that can take the focus
    EXPECT_TRUE(host.messages.empty());
}

// The typed values include both upper bounds, 8 and 9999, as well as the largest byte, 255. Blanks
// around " 8 " are ignored, and the click on the flag turns it from 1 to 0.
TEST(DialogKit, OkSavesEveryFieldWhenAllAreValid) {
    DialogFakeHost host;
    SampleDialog dialog;
    const int answer = Play(dialog, host, [](Dialog& d) {
        d.typeText(kName, "xyz");
        d.typeText(kPoint, " 8 ");
        d.typeText(kPreset, "9999");
        d.selectItem(kType, 2);
        d.click(kFlag);
        d.click(kRadioA);
        d.click(kOther);
        d.typeText(kStation, "255");
        d.selectItem(kList, 0);
        d.click(IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(dialog.m_strName, "XYZ");
    EXPECT_EQ(dialog.m_nPoint, 8);
    EXPECT_EQ(dialog.m_nPreset, 9999u);
    EXPECT_EQ(dialog.m_strType, "DS");
    EXPECT_EQ(dialog.m_bFlag, 0);
    EXPECT_EQ(dialog.m_nRadio, 0);
    EXPECT_EQ(dialog.m_nOther, 0);
    EXPECT_EQ(dialog.m_byStation, 255);
    EXPECT_EQ(dialog.m_nList, 0);
    EXPECT_TRUE(host.messages.empty());
}

// Three rounds of OK. The first stops at point 9 and shows one message, although station 300 is
// wrong too. The second gets past the point, saves preset 12 and stops at the station. The third
// succeeds. Two messages in total show that one failed exchange reports one field only.
TEST(DialogKit, FirstFailingFieldStopsTheExchangeAndKeepsTheDialogOpen) {
    DialogFakeHost host;
    SampleDialog dialog;
    bool openAfterFirstOk = false;
    int focusAfterFirstOk = 0;
    const int answer = Play(dialog, host, [&](Dialog& d) {
        d.typeText(kName, "new");
        d.typeText(kPoint, "9");      // fails first
        d.typeText(kPreset, "12");    // valid, but after the failure
        d.typeText(kStation, "300");  // fails too, never reached
        d.selectItem(kType, 2);
        d.click(IDOK);
        openAfterFirstOk = !d.isEnded();
        // After a failure the focus moves to the field that was refused, so the user can correct
        // it right away.
        focusAfterFirstOk = d.controls().focus();
        d.typeText(kPoint, "2");
        d.click(IDOK);  // now the station fails
        d.typeText(kStation, "0");
        d.click(IDOK);
    });
    EXPECT_TRUE(openAfterFirstOk);
    EXPECT_EQ(focusAfterFirstOk, kPoint);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "Please enter an integer between 1 and 8.");
    EXPECT_EQ(host.messages[0].caption, "");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(host.messages[1].text, "Please enter an integer between 0 and 255.");
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(dialog.m_nPoint, 2);
    EXPECT_EQ(dialog.m_nPreset, 12u);
    EXPECT_EQ(dialog.m_byStation, 0);
}

// Calls updateData(true) directly, which runs the same exchange as OK but does not close the
// dialog. A failed save is not rolled back: the name above the failing point keeps its new value
// even though the dialog is then cancelled.
TEST(DialogKit, FieldsAfterTheFailureKeepTheirMembers) {
    DialogFakeHost host;
    SampleDialog dialog;
    dialog.m_nPreset = 40000;
    Play(dialog, host, [](Dialog& d) {
        d.typeText(kName, "abc");
        d.typeText(kPoint, "x");
        d.typeText(kPreset, "5");
        d.click(kFlag);
        EXPECT_FALSE(d.updateData(true));
        d.click(IDCANCEL);
    });
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Please enter an integer.");
    EXPECT_EQ(dialog.m_strName, "ABC");  // before the failure: saved
    EXPECT_EQ(dialog.m_nPoint, 3);       // the failing field keeps its value
    EXPECT_EQ(dialog.m_nPreset, 40000u); // after it: untouched
    EXPECT_EQ(dialog.m_bFlag, 1);
}

// The preset holds text that could not be parsed, so the empty message list shows that Cancel
// skips validation as well as saving.
TEST(DialogKit, CancelCopiesNothingBack) {
    DialogFakeHost host;
    SampleDialog dialog;
    dialog.m_nPreset = 40000;
    const int answer = Play(dialog, host, [](Dialog& d) {
        d.typeText(kName, "zz");
        d.typeText(kPoint, "5");
        d.typeText(kPreset, "oops");
        d.selectItem(kType, 0);
        d.click(kFlag);
        d.click(kRadioB);
        d.click(IDCANCEL);
    });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(dialog.m_strName, "ab");
    EXPECT_EQ(dialog.m_nPoint, 3);
    EXPECT_EQ(dialog.m_nPreset, 40000u);
    EXPECT_EQ(dialog.m_strType, "do");
    EXPECT_EQ(dialog.m_bFlag, 1);
    EXPECT_EQ(dialog.m_nRadio, 2);
    EXPECT_TRUE(host.messages.empty());
}

// One typed text with its expected outcome. The value is looked at only when message is null, so
// refused rows simply carry 0.
struct NumberCase {
    const char* typed;
    bool isUnsigned;
    const char* message;  // nullptr: accepted
    long long value;
};

// What the integer fields accept, and the message for what they refuse.
TEST(DialogKit, IntegerAndUnsignedParsingAndBounds) {
    // Two kinds of refusal appear. Text that is not a number gets the parse message, while a
    // number out of bounds gets the range message. Numbers too large for the type count as the
    // second kind: 4294967296 is one more than a 32-bit unsigned can hold, yet it is answered with
    // "between 0 and 9999". The signed field takes a leading plus, surrounding blanks and leading
    // zeros, but no hexadecimal.
    const NumberCase cases[] = {
        {"5", false, nullptr, 5},
        {"  7\t", false, nullptr, 7},
        {"+4", false, nullptr, 4},
        {"0", false, "Please enter an integer between 1 and 8.", 0},
        {"008", false, nullptr, 8},
        {"-0", false, "Please enter an integer.", 0},
        {"", false, "Please enter an integer.", 0},
        {"abc", false, "Please enter an integer.", 0},
        {"12x", false, "Please enter an integer.", 0},
        {"1 2", false, "Please enter an integer.", 0},
        {"0x5", false, "Please enter an integer.", 0},
        {"-3", false, "Please enter an integer between 1 and 8.", 0},
        {"99999999999", false, "Please enter an integer between 1 and 8.", 0},
        {"9999", true, nullptr, 9999},
        {"0", true, nullptr, 0},
        {" 10000", true, "Please enter an integer between 0 and 9999.", 0},
        {"-1", true, "Please enter a positive integer.", 0},
        {"", true, "Please enter a positive integer.", 0},
        {"4294967296", true, "Please enter an integer between 0 and 9999.", 0},
        {"1.5", true, "Please enter a positive integer.", 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.isUnsigned ? " unsigned" : " int"));
        DialogFakeHost host;
        SampleDialog dialog;
        // Every save passes through both number fields, so the one not under test has to be valid.
        // The value 1 also differs from both accepted unsigned results, 9999 and 0, so a save that
        // did nothing would be noticed.
        dialog.m_nPreset = 1;
        bool saved = false;
        Play(dialog, host, [&](Dialog& d) {
            // Set by the program instead of typed, so the text reaches the parser exactly as the
            // table gives it, with no typing rules applied first.
            if (c.isUnsigned) d.controls().setText(kPreset, c.typed);
            else d.controls().setText(kPoint, c.typed);
            saved = d.updateData(true);
            d.click(IDCANCEL);
        });
        if (c.message) {
            EXPECT_FALSE(saved);
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, c.message);
        } else {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(host.messages.empty());
            if (c.isUnsigned) EXPECT_EQ(dialog.m_nPreset, static_cast<unsigned>(c.value));
            else EXPECT_EQ(dialog.m_nPoint, static_cast<int>(c.value));
        }
    }
}

// Length limits count bytes of the code page text: two Big5 characters are four bytes.
TEST(DialogKit, LengthLimitCountsBytesOfBig5Text) {
    const std::string zhongwen = "\xA4\xA4\xA4\xE5";  // two characters, four bytes
    {
        DialogFakeHost host;
        SampleDialog dialog;
        Play(dialog, host, [&](Dialog& d) {
            // The typing limit does not cut text set by the program, so the check made on saving
            // has to catch it: 1 + 4 + 1 bytes is more than 5.
            d.controls().setText(kName, "A" + zhongwen + "B");  // 6 bytes, set by the program
            d.click(IDOK);
            EXPECT_FALSE(d.isEnded());
            EXPECT_EQ(d.controls().focus(), kName);
            d.controls().setText(kName, "A" + zhongwen);  // 5 bytes: fits
            d.click(IDOK);
        });
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "Please enter no more than 5 characters.");
        EXPECT_EQ(dialog.m_strName, "A" + zhongwen);
    }
    {
        // Typing stops at the limit and never keeps half of a double-byte character.
        DialogFakeHost host;
        SampleDialog dialog;
        bool whole = true;
        std::string shown;
        Play(dialog, host, [&](Dialog& d) {
            // After a, b and the first character 4 of the 5 bytes are used. The next character
            // needs two, so it is left out whole and the last byte stays unused. The false result
            // tells that not everything was taken.
            whole = d.typeText(kName, "ab" + zhongwen);  // a, b, then 2 + 2 bytes into 5
            shown = d.controls().text(kName);
            d.click(IDOK);
        });
        EXPECT_FALSE(whole);
        EXPECT_EQ(shown, "AB\xA4\xA4");
        EXPECT_EQ(dialog.m_strName, "AB\xA4\xA4");
    }
}

// Case conversion has to walk the text character by character: after a lead byte the next byte is
// skipped, whatever letter it looks like. Converting 0x61 to 0x41 there would turn the character
// into another one.
TEST(DialogKit, UpperCaseTouchesAsciiOnlyAndLeavesBig5TrailBytes) {
    // 0xA4 0x61 is one Big5 character whose trail byte is the code of 'a'.
    EXPECT_EQ(UpperCaseCodePage("ab\xA4\x61z\xA1\x47q"), "AB\xA4\x61Z\xA1\x47Q");
    EXPECT_EQ(UpperCaseCodePage("\xE9"), "\xE9");  // a lone lead byte at the end stays
    DialogFakeHost host;
    SampleDialog dialog;
    Play(dialog, host, [](Dialog& d) {
        d.typeText(kName, "f\xA4\x61");
        d.click(IDOK);
    });
    EXPECT_EQ(dialog.m_strName, "F\xA4\x61");
}

// Follows a type change through onNotify: picking DS relabels one control and shows another, and
// picking DI undoes both.
TEST(DialogKit, NotificationsLetTheDialogSwitchControls) {
    DialogFakeHost host;
    SampleDialog dialog;
    std::string labelAfterDs, labelAfterDi;
    bool digitsShown = false, digitsHiddenAgain = true;
    Play(dialog, host, [&](Dialog& d) {
        EXPECT_FALSE(d.controls().visible(kDigits));  // created hidden
        d.selectItem(kType, 2);
        labelAfterDs = d.controls().text(kLabel);
        digitsShown = d.controls().visible(kDigits);
        // A number edit takes digits only.
        d.typeText(kDigits, "1a2\xA4\x31" "3");
        // The trail byte 0x31 has the code of the digit 1, but it belongs to a double-byte
        // character and is dropped with it; otherwise the text would read 1213. The literal above
        // is split in two because a hex escape would otherwise swallow the 3 that follows.
        EXPECT_EQ(d.controls().text(kDigits), "123");
        d.selectItem(kType, 0);
        labelAfterDi = d.controls().text(kLabel);
        digitsHiddenAgain = !d.controls().visible(kDigits);
        // Hidden or disabled controls take no user action.
        EXPECT_FALSE(d.typeText(kDigits, "9"));
        d.enableItem(kFlag, false);
        // The flag was loaded as 1 and stays 1, so the click on the disabled box did not toggle
        // it.
        d.click(kFlag);
        EXPECT_EQ(d.controls().check(kFlag), 1);
        d.click(IDCANCEL);
    });
    EXPECT_EQ(labelAfterDs, "Index :");
    EXPECT_TRUE(digitsShown);
    EXPECT_EQ(labelAfterDi, "Card :");
    EXPECT_TRUE(digitsHiddenAgain);
    // Only the two user selections are recorded. Loading also selected an item, DO at index 1, but
    // sent no notification, so onNotify is not a place to rely on for the initial state of the
    // controls.
    EXPECT_EQ(dialog.selChanges, (std::vector<int>{2, 0}));
}

// With -1 loaded, no button in the group is checked. Clicking C and then B leaves only B, which is
// saved as its position in the group, 1, and not as its id 106.
TEST(DialogKit, RadioGroupsAreExclusiveAndSaveMinusOneWhenNoneIsChosen) {
    DialogFakeHost host;
    SampleDialog dialog;
    dialog.m_nRadio = -1;
    Play(dialog, host, [](Dialog& d) {
        EXPECT_EQ(d.controls().radioGroup(kRadioA), (std::vector<int>{kRadioA, kRadioB, kRadioC}));
        EXPECT_EQ(d.controls().check(kRadioA) + d.controls().check(kRadioB) + d.controls().check(kRadioC), 0);
        d.click(kRadioC);
        d.click(kRadioB);
        d.click(kOther);  // another group: leaves B checked
        EXPECT_EQ(d.controls().check(kRadioB), 1);
        EXPECT_EQ(d.controls().check(kRadioC), 0);
        d.click(IDOK);
    });
    EXPECT_EQ(dialog.m_nRadio, 1);
    EXPECT_EQ(dialog.m_nOther, 0);

    // Without a click the group is saved as -1 again, so "none chosen" survives a full load and
    // save.
    SampleDialog none;
    none.m_nRadio = -1;
    Play(none, host, [](Dialog& d) { d.click(IDOK); });
    EXPECT_EQ(none.m_nRadio, -1);
}

// With nothing selected, saving writes an empty string over the member, so text unknown to the
// list is lost on OK, with no message shown.
TEST(DialogKit, ComboTextThatNoItemBeginsWithLeavesNoSelection) {
    DialogFakeHost host;
    SampleDialog dialog;
    dialog.m_strType = "XX";
    Play(dialog, host, [](Dialog& d) {
        EXPECT_EQ(d.controls().selection(kType), -1);
        d.click(IDOK);
    });
    EXPECT_EQ(dialog.m_strType, "");
}

// These ids are not in the template. Both starting values would break their own checks, since
// "keep" is longer than 1 and 4 is above 1, yet OK still closes the dialog. A missing control
// therefore skips the validation as well as the transfer.
TEST(DialogKit, UnknownIdsAreIgnored) {
    DialogFakeHost host;
    class Stray : public Dialog {
    public:
        Stray() : Dialog(SampleTemplate()) {}
        std::string text = "keep";
        int number = 4;
        void DoDataExchange(DataExchange& dx) override {
            dx.text(4242, text);
            dx.maxChars(text, 1);
            dx.text(4243, number);
            dx.minMaxInt(number, 0, 1);
        }
    } stray;
    host.scripts.push_back([](Dialog& d) {
        d.typeText(4242, "x");
        d.click(4243);
        d.selectItem(4244, 3);
        d.click(IDOK);
    });
    EXPECT_EQ(stray.DoModal(host), IDOK);
    EXPECT_EQ(stray.text, "keep");
    EXPECT_EQ(stray.number, 4);
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace

namespace {

// The shared scripted host hands dialogs to a handler; a session without widgets plays the
// user's part there and closes a dialog the actions left open as the close box would.
TEST(DialogKit, SessionWithoutWidgetsThroughTheScriptedHost) {
    // Uses the other host, whose handler receives the dialog and supplies the answer for DoModal.
    // runWithoutWidgets begins the dialog, performs the actions and returns the result.
    ScriptedHost host;
    host.onRunModal([](Dialog& d) {
        return d.runWithoutWidgets([](Dialog& dlg) {
            dlg.typeText(kPoint, "6");
            dlg.click(IDOK);
        });
    });
    SampleDialog ok;
    EXPECT_EQ(ok.DoModal(host), IDOK);
    EXPECT_EQ(ok.m_nPoint, 6);

    // Types a valid value but never clicks OK. The session then ends as IDCANCEL, so the 7 is not
    // copied and the member keeps its 3.
    host.onRunModal([](Dialog& d) { return d.runWithoutWidgets([](Dialog& dlg) { dlg.typeText(kPoint, "7"); }); });
    SampleDialog left;
    EXPECT_EQ(left.DoModal(host), IDCANCEL);
    EXPECT_EQ(left.m_nPoint, 3);
    EXPECT_TRUE(host.messageBoxes().empty());
}

}  // namespace
