#include <gtest/gtest.h>

#include <string>

#include "platform/profile.h"
#include "platform/text_codec.h"

namespace {

TEST(MemoryProfile, ValuesBySectionAndKey) {
    MemoryProfile profile;
    EXPECT_FALSE(profile.contains("Settings", "Port"));
    EXPECT_EQ(profile.readInt("Settings", "Port", 3), 3);
    EXPECT_EQ(profile.readString("Settings", "Port", "COM1"), "COM1");

    profile.writeInt("Settings", "Port", -12);
    profile.writeString("Other", "Port", "COM7");
    EXPECT_TRUE(profile.contains("Settings", "Port"));
    EXPECT_EQ(profile.readInt("Settings", "Port", 0), -12);
    EXPECT_EQ(profile.readString("Settings", "Port", ""), "-12");
    EXPECT_EQ(profile.readString("Other", "Port", ""), "COM7");
    EXPECT_FALSE(profile.contains("Settings", "port"));  // keys are exact

    profile.writeString("Settings", "Port", "\xA4\x40 COM2");  // bytes are kept as they are
    EXPECT_EQ(profile.readString("Settings", "Port", ""), "\xA4\x40 COM2");
}

TEST(MemoryProfile, NonNumericTextReadsAsTheDefault) {
    MemoryProfile profile;
    for (const char* text : {"", "12abc", "abc", " 5", "99999999999"}) {
        profile.writeString("S", "K", text);
        EXPECT_EQ(profile.readInt("S", "K", 42), 42) << '"' << text << '"';
    }
    profile.writeString("S", "K", "2147483647");
    EXPECT_EQ(profile.readInt("S", "K", 0), 2147483647);
}

TEST(AsciiUpper, ChangesAsciiLettersOnly) {
    EXPECT_EQ(AsciiUpper("lbl1 Vx.x"), "LBL1 VX.X");
    EXPECT_EQ(AsciiUpper("fb3f"), "FB3F");
    EXPECT_EQ(AsciiUpper(""), "");
    // Bytes above 0x7F are code page bytes, not letters.
    EXPECT_EQ(AsciiUpper("\xE4\xF6\xA1\x47z"), "\xE4\xF6\xA1\x47Z");
    EXPECT_EQ(AsciiUpper("`az{@"), "`AZ{@");
}

struct TruncateCase {
    const char* text;
    std::size_t maxBytes;
    const char* expected;
};

class TruncateBytesTest : public ::testing::TestWithParam<TruncateCase> {};

TEST_P(TruncateBytesTest, NeverSplitsADoubleByteCharacter) {
    const TruncateCase& c = GetParam();
    EXPECT_EQ(TruncateBytes(c.text, c.maxBytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TruncateBytesTest,
    ::testing::Values(TruncateCase{"ABCDEF", 4, "ABCD"}, TruncateCase{"ABC", 10, "ABC"}, TruncateCase{"ABC", 0, ""},
                      TruncateCase{"", 3, ""},
                      // "BIT：" is 5 bytes; 4 would cut the colon in half.
                      TruncateCase{"BIT\xA1\x47", 5, "BIT\xA1\x47"}, TruncateCase{"BIT\xA1\x47", 4, "BIT"},
                      // A trail byte in the ASCII range ('@') still belongs to its lead byte.
                      TruncateCase{"\xA4\x40\xA4\x40", 3, "\xA4\x40"},
                      // Trail bytes that could be lead bytes: pairs are counted from the start.
                      TruncateCase{"X\xA4\xA1\xA4\xA1", 4, "X\xA4\xA1"},
                      TruncateCase{"\xA4\xA1\xA4\xA1", 3, "\xA4\xA1"},
                      // A lone lead byte at the very end is kept as one byte.
                      TruncateCase{"AB\xA4", 3, "AB\xA4"}, TruncateCase{"JSR(A)\xA1\x41'RET'", 7, "JSR(A)"},
                      TruncateCase{"JSR(A)\xA1\x41'RET'", 8, "JSR(A)\xA1\x41"}));

TEST(ByteLength, CountsBytesNotCharacters) {
    EXPECT_EQ(ByteLength("Index\xA1\x47"), 7u);
    EXPECT_EQ(ByteLength(cp950::fullwidthColon), 2u);
    EXPECT_EQ(ByteLength(cp950::ideographicComma), 2u);
}

}  // namespace
