/*
 * Checks the two ways ladder elements are made, by type number through CreateElement and by stored
 * class name through CreateLadderObject, against a table written out by hand. The two treat
 * unknown input differently: an unknown number still yields a usable null element, while an
 * unknown name yields a null pointer. The remaining tests cover what the simple cells do once
 * made: the code they compile to, the usage they report, their lookup of routine names and their
 * stored record. Several tests use the global theApp for the memory map and the routine directory,
 * so they reset it to start from known defaults.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/ladder_app.h"
#include "model/element_kinds.h"
#include "model/structural_cells.h"
#include "platform/archive.h"

namespace {

// One expected kind. `block` is the value IsBlockElement must return, 1 for timers, counters and
// function blocks and 0 for contacts, coils, flow markers and structural cells.
struct KindRow {
    int type;
    const char* className;
    const char* mnemonic;
    int block;
};

// Written out from the kind table of the element documentation, not from the code.
const KindRow kEveryKind[] = {
    {13200, "CBrnh0Elm", "BRNH0", 0},   {13203, "CBrnh3Elm", "BRNH3", 0},  {13205, "CBrnh5Elm", "BRNH5", 0},
    {13206, "CBrnh6Elm", "BRNH6", 0},   {13207, "CBrnh7Elm", "BRNH7", 0},  {13209, "CBrnh9Elm", "BRNH9", 0},
    {13210, "CBrnh10Elm", "BRNH10", 0}, {13211, "CBrnh11Elm", "BRNH11", 0}, {13212, "CBrnh12Elm", "BRNH12", 0},
    {13213, "CBrnh13Elm", "BRNH13", 0}, {13214, "CBrnh14Elm", "BRNH14", 0}, {13215, "CBrnh15Elm", "BRNH15", 0},
    {13216, "CBoxElm", "BOX", 0},       {13220, "CNullElm", "NULL", 0},    {13221, "CPwrdElm", "PWRD", 0},
    {13222, "CPwreElm", "PWRE", 0},     {13223, "CGnddElm", "GNDD", 0},    {13224, "CGndeElm", "GNDE", 0},
    {16001, "CNOCElm", "NOC", 0},       {16002, "CNCCElm", "NCC", 0},      {16003, "CPOSElm", "POS", 0},
    {16004, "CNOSElm", "NOS", 0},       {16005, "CCOEElm", "COE", 0},      {16006, "CCODElm", "COD", 0},
    {16007, "CTONElm", "TON", 1},       {16008, "CTOFElm", "TOF", 1},      {16009, "CTSSElm", "TSS", 1},
    {16010, "CTRTElm", "TRT", 1},       {16011, "CUCTElm", "UCT", 1},      {16012, "CDCTElm", "DCT", 1},
    {16013, "CJCSElm", "JCS", 0},       {16014, "CJCRElm", "JCR", 0},      {16015, "CMCSElm", "MCS", 0},
    {16016, "CMCRElm", "MCR", 0},       {16017, "CJSRElm", "JSR", 0},      {16018, "CLBLElm", "LBL", 0},
    {16019, "CRETElm", "RET", 0},       {16020, "CENDElm", "END", 0},      {16021, "CAddElm", "ADD", 1},
    {16023, "CSubElm", "SUB", 1},       {16025, "CMulElm", "MUL", 1},      {16026, "CDivElm", "DIV", 1},
    {16027, "CRTElm", "RT", 1},         {16028, "CAndElm", "AND", 1},      {16029, "COrElm", "OR", 1},
    {16030, "CXorElm", "XOR", 1},       {16031, "CNotElm", "NOT", 1},      {16032, "CTestElm", "TEST", 1},
    {16033, "CNegElm", "NEG", 1},       {16034, "CRtrElm", "RTR", 1},      {16035, "CRtlElm", "RTL", 1},
    {16042, "CCMPElm", "CMP", 1},       {16043, "CULElm", "UL", 1},        {16044, "CLLElm", "LL", 1},
    {16045, "CMaxElm", "MAX", 1},       {16046, "CMinElm", "MIN", 1},      {16047, "CAveElm", "AVE", 1},
    {16048, "CTinzElm", "TINZ", 1},     {16049, "CMuxElm", "MUX", 1},      {16050, "CDeMuxElm", "DEMUX", 1},
    {16051, "CMovElm", "MOV", 1},       {16052, "CBinElm", "BIN", 1},      {16053, "CBCDElm", "BCD", 1},
    {16059, "CFFElm", "FF", 1},         {16063, "CDateElm", "DATE", 1},    {16064, "CTimeElm", "TIME", 1},
    {16065, "CTSWElm", "TS", 1},
};

// Ties type number, mnemonic, class name and block flag together for each kind. The class name
// then goes back through CreateLadderObject, because an archive finds the class by that name; a
// kind missing from either factory fails here.
TEST(ElementFactory, EveryKindIsCreatedWithItsTypeMnemonicClassAndBlockFlag) {
    for (const KindRow& row : kEveryKind) {
        SCOPED_TRACE(row.type);
        auto element = CreateElement(row.type);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetType(), row.type);
        EXPECT_EQ(*element->GetMnemonic(), row.mnemonic);
        EXPECT_STREQ(element->GetClassName(), row.className);
        EXPECT_EQ(IsBlockElement(row.type), row.block);
        // The stored class name brings back the same kind.
        auto again = CreateLadderObject(row.className);
        ASSERT_NE(again, nullptr);
        EXPECT_STREQ(again->GetClassName(), row.className);
    }
}

TEST(ElementFactory, IdsWithoutAKindGiveTheNullElement) {
    // The ids cover gaps inside both number ranges, the values just outside them, zero and a
    // negative. 0x10000 + 16001 has the same low 16 bits as the NOC contact, so it would create
    // one if the factory cut the id down to a word.
    for (int id : {13201, 13202, 13204, 13208, 13217, 13218, 13219, 16022, 16024, 16036, 16041, 16054, 16060,
                   16066, 13199, 0, -5, 13225, 16000, 99999, 0x10000 + 16001}) {
        SCOPED_TRACE(id);
        auto element = CreateElement(id);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetType(), 13220);
        EXPECT_STREQ(element->GetClassName(), "CNullElm");
        EXPECT_EQ(IsBlockElement(id), 0);
    }
}

// Descriptions do not depend on a kind being there: 16054 has a text although CreateElement gives
// the null element for it, and 16037 has an empty one. The texts are compared exactly, spelling
// included, so any change to them must be made here as well.
TEST(ElementFactory, DescriptionsIncludeIdsWithoutKinds) {
    EXPECT_EQ(ElementDescription(13222), "Power Second Classs");
    EXPECT_EQ(ElementDescription(13207), "Branch Element \"7\"");
    EXPECT_EQ(ElementDescription(16054), "Double Length BCD Conversion");
    EXPECT_EQ(ElementDescription(16048), "Table Initialzation");
    EXPECT_EQ(ElementDescription(16037), "");
    // The abstract base and the diagram are not elements that can be created by name, and here the
    // answer is a null pointer and not the null element.
    EXPECT_EQ(CreateLadderObject("CBasicElm"), nullptr);
    EXPECT_EQ(CreateLadderObject("CLadDiagram"), nullptr);
}

// The code is x86: 30 C0 clears AL, A2 stores AL at a 16-bit address and 90 is a nop. The address
// is BASE13 + row in little-endian order, so row 6 with the default 0xFFC0 gives 0xFFC6, written
// as C6 FF.
TEST(NullElement, CodeClearsTheRowPowerByte) {
    theApp.reset();
    // The expected bytes below contain this default, so the test stops here if the memory map
    // starts elsewhere.
    ASSERT_EQ(theApp.m_MemoryMap.BASE13, 0xFFC0);
    CNullElm null;
    struct Case {
        int row;
        uint8_t bytes[6];
    } cases[] = {{0, {0x30, 0xC0, 0xA2, 0xC0, 0xFF, 0x90}}, {6, {0x30, 0xC0, 0xA2, 0xC6, 0xFF, 0x90}}};
    for (const Case& c : cases) {
        uint8_t code[128] = {};
        int length = -1;
        EXPECT_EQ(null.Compile(3, c.row, code, &length), 0);
        ASSERT_EQ(length, 6);
        EXPECT_EQ(0, std::memcmp(code, c.bytes, 6)) << "row " << c.row;
    }
    // A second base shows that the address is taken from the memory map at compile time: 0x1234 +
    // 2 = 0x1236, stored as 36 12.
    theApp.m_MemoryMap.BASE13 = 0x1234;
    uint8_t code[128] = {};
    int length = 0;
    null.Compile(1, 2, code, &length);
    EXPECT_EQ(code[3], 0x36);
    EXPECT_EQ(code[4], 0x12);
    // There is no fixture to tidy up, so the changed base is put back here for the tests that
    // follow.
    theApp.reset();
}

TEST(StructuralCells, OtherKindsEmitNoCodeAndMarkUsageAsDocumented) {
    struct Case {
        int type;
        int usage;
        // Only 13222, the second power rail cell, reports 1.
        int railConnected;
    } cases[] = {{13216, 0, 0}, {13200, 1, 0}, {13215, 1, 0}, {13221, 1, 0},
                 {13222, 1, 1}, {13223, 1, 0}, {13224, 1, 0}, {13220, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto element = CreateElement(c.type);
        EXPECT_EQ(element->MarkUsage(), c.usage);
        EXPECT_EQ(element->IsRailConnected(), c.railConnected);
        // These cells return their own type without opening a dialog, so the call needs no host.
        EXPECT_EQ(element->EditProperties(), c.type);
        EXPECT_EQ(element->GetCallName(), nullptr);
        EXPECT_EQ(element->GetJumpName(), nullptr);
        EXPECT_EQ(element->SetJumpTarget(3), 0);
        // The null element is left out because it compiles to six bytes, as the test above shows.
        if (c.type != 13220) {
            uint8_t code[128] = {};
            // Starts at 99 to prove that Compile writes the zero itself.
            int length = 99;
            EXPECT_EQ(element->Compile(1, 0, code, &length), 0);
            EXPECT_EQ(length, 0);
        }
    }
}

// Fills the routine directory by hand, so the lookup rules are tested without building the
// library. The order of entries matters, because the first match wins: PIPF stands before PIPFX on
// purpose.
class FindSymbolTest : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.reset();
        // Names may have at most eight characters, since memcpy copies the whole string into the
        // eight-byte field. Shorter ones are padded with zeros by the memset.
        auto set = [](int i, const char* name, int offset) {
            std::memset(theApp.m_Library[i].szName, 0, 8);
            std::memcpy(theApp.m_Library[i].szName, name, std::strlen(name));
            theApp.m_Library[i].nOffset = offset;
        };
        set(0, "ICPF", 0x10);
        set(1, "PIPF", 0x40);
        set(2, "BRNHF", 0x80);
        set(3, "PIPFX", 0x90);
        set(4, "TIMEROUT", 0xA0);  // all eight bytes used, no terminator
    }
    void TearDown() override { theApp.reset(); }
};

// FindSymbol compares the given number of characters, at most eight, and returns the offset of the
// first entry that agrees. A short length therefore matches by prefix: "BRN" with 3 finds BRNHF. A
// caller has to pass the full length of the name it wants.
TEST_F(FindSymbolTest, ComparesOnlyTheGivenLength) {
    CNullElm element;
    EXPECT_EQ(element.FindSymbol("ICPF", 0), 0x10);    // length 0 matches the first entry
    EXPECT_EQ(element.FindSymbol("PIPF", 4), 0x40);    // nearer the start wins over PIPFX
    EXPECT_EQ(element.FindSymbol("BRNHF", 5), 0x80);
    EXPECT_EQ(element.FindSymbol("BRN", 3), 0x80);     // a directory name that begins with it
    EXPECT_EQ(element.FindSymbol("PIPFX", 5), 0x90);
    EXPECT_EQ(element.FindSymbol("TIMEROUT", 8), 0xA0);
    EXPECT_EQ(element.FindSymbol("TIMEROUTXYZ", 11), 0xA0);  // never past the 8 name bytes
    // 0xFFFF is the answer for a name that is not in the directory, so it cannot serve as a real
    // offset.
    EXPECT_EQ(element.FindSymbol("TONF", 4), 0xFFFF);
    EXPECT_EQ(element.FindSymbol("BCD1F", 5), 0xFFFF);
}

TEST(ElementRecord, TypeWordIsZeroExtendedOnLoad) {
    const uint8_t record[] = {0xFF, 0xFF, 0x04, 'N', 'U', 'L', 'L'};
    // The archive gets no factory: Serialize is called on an element that already exists, so no
    // class has to be looked up by name.
    Archive in(record, nullptr);
    CNullElm element;
    element.Serialize(in);
    ASSERT_FALSE(in.failed());
    // The stored word replaces the type set by the constructor, and FF FF becomes 65535 and not
    // -1.
    EXPECT_EQ(element.m_nType, 65535);
    EXPECT_EQ(element.m_strMnemonic, "NULL");
}

TEST(ElementRecord, KindsWithoutFieldsYetRefuseToLoadOrStore) {
    auto add = CreateElement(16021);
    Archive out;
    add->Serialize(out);
    // Serialize returns nothing, so the refusal shows only in the archive's failed state, which
    // the caller has to check after storing as well as after loading.
    EXPECT_TRUE(out.failed());
    // A complete head for ADD (0x3E95 = 16021) with nothing behind it. It is refused even though
    // the type and mnemonic are right.
    const uint8_t record[] = {0x95, 0x3E, 0x03, 'A', 'D', 'D'};
    Archive in(record, nullptr);
    add->Serialize(in);
    EXPECT_TRUE(in.failed());
    // The flow markers carry the record head only and round-trip.
    auto end = CreateElement(16020);
    Archive store;
    end->Serialize(store);
    ASSERT_FALSE(store.failed());
    // 0x3E94 is 16020, low byte first, followed by the name length and the name. No field words
    // follow.
    const std::vector<uint8_t> expected = {0x94, 0x3E, 0x03, 'E', 'N', 'D'};
    EXPECT_EQ(store.bytes(), expected);
}

}  // namespace
