/*
 * Compares the code CompilePage produces for one page byte by byte. A page becomes a prologue with
 * a mask of its connected rows, then junction calls and cell code column by column, then an
 * epilogue. The tests fill the page, mostly through Put, and match the result of Compile against
 * sequences joined from Prologue, ClearRow and kEpilogue, or against a negative error code. The
 * expected addresses are BASE16 plus the directory offsets, so they hold only for the entries made
 * in SetUp.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/ladder_app.h"
#include "compiler/page_compiler.h"
#include "model/element_kinds.h"
#include "model/lad_page.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Directory with the three routines the page frame calls, at known offsets from BASE16 0x3000.
class PageCompilerTest : public ::testing::Test {
protected:
    // theApp is global and would carry state between tests, hence the reset here and in TearDown.
    // MissingRoutines also calls this again to restore a name it has blanked.
    void SetUp() override {
        theApp.reset();
        ClearRuntimeLibrary();
        SetEntry(0, "PIPF", 0x0010);
        SetEntry(1, "PEPF", 0x0020);
        SetEntry(2, "BRNHF", 0x0030);
        page.FillNewPage();
    }
    void TearDown() override { theApp.reset(); }

    // The name is zeroed first because the copy leaves out the terminator; a shorter name would
    // otherwise keep the tail of the old one.
    static void SetEntry(int i, const char* name, int offset) {
        std::memset(theApp.m_Library[i].szName, 0, 8);
        std::memcpy(theApp.m_Library[i].szName, name, std::strlen(name));
        theApp.m_Library[i].nOffset = offset;
        theApp.m_Library[i].nLength = 16;
    }
    // Sets a cell directly, as a loaded file may hold it (no rail fix-up).
    void Put(int column, int row, int type) { page.GetRung(row)->m_Cells[column] = CreateElement(type); }

    // The length goes in as the capacity and comes back as the code size. The buffer is trimmed
    // only on success; after a failure it keeps the full capacity.
    int Compile(Bytes& code, int capacity = 512) {
        code.assign(static_cast<std::size_t>(capacity), 0xEE);
        int len = capacity;
        const int rc = CompilePage(page, code.data(), &len);
        if (rc == 0) code.resize(static_cast<std::size_t>(len));
        return rc;
    }

    CLadPage page;
};

// Holds the address of PEPF, 0x3000 + 0x0020 = 0x3020, low byte first.
const Bytes kEpilogue = {0xB8, 0x20, 0x30, 0xFF, 0xD0, 0xC3};

// The mask is stored low byte first, with bit r for row r: 0x102 becomes 0x02, 0x01. The address
// is that of PIPF, 0x3010.
Bytes Prologue(int mask) {
    return {0xB8, static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8), 0xBB, 0x10, 0x30, 0xFF, 0xD3};
}
// Six bytes, of which only the fourth depends on the row: 0xC0 for row 0 up to 0xC6 for row 6.
Bytes ClearRow(int row) { return {0x30, 0xC0, 0xA2, static_cast<uint8_t>(0xC0 + row), 0xFF, 0x90}; }
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(PageCompilerTest, UnconnectedRailsGivePrologueAndEpilogueOnly) {
    Bytes code;
    ASSERT_EQ(Compile(code), 0);
    EXPECT_EQ(code, Cat({Prologue(0), kEpilogue}));
}

TEST_F(PageCompilerTest, ConnectedRailsClearEachRowOnceInColumnOne) {
    // Seven connected rows set bits 0 to 6, giving 0x7F. The empty cells right of column 1 add
    // nothing more.
    for (int r = 0; r < 7; ++r) Put(0, r, 13222);
    Bytes code;
    ASSERT_EQ(Compile(code), 0);
    EXPECT_EQ(code, Cat({Prologue(0x7F), ClearRow(0), ClearRow(1), ClearRow(2), ClearRow(3), ClearRow(4), ClearRow(5),
                         ClearRow(6), kEpilogue}));
    EXPECT_EQ(code.size(), 8u + 6 * 7 + 6);
}

TEST_F(PageCompilerTest, EmptyCellAfterABranchPieceClearsAgain) {
    // The line itself adds no code. The cells before it do not clear, since the rail is
    // unconnected; the empty cell in column 4 does, and the ones after it stay silent.
    Put(3, 0, 13205);  // a horizontal line in row 0, column 3
    Bytes code;
    ASSERT_EQ(Compile(code), 0);
    EXPECT_EQ(code, Cat({Prologue(0), ClearRow(0), kEpilogue}));
}

TEST_F(PageCompilerTest, JunctionMaskCombinesInputsAndOutputs) {
    Put(5, 2, 13212);
    Put(5, 3, 13210);
    Put(5, 4, 13203);
    Bytes code;
    ASSERT_EQ(Compile(code), 0);
    // The low mask byte 0x04 is bit 2 for the opening piece in row 2, the high byte 0x10 is bit 4
    // for the closing piece in row 4. The vertical piece in row 3 sets no bit. 0x3030 is the
    // address of BRNHF.
    const Bytes junction = {0xB8, 0x04, 0x10, 0xBB, 0x30, 0x30, 0xFF, 0xD3};
    // Column 5: the junction first, then the cells; the rows after the pieces clear again in
    // column 6.
    EXPECT_EQ(code, Cat({Prologue(0), junction, ClearRow(2), ClearRow(3), ClearRow(4), kEpilogue}));
}

TEST_F(PageCompilerTest, MasterControlFlagSetsBitEight) {
    page.m_bInMCS = 1;
    // Row 1 gives 0x02 and the flag adds 0x100, hence 0x102.
    Put(0, 1, 13222);
    Bytes code;
    ASSERT_EQ(Compile(code), 0);
    EXPECT_EQ(Bytes(code.begin(), code.begin() + 8), Prologue(0x102));
}

TEST_F(PageCompilerTest, BranchGroupErrors) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> cells;  // row, type in column 4
        int code;
    } cases[] = {
        {"up connection with no open group", {{0, 13203}}, -33},
        {"vertical piece with no open group", {{2, 13210}}, -33},
        {"opening piece inside a group", {{0, 13212}, {1, 13209}}, -34},
        {"horizontal piece inside a group", {{0, 13212}, {1, 13205}}, -34},
        {"other cell inside a group", {{0, 13212}, {1, 16015}}, -35},
        {"group open after the last row", {{6, 13209}}, -36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refilling the page removes the pieces of the previous case, which would otherwise change
        // the group being tested.
        page.ClearPage();
        page.FillNewPage();
        for (auto [row, type] : c.cells) Put(4, row, type);
        Bytes code;
        EXPECT_EQ(Compile(code), c.code);
    }
}

TEST_F(PageCompilerTest, MissingRoutines) {
    Put(2, 0, 13212);
    Put(2, 1, 13203);
    struct Case {
        int entry;
        int code;
    } cases[] = {{0, -2}, {1, -3}, {2, -17}};
    for (const Case& c : cases) {
        // Without this the entry blanked by the previous case would still be missing and its error
        // could come first. It also empties the page, so the junction that makes BRNHF necessary
        // is placed again.
        SetUp();
        Put(2, 0, 13212);
        Put(2, 1, 13203);
        std::memset(theApp.m_Library[c.entry].szName, 0, 8);
        Bytes code;
        EXPECT_EQ(Compile(code), c.code) << c.entry;
    }
}

TEST_F(PageCompilerTest, BufferLimits) {
    for (int r = 0; r < 7; ++r) Put(0, r, 13222);  // 56 bytes of code
    Bytes code;
    EXPECT_EQ(Compile(code, 56), 0);
    EXPECT_EQ(code.size(), 56u);
    // Prologue and seven clears take 50 bytes, so 55 leaves no room for the 6-byte epilogue. With
    // 49 the last clear, which ends at byte 50, already fails.
    EXPECT_EQ(Compile(code, 55), -39);
    EXPECT_EQ(Compile(code, 49), -38);

    page.ClearPage();
    page.FillNewPage();
    Put(1, 0, 13212);
    Put(1, 1, 13203);
    // Prologue and junction need 8 + 8 = 16 bytes.
    EXPECT_EQ(Compile(code, 15), -37);
}

// A cell whose code generation fails, as an element with a missing routine does.
class FailingElm : public CBasicElm {
public:
    FailingElm() : CBasicElm(16001, "NOC") {}
    int Compile(int, int, uint8_t* code, int* length) override {
        code[0] = 0xCC;
        *length = 1;
        return -7;
    }
};

TEST_F(PageCompilerTest, FailingElementFailsThePage) {
    page.GetRung(3)->m_Cells[5] = std::make_unique<FailingElm>();
    Bytes code;
    // The page reports its own -40, not the element's -7.
    EXPECT_EQ(Compile(code), -40);
}

}  // namespace

namespace {

// A page whose code is exactly the 512 bytes of the page buffer: three rows of ten contacts
// ending in an empty cell (10 x 12 + 6 bytes each), a fourth of ten contacts ending in a line.
TEST_F(PageCompilerTest, FullPageBufferCompilesAndOneByteLessFails) {
    for (int row = 0; row < 4; ++row) {
        for (int c = 1; c <= 10; ++c) ASSERT_EQ(page.PlaceElement(16001, c, row), 1);
        // The line in column 11 takes the place of the empty cell that would clear the row, saving
        // 6 bytes: 8 + 3 x 126 + 120 + 6 = 512.
        if (row == 3) page.PlaceElement(13205, 11, row);
    }
    Bytes code;
    ASSERT_EQ(Compile(code, 512), 0);
    EXPECT_EQ(code.size(), 512u);
    EXPECT_EQ(Bytes(code.end() - 6, code.end()), kEpilogue);
    // Everything up to byte 506 still fits, so it is the epilogue that fails.
    EXPECT_EQ(Compile(code, 511), -39);
}

}  // namespace
