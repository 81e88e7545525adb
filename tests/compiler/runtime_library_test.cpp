/*
 * Checks the machine code, directory and length that BuildRuntimeLibrary leaves in the global
 * theApp. A test puts a MemoryMap into theApp, runs the build and reads the library buffer back as
 * bytes or 16-bit words. The tables pin literal bytes under one or both maps, and the list of
 * address words ties the maps together: those words must follow the map, the remaining bytes must
 * not. Because the state is global, the fixture resets it around each test, and a snapshot has to
 * be copied out before the next build overwrites the buffer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "compiler/memory_map.h"
#include "compiler/runtime_library.h"
#include "model/structural_cells.h"

namespace {

// Failures name the case rather than dumping its bytes.
template <typename Case>
    requires requires(const Case& c) { c.what; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
// GoogleTest finds both overloads by argument-dependent lookup, so they must stay in the namespace
// of the case structs. The constraint selects by member: a struct with what uses the overload
// above, one with name uses this one, and a struct with both would make the call ambiguous.
template <typename Case>
    requires requires(const Case& c) { c.name; }
// The limit of 8 lets a char[8] name that fills its array print without a terminator. It also cuts
// a longer pointer name to 8 characters.
void PrintTo(const Case& c, std::ostream* os) { *os << std::string(c.name, strnlen(c.name, 8)); }

// Turns a listing such as "30 C0" into {0x30, 0xC0}. Adjacent string literals join without a
// space, so a row ending in "00" followed by one starting with "31" reads "0031"; taking exactly
// two digits at a time still splits that correctly.
std::vector<uint8_t> Hex(const char* text) {
    std::vector<uint8_t> bytes;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
        // The step of two does not look for the terminator, so each byte needs both digits: write
        // 07, not 7.
        p += 2;
    }
    return bytes;
}

// Returns a copy, so the result survives later builds and resets. The range is not checked: offset
// + length must not exceed the buffer size.
std::vector<uint8_t> LibraryBytes(int offset, int length) {
    return {theApp.m_byLibrary.begin() + offset, theApp.m_byLibrary.begin() + offset + length};
}

uint16_t LibraryWord(int at) {
    // Words are stored low byte first, and the shift binds tighter than the or: bytes D1 FF give
    // 0xFFD1.
    return static_cast<uint16_t>(theApp.m_byLibrary[at] | theApp.m_byLibrary[at + 1] << 8);
}

// Every address different from its default in both bytes and from each other, BASE13 chosen so
// that +0x11 carries into the high byte.
MemoryMap SecondMap() {
    MemoryMap map = MemoryMap::Defaults();
    map.BASE1 = 0x4110;
    map.BASE2 = 0x4220;
    map.BASE3 = 0x4330;
    map.BASE4 = 0x4440;
    map.BASE5 = 0x4550;
    map.BASE6 = 0x4660;
    map.BASE7 = 0x4770;
    map.BASE8 = 0x4880;
    map.BASE9 = 0x5990;
    map.BASE10 = 0x6A10;
    map.BASE11 = 0x6B20;
    map.BASE12 = 0x6C30;
    // With this value 0x7DF0 + 0x11 is 0x7E01 and 0x7DF0 + 0x16 is 0x7E06. A build that added only
    // to the low byte would leave 0x7D01 and fail the second-map tests.
    map.BASE13 = 0x7DF0;
    map.BASE14 = 0x7E40;
    map.BASE15 = 0x0000;
    // BASE17 - BASE16 is 0x1000, or 4096 bytes, which is more than the 1226 the library needs.
    // Narrowing this gap below 1226 would make the builds with this map return -1.
    map.BASE16 = 0x2000;
    map.BASE17 = 0x3000;
    map.BASE18 = 0x8E50;
    map.BASE19 = 0x8F60;
    return map;
}

int BuildWith(const MemoryMap& map) {
    // The build takes no argument and reads the map from theApp, so the map has to be stored
    // first. It stays there afterwards for tests that look at it.
    theApp.m_MemoryMap = map;
    return BuildRuntimeLibrary();
}

// The reset before a test removes what earlier tests left in theApp; the one after it keeps this
// map and library from leaking into tests of other fixtures.
class RuntimeLibrary : public ::testing::Test {
protected:
    void SetUp() override { theApp.reset(); }
    void TearDown() override { theApp.reset(); }
};

// ---- the seven scan-control routines, with both memory maps ----

struct ScanRoutineCase {
    const char* name;
    int offset;
    const char* defaultMap;
    const char* secondMap;
};

// The two listings of a routine differ only in their address words. In ICPF the operand after A2
// is D1 FF, which is 0xFFC0 + 0x11, in the first and 01 7E, which is 0x7DF0 + 0x11, in the second.
const ScanRoutineCase kScanRoutines[] = {
    {"ICPF", 0,
     "30 C0 A2 D1 FF B0 05 A2 D6 FF C3 90",
     "30 C0 A2 01 7E B0 05 A2 06 7E C3 90"},
    {"PIPF", 12,
     "84 E4 74 0A 8A 26 D5 FF 84 E4 75 02 30 C0 BB C0 FF B9 07 00"
     "31 D2 42 31 FF D0 E8 72 04 88 31 73 02 88 11 47 E2 F3 C3 90",
     "84 E4 74 0A 8A 26 05 7E 84 E4 75 02 30 C0 BB F0 7D B9 07 00"
     "31 D2 42 31 FF D0 E8 72 04 88 31 73 02 88 11 47 E2 F3 C3 90"},
    {"PEPF", 52,
     "A0 D2 FF 3A 06 D4 FF 72 02 30 C0 FE C0 A2 D2 FF C3 90",
     "A0 02 7E 3A 06 04 7E 72 02 30 C0 FE C0 A2 02 7E C3 90"},
    {"ENDF", 1014,
     "8C D8 8E C0 BE 00 00 BF 3F FB B9 08 00 F2 A5 BE 00 00 BF 3F"
     "FB B9 08 00 F2 A5 BE 4F FB BF 6F FB B9 10 00 F2 A5 C3",
     "8C D8 8E C0 BE 20 42 BF 10 41 B9 08 00 F2 A5 BE 40 44 BF 30"
     "43 B9 08 00 F2 A5 BE 60 8F BF 50 8E B9 10 00 F2 A5 C3"},
    {"COF", 1052,
     "8A 05 08 D0 8A 0F 84 C9 74 02 20 F0 88 05 8A 04 84 C2 74 40"
     "8A 05 84 C2 75 3A 8A 07 84 C0 74 34 BB 00 FB 8B 07 38 C4 75"
     "07 8A 4F 02 84 C9 75 1D 88 E0 30 E4 89 C7 D1 E7 89 69 03 FE"
     "C0 3C 1E 7C 09 30 C9 FE C1 88 4F 02 30 C0 88 47 01 C3 B0 20"
     "08 06 D6 FF C3 90",
     "8A 05 08 D0 8A 0F 84 C9 74 02 20 F0 88 05 8A 04 84 C2 74 40"
     "8A 05 84 C2 75 3A 8A 07 84 C0 74 34 BB 90 59 8B 07 38 C4 75"
     "07 8A 4F 02 84 C9 75 1D 88 E0 30 E4 89 C7 D1 E7 89 69 03 FE"
     "C0 3C 1E 7C 09 30 C9 FE C1 88 4F 02 30 C0 88 47 01 C3 B0 20"
     "08 06 06 7E C3 90"},
    {"BRNHF", 1138,
     "31 F6 30 C9 BB C0 FF 46 83 FE 07 7F 13 D0 EC 73 F6 89 F7 4F"
     "8A 29 88 09 84 ED 74 EB B1 01 EB 02 30 C9 31 F6 46 83 FE 07"
     "7F 0B D0 E8 73 F6 89 F7 4F 88 09 EB EF C3",
     "31 F6 30 C9 BB F0 7D 46 83 FE 07 7F 13 D0 EC 73 F6 89 F7 4F"
     "8A 29 88 09 84 ED 74 EB B1 01 EB 02 30 C9 31 F6 46 83 FE 07"
     "7F 0B D0 E8 73 F6 89 F7 4F 88 09 EB EF C3"},
    {"COBCHK", 1192,
     "BB 00 FB 8B 07 38 C4 75 10 8A 4F 02 84 C9 74 09 B0 20 08 06"
     "D6 FF B0 01 C3 B0 DF 20 06 D6 FF 30 C0 C3",
     "BB 90 59 8B 07 38 C4 75 10 8A 4F 02 84 C9 74 09 B0 20 08 06"
     "06 7E B0 01 C3 B0 DF 20 06 06 7E 30 C0 C3"},
};

// RuntimeLibrary already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ScanRoutineBytes : public RuntimeLibrary,
                         public ::testing::WithParamInterface<ScanRoutineCase> {};

TEST_P(ScanRoutineBytes, WithTheDefaultMap) {
    const ScanRoutineCase& c = GetParam();
    // 1226 is the end of the last routine, COBCHK at 1192 plus 34 bytes. The assertion stops the
    // test here, so bytes are not compared after a build that reported something else.
    ASSERT_EQ(BuildWith(MemoryMap::Defaults()), 1226);
    const std::vector<uint8_t> expected = Hex(c.defaultMap);
    // The number of bytes compared comes from the listing, not from the directory; the directory
    // lengths have their own test.
    EXPECT_EQ(LibraryBytes(c.offset, static_cast<int>(expected.size())), expected);
}

// Catches an address that is fixed in the code instead of taken from the map, which the
// default-map test alone would let pass.
TEST_P(ScanRoutineBytes, WithASecondMap) {
    const ScanRoutineCase& c = GetParam();
    ASSERT_EQ(BuildWith(SecondMap()), 1226);
    const std::vector<uint8_t> expected = Hex(c.secondMap);
    EXPECT_EQ(LibraryBytes(c.offset, static_cast<int>(expected.size())), expected);
}

// The case name becomes the test name suffix, so names must be unique within a table and use only
// characters GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(, ScanRoutineBytes, ::testing::ValuesIn(kScanRoutines),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the routines of the instruction elements, default map ----

struct RoutineCase {
    const char* name;
    int offset;
    const char* bytes;
};

// These routines are listed for the default map only. Their bytes under the second map follow from
// two later tests: one checks each listed address word in both maps, the other that no byte
// outside those words changes.
const RoutineCase kElementRoutines[] = {
    {"TONF", 70,
     "D1 E7 BB 00 F9 89 01 BB C0 FF 8A 00 84 C0 75 16 B8 00 01 89"
     "00 B8 FE 00 BB 00 F8 21 01 89 D0 BB 00 FA 89 01 EB 35 BB 00"
     "FA 8B 01 BB 00 F9 3B 01 7C 12 B8 01 00 BB C0 FF 89 00 B8 FE"
     "00 BB 00 F8 21 01 EB 17 BB C0 FF B8 00 01 89 00 B8 01 00 BB"
     "00 F8 84 C9 74 03 0D 02 00 09 01 C3"},
    {"TOFF", 162,
     "D1 E7 BB 00 F9 89 01 BB C0 FF 8A 00 84 C0 74 16 B8 01 00 89"
     "00 B8 FE 00 BB 00 F8 21 01 89 D0 BB 00 FA 89 01 EB 35 BB 00"
     "FA 8B 01 BB 00 F9 3B 01 7C 12 B8 00 01 BB C0 FF 89 00 B8 FE"
     "00 BB 00 F8 21 01 EB 17 B8 01 00 BB C0 FF 89 00 B8 01 00 BB"
     "00 F8 84 C9 74 03 0D 02 00 09 01 C3"},
    {"TSSF", 254,
     "D1 E7 BB 00 F9 89 01 BB C0 FF 8B 28 BB 00 F8 D0 E1 08 09 89"
     "E9 89 C5 84 C9 74 41 8B 01 A8 04 75 14 A8 01 75 0C BB 00 FA"
     "89 11 BB 00 F8 B1 01 08 09 B1 04 08 09 8B 01 A8 01 74 10 BB"
     "00 FA 39 29 7D 09 B8 01 00 BB C0 FF 89 00 C3 B8 FE 00 BB 00"
     "F8 21 01 B8 00 01 BB C0 FF 89 00 C3 B9 FB 00 21 09 EB D2 90"},
    {"TRTF", 354,
     "D1 E7 BB 00 F9 89 01 BB C0 FF 8B 00 84 E4 74 0E B8 00 01 89"
     "00 89 D0 BB 00 FA 89 01 EB 48 84 C0 75 0F B8 00 01 89 00 B8"
     "FE 00 BB 00 F8 21 01 EB 35 BB 00 FA 8B 01 BB 00 F9 3B 01 7C"
     "12 B8 01 00 BB C0 FF 89 00 B8 FE 00 BB 00 F8 21 01 EB 17 B8"
     "00 01 BB C0 FF 89 00 B8 01 00 BB 00 F8 84 C9 74 03 0D 02 00"
     "09 01 C3 90"},
    {"UCTF", 458,
     "D1 E7 BB 00 F9 89 01 BB C0 FF 8B 00 84 E4 74 15 31 C0 89 00"
     "89 D0 BB 00 FA 89 01 B8 F7 00 BB 00 F8 21 01 EB 5B 84 C0 75"
     "0A B8 FB 00 BB 00 F8 21 01 EB 29 BB 00 F8 8B 01 A8 04 75 20"
     "0C 04 89 01 BB 00 FA 8B 11 42 89 11 30 C9 81 FA 0F 27 76 0C"
     "31 D2 89 11 BB 00 F8 B8 08 00 09 01 BB 00 F8 8B 01 A8 08 75"
     "1C BB C0 FF 88 48 01 31 C9 BB 00 FA 8B 01 BB 00 F9 3B 01 7C"
     "02 41 90 BB C0 FF 89 08 C3 BB C0 FF B8 01 01 89 00 C3"},
    {"DCTF", 596,
     "D1 E7 BB 00 F9 89 01 BB C0 FF 8B 00 84 E4 74 15 31 C0 89 00"
     "89 D0 BB 00 FA 89 01 B8 F7 00 BB 00 F8 21 01 EB 59 84 C0 75"
     "0A B8 FB 00 BB 00 F8 21 01 EB 25 BB 00 F8 8B 01 A8 04 75 1C"
     "0C 04 89 01 BB 00 FA 8B 11 4A 79 0E BA 0F 27 BB 00 F8 B8 08"
     "00 09 01 BB 00 FA 89 11 BB 00 F8 8B 01 A8 08 75 15 31 C9 BB"
     "00 FA 8B 01 BB 00 F9 3B 01 7C 01 41 BB C0 FF 89 08 C3 BB C0"
     "FF B8 00 01 89 00 C3 90"},
    {"CMPF", 724,
     "89 F7 47 BB C0 FF 31 D2 89 11 8A 00 84 C0 74 15 88 10 FE C2"
     "89 E8 39 C8 7D 04 47 88 11 C3 74 03 88 11 C3 88 10 C3"},
    {"BCD1F", 762,
     "B9 10 00 89 D3 31 D2 31 C0 88 D0 D1 E3 10 C0 27 88 C2 88 F0"
     "10 C0 27 88 C6 10 E4 E2 EC 88 E0 30 E4 C3"},
    {"BCD2F", 796,
     "B9 20 00 89 D6 31 D2 31 DB 31 C0 88 D0 D1 E7 D1 D6 10 C0 27"
     "88 C2 88 F0 10 C0 27 88 C6 88 D8 10 C0 27 88 C3 88 F8 10 C0"
     "27 88 C7 88 E0 10 C0 27 88 C4 E2 D7 88 E0 30 E4 C3 90"},
    {"BINF", 854,
     "31 C0 B3 04 31 FF B9 04 00 D1 E6 D1 D7 E2 FA 01 F8 FE CB 84"
     "DB 74 07 BA 0A 00 F7 E2 EB E6 C3 90"},
    {"RTF", 886,
     "BB C0 FF 80 38 00 74 74 85 D2 79 07 F7 DA F7 D8 83 DA 00 F6"
     "C6 C0 75 64 89 D1 09 C1 74 5E D1 E0 D1 D2 89 D7 89 C5 D1 E0"
     "D1 D2 BB 00 C0 F6 C6 C0 75 0C D1 E0 D1 D2 D1 E0 D1 D2 D1 EB"
     "EB EF 89 DE 89 FA 89 E8 F7 F3 D1 EB 01 C3 19 C0 09 C3 29 DE"
     "46 83 FE 02 77 E8 D1 E5 D1 D7 89 D8 F7 E3 29 C5 19 D7 73 03"
     "4B EB 0F 89 D8 31 D2 D1 E0 D1 D2 29 E8 19 FA 73 01 43 D1 EB"
     "83 D3 00 C3 31 DB C3 90"},
};

class ElementRoutineBytes : public RuntimeLibrary,
                            public ::testing::WithParamInterface<RoutineCase> {};

TEST_P(ElementRoutineBytes, WithTheDefaultMap) {
    const RoutineCase& c = GetParam();
    ASSERT_EQ(BuildWith(MemoryMap::Defaults()), 1226);
    const std::vector<uint8_t> expected = Hex(c.bytes);
    EXPECT_EQ(LibraryBytes(c.offset, static_cast<int>(expected.size())), expected);
}

INSTANTIATE_TEST_SUITE_P(, ElementRoutineBytes, ::testing::ValuesIn(kElementRoutines),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- every address word: where it is and what it holds ----

struct PatchWord {
    int at;  // library offset of the routine plus the word's offset inside it
    // Number of the base as MemoryMap::base takes it, so 13 means BASE13.
    int base;
    // Added to the base before the word is stored. It is non-zero only for base 13, where routines
    // address single bytes inside that area, such as 0x16 in COBCHK.
    int addend;
};

// The list of address words, routine by routine, written as (routine offset + word offset).
const std::vector<PatchWord> kPatchWords = {
    // ICPF
    {0 + 3, 13, 0x11}, {0 + 8, 13, 0x16},
    // PIPF
    {12 + 6, 13, 0x15}, {12 + 15, 13, 0},
    // PEPF
    {52 + 1, 13, 0x12}, {52 + 14, 13, 0x12}, {52 + 5, 13, 0x14},
    // TONF
    {70 + 3, 11, 0}, {70 + 44, 11, 0}, {70 + 8, 13, 0}, {70 + 54, 13, 0}, {70 + 69, 13, 0},
    {70 + 25, 10, 0}, {70 + 62, 10, 0}, {70 + 80, 10, 0}, {70 + 32, 12, 0}, {70 + 39, 12, 0},
    // TOFF
    {162 + 3, 11, 0}, {162 + 44, 11, 0}, {162 + 8, 13, 0}, {162 + 54, 13, 0}, {162 + 72, 13, 0},
    {162 + 25, 10, 0}, {162 + 62, 10, 0}, {162 + 80, 10, 0}, {162 + 32, 12, 0}, {162 + 39, 12, 0},
    // TSSF
    {254 + 3, 11, 0}, {254 + 8, 13, 0}, {254 + 70, 13, 0}, {254 + 87, 13, 0}, {254 + 13, 10, 0},
    {254 + 43, 10, 0}, {254 + 79, 10, 0}, {254 + 38, 12, 0}, {254 + 60, 12, 0},
    // TRTF
    {354 + 3, 11, 0}, {354 + 55, 11, 0}, {354 + 8, 13, 0}, {354 + 65, 13, 0}, {354 + 83, 13, 0},
    {354 + 24, 12, 0}, {354 + 50, 12, 0}, {354 + 43, 10, 0}, {354 + 73, 10, 0}, {354 + 91, 10, 0},
    // UCTF
    {458 + 3, 11, 0}, {458 + 115, 11, 0}, {458 + 8, 13, 0}, {458 + 102, 13, 0},
    {458 + 124, 13, 0}, {458 + 130, 13, 0}, {458 + 23, 12, 0}, {458 + 65, 12, 0},
    {458 + 110, 12, 0}, {458 + 31, 10, 0}, {458 + 45, 10, 0}, {458 + 52, 10, 0},
    {458 + 85, 10, 0}, {458 + 93, 10, 0},
    // DCTF
    {596 + 3, 11, 0}, {596 + 105, 11, 0}, {596 + 8, 13, 0}, {596 + 113, 13, 0},
    {596 + 119, 13, 0}, {596 + 23, 12, 0}, {596 + 65, 12, 0}, {596 + 84, 12, 0},
    {596 + 100, 12, 0}, {596 + 31, 10, 0}, {596 + 45, 10, 0}, {596 + 52, 10, 0},
    {596 + 76, 10, 0}, {596 + 89, 10, 0},
    // CMPF
    {724 + 4, 13, 0},
    // RTF
    {886 + 1, 13, 0},
    // ENDF
    {1014 + 5, 2, 0}, {1014 + 8, 1, 0}, {1014 + 16, 4, 0}, {1014 + 19, 3, 0}, {1014 + 27, 19, 0},
    {1014 + 30, 18, 0},
    // COF
    {1052 + 33, 9, 0}, {1052 + 82, 13, 0x16},
    // BRNHF
    {1138 + 5, 13, 0},
    // COBCHK
    {1192 + 1, 9, 0}, {1192 + 20, 13, 0x16}, {1192 + 29, 13, 0x16},
};

TEST_F(RuntimeLibrary, EveryAddressWordHoldsItsBaseInBothMaps) {
    // Guards the list itself: a row dropped by accident would otherwise just shrink what the loop
    // checks. A new address word in a routine needs a new row and a new count.
    EXPECT_EQ(kPatchWords.size(), 88u);
    for (const MemoryMap& map : {MemoryMap::Defaults(), SecondMap()}) {
        ASSERT_EQ(BuildWith(map), 1226);
        for (const PatchWord& w : kPatchWords) {
            SCOPED_TRACE(testing::Message() << "library offset " << w.at);
            // The cast reduces the expected sum to the 16 bits that the library stores.
            EXPECT_EQ(LibraryWord(w.at), static_cast<uint16_t>(map.base(w.base) + w.addend));
        }
    }
}

TEST_F(RuntimeLibrary, NoOtherByteDependsOnTheMap) {
    ASSERT_EQ(BuildWith(MemoryMap::Defaults()), 1226);
    // Copied now because the next build writes into the same buffer. The whole buffer is taken, so
    // the fill behind the routines is compared as well.
    const std::vector<uint8_t> first = LibraryBytes(0, kLibrarySize);
    ASSERT_EQ(BuildWith(SecondMap()), 1226);
    const std::vector<uint8_t> second = LibraryBytes(0, kLibrarySize);

    // Both bytes of each word are entered, so the 88 words give 176 offsets. Comparing the sets
    // works in both directions: an extra changed offset is an address missing from the list, and a
    // missing one is a listed word that did not move.
    std::set<int> patched;
    for (const PatchWord& w : kPatchWords) {
        patched.insert(w.at);
        patched.insert(w.at + 1);
    }
    std::set<int> changed;
    for (int i = 0; i < kLibrarySize; ++i)
        if (first[i] != second[i]) changed.insert(i);
    // Every byte of every listed word moves (the second map differs in both bytes), no other.
    EXPECT_EQ(changed, patched);
}

// ---- the directory ----

struct DirectoryCase {
    int index;
    // Exactly the eight bytes of a directory name, padded with zeros, so that the comparison
    // covers the padding too.
    const char name[8];
    int offset;
    int length;
};

// Routines lie back to back: each offset is the previous offset plus the previous length, such as
// 12 + 40 = 52 for PEPF, up to 1192 + 34 = 1226. Changing one length moves the later offsets, here
// and in the other tables.
const DirectoryCase kDirectory[] = {
    {0, {'I', 'C', 'P', 'F', 0, 0, 0, 0}, 0, 12},
    {1, {'P', 'I', 'P', 'F', 0, 0, 0, 0}, 12, 40},
    {2, {'P', 'E', 'P', 'F', 0, 0, 0, 0}, 52, 18},
    {3, {'T', 'O', 'N', 'F', 0, 0, 0, 0}, 70, 92},
    {4, {'T', 'O', 'F', 'F', 0, 0, 0, 0}, 162, 92},
    {5, {'T', 'S', 'S', 'F', 0, 0, 0, 0}, 254, 100},
    {6, {'T', 'R', 'T', 'F', 0, 0, 0, 0}, 354, 104},
    {7, {'U', 'C', 'T', 'F', 0, 0, 0, 0}, 458, 138},
    {8, {'D', 'C', 'T', 'F', 0, 0, 0, 0}, 596, 128},
    {9, {'C', 'M', 'P', 'F', 0, 0, 0, 0}, 724, 38},
    {10, {'B', 'C', 'D', '1', 'F', 0, 0, 0}, 762, 34},
    {11, {'B', 'C', 'D', '2', 'F', 0, 0, 0}, 796, 58},
    {12, {'B', 'I', 'N', 'F', 0, 0, 0, 0}, 854, 32},
    {13, {'R', 'T', 'F', 0, 0, 0, 0, 0}, 886, 128},
    {14, {'E', 'N', 'D', 'F', 0, 0, 0, 0}, 1014, 38},
    {15, {'C', 'O', 'F', 0, 0, 0, 0, 0}, 1052, 86},
    {16, {'B', 'R', 'N', 'H', 'F', 0, 0, 0}, 1138, 54},
    {17, {'C', 'O', 'B', 'C', 'H', 'K', 0, 0}, 1192, 34},
};

class DirectoryEntry : public RuntimeLibrary, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(DirectoryEntry, NameOffsetAndLength) {
    const DirectoryCase& c = GetParam();
    ASSERT_EQ(BuildWith(MemoryMap::Defaults()), 1226);
    const LibraryEntry& entry = theApp.m_Library[c.index];
    // The message uses a fixed length of 8 because the stored name need not end in a zero.
    EXPECT_EQ(std::memcmp(entry.szName, c.name, 8), 0) << std::string(entry.szName, 8);
    EXPECT_EQ(entry.nOffset, c.offset);
    EXPECT_EQ(entry.nLength, c.length);
}

// Building the string from the array alone relies on a zero inside it. The longest name, COBCHK,
// leaves two.
INSTANTIATE_TEST_SUITE_P(, DirectoryEntry, ::testing::ValuesIn(kDirectory),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuntimeLibrary, EntriesAfterCobchkStayZero) {
    ASSERT_EQ(BuildWith(MemoryMap::Defaults()), 1226);
    const char zero[8] = {};
    // The directory table fills indexes 0 to 17, so the unused entries begin at 18.
    for (int i = 18; i < kLibraryEntries; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::memcmp(theApp.m_Library[i].szName, zero, 8), 0);
        EXPECT_EQ(theApp.m_Library[i].nOffset, 0);
        EXPECT_EQ(theApp.m_Library[i].nLength, 0);
    }
}

TEST_F(RuntimeLibrary, ElementsFindTheRoutinesByName) {
    ASSERT_EQ(BuildWith(MemoryMap::Defaults()), 1226);
    CNullElm element;
    EXPECT_EQ(element.FindSymbol("PIPF", 4), 12);
    EXPECT_EQ(element.FindSymbol("BRNHF", 5), 1138);
    EXPECT_EQ(element.FindSymbol("COF", 3), 1052);
    EXPECT_EQ(element.FindSymbol("COBCHK", 6), 1192);
    // RTF is also the tail of TRTF at 354, so this result shows that the name is matched from its
    // start.
    EXPECT_EQ(element.FindSymbol("RTF", 3), 886);
    // An unknown name gives 0xFFFF. Zero could not serve for that, since it is the offset of ICPF.
    EXPECT_EQ(element.FindSymbol("TIM", 3), 0xFFFF);
}

// ---- length, room and the rest of the buffer ----

TEST_F(RuntimeLibrary, LengthAndNopFill) {
    EXPECT_EQ(theApp.m_nLibraryLength, 0);  // nothing built yet
    ASSERT_EQ(BuildWith(MemoryMap::Defaults()), 1226);
    EXPECT_EQ(theApp.m_nLibraryLength, 1226);
    EXPECT_EQ(LibraryBytes(1226, kLibrarySize - 1226), std::vector<uint8_t>(kLibrarySize - 1226, 0x90));
    // With the defaults the library area is 0x3000..0x3E00: 1226 bytes of code, then NOPs.
    EXPECT_EQ(theApp.m_MemoryMap.BASE17 - theApp.m_MemoryMap.BASE16, 0xE00);
}

// The stale values sit in entries past index 17 and bytes past 1226, where no routine is written,
// so only clearing can remove them. The old length of 3 would show up as 1229 if the build added
// to it.
TEST_F(RuntimeLibrary, BuildStartsFromAnEmptyDirectoryAndBuffer) {
    std::memcpy(theApp.m_Library[20].szName, "STALE", 5);
    theApp.m_Library[20].nOffset = 7;
    theApp.m_Library[31].nLength = 9;
    theApp.m_byLibrary[5000] = 0x12;
    theApp.m_byLibrary[kLibrarySize - 1] = 0x34;
    theApp.m_nLibraryLength = 3;
    ASSERT_EQ(BuildWith(MemoryMap::Defaults()), 1226);
    EXPECT_EQ(theApp.m_Library[20].szName[0], 0);
    EXPECT_EQ(theApp.m_Library[20].nOffset, 0);
    EXPECT_EQ(theApp.m_Library[31].nLength, 0);
    EXPECT_EQ(theApp.m_byLibrary[5000], 0x90);
    EXPECT_EQ(theApp.m_byLibrary[kLibrarySize - 1], 0x90);
    EXPECT_EQ(theApp.m_nLibraryLength, 1226);
}

// The second map is built in between so that its addresses are in the buffer when the defaults
// return. Adding a base to an already patched word would make the last comparison fail.
TEST_F(RuntimeLibrary, ARebuildKeepsNothingOfTheMapBefore) {
    ASSERT_EQ(BuildWith(MemoryMap::Defaults()), 1226);
    const std::vector<uint8_t> fresh = LibraryBytes(0, kLibrarySize);
    ASSERT_EQ(BuildWith(SecondMap()), 1226);
    ASSERT_EQ(BuildWith(MemoryMap::Defaults()), 1226);
    EXPECT_EQ(LibraryBytes(0, kLibrarySize), fresh);
}

struct RoomCase {
    const char* what;
    int base16;
    int base17;
    int result;
};

// The room is the low 16 bits of base17 minus those of base16, and at least 1226 is needed. A
// base17 of 0x13100 counts as 0x3100 and leaves 256 bytes over 0x3000, hence -1. With the header
// below the library the difference is -0xE00, which must not wrap to a large positive room.
const RoomCase kRoomCases[] = {
    {"Defaults", 0x3000, 0x3E00, 1226},
    {"ExactlyTheLength", 0x3000, 0x3000 + 1226, 1226},
    {"OneByteShort", 0x3000, 0x3000 + 1225, -1},
    {"NoRoomAtAll", 0x3000, 0x3000, -1},
    {"HeaderBelowTheLibrary", 0x3E00, 0x3000, -1},
    {"WholeSegment", 0x0000, 0xFFFF, 1226},
    {"HighBitsAreNoAddress", 0x13000, 0x3E00, 1226},
    {"HighBitsOfTheHeaderEither", 0x3000, 0x10000 + 0x3100, -1},
};

class LibraryRoom : public RuntimeLibrary, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(LibraryRoom, ResultAndTheLibraryIsBuiltAnyway) {
    const RoomCase& c = GetParam();
    ASSERT_EQ(BuildWith(MemoryMap::Defaults()), 1226);
    const std::vector<uint8_t> normal = LibraryBytes(0, kLibrarySize);
    // Clears the first build, so that the comparison below cannot succeed on bytes left over from
    // it.
    theApp.reset();

    MemoryMap map = MemoryMap::Defaults();
    map.BASE16 = c.base16;
    map.BASE17 = c.base17;
    EXPECT_EQ(BuildWith(map), c.result);
    // The routines never hold BASE16 or BASE17, so the bytes are those of the default build.
    EXPECT_EQ(LibraryBytes(0, kLibrarySize), normal);
    // Holds for the -1 cases too: the return value reports the lack of room, while length and
    // directory are still filled in. Index 17 is COBCHK, the last routine.
    EXPECT_EQ(theApp.m_nLibraryLength, 1226);
    EXPECT_EQ(theApp.m_Library[17].nOffset, 1192);
}

INSTANTIATE_TEST_SUITE_P(, LibraryRoom, ::testing::ValuesIn(kRoomCases),
                         [](const auto& info) { return std::string(info.param.what); });

// A word holds the low 16 bits of base + addend, whatever int the map holds.
struct TruncationCase {
    const char* what;
    int base;
    int value;
    int at;  // library offset of the word
    uint16_t word;
};

// The expected words are literals because the plain int sum can overflow: INT_MAX + 0x16 does not
// fit, yet its low 16 bits are 0x0015. For -1 the sum with 0x11 is 0x0010, and 0xFFF0 + 0x16 =
// 0x10006 is stored as 0x0006.
const TruncationCase kTruncationCases[] = {
    {"CarryIntoTheHighByte", 13, 0x12F0, 0 + 3, 0x1301},
    {"WrapsPastTheSegmentTop", 13, 0xFFF0, 0 + 3, 0x0001},
    {"StatusWrapsToo", 13, 0xFFF0, 0 + 8, 0x0006},
    {"MinusOne", 13, -1, 0 + 3, 0x0010},
    {"LargestInt", 13, INT_MAX, 1192 + 20, 0x0015},
    {"SmallestInt", 13, INT_MIN, 1138 + 5, 0x0000},
    {"HighBitsOfAQueueAddress", 9, 0x1FB00, 1192 + 1, 0xFB00},
};

class WordTruncation : public RuntimeLibrary,
                       public ::testing::WithParamInterface<TruncationCase> {};

TEST_P(WordTruncation, LowSixteenBits) {
    const TruncationCase& c = GetParam();
    MemoryMap map = MemoryMap::Defaults();
    // Overwrites one base through the reference that base() returns. The cases touch only bases 9
    // and 13, so BASE16 and BASE17 keep their default room and the build still returns 1226.
    map.base(c.base) = c.value;
    ASSERT_EQ(BuildWith(map), 1226);
    EXPECT_EQ(LibraryWord(c.at), c.word);
}

INSTANTIATE_TEST_SUITE_P(, WordTruncation, ::testing::ValuesIn(kTruncationCases),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
