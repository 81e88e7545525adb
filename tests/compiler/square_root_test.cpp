// The square-root routine of the runtime library, run on the simulated card against an
// integer square root of our own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/ladder_app.h"
#include "compiler/runtime_library.h"
#include "support/simulated_card.h"

namespace {

constexpr uint16_t kRtfAt = 0x3000 + 886;  // BASE16 + its directory offset
constexpr uint16_t kRows = 0xFFC0;         // BASE13
constexpr uint16_t kBasesAt = 0x3F92;      // BASE1..BASE17 in the image header

// BASE1..BASE17 with the usual values, low byte first.
const std::vector<uint8_t> kDefaultBases = {
    0x3F, 0xFB, 0x00, 0x00, 0x3F, 0xFB, 0x00, 0x00, 0x70, 0x01, 0xB0, 0x01, 0xE0, 0x00, 0xE0, 0x00, 0x00,
    0xFB, 0x00, 0xF8, 0x00, 0xF9, 0x00, 0xFA, 0xC0, 0xFF, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x30, 0x00, 0x3E};

// Largest r with r * r <= n, by bisection on 64-bit integers.
uint32_t IntegerSqrt(uint64_t n) {
    uint64_t lo = 0, hi = 1u << 16;  // n < 2^32
    while (hi - lo > 1) {
        const uint64_t mid = (lo + hi) / 2;
        if (mid * mid <= n) lo = mid;
        else hi = mid;
    }
    return static_cast<uint32_t>(lo);
}

// The root of |v| rounded to nearest (no ties: r^2 + r + 1/4 is never an integer), 0 for the
// values the routine refuses.
uint16_t ExpectedRoot(int32_t v, bool powered) {
    const uint64_t a = v < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(v)) : static_cast<uint64_t>(v);
    if (!powered || a == 0 || a >= (1u << 30)) return 0;
    const uint32_t r = IntegerSqrt(a);
    return static_cast<uint16_t>(a - static_cast<uint64_t>(r) * r > r ? r + 1 : r);
}

class SquareRoot : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.reset();
        ASSERT_EQ(BuildRuntimeLibrary(), kRuntimeLibraryLength);
        std::vector<uint8_t> image(kCardImageSize, 0x90);
        std::copy(theApp.m_byLibrary.begin(), theApp.m_byLibrary.begin() + kRuntimeLibraryLength,
                  image.begin() + 0x3000);
        std::copy(kDefaultBases.begin(), kDefaultBases.end(), image.begin() + kBasesAt);
        ASSERT_TRUE(card.loadImage(image));
        for (int r = 0; r < 7; ++r) card.writeByte(static_cast<uint16_t>(kRows + r), static_cast<uint8_t>(0x10 + r));
        card.writeByte(kRows + 7, 0x77);
    }
    void TearDown() override { theApp.reset(); }

    // The root for v on row 3 (power byte `power`); fails the test on any fault of the run and
    // when a byte of the status area moved.
    uint16_t root(int32_t v, uint8_t power = 1) {
        card.writeByte(kRows + 3, power);
        CpuRegisters in;
        in.ax = static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFF);
        in.dx = static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16);
        in.si = 3;
        in.bx = 0x5A5A;
        const FragmentResult result = card.callNear(kRtfAt, in);
        EXPECT_TRUE(result.ok()) << "v = " << v << ": " << result.run.describe();
        for (int r = 0; r < 7; ++r) {
            if (r == 3) continue;
            EXPECT_EQ(card.readByte(static_cast<uint16_t>(kRows + r)), 0x10 + r) << "row " << r;
        }
        EXPECT_EQ(card.readByte(kRows + 3), power);
        EXPECT_EQ(card.readByte(kRows + 7), 0x77);
        return result.regs.bx;
    }

    SimulatedCard card;
};

TEST_F(SquareRoot, Edges) {
    struct Case {
        int32_t v;
        uint16_t root;
    };
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {2, 1},
        {3, 2},
        {-16, 4},
        {(1 << 30) - 1, 32768},  // 32767.99998...
        {-((1 << 30) - 1), 32768},
        {1 << 30, 0},
        {-(1 << 30), 0},
        {INT32_MIN, 0},
        {INT32_MAX, 0},
        {-1, 1},
        {6, 2},   // 2.449
        {7, 3},   // 2.645
        {12, 3},  // 3.464
        {13, 4},  // 3.605
        {0x3FFF0001, 32767},  // 32767^2
        {1073709056, 32767},  // 32767^2 + 32767: 32767.4999...
        {1073709057, 32768},  // one more: 32767.50001...
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root(c.v), c.root) << "v = " << c.v;
        EXPECT_EQ(ExpectedRoot(c.v, true), c.root) << "reference, v = " << c.v;
    }
}

TEST_F(SquareRoot, UnpoweredRowGivesZero) {
    for (int32_t v : {16, 1, -1000000, (1 << 30) - 1}) EXPECT_EQ(root(v, 0), 0) << "v = " << v;
    EXPECT_EQ(root(16, 0x80), 4);  // any nonzero power byte counts as powered
}

// Random values over the whole signed range, and values at and beside squares and at the
// rounding boundaries k^2 + k, in every magnitude.
TEST_F(SquareRoot, SweepAgainstAnIntegerSquareRoot) {
    std::vector<int32_t> values;
    std::mt19937 random(5840);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int32_t> inRange(-(1 << 30) + 1, (1 << 30) - 1);
    for (int i = 0; i < 1500; ++i) values.push_back(any(random));
    for (int i = 0; i < 1500; ++i) values.push_back(inRange(random));
    for (int64_t k = 1; k < 32768; k = k * 3 / 2 + 1) {
        for (int64_t base : {k * k, k * k + k}) {
            for (int64_t d = -1; d <= 1; ++d) {
                const int64_t v = base + d;
                if (v < (int64_t{1} << 31)) {
                    values.push_back(static_cast<int32_t>(v));
                    values.push_back(static_cast<int32_t>(-v));
                }
            }
        }
    }
    for (int shift = 0; shift < 31; ++shift) {
        values.push_back(static_cast<int32_t>(uint32_t{1} << shift));
        values.push_back(static_cast<int32_t>((uint32_t{1} << shift) - 1));
    }
    int wrong = 0;
    for (int32_t v : values) {
        const uint16_t got = root(v);
        if (got != ExpectedRoot(v, true) && ++wrong <= 10)
            ADD_FAILURE() << "v = " << v << ": " << got << ", expected " << ExpectedRoot(v, true);
    }
    EXPECT_EQ(wrong, 0);
}

// The bytes in the library are the listing of rtf.asm; nasm, when installed, checks that the
// source and the table still agree.
TEST_F(SquareRoot, TableHoldsTheAssembledSource) {
    if (std::system("command -v nasm >/dev/null 2>&1") != 0) GTEST_SKIP() << "nasm is not installed";
    const std::string source =
        (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "src/compiler/rtf.asm").string();
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "no source tree at " << source;
    const std::string output = testing::TempDir() + "rtf_" + std::to_string(::getpid()) + ".bin";
    ASSERT_EQ(std::system(("nasm -f bin -o '" + output + "' '" + source + "'").c_str()), 0);
    std::ifstream in(output, std::ios::binary);
    const std::vector<uint8_t> assembled{std::istreambuf_iterator<char>(in), {}};
    std::remove(output.c_str());
    ASSERT_EQ(assembled.size(), 128u);
    std::vector<uint8_t> library(theApp.m_byLibrary.begin() + 886, theApp.m_byLibrary.begin() + 886 + 128);
    // The source leaves the BASE13 word zero; the build patched it.
    EXPECT_EQ(library[1], 0xC0);
    EXPECT_EQ(library[2], 0xFF);
    library[1] = library[2] = 0;
    EXPECT_EQ(library, assembled);
}

}  // namespace
