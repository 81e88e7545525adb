#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "element_test_support.h"
#include "elements/bit_operand_dialog.h"

namespace {

class BitDialogTest : public ElementTest {
protected:
    // A dialog as a coil ("COE") or a contact ("NOC") would open it.
    void Open(const char* caption, const char* type, int card, int point = 1) {
        dlg.m_strCaption = caption;
        dlg.m_bAllowDI = std::string(caption) == "COE" ? 0 : 1;
        dlg.m_strCardType = type;
        dlg.m_nCardAddr = card;
        dlg.m_nPoint = point;
        dlg.m_nFrame = 1;
        dlg.setHost(&host);
        dlg.beginModal();
    }
    // OK, expecting it to be refused with `message` and the focus on `field`.
    void RefusedWith(const std::string& message, int field) {
        host.clearRecord();
        host.answerMessageBox(IDOK);
        dlg.click(IDOK);
        EXPECT_FALSE(dlg.isEnded());
        ASSERT_EQ(host.messageBoxes().size(), 1u);
        EXPECT_EQ(host.messageBoxes()[0].text, message);
        EXPECT_EQ(host.messageBoxes()[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(dlg.controls().focus(), field);
    }

    CBasicElmDlg dlg;
};

TEST_F(BitDialogTest, LabelsAreCodePage950Bytes) {
    EXPECT_EQ(bitdlg::kPointLabel, "BIT\xA1\x47");
    EXPECT_EQ(bitdlg::kPointLabel.size(), 5u);
    EXPECT_EQ(bitdlg::kIndexLabel, "Index\xA1\x47");
    EXPECT_EQ(bitdlg::kIndexLabel.size(), 7u);
}

TEST_F(BitDialogTest, ContactOpensInCardMode) {
    Open("NOC", "DS", 5, 7);
    EXPECT_EQ(dlg.controls().caption(), "NOC");
    EXPECT_EQ(dlg.controls().items(IDC_CARD_TYPE), (std::vector<std::string>{"DI", "DO", "DS"}));
    EXPECT_EQ(dlg.controls().selection(IDC_CARD_TYPE), 2);
    EXPECT_EQ(dlg.controls().text(IDC_POINT_LABEL), "BIT\xA1\x47");  // not the template's text
    EXPECT_EQ(dlg.controls().text(IDC_CARD_LABEL), "Card Addr. : ");
    EXPECT_EQ(dlg.controls().text(IDC_CARD_ADDR), "5");
    EXPECT_EQ(dlg.controls().text(IDC_POINT_NO), "7");
    EXPECT_EQ(dlg.controls().text(IDC_FRAME_NO), "1");
    EXPECT_FALSE(dlg.controls().enabled(IDC_FRAME_NO));
    EXPECT_FALSE(dlg.typeText(IDC_FRAME_NO, "2"));  // the frame cannot be changed
    EXPECT_TRUE(dlg.controls().visible(IDC_POINT_NO));
    EXPECT_FALSE(dlg.controls().visible(IDC_INDEX_NUM));
    // "DO" keeps a contact in card mode.
    dlg.selectItem(IDC_CARD_TYPE, 1);
    EXPECT_FALSE(dlg.IsIndexMode());
    EXPECT_EQ(dlg.m_nMaxCardAddr, 16);
    EXPECT_TRUE(dlg.controls().visible(IDC_POINT_NO));
    EXPECT_TRUE(host.messageBoxes().empty());
}

struct BoundCase {
    const char* caption;
    const char* type;
    const char* card;
    const char* point;
    const char* message;  // null: accepted
    int field;
};

class BitDialogBounds : public BitDialogTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BitDialogBounds, RefusedFieldsKeepTheDialogOpen) {
    const BoundCase& c = GetParam();
    Open(c.caption, c.type, 1);
    dlg.typeText(IDC_CARD_ADDR, c.card);
    if (dlg.controls().visible(IDC_POINT_NO)) dlg.typeText(IDC_POINT_NO, c.point);
    if (c.message) {
        RefusedWith(c.message, c.field);
        EXPECT_EQ(dlg.m_nCardAddr, 1);
    } else {
        dlg.click(IDOK);
        EXPECT_TRUE(dlg.isEnded());
        EXPECT_EQ(dlg.modalResult(), IDOK);
        EXPECT_EQ(dlg.m_nCardAddr, std::stoi(c.card));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, BitDialogBounds,
    ::testing::Values(BoundCase{"NOC", "DI", "0", "1", "Please enter an integer between 1 and 16.", IDC_CARD_ADDR},
                      BoundCase{"NOC", "DI", "17", "1", "Please enter an integer between 1 and 16.", IDC_CARD_ADDR},
                      BoundCase{"NOC", "DI", "16", "0", "Please enter an integer between 1 and 8.", IDC_POINT_NO},
                      BoundCase{"NOC", "DI", "16", "9", "Please enter an integer between 1 and 8.", IDC_POINT_NO},
                      BoundCase{"NOC", "DI", "x", "8", "Please enter an integer.", IDC_CARD_ADDR},
                      // The point is checked before the card address: only its message shows.
                      BoundCase{"NOC", "DO", "17", "9", "Please enter an integer between 1 and 8.", IDC_POINT_NO},
                      BoundCase{"NOC", "DI", "16", "8", nullptr, 0},
                      BoundCase{"COE", "DO", "0", "", "Please enter an integer between 1 and 256.", IDC_CARD_ADDR},
                      BoundCase{"COE", "DO", "257", "", "Please enter an integer between 1 and 256.", IDC_CARD_ADDR},
                      BoundCase{"COE", "DO", "256", "", nullptr, 0},
                      BoundCase{"COE", "DS", "17", "3", "Please enter an integer between 1 and 16.", IDC_CARD_ADDR},
                      BoundCase{"COE", "DS", "16", "3", nullptr, 0}));

TEST_F(BitDialogTest, CoilOnOutputsSwitchesBetweenIndexAndCardMode) {
    dlg.m_bIndexNum = 1;
    Open("COE", "DO", 200, 3);
    EXPECT_EQ(dlg.controls().items(IDC_CARD_TYPE), (std::vector<std::string>{"DO", "DS"}));
    EXPECT_TRUE(dlg.IsIndexMode());
    EXPECT_EQ(dlg.controls().text(IDC_CARD_LABEL), "Index\xA1\x47");
    EXPECT_FALSE(dlg.controls().visible(IDC_POINT_NO));
    EXPECT_FALSE(dlg.controls().visible(IDC_POINT_LABEL));
    EXPECT_EQ(dlg.m_nMaxCardAddr, 256);
    EXPECT_EQ(dlg.controls().text(IDC_CARD_ADDR), "200");
    EXPECT_EQ(dlg.controls().check(IDC_INDEX_NUM), 1);

    // To "DS": card mode; the index typed before stays in the field and is refused on OK.
    dlg.selectItem(IDC_CARD_TYPE, 1);
    EXPECT_FALSE(dlg.IsIndexMode());
    EXPECT_EQ(dlg.controls().text(IDC_CARD_LABEL), "Card Addr. : ");
    EXPECT_TRUE(dlg.controls().visible(IDC_POINT_NO));
    EXPECT_TRUE(dlg.controls().visible(IDC_POINT_LABEL));
    EXPECT_EQ(dlg.controls().text(IDC_CARD_ADDR), "200");
    EXPECT_EQ(dlg.controls().text(IDC_POINT_NO), "3");
    RefusedWith("Please enter an integer between 1 and 16.", IDC_CARD_ADDR);

    // Back to "DO": the change first saves the fields against the bound in force, so the 200
    // is refused once more; the mode follows the list all the same and the value stays.
    host.clearRecord();
    host.answerMessageBox(IDOK);
    dlg.selectItem(IDC_CARD_TYPE, 0);
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Please enter an integer between 1 and 16.");
    EXPECT_TRUE(dlg.IsIndexMode());
    EXPECT_EQ(dlg.controls().text(IDC_CARD_LABEL), "Index\xA1\x47");
    EXPECT_EQ(dlg.controls().text(IDC_CARD_ADDR), "200");
    dlg.click(IDOK);
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.m_strCardType, "DO");
    EXPECT_EQ(dlg.m_nCardAddr, 200);
    EXPECT_EQ(dlg.m_nPoint, 3);
    EXPECT_EQ(dlg.m_bIndexNum, 1);  // carried through unchanged
}

TEST_F(BitDialogTest, HiddenPointIsNotWhatKeepsAnIndexFromLeaving) {
    // A point no dialog would accept (only a damaged file holds one) on a coil in index mode:
    // the user cannot see the field, so it does not stop OK, and it comes back unchanged.
    Open("COD", "DO", 9, 0);
    dlg.click(IDOK);
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.m_nPoint, 0);
    EXPECT_EQ(dlg.m_nCardAddr, 9);
}

TEST_F(BitDialogTest, TypeTheListDoesNotOfferIsKept) {
    Open("NOC", "XY", 2);
    EXPECT_EQ(dlg.controls().selection(IDC_CARD_TYPE), -1);
    dlg.click(IDOK);
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.m_strCardType, "XY");
}

TEST_F(BitDialogTest, CancelCopiesNothing) {
    Open("COE", "DS", 4, 2);
    dlg.selectItem(IDC_CARD_TYPE, 0);
    dlg.typeText(IDC_CARD_ADDR, "99");
    dlg.click(IDCANCEL);
    EXPECT_EQ(dlg.modalResult(), IDCANCEL);
    EXPECT_EQ(dlg.m_nCardAddr, 4);
    EXPECT_EQ(dlg.m_nPoint, 2);
}

}  // namespace
