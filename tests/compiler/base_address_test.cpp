/*
 * Checks how the base addresses of the memory map are parsed, loaded from a profile and edited
 * behind a password. The command tests queue scripts on a fake host that play the user, one for
 * each dialog in the order they open: first the password, then the memory map. Outcomes show in
 * the number of dialogs run, the recorded messages and the global theApp, whose map changes only
 * when OK closes the second dialog.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ladder_app.h"
#include "app/password_dialog.h"
#include "compiler/base_address_dialog.h"
#include "compiler/base_addresses.h"
#include "compiler/memory_map.h"
#include "platform/dialog_fake_host.h"
#include "platform/host.h"
#include "platform/profile.h"

namespace {

// One character other than 0-9 or A-F makes the whole result 0, so 12G4 gives 0 and not 0x12.
// Lower case counts as such a character. Length is not limited here: ABCDE gives 0xABCDE.
TEST(ParseHex, Table) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"FB3F", 0xFB3F}, {"0", 0},        {"", 0},       {"00E0", 0xE0}, {"C000", 0xC000},
        {"FFFF", 0xFFFF}, {"9", 9},        {"A", 10},     {"fb3f", 0},    {"Fb3F", 0},
        {"G", 0},         {"12G4", 0},     {" 12", 0},    {"12 ", 0},     {"-1", 0},
        {"0x10", 0},      {"3E00", 0x3E00}, {"ABCDE", 0xABCDE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CBaseaddr::ParseHex(c.text), c.value);
    }
}

// Passing true writes the numbers into the edit texts, false reads them back. m_nAddr[k] is BASE
// k+1 and m_strAddr[i] is edit 2001+i, but the pairing is not straight: BASE14 belongs to edit
// 2017, and BASE15 to BASE17 belong to edits 2014 to 2016.
TEST(CBaseaddrTest, ExchangeValuesPairsEditsWithKeys) {
    CBaseaddr dialog;
    // Each value carries its BASE number, so a wrong pairing shows in the text: BASE15 is 0x1000 +
    // 15 = 0x100F.
    for (int k = 0; k < kBaseEditCount; ++k) dialog.m_nAddr[static_cast<std::size_t>(k)] = 0x1000 + k + 1;
    dialog.m_nAddr[0] = 0;     // BASE1: no leading zeros
    dialog.m_nAddr[6] = 0xE0;  // BASE7
    dialog.ExchangeValues(true);
    // Edit texts are kept in id order 2001..2017.
    const char* expected[kBaseEditCount] = {
        "0",    "1002", "1003", "1004", "1005", "1006", "E0",   "1008", "1009",
        "100A", "100B", "100C", "100D",
        "100F",  // 2014: BASE15
        "1010",  // 2015: BASE16
        "1011",  // 2016: BASE17
        "100E",  // 2017: BASE14
    };
    for (int i = 0; i < kBaseEditCount; ++i) {
        SCOPED_TRACE(2001 + i);
        EXPECT_EQ(dialog.m_strAddr[static_cast<std::size_t>(i)], expected[i]);
    }

    dialog.m_strAddr[16] = "C000";  // edit 2017
    dialog.m_strAddr[13] = "12";    // edit 2014
    dialog.m_strAddr[1] = "";       // edit 2002
    dialog.m_strAddr[2] = "FG";     // edit 2003
    // Text that does not parse overwrites the old number with 0: BASE2 and BASE3 held 0x1002 and
    // 0x1003 until here.
    dialog.ExchangeValues(false);
    EXPECT_EQ(dialog.m_nAddr[13], 0xC000);  // BASE14
    EXPECT_EQ(dialog.m_nAddr[14], 0x12);    // BASE15
    EXPECT_EQ(dialog.m_nAddr[1], 0);
    EXPECT_EQ(dialog.m_nAddr[2], 0);
    EXPECT_EQ(dialog.m_nAddr[16], 0x1011);  // BASE17 from edit 2016, unchanged
}

TEST(CBaseaddrTest, TemplateShowsBase14BelowBase13WithItsLabel) {
    const DialogDef def = CBaseaddr::Template();
    EXPECT_EQ(def.resourceId, 122);
    EXPECT_EQ(def.caption, "");
    std::vector<int> editOrder;
    std::string labelOf2017, labelOf2014;
    std::string lastLabel;
    for (const ControlDef& c : def.controls) {
        // A label is the last static text before an edit, so the template must list each label
        // ahead of its edit.
        if (c.kind == ControlKind::Static) lastLabel = c.text;
        if (c.kind != ControlKind::Edit) continue;
        editOrder.push_back(c.id);
        // The parser turns lower case into 0, so the edits have to capitalise what is typed.
        EXPECT_TRUE(c.style & ControlStyle::UpperCase);
        if (c.id == 2017) labelOf2017 = lastLabel;
        if (c.id == 2014) labelOf2014 = lastLabel;
    }
    EXPECT_EQ(editOrder, (std::vector<int>{2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012,
                                           2013, 2017, 2014, 2015, 2016}));
    EXPECT_EQ(labelOf2017, "EEPROM Offset :");
    EXPECT_EQ(labelOf2014, "Main_Code :");
}

TEST(LoadBaseAddressesTest, DefaultsAndOverrides) {
    MemoryProfile empty;
    MemoryMap map;
    LoadBaseAddresses(map, empty);
    EXPECT_EQ(map.BASE1, 0xFB3F);
    EXPECT_EQ(map.BASE2, 0x0000);
    EXPECT_EQ(map.BASE5, 0x0170);
    EXPECT_EQ(map.BASE9, 0xFB00);
    EXPECT_EQ(map.BASE13, 0xFFC0);
    EXPECT_EQ(map.BASE14, 0xC000);
    EXPECT_EQ(map.BASE16, 0x3000);
    EXPECT_EQ(map.BASE17, 0x3E00);
    EXPECT_EQ(map.BASE18, 0xFB6F);
    EXPECT_EQ(map.BASE19, 0xFB4F);

    MemoryProfile profile;
    profile.writeInt("Base Address", "BASE5", 0x200);
    profile.writeInt("Base Address", "BASE19", 4660);
    // A stored 0 is a real value and must not be taken for a missing key, which would give 0xFB3F.
    profile.writeInt("Base Address", "BASE1", 0);
    profile.writeInt("Settings", "BASE2", 77);  // another section: not read
    LoadBaseAddresses(map, profile);
    EXPECT_EQ(map.BASE5, 0x200);
    EXPECT_EQ(map.BASE19, 4660);
    EXPECT_EQ(map.BASE1, 0);
    EXPECT_EQ(map.BASE2, 0);
    EXPECT_EQ(map.BASE3, 0xFB3F);
    EXPECT_TRUE(!profile.contains("Base Address", "BASE3"));  // nothing is written back
}

class IOMemoryMapCommand : public ::testing::Test {
protected:
    // The command writes to the global theApp, so it is reset on both sides of a test to keep
    // addresses from leaking into the next.
    void SetUp() override { theApp.reset(); }
    void TearDown() override { theApp.reset(); }

    // The script runs only when the dialog opens, after this function has returned, hence the
    // capture by copy.
    static DialogFakeHost::Script typePassword(std::string text) {
        return [text](Dialog& d) {
            d.typeText(IDC_PASSWORD, text);
            d.click(IDOK);
        };
    }

    DialogFakeHost host;
    MemoryProfile profile;
};

// Only the whole code opens the memory map dialog; the edit upper-cases what is typed.
TEST_F(IOMemoryMapCommand, AccessCode) {
    const struct {
        const char* typed;
        bool opens;
    } cases[] = {
        {"", false}, {"W", false}, {"WK", false}, {"WKJX", false}, {"XYZ", false},
        {" WKJ", false}, {"WKJ", true}, {"wkj", true}, {"wKj", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        host.dialogsRun = 0;
        // After a wrong code the memory map script is left over, and it would answer the next
        // row's password dialog.
        host.scripts.clear();
        host.scripts.push_back(typePassword(c.typed));
        host.scripts.push_back([](Dialog& d) { d.click(IDCANCEL); });
        // False in every row, as even an accepted code ends in Cancel; only the dialog count tells
        // the outcomes apart.
        EXPECT_FALSE(RunIOMemoryMapCommand(host, profile));
        EXPECT_EQ(host.dialogsRun, c.opens ? 2 : 1);
    }
    EXPECT_TRUE(host.messages.empty());  // a wrong code says nothing
}

TEST_F(IOMemoryMapCommand, CodeComesFromTheSetting) {
    profile.writeString("Access Codes", "Memory Map", "AB1");
    host.scripts.push_back(typePassword("WKJ"));
    EXPECT_FALSE(RunIOMemoryMapCommand(host, profile));
    EXPECT_EQ(host.dialogsRun, 1);
    host.scripts.push_back(typePassword("ab1"));
    host.scripts.push_back([](Dialog& d) { d.click(IDCANCEL); });
    EXPECT_FALSE(RunIOMemoryMapCommand(host, profile));
    // The count runs on: one dialog for the refused code, then two for the accepted one.
    EXPECT_EQ(host.dialogsRun, 3);
}

TEST_F(IOMemoryMapCommand, CancelOnThePasswordEndsTheCommand) {
    host.scripts.push_back([](Dialog& d) {
        d.typeText(IDC_PASSWORD, "WKJ");
        d.click(IDCANCEL);
    });
    EXPECT_FALSE(RunIOMemoryMapCommand(host, profile));
    EXPECT_EQ(host.dialogsRun, 1);
}

TEST_F(IOMemoryMapCommand, OkReplacesBase1ToBase17) {
    // Differs from the default, so the check below would notice if OK reset the whole map.
    theApp.m_MemoryMap.BASE18 = 0x1111;
    std::string shown2001, shown2017, shown2014;
    host.scripts.push_back(typePassword("WKJ"));
    host.scripts.push_back([&](Dialog& d) {
        shown2001 = d.controls().text(2001);
        shown2014 = d.controls().text(2014);
        shown2017 = d.controls().text(2017);
        d.typeText(2001, "fb30");
        d.typeText(2017, "d00012");  // stops at four characters
        d.typeText(2014, "10");
        // The dialog accepts this text and the empty one below; both arrive as 0, in BASE5 and
        // BASE9.
        d.typeText(2005, "1G");
        d.typeText(2009, "");
        d.click(IDOK);
    });
    EXPECT_TRUE(RunIOMemoryMapCommand(host, profile));
    EXPECT_EQ(shown2001, "FB3F");
    EXPECT_EQ(shown2014, "0");
    EXPECT_EQ(shown2017, "C000");
    const MemoryMap& m = theApp.m_MemoryMap;
    EXPECT_EQ(m.BASE1, 0xFB30);
    EXPECT_EQ(m.BASE14, 0xD000);
    EXPECT_EQ(m.BASE15, 0x10);
    EXPECT_EQ(m.BASE5, 0);
    EXPECT_EQ(m.BASE9, 0);
    EXPECT_EQ(m.BASE13, 0xFFC0);
    EXPECT_EQ(m.BASE17, 0x3E00);
    EXPECT_EQ(m.BASE18, 0x1111);  // not in the dialog
    EXPECT_EQ(m.BASE19, 0xFB4F);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(IOMemoryMapCommand, CancelOnTheMapChangesNothing) {
    host.scripts.push_back(typePassword("WKJ"));
    host.scripts.push_back([](Dialog& d) {
        d.typeText(2001, "1234");
        d.click(IDCANCEL);
    });
    EXPECT_FALSE(RunIOMemoryMapCommand(host, profile));
    EXPECT_EQ(theApp.m_MemoryMap.BASE1, 0xFB3F);
}

// A value that does not fit four digits (only from a hand-edited profile) is refused on OK
// until the user shortens it.
TEST_F(IOMemoryMapCommand, OverlongValueIsRefusedByTheLengthCheck) {
    theApp.m_MemoryMap.BASE2 = 0x12345;
    host.scripts.push_back(typePassword("WKJ"));
    host.scripts.push_back([](Dialog& d) {
        EXPECT_EQ(d.controls().text(2002), "12345");
        // The length check runs before the dialog closes: it shows a message, moves the focus to
        // the edit and leaves the dialog open for a second try.
        d.click(IDOK);
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(d.controls().focus(), 2002);
        d.typeText(2002, "2345");
        d.click(IDOK);
    });
    EXPECT_TRUE(RunIOMemoryMapCommand(host, profile));
    // Two clicks on OK but one message, because the shortened text passes.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Please enter no more than 4 characters.");
    EXPECT_EQ(theApp.m_MemoryMap.BASE2, 0x2345);
}

TEST(CPassWordTest, HiddenUpperCaseEditOfTenCharacters) {
    DialogFakeHost host;
    CPassWord dialog;
    EXPECT_EQ(dialog.m_strPassword, "");
    host.scripts.push_back([](Dialog& d) {
        const ControlState* edit = d.controls().find(IDC_PASSWORD);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->style & ControlStyle::Password);
        EXPECT_EQ(edit->limit, 10u);
        // Twelve characters are typed and ten fit; false reports that not all were taken.
        EXPECT_FALSE(d.typeText(IDC_PASSWORD, "abcdefghijkl"));
        d.click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(host), IDOK);
    EXPECT_EQ(dialog.m_strPassword, "ABCDEFGHIJ");
    EXPECT_EQ(CPassWord::Template().resourceId, 115);
}

}  // namespace
