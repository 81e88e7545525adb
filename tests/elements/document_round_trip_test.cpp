// A ladder of every kind of this folder saved and opened again: the file holds their records
// under their class names and reading it back gives the same ladder, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "element_test_support.h"
#include "elements/coils.h"
#include "elements/contacts.h"
#include "elements/flip_flop.h"
#include "elements/flow_elements.h"
#include "model/ladder_doc.h"

namespace {

// Searches for the needle as one contiguous run, so a record is found only with its fields
// adjacent and in order. Where it lies in the file does not matter.
bool Contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Builds the header a class gets at its first appearance: two 0xFF bytes, the word 1, the name
// length as a word and the name without a terminator. "CNOCElm" gives FF FF 01 00 07 00 and seven
// letters. The length's high byte is fixed at 0, so names must stay below 256 bytes.
Bytes NewClassTag(const std::string& name) {
    Bytes tag = {0xFF, 0xFF, 0x01, 0x00, static_cast<uint8_t>(name.size()), 0x00};
    tag.insert(tag.end(), name.begin(), name.end());
    return tag;
}

TEST_F(ElementTest, LadderOfEveryKindSavesAndReopensUnchanged) {
    CKorvoLadderDoc doc;
    CLadDiagram& d = doc.m_Diagram;
    d.InsertPage(1);
    d.InsertPage(2);
    CLadPage& p1 = *d.GetPage(1);
    CLadPage& p2 = *d.GetPage(2);
    const int kinds[] = {16001, 16002, 16003, 16004, 16005, 16006, 16013, 16014, 16015, 16016};
    // Kind i lands in column i + 1 of row 0, which is why the casts below find the NOS in cell 4,
    // the COD in cell 6 and the JCS in cell 7.
    for (int i = 0; i < 10; ++i) p1.PlaceElement(kinds[i], 1 + i, 0);
    p1.PlaceElement(16059, 2, 2);
    for (int i = 0; i < 4; ++i) p2.PlaceElement(16017 + i, 1 + i, 3);

    auto* nos = dynamic_cast<CNOSElm*>(p1.GetRung(0)->GetCell(4));
    nos->m_strCardType = "DO";
    nos->m_nCardAddr = 16;
    nos->m_nFrame = 3;
    nos->m_nPoint = 8;
    auto* cod = dynamic_cast<CCODElm*>(p1.GetRung(0)->GetCell(6));
    cod->m_nCardAddr = 200;
    cod->m_bHexIndex = 0;
    cod->SetCoilIndex(7);
    dynamic_cast<CJCSElm*>(p1.GetRung(0)->GetCell(7))->m_strName = "LOOP";
    dynamic_cast<CJCRElm*>(p1.GetRung(0)->GetCell(8))->m_strName = "LOOP";
    dynamic_cast<CFFElm*>(p1.GetRung(2)->GetCell(2))->m_strCardType = "DS";
    auto* jsr = dynamic_cast<CJSRElm*>(p2.GetRung(3)->GetCell(1));
    // The first four bytes are two double-byte characters. A hex escape runs on over hex digits,
    // and it ends here only because S is not one.
    jsr->m_strName = "\xA4\xA4\xA4\xE5SUB";
    jsr->SetCallTarget(9);
    dynamic_cast<CLBLElm*>(p2.GetRung(3)->GetCell(2))->m_strName = "\xA4\xA4\xA4\xE5SUB";

    const auto saved = doc.SerializeToBytes();
    ASSERT_TRUE(saved.has_value());
    // Each of the 15 classes is placed once, so each must appear with its full header.
    for (const char* name : {"CNOCElm", "CNCCElm", "CPOSElm", "CNOSElm", "CCOEElm", "CCODElm", "CJCSElm", "CJCRElm",
                             "CMCSElm", "CMCRElm", "CFFElm", "CJSRElm", "CLBLElm", "CRETElm", "CENDElm"})
        EXPECT_TRUE(Contains(*saved, NewClassTag(name))) << name;
    // The records carry the edited values, not the defaults: card 16 is 0x10, and the coil's card
    // 200 is 0xC8 in the next one.
    EXPECT_TRUE(Contains(*saved, Bytes{0x84, 0x3E, 0x03, 'N', 'O', 'S', 0x02, 'D', 'O', 0x10, 0x00, 0x03, 0x00, 0x08, 0x00}));
    EXPECT_TRUE(Contains(*saved, Bytes{0x86, 0x3E, 0x03, 'C', 'O', 'D', 0x02, 'D', 'O', 0xC8, 0x00, 0x01, 0x00, 0x01,
                                       0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(Contains(*saved, Bytes{0x91, 0x3E, 0x03, 'J', 'S', 'R', 0x07, 0xA4, 0xA4, 0xA4, 0xE5, 'S', 'U', 'B'}));

    CKorvoLadderDoc reopened;
    ASSERT_TRUE(reopened.SerializeFromBytes(*saved));
    const auto again = reopened.SerializeToBytes();
    ASSERT_TRUE(again.has_value());
    // Equal bytes alone could hide a loss common to both saves, so the cells and fields are also
    // read back below.
    EXPECT_EQ(*again, *saved);

    CLadPage& r1 = *reopened.m_Diagram.GetPage(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r1.GetCellType(1 + i, 0), kinds[i]);
    EXPECT_EQ(r1.GetCellType(2, 2), 16059);
    // The flip-flop placed at (2, 2) takes two columns and two rows, so its far corner is (3, 3).
    EXPECT_EQ(r1.GetCellType(3, 3), 13216);  // the flip-flop's cover
    auto* cod2 = dynamic_cast<CCODElm*>(r1.GetRung(0)->GetCell(6));
    ASSERT_NE(cod2, nullptr);
    EXPECT_EQ(cod2->m_nCardAddr, 200);
    EXPECT_EQ(cod2->m_bHexIndex, 0);
    EXPECT_EQ(cod2->m_nCoilIndex, 7);
    auto* jsr2 = dynamic_cast<CJSRElm*>(reopened.m_Diagram.GetPage(2)->GetRung(3)->GetCell(1));
    ASSERT_NE(jsr2, nullptr);
    // The name comes back byte for byte, although the call target 9 set before saving does not.
    EXPECT_EQ(jsr2->m_strName, "\xA4\xA4\xA4\xE5SUB");
    EXPECT_EQ(jsr2->m_nCallPage, 0);  // pages come from the next compile's checks
}

}  // namespace
