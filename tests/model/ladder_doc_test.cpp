#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "doc_test_support.h"
#include "model/element_kinds.h"
#include "model/ladder_doc.h"

namespace fs = std::filesystem;

namespace {

constexpr int BRNH0 = 0x3390, BOX = 0x33A0, NUL = 0x33A4, PWRD = 0x33A5, PWRE = 0x33A6, GNDD = 0x33A7;
constexpr int MCS = 0x3E8F, ADD = 0x3E95;

// Thirteen cells PWRD, NULL x 11, GNDD whose three classes are new, the first taking index
// `first`; the next free index is first + 16.
Bytes& StdCells(Bytes& b, int first) {
    b.newClass("CPwrdElm").rec(PWRD, "PWRD");
    b.newClass("CNullElm").rec(NUL, "NULL");
    for (int i = 0; i < 10; ++i) b.ref(first + 2).rec(NUL, "NULL");
    b.newClass("CGnddElm").rec(GNDD, "GNDD");
    return b;
}

// A trailer whose every part holds something recognisable.
std::vector<uint8_t> Trailer(uint8_t marker = 0xFF) {
    Bytes t;
    t.fill(8, marker);
    // header: page table (entry 1 = 0x0040, the rest 0x3000), memory map, ladder information,
    // masks, page count, checksum
    t.w(0x3000).w(0x0040);
    for (int i = 2; i < 201; ++i) t.w(0x3000);
    t.w(0xFB3F);
    for (int k = 2; k <= 17; ++k) t.w(0xA000 + k);
    t.raw("V2.1").raw("01/02/24").raw("24/01/03").raw("10:20:30").raw("PUMP").fill(4, 0);
    t.raw("main station").fill(31 - 12, 0).b({0});
    t.w(0x0005).w(0x0002).w(0).b({1, 0x7C});
    t.fill(8, marker);
    // directory: PIPF at 0x10, 0x20 bytes long
    t.raw("PIPF").fill(4, 0).w(0x0010).w(0x0020).fill(31 * 12, 0);
    t.fill(8, marker);
    // page code: stub 0x40 bytes, page 1 at 0x40, 0x123 bytes
    t.w(0).w(0x0040).w(0x0040).w(0x0123).fill(199 * 4, 0);
    t.fill(8, marker);
    t.fill(8192, 0xC3);
    t.fill(8, marker);
    t.b({0xE9, 0x3D, 0x00}).fill(16381, 0x90);
    t.fill(8, marker);
    // BASE1-4, BASE7, BASE8, BASE9, BASE5, BASE6, BASE10-17, changed, compiled, reserved, length
    t.w(0xA001).w(0xA002).w(0xA003).w(0xA004).w(0xA007).w(0xA008).w(0xA009).w(0xA005).w(0xA006);
    for (int k = 10; k <= 17; ++k) t.w(0xA000 + k);
    t.w(1).w(1).w(0).w(0x0123);
    return t.v;
}

// One page of one rung.
std::vector<uint8_t> OneRungDiagram(int storedCells = 13, int storedRows = 7) {
    Bytes b;
    b.w(1).newClass("CLadPage").w(1).newClass("CLadRung").w(13);
    StdCells(b, 5).w(storedCells).w(storedRows).w(201);
    return b.v;
}

std::vector<uint8_t> OneRungFile(int storedCells = 13, int storedRows = 7, uint8_t marker = 0xFF) {
    return Bytes().append(OneRungDiagram(storedCells, storedRows)).append(Trailer(marker)).v;
}

// The start of a one-page, one-rung file up to its first cell.
Bytes ToFirstCell() {
    Bytes b;
    b.w(1).newClass("CLadPage").w(1).newClass("CLadRung").w(13);
    return b;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

std::vector<int> CellTypes(const CLadRung& rung) {
    std::vector<int> types;
    for (auto& cell : rung.m_Cells) types.push_back(cell->m_nType);
    return types;
}

class DocFile : public testing::Test {
protected:
    void SetUp() override {
        theApp.reset();
        theApp.host = &host;
        dir = fs::temp_directory_path() / ("ladder_doc_test_" + std::to_string(::getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        theApp.host = nullptr;
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
        theApp.reset();
    }
    std::vector<std::string> DirEntries() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    DialogScriptHost host;
    fs::path dir;
};

TEST_F(DocFile, OnePageDocumentStartsAsTheWorkedExample) {
    CKorvoLadderDoc doc;
    ASSERT_EQ(doc.m_Diagram.InsertPage(1), 1);
    const auto bytes = doc.SerializeToBytes();
    ASSERT_TRUE(bytes);
    const std::vector<uint8_t> expected = {
        0x01, 0x00,                                                                   // 1 page
        0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'C', 'L', 'a', 'd', 'P', 'a', 'g', 'e',  // class 1, page 2
        0x07, 0x00,                                                                   // 7 rungs
        0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'C', 'L', 'a', 'd', 'R', 'u', 'n', 'g',  // class 3, rung 4
        0x0D, 0x00,                                                                   // 13 cells
        0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'C', 'P', 'w', 'r', 'd', 'E', 'l', 'm',  // class 5, cell 6
        0xA5, 0x33, 0x04, 'P', 'W', 'R', 'D',
        0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'C', 'N', 'u', 'l', 'l', 'E', 'l', 'm',  // class 7, cell 8
        0xA4, 0x33, 0x04, 'N', 'U', 'L', 'L',
        0x07, 0x80, 0xA4, 0x33, 0x04, 'N', 'U', 'L', 'L',                            // cell 9
    };
    ASSERT_GE(bytes->size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->begin() + static_cast<long>(expected.size())), expected);
}

TEST_F(DocFile, NewDocumentSavedAtOnceIsTheEmptyArchiveAndTheDefaultTrailer) {
    CKorvoLadderDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const fs::path path = dir / "NEW.LDD";
    ASSERT_TRUE(doc.OnSaveDocument(path.string()));
    EXPECT_EQ(doc.GetTitle(), "NEW.LDD");
    EXPECT_EQ(theApp.m_bLadderChanged, 1);

    Bytes e;
    e.w(0).w(201);
    e.fill(8, 0xFF);
    for (int i = 0; i < 201; ++i) e.b({0x00, 0x30});
    e.b({0x3F, 0xFB, 0x00, 0x00, 0x3F, 0xFB, 0x00, 0x00, 0x70, 0x01, 0xB0, 0x01, 0xE0, 0x00, 0xE0, 0x00, 0x00,
         0xFB, 0x00, 0xF8, 0x00, 0xF9, 0x00, 0xFA, 0xC0, 0xFF, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x30, 0x00, 0x3E});
    e.raw("Vx.x").raw("xx/xx/xx").raw("xx/xx/xx").raw("xx:xx:xx").fill(8 + 31 + 1, 0);
    e.fill(7, 0).b({0x04});
    e.fill(8, 0xFF).fill(384, 0);
    e.fill(8, 0xFF).fill(804, 0);
    e.fill(8, 0xFF).fill(8192, 0x90);
    e.fill(8, 0xFF).fill(16384, 0x90);
    e.fill(8, 0xFF);
    e.b({0x3F, 0xFB, 0x00, 0x00, 0x3F, 0xFB, 0x00, 0x00, 0xE0, 0x00, 0xE0, 0x00, 0x00, 0xFB, 0x70, 0x01, 0xB0,
         0x01, 0x00, 0xF8, 0x00, 0xF9, 0x00, 0xFA, 0xC0, 0xFF, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x30, 0x00, 0x3E});
    e.b({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    ASSERT_EQ(e.v.size(), 26370u);

    const std::vector<uint8_t> first = ReadFile(path);
    EXPECT_EQ(first, e.v);
    // Nothing in the file depends on the time of saving.
    ASSERT_TRUE(doc.OnSaveDocument(path.string()));
    EXPECT_EQ(ReadFile(path), first);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"NEW.LDD"});
}

TEST_F(DocFile, OpenRestoresTheCompileProductsAndTheMemoryMapOfTheFile) {
    theApp.m_MemoryMap.BASE18 = 0x1818;
    theApp.m_MemoryMap.BASE19 = 0x1919;
    const fs::path path = dir / "ONE.LDD";
    const std::vector<uint8_t> file = OneRungFile();
    WriteFile(path, file);

    CKorvoLadderDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.string()));
    EXPECT_TRUE(host.messageBoxes().empty());
    EXPECT_EQ(doc.GetTitle(), "ONE.LDD");
    EXPECT_EQ(doc.GetPathName(), path.string());
    ASSERT_EQ(doc.m_Diagram.PageCount(), 1);
    ASSERT_EQ(doc.m_Diagram.GetPage(1)->RungCount(), 1);
    EXPECT_EQ(CellTypes(*doc.m_Diagram.GetPage(1)->GetRung(0)),
              (std::vector<int>{PWRD, NUL, NUL, NUL, NUL, NUL, NUL, NUL, NUL, NUL, NUL, NUL, GNDD}));

    for (int k = 1; k <= 17; ++k) EXPECT_EQ(theApp.m_MemoryMap.base(k), 0xA000 + k) << "BASE" << k;
    EXPECT_EQ(theApp.m_MemoryMap.BASE18, 0x1818);
    EXPECT_EQ(theApp.m_MemoryMap.BASE19, 0x1919);
    EXPECT_EQ(theApp.m_bLadderChanged, 1);
    EXPECT_EQ(theApp.m_bLadderCompiled, 1);
    EXPECT_EQ(theApp.m_nLibraryLength, 0x123);
    EXPECT_EQ(std::string(theApp.m_Library[0].szName, 8), std::string("PIPF\0\0\0\0", 8));
    EXPECT_EQ(theApp.m_Library[0].nOffset, 0x10);
    EXPECT_EQ(theApp.m_Library[0].nLength, 0x20);
    EXPECT_EQ(theApp.m_PageCode[1].nStart, 0x40);
    EXPECT_EQ(theApp.m_PageCode[1].nLength, 0x123);
    EXPECT_EQ(theApp.m_byLibrary[8191], 0xC3);
    EXPECT_EQ(theApp.m_byImage[0], 0xE9);
    EXPECT_EQ(theApp.m_byImage[1], 0x3D);

    // The header fields come from the file's header, zero-extended.
    EXPECT_EQ(doc.m_nMemoryMap[0], 64319);
    EXPECT_EQ(doc.m_nPageAddr[1], 0x40);
    EXPECT_EQ(doc.m_nPageCount, 1);
    EXPECT_EQ(doc.m_nChecksum, 0x7C);
    EXPECT_EQ(doc.m_nDSCardMask, 5);
    EXPECT_EQ(std::string(doc.m_Info.szVersion, 4), "V2.1");

    // Saved again (without the user's changed mark) it is the same file.
    ASSERT_TRUE(doc.SaveDocument((dir / "AGAIN.LDD").string()));
    EXPECT_EQ(ReadFile(dir / "AGAIN.LDD"), file);
}

TEST_F(DocFile, MarkersAreNotComparedAndBytesAfterTheTrailerAreIgnored) {
    std::vector<uint8_t> file = OneRungFile(13, 7, 0x00);
    file.insert(file.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    CKorvoLadderDoc doc;
    ASSERT_TRUE(doc.LoadDocumentBytes(file));
    EXPECT_TRUE(host.messageBoxes().empty());
    EXPECT_EQ(doc.m_Diagram.PageCount(), 1);
    EXPECT_EQ(theApp.m_MemoryMap.BASE5, 0xA005);
    EXPECT_EQ(theApp.m_nLibraryLength, 0x123);
}

TEST_F(DocFile, IndicesCountClassesAndObjectsAcrossPageBoundaries) {
    // Two pages of two rungs; the second page brings two new classes.
    Bytes b;
    b.w(2);
    b.newClass("CLadPage").w(2);                         // class 1, page 2
    b.newClass("CLadRung").w(13);                        // class 3, rung 4
    StdCells(b, 5).w(13);                                // classes 5, 7, 19; cells 6 .. 20
    b.ref(3).w(13).ref(5).rec(PWRD, "PWRD");             // rung 21, cell 22
    for (int i = 0; i < 11; ++i) b.ref(7).rec(NUL, "NULL");  // cells 23 .. 33
    b.ref(19).rec(GNDD, "GNDD").w(13);                   // cell 34
    b.w(7);
    b.ref(1).w(2);                                       // page 35
    b.ref(3).w(13);                                      // rung 36
    b.newClass("CPwreElm").rec(PWRE, "PWRE");            // class 37, cell 38
    b.newClass("CMCSElm").rec(MCS, "MCS");               // class 39, cell 40
    for (int i = 0; i < 10; ++i) b.ref(7).rec(NUL, "NULL");  // cells 41 .. 50
    b.ref(19).rec(GNDD, "GNDD").w(13);                   // cell 51
    b.ref(3).w(13);                                      // rung 52
    b.ref(37).rec(PWRE, "PWRE").ref(39).rec(MCS, "MCS");  // cells 53, 54
    for (int i = 0; i < 10; ++i) b.ref(7).rec(NUL, "NULL");
    b.ref(19).rec(GNDD, "GNDD").w(13);
    b.w(7).w(201);
    const std::vector<uint8_t> file = b.append(Trailer()).v;

    CKorvoLadderDoc doc;
    ASSERT_TRUE(doc.LoadDocumentBytes(file));
    ASSERT_EQ(doc.m_Diagram.PageCount(), 2);
    for (int p = 1; p <= 2; ++p) {
        ASSERT_EQ(doc.m_Diagram.GetPage(p)->RungCount(), 2);
        for (int r = 0; r < 2; ++r) {
            const std::vector<int> types = CellTypes(*doc.m_Diagram.GetPage(p)->GetRung(r));
            EXPECT_EQ(types[0], p == 1 ? PWRD : PWRE);
            EXPECT_EQ(types[1], p == 1 ? NUL : MCS);
            EXPECT_EQ(types[12], GNDD);
        }
    }
    const auto again = doc.SerializeToBytes();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, file);
}

TEST_F(DocFile, SaveLoadSaveGivesTheSameBytes) {
    const std::vector<int> kinds = {13200, 13203, 13205, 13206, 13207, 13209, 13210, 13211, 13212, 13213, 13214,
                                    13215, 13216, 13220, 13221, 13222, 13223, 13224, 16015, 16016, 16020, 16019};
    CKorvoLadderDoc doc;
    for (int p = 1; p <= 7; ++p) {
        ASSERT_EQ(doc.m_Diagram.InsertPage(p), 1);
        CLadPage* page = doc.m_Diagram.GetPage(p);
        page->m_Rungs.resize(static_cast<std::size_t>(p));  // pages of 1 to 7 rungs
        for (int r = 0; r < p; ++r)
            for (int c = 0; c < 13; ++c)
                page->GetRung(r)->m_Cells[static_cast<std::size_t>(c)] =
                    CreateElement(kinds[static_cast<std::size_t>(p * 7 + r * 13 + c) % kinds.size()]);
    }
    // Mnemonics on both sides of the switch to the 0xFF + WORD length form.
    doc.m_Diagram.GetPage(2)->GetRung(0)->m_Cells[3]->m_strMnemonic = std::string(254, 'a');
    doc.m_Diagram.GetPage(3)->GetRung(1)->m_Cells[4]->m_strMnemonic = std::string(255, 'b');
    doc.m_Diagram.GetPage(7)->GetRung(6)->m_Cells[5]->m_strMnemonic = std::string(300, 'c');
    // Compile products of a kind.
    std::memcpy(theApp.m_Library[3].szName, "BRNHFXYZ", 8);
    theApp.m_Library[3].nOffset = 0x1234;
    theApp.m_Library[3].nLength = 0xFFFF;
    theApp.m_PageCode[200] = {0x3FFF, 0x0101};
    theApp.m_byImage[16383] = 0x12;
    theApp.m_byLibrary[0] = 0x34;
    theApp.m_bLadderCompiled = 1;
    theApp.m_nLibraryLength = 0x2000;
    theApp.m_MemoryMap.BASE9 = 0xFB01;

    const auto first = doc.SerializeToBytes();
    ASSERT_TRUE(first);
    const auto has = [&](std::vector<uint8_t> pattern) {
        return std::search(first->begin(), first->end(), pattern.begin(), pattern.end()) != first->end();
    };
    EXPECT_TRUE(has({0xFE, 'a', 'a'}));
    EXPECT_TRUE(has({0xFF, 0xFF, 0x00, 'b', 'b'}));
    EXPECT_TRUE(has({0xFF, 0x2C, 0x01, 'c', 'c'}));

    const CKorvoLadderApp saved = theApp;
    theApp.reset();
    CKorvoLadderDoc loaded;
    ASSERT_TRUE(loaded.LoadDocumentBytes(*first));
    for (int p = 1; p <= 7; ++p) {
        ASSERT_EQ(loaded.m_Diagram.GetPage(p)->RungCount(), p);
        for (int r = 0; r < p; ++r)
            for (int c = 0; c < 13; ++c) {
                const CBasicElm* a = doc.m_Diagram.GetPage(p)->GetRung(r)->GetCell(c);
                const CBasicElm* b = loaded.m_Diagram.GetPage(p)->GetRung(r)->GetCell(c);
                EXPECT_EQ(b->m_nType, a->m_nType);
                EXPECT_EQ(b->m_strMnemonic, a->m_strMnemonic);
                EXPECT_STREQ(b->GetClassName(), a->GetClassName());
            }
    }
    EXPECT_EQ(theApp.m_Library[3].nLength, 0xFFFF);
    EXPECT_EQ(theApp.m_PageCode[200].nStart, 0x3FFF);
    EXPECT_EQ(theApp.m_byImage, saved.m_byImage);
    EXPECT_EQ(theApp.m_byLibrary, saved.m_byLibrary);
    EXPECT_EQ(theApp.m_bLadderCompiled, 1);
    EXPECT_EQ(theApp.m_MemoryMap.BASE9, 0xFB01);

    const auto second = loaded.SerializeToBytes();
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, *first);
}

// ---- files the loader refuses ----

struct BadFile {
    const char* name;
    std::vector<uint8_t> bytes;
};

std::vector<BadFile> BadFiles() {
    std::vector<BadFile> rows;
    const std::vector<uint8_t> trailer = Trailer();
    const auto add = [&](const char* name, Bytes b) { rows.push_back({name, b.append(trailer).v}); };
    const auto cut = [&](const char* name, std::size_t length) {
        std::vector<uint8_t> whole = OneRungFile();
        whole.resize(length);
        rows.push_back({name, whole});
    };
    const std::size_t diagram = OneRungDiagram().size();

    {  // a rung where a page belongs
        Bytes b;
        b.w(1).newClass("CLadRung").w(13);
        StdCells(b, 3).w(13).w(201);
        add("PageArrayHoldsRung", b);
    }
    {  // a page where a rung belongs
        Bytes b;
        b.w(1).newClass("CLadPage").w(1).ref(1).w(1).newClass("CLadRung").w(13);
        StdCells(b, 6).w(13).w(7).w(7).w(201);
        add("RungArrayHoldsPage", b);
    }
    {  // a whole rung where a cell belongs
        Bytes b = ToFirstCell();
        b.ref(3).w(13);
        StdCells(b, 6).w(13);
        add("CellArrayHoldsRung", b);
    }
    add("NullObjectTag", ToFirstCell().w(0x0000));
    add("ReferenceToLoadedObject", ToFirstCell().w(0x0002));
    add("ClassIndexZero", ToFirstCell().ref(0));
    add("ClassIndexUnknown", ToFirstCell().ref(99));
    add("ClassIndexNamesAnObject", ToFirstCell().ref(4));
    add("ClassIndexNamesACell", ToFirstCell().newClass("CPwrdElm").rec(PWRD, "PWRD").ref(6));
    add("SchemaTwo", ToFirstCell().newClass("CPwrdElm", 2).rec(PWRD, "PWRD"));
    add("SchemaZero", ToFirstCell().newClass("CPwrdElm", 0).rec(PWRD, "PWRD"));
    add("UnknownClass", ToFirstCell().newClass("CFooElm").rec(PWRD, "PWRD"));
    add("BaseClassName", ToFirstCell().newClass("CBasicElm").rec(PWRD, "PWRD"));
    add("ClassName64Bytes", ToFirstCell().w(0xFFFF).w(1).w(64).fill(64, 'C'));
    add("StringLongerThanFile", ToFirstCell().newClass("CPwrdElm").w(PWRD).b({0xFF}).w(0xFFF0));
    add("StringDwordLength", ToFirstCell().newClass("CPwrdElm").w(PWRD).b({0xFF}).w(0xFFFF).w(0xFFFF).w(0x7FFF));
    add("PageCountLongerThanFile", Bytes().w(0xFFFE));
    add("PageCountDword", Bytes().w(0xFFFF).w(0x0000).w(0x0010));
    add("TooManyPages", Bytes().w(201));
    add("PageWithoutRung", Bytes().w(1).newClass("CLadPage").w(0).w(7).w(201));
    add("PageOfEightRungs", Bytes().w(1).newClass("CLadPage").w(8));
    add("RungOfTwelveCells", Bytes().w(1).newClass("CLadPage").w(1).newClass("CLadRung").w(12));
    add("RungOfFourteenCells", Bytes().w(1).newClass("CLadPage").w(1).newClass("CLadRung").w(14));
    add("CellOfAKindWithoutFields", ToFirstCell().newClass("CAddElm").rec(ADD, "ADD"));
    rows.push_back({"StoredCellsTwelve", OneRungFile(12, 7)});
    rows.push_back({"StoredCellsHighByte", OneRungFile(0x010D, 7)});
    rows.push_back({"StoredRowsSix", OneRungFile(13, 6)});
    rows.push_back({"StoredRowsHighByte", OneRungFile(13, 0x0107)});
    cut("Empty", 0);
    cut("OneByte", 1);
    cut("InsideClassName", 10);
    cut("InsideCellRecords", 120);
    cut("BeforePageTableSize", diagram - 2);
    cut("WithoutTrailer", diagram);
    cut("InsideFirstMarker", diagram + 4);
    cut("InsideHeader", diagram + 100);
    cut("InsideDirectory", diagram + 600);
    cut("InsideImage", diagram + 20000);
    cut("InsideLastWords", diagram + 26366 - 10);
    cut("OneByteShort", diagram + 26366 - 1);
    return rows;
}

class RefusedFile : public DocFile, public testing::WithParamInterface<BadFile> {};

TEST_P(RefusedFile, SaysUnexpectedFormatAndKeepsTheCompileProducts) {
    // A state that neither the defaults nor any fixture has.
    for (int k = 1; k <= 19; ++k) theApp.m_MemoryMap.base(k) = 0x0B00 + k;
    theApp.m_byImage.fill(0x5A);
    theApp.m_byLibrary.fill(0x6B);
    std::memcpy(theApp.m_Library[0].szName, "KEEP", 4);
    theApp.m_Library[0].nOffset = 0x77;
    theApp.m_PageCode[3] = {7, 9};
    theApp.m_nLibraryLength = 77;
    theApp.m_bLadderChanged = 1;
    theApp.m_bLadderCompiled = 1;
    const CKorvoLadderApp before = theApp;

    CKorvoLadderDoc doc;
    doc.m_Diagram.InsertPage(1);
    doc.SetTitle("keep.LDD");
    theApp.m_bLadderCompiled = 1;

    const fs::path path = dir / "BAD.LDD";
    WriteFile(path, GetParam().bytes);
    host.answerMessageBox(IDOK);
    EXPECT_FALSE(doc.OnOpenDocument(path.string()));

    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Unexpected file format.");
    EXPECT_EQ(host.messageBoxes()[0].caption, "");
    EXPECT_EQ(host.messageBoxes()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(host.messageBoxes()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(doc.m_Diagram.PageCount(), 0);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(theApp.m_bLadderCompiled, 0);
    EXPECT_EQ(theApp.m_bLadderChanged, 1);
    for (int k = 1; k <= 19; ++k) EXPECT_EQ(theApp.m_MemoryMap.base(k), 0x0B00 + k) << "BASE" << k;
    EXPECT_EQ(theApp.m_byImage, before.m_byImage);
    EXPECT_EQ(theApp.m_byLibrary, before.m_byLibrary);
    EXPECT_EQ(std::string(theApp.m_Library[0].szName, 4), "KEEP");
    EXPECT_EQ(theApp.m_Library[0].nOffset, 0x77);
    EXPECT_EQ(theApp.m_PageCode[3].nStart, 7);
    EXPECT_EQ(theApp.m_PageCode[3].nLength, 9);
    EXPECT_EQ(theApp.m_nLibraryLength, 77);
}

INSTANTIATE_TEST_SUITE_P(Loader, RefusedFile, testing::ValuesIn(BadFiles()),
                         [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(DocFile, RungsNestedInCellsAreRefusedBeforeTheirContent) {
    // Each cell is again a rung: a loader that read an object's fields before checking its
    // class would recurse once per four bytes.
    Bytes b = ToFirstCell();
    for (int i = 0; i < 250000; ++i) b.ref(3).w(13);
    b.append(Trailer());
    CKorvoLadderDoc doc;
    host.answerMessageBox(IDOK);
    EXPECT_FALSE(doc.LoadDocumentBytes(b.v));
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Unexpected file format.");
}

TEST_F(DocFile, MissingFileIsRefusedLikeABadOne) {
    CKorvoLadderDoc doc;
    doc.m_Diagram.InsertPage(1);
    theApp.m_bLadderCompiled = 1;
    host.answerMessageBox(IDOK);
    EXPECT_FALSE(doc.OnOpenDocument((dir / "NONE.LDD").string()));
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Unexpected file format.");
    EXPECT_EQ(doc.m_Diagram.PageCount(), 0);
    EXPECT_EQ(theApp.m_bLadderCompiled, 0);
}

// ---- lifecycle ----

TEST_F(DocFile, NewClearsDiagramAndFlagsButKeepsTheHeaderFields) {
    CKorvoLadderDoc doc;
    ASSERT_TRUE(doc.LoadDocumentBytes(OneRungFile()));
    doc.SetPathName("/somewhere/ONE.LDD");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_Diagram.PageCount(), 0);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(theApp.m_bLadderChanged, 0);
    EXPECT_EQ(theApp.m_bLadderCompiled, 0);
    EXPECT_EQ(std::string(doc.m_Info.szVersion, 4), "V2.1");
    EXPECT_EQ(doc.m_nPageAddr[1], 0x40);
}

TEST_F(DocFile, OnlyTheUsersSaveMarksTheLadderChanged) {
    CKorvoLadderDoc doc;
    doc.m_Diagram.InsertPage(1);
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.SaveDocument((dir / "PLAIN.LDD").string()));
    EXPECT_EQ(theApp.m_bLadderChanged, 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "PLAIN.LDD");
    ASSERT_TRUE(doc.OnSaveDocument((dir / "USER.LDD").string()));
    EXPECT_EQ(theApp.m_bLadderChanged, 1);
    EXPECT_EQ(doc.GetTitle(), "USER.LDD");
}

TEST_F(DocFile, MemoryMapCommandMarksTheDocumentOnlyWhenTheMapChanged) {
    CKorvoLadderDoc doc;
    theApp.m_bLadderCompiled = 1;
    host.scripts.push_back([](Dialog& d) {
        d.typeText(3028, "WKX");
        d.click(IDOK);
    });
    doc.OnIOMemoryMap();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(host.dialogs().size(), 1u);  // no memory map dialog after a wrong code
    EXPECT_EQ(theApp.m_bLadderCompiled, 1);

    host.scripts.push_back([](Dialog& d) {
        d.typeText(3028, "wkj");
        d.click(IDOK);
    });
    host.scripts.push_back([](Dialog& d) {
        d.typeText(2001, "fb40");
        d.click(IDOK);
    });
    doc.OnIOMemoryMap();
    EXPECT_EQ(host.dialogs().size(), 3u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(theApp.m_MemoryMap.BASE1, 0xFB40);
    // The compiled code no longer matches the map: Save Image and Download must refuse it.
    EXPECT_EQ(theApp.m_bLadderCompiled, 0);
}

// ---- failed saves ----

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(DocFile, FailedWriteLeavesTheOldFileInPlace) {
    const fs::path path = dir / "GOOD.LDD";
    CKorvoLadderDoc doc;
    ASSERT_TRUE(doc.SaveDocument(path.string()));
    const std::vector<uint8_t> good = ReadFile(path);
    doc.m_Diagram.InsertPage(1);
    {
        // Writes past 4 KiB fail with EFBIG, half way through the new file.
        FileSizeLimit limit(4096);
        host.answerMessageBox(IDOK);
        EXPECT_FALSE(doc.SaveDocument(path.string()));
    }
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Failed to save document.");
    EXPECT_EQ(host.messageBoxes()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(ReadFile(path), good);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"GOOD.LDD"});
}

TEST_F(DocFile, FailedRenameLeavesNoTemporaryBehind) {
    // The target is a folder with content: the rename cannot replace it.
    fs::create_directories(dir / "TARGET.LDD" / "inside");
    CKorvoLadderDoc doc;
    host.answerMessageBox(IDOK);
    EXPECT_FALSE(doc.SaveDocument((dir / "TARGET.LDD").string()));
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Failed to save document.");
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"TARGET.LDD"});
    EXPECT_TRUE(fs::exists(dir / "TARGET.LDD" / "inside"));
}

TEST_F(DocFile, SaveIntoAMissingFolderFails) {
    CKorvoLadderDoc doc;
    host.answerMessageBox(IDOK);
    EXPECT_FALSE(doc.SaveDocument((dir / "no" / "such" / "X.LDD").string()));
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Failed to save document.");
}

TEST_F(DocFile, AKindWhoseRecordCannotBeWrittenRefusesTheSave) {
    const fs::path path = dir / "GOOD.LDD";
    CKorvoLadderDoc doc;
    doc.m_Diagram.InsertPage(1);
    ASSERT_TRUE(doc.SaveDocument(path.string()));
    const std::vector<uint8_t> good = ReadFile(path);
    doc.m_Diagram.GetPage(1)->PlaceElement(16021, 3, 2);
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.SerializeToBytes().has_value());
    host.answerMessageBox(IDOK);
    EXPECT_FALSE(doc.OnSaveDocument(path.string()));
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Failed to save document.");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ReadFile(path), good);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"GOOD.LDD"});
}

}  // namespace

namespace {
TEST_F(DocFile, OpeningAndSavingShowTheWaitCursorForTheWholeOperation) {
    CKorvoLadderDoc doc;
    doc.m_Diagram.InsertPage(1);
    ASSERT_TRUE(doc.SaveDocument((dir / "W.LDD").string()));
    EXPECT_EQ(host.waitCursorShown(), 1);
    EXPECT_EQ(host.waitCursorDepth(), 0);
    ASSERT_TRUE(doc.OnOpenDocument((dir / "W.LDD").string()));
    EXPECT_EQ(host.waitCursorShown(), 2);
    EXPECT_EQ(host.waitCursorDepth(), 0);
}
}  // namespace
