#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "doc_test_support.h"
#include "model/image_header.h"
#include "model/ladder_doc.h"
#include "model/version_dialog.h"

namespace {

class Header : public testing::Test {
protected:
    void SetUp() override {
        theApp.reset();
        theApp.host = &host;
    }
    void TearDown() override {
        theApp.host = nullptr;
        theApp.reset();
    }
    DialogScriptHost host;
};

std::vector<uint8_t> Range(const std::array<uint8_t, 512>& bytes, std::size_t from, std::size_t to) {
    return std::vector<uint8_t>(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}

TEST_F(Header, NewDocumentPacksTheDefaults) {
    CKorvoLadderDoc doc;
    doc.PackHeader();
    for (std::size_t i = 0; i < 402; i += 2) {
        ASSERT_EQ(doc.m_byHeader[i], 0x00) << i;
        ASSERT_EQ(doc.m_byHeader[i + 1], 0x30) << i;
    }
    EXPECT_EQ(Range(doc.m_byHeader, 402, 436),
              (std::vector<uint8_t>{0x3F, 0xFB, 0x00, 0x00, 0x3F, 0xFB, 0x00, 0x00, 0x70, 0x01, 0xB0, 0x01,
                                    0xE0, 0x00, 0xE0, 0x00, 0x00, 0xFB, 0x00, 0xF8, 0x00, 0xF9, 0x00, 0xFA,
                                    0xC0, 0xFF, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x30, 0x00, 0x3E}));
    const std::string text(doc.m_byHeader.begin() + 436, doc.m_byHeader.begin() + 464);
    EXPECT_EQ(text, "Vx.xxx/xx/xxxx/xx/xxxx:xx:xx");
    EXPECT_EQ(Range(doc.m_byHeader, 464, 511), std::vector<uint8_t>(47, 0));
    EXPECT_EQ(doc.m_byHeader[511], 4);
}

TEST_F(Header, InitialPageTableFollowsTheMemoryMap) {
    theApp.m_MemoryMap.BASE15 = 0x0100;
    theApp.m_MemoryMap.BASE16 = 0x2100;
    theApp.m_MemoryMap.BASE14 = 0xC123;
    CKorvoLadderDoc doc;
    EXPECT_EQ(doc.m_nPageAddr[0], 0x2000);
    EXPECT_EQ(doc.m_nPageAddr[200], 0x2000);
    EXPECT_EQ(doc.m_nMemoryMap[13], 0xC123);
    EXPECT_EQ(doc.m_nChecksum, 4);
}

TEST_F(Header, UnpackAndPackAreExactInverses) {
    Bytes b;
    b.w(0x3000).w(0xFFFF);
    for (int i = 2; i < 201; ++i) b.w(0x0100 + i);
    b.w(0xFB3F);
    for (int k = 2; k <= 17; ++k) b.w(0x8000 + k);
    b.raw("V9.9").raw("12/31/99").raw("99/12/31").raw("23:59:59").raw("ABCDEFGH").raw(std::string(31, 'd')).b({0});
    b.w(0x8001).w(0x0003).w(0xBEEF).b({200, 0xF3});
    ASSERT_EQ(b.v.size(), 512u);

    CKorvoLadderDoc doc;
    std::copy(b.v.begin(), b.v.end(), doc.m_byHeader.begin());
    doc.UnpackHeader();
    EXPECT_EQ(doc.m_nPageAddr[0], 0x3000);
    EXPECT_EQ(doc.m_nPageAddr[1], 65535);
    EXPECT_EQ(doc.m_nPageAddr[200], 0x01C8);
    EXPECT_EQ(doc.m_nMemoryMap[0], 64319);
    EXPECT_EQ(doc.m_nMemoryMap[16], 0x8011);
    EXPECT_EQ(FieldText(doc.m_Info.szVersion), "V9.9");
    EXPECT_EQ(FieldText(doc.m_Info.szFileName), "ABCDEFGH");  // 8 bytes, read within the field
    EXPECT_EQ(FieldText(doc.m_Info.szDescription), std::string(31, 'd'));
    EXPECT_EQ(doc.m_nDSCardMask, 0x8001);
    EXPECT_EQ(doc.m_nASCardMask, 3);
    EXPECT_EQ(doc.m_nReservedMask, 0xBEEF);
    EXPECT_EQ(doc.m_nPageCount, 200);
    EXPECT_EQ(doc.m_nChecksum, 0xF3);

    doc.m_byHeader.fill(0);
    doc.PackHeader();
    EXPECT_EQ(std::vector<uint8_t>(doc.m_byHeader.begin(), doc.m_byHeader.end()), b.v);
}

TEST_F(Header, PackingKeepsTheLowSixteenBits) {
    CKorvoLadderDoc doc;
    doc.m_nPageAddr[5] = 0x12345;
    doc.m_nMemoryMap[2] = -1;
    doc.m_nDSCardMask = 0x10002;
    doc.PackHeader();
    EXPECT_EQ(Range(doc.m_byHeader, 10, 12), (std::vector<uint8_t>{0x45, 0x23}));
    EXPECT_EQ(Range(doc.m_byHeader, 406, 408), (std::vector<uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(Range(doc.m_byHeader, 504, 506), (std::vector<uint8_t>{0x02, 0x00}));
}

TEST(HeaderText, FileNameIsTheTitleUpToItsFirstDotWithinEightCharacters) {
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"PUMPSTATION.LDD", "PUMPSTAT"}, {"A.B.LDD", "A"},      {"Untitled", "Untitled"},
        {"ABCDEFGH.LDD", "ABCDEFGH"},    {"ABCDEFGHI.", "ABCDEFGH"}, {".LDD", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TitleBaseName(c.title), c.name) << c.title;
}

TEST(HeaderText, StampsAreEightBytesWithTheYearOfTheCentury) {
    LadderInfo info = DefaultLadderInfo();
    StampCompileDate(info, 2024, 3, 7);
    EXPECT_EQ(std::string(info.szCompileDate, 8), "03/07/24");
    StampDownloadDateTime(info, 2105, 12, 31, 23, 5, 9);
    EXPECT_EQ(std::string(info.szDownloadDate, 8), "05/12/31");
    EXPECT_EQ(std::string(info.szDownloadTime, 8), "23:05:09");
    StampCompileDate(info, 1999, 1, 1);
    EXPECT_EQ(std::string(info.szCompileDate, 8), "01/01/99");

    // Values the clock never gives still fill exactly their own field.
    StampCompileDate(info, 2000, 123, 45678);
    EXPECT_EQ(std::string(info.szCompileDate, 8), "123/4567");
    EXPECT_EQ(std::string(info.szDownloadDate, 8), "05/12/31");
    StampDownloadDateTime(info, -2001, -1, 0, 0, 0, 0);
    EXPECT_EQ(std::string(info.szDownloadDate, 8), "99/-1/00");
    EXPECT_EQ(std::string(info.szFileName, 8), std::string(8, '\0'));
}

// ---- the Version dialog ----

TEST_F(Header, VersionDialogStoresUpperCaseVersionAndCutsTheDescription) {
    CKorvoLadderDoc doc;
    doc.SetTitle("PUMPSTATION.LDD");
    StampCompileDate(doc.m_Info, 2023, 11, 2);
    SetFieldText(doc.m_Info.szDescription, "old text");
    std::string shownVersion, shownDate, shownName, shownDescription;
    const std::string description38 = "Pump station north, pumps one to three";
    ASSERT_EQ(description38.size(), 38u);
    host.scripts.push_back([&](Dialog& d) {
        shownVersion = d.itemText(IDC_VERSION_TEXT);
        shownDate = d.itemText(IDC_VERSION_DATE);
        shownName = d.itemText(IDC_VERSION_FILENAME);
        shownDescription = d.itemText(IDC_VERSION_DESCRIPTION);
        d.typeText(IDC_VERSION_TEXT, "v1");
        d.typeText(IDC_VERSION_DESCRIPTION, description38 + "XYZ");  // the edit stops at 38
        d.click(IDOK);
    });
    doc.OnVersion();

    EXPECT_EQ(shownVersion, "VX.X");  // the upper-case edit shows the default upper case
    EXPECT_EQ(shownDate, "11/02/23");
    EXPECT_EQ(shownName, "PUMPSTAT");
    EXPECT_EQ(shownDescription, "old text");
    EXPECT_EQ(std::string(doc.m_Info.szVersion, 4), std::string("V1\0\0", 4));
    EXPECT_EQ(std::string(doc.m_Info.szDescription, 31), description38.substr(0, 31));
    EXPECT_EQ(std::string(doc.m_Info.szCompileDate, 8), "11/02/23");
    EXPECT_EQ(std::string(doc.m_Info.szFileName, 8), "PUMPSTAT");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(host.messageBoxes().empty());
}

TEST_F(Header, VersionDialogOkStoresTheTitlesBaseNameAndCancelChangesNothing) {
    CKorvoLadderDoc doc;
    doc.SetTitle("A.B.LDD");
    host.scripts.push_back([](Dialog& d) {
        d.typeText(IDC_VERSION_TEXT, "x2");
        d.click(IDCANCEL);
    });
    doc.OnVersion();
    EXPECT_EQ(std::string(doc.m_Info.szVersion, 4), "Vx.x");
    EXPECT_EQ(std::string(doc.m_Info.szFileName, 8), std::string(8, '\0'));
    EXPECT_FALSE(doc.IsModified());

    host.scripts.push_back([](Dialog& d) { d.click(IDOK); });
    doc.OnVersion();
    EXPECT_EQ(std::string(doc.m_Info.szFileName, 8), std::string("A\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(std::string(doc.m_Info.szVersion, 4), "VX.X");
    EXPECT_TRUE(doc.IsModified());
}

TEST(VersionDialogTemplate, ControlsLimitsAndOrder) {
    CVersion dialog;
    DialogScriptHost host;
    dialog.m_strVersion = "V1.0";
    dialog.m_strDescription = std::string(38, 'q');
    dialog.beginModal(&host);
    EXPECT_EQ(dialog.definition().resourceId, 111);
    EXPECT_EQ(dialog.controls().find(IDC_VERSION_TEXT)->limit, 4u);
    EXPECT_EQ(dialog.controls().find(IDC_VERSION_DESCRIPTION)->limit, 38u);
    EXPECT_EQ(dialog.controls().find(IDC_VERSION_DATE)->kind, ControlKind::Static);
    EXPECT_EQ(dialog.controls().find(IDC_VERSION_FILENAME)->kind, ControlKind::Static);
    // A date the static cannot hold fails first, before the later fields are read.
    dialog.setItemText(IDC_VERSION_DATE, "123456789");
    host.answerMessageBox(IDOK);
    dialog.click(IDOK);
    EXPECT_FALSE(dialog.isEnded());
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Please enter no more than 8 characters.");
    EXPECT_EQ(dialog.controls().focus(), IDC_VERSION_DATE);
}

}  // namespace
