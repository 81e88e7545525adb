#include <gtest/gtest.h>

#include <string>

#include "platform/text_codec.h"
#include "qt/qt_text_codec.h"

namespace {

struct CodecCase {
    const char* big5;
    const char* utf8;
};

class Big5Conversion : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Big5Conversion, BothWays) {
    const Big5Codec& codec = Big5Codec::shared();
    ASSERT_TRUE(codec.isBig5Available());
    EXPECT_EQ(codec.toUtf8(GetParam().big5), GetParam().utf8);
    EXPECT_EQ(codec.fromUtf8(GetParam().utf8), GetParam().big5);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Big5Conversion,
    ::testing::Values(CodecCase{"", ""}, CodecCase{"NOC 0-1", "NOC 0-1"},
                      CodecCase{"\xA1\x47", "\xEF\xBC\x9A"},                   // U+FF1A full-width colon
                      CodecCase{"\xA1\x41", "\xEF\xBC\x8C"},                   // U+FF0C full-width comma
                      CodecCase{"BIT\xA1\x47", "BIT\xEF\xBC\x9A"},             // "BIT："
                      CodecCase{"JSR(L1)\xA1\x41'RET' address error", "JSR(L1)\xEF\xBC\x8C'RET' address error"},
                      CodecCase{"\xA4\x40\xA4\x47\xA4\x54", "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89"}));  // 一二三

TEST(Big5Codec, ProgramConstantsAreTheFullWidthSigns) {
    const Big5Codec& codec = Big5Codec::shared();
    EXPECT_EQ(codec.toQString(cp950::fullwidthColon), QString(QChar(0xFF1A)));
    EXPECT_EQ(codec.toQString(cp950::ideographicComma), QString(QChar(0xFF0C)));
}

TEST(Big5Codec, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const Big5Codec& codec = Big5Codec::shared();
    EXPECT_EQ(codec.fromUtf8("a\xC3\xA4" "b"), "a?b");                // ä
    EXPECT_EQ(codec.fromUtf8("x\xF0\x9F\x98\x80y"), "x?y");            // an emoji, one character
}

TEST(Big5Codec, BrokenBytesNeverVanishSilently) {
    const Big5Codec& codec = Big5Codec::shared();
    // A lead byte cut off at the end, e.g. by a byte limit elsewhere, shows as a replacement.
    EXPECT_EQ(codec.toQString("AB\xA4"), QStringLiteral("AB\uFFFD"));
    EXPECT_EQ(codec.toQString("\xA4\x40\xA1"), QStringLiteral("\u4E00\uFFFD"));
    // Whatever the converter makes of bytes outside the code page, the text keeps its length.
    EXPECT_EQ(codec.toQString("\xFF").size(), 1);
    EXPECT_EQ(codec.toQString("\x80z").size(), 2);
}

TEST(Big5Codec, ConversionThroughTheInterface) {
    const TextCodec& codec = Big5Codec::shared();
    EXPECT_EQ(ToQString(codec, "\xA1\x47"), QString(QChar(0xFF1A)));
    EXPECT_EQ(FromQString(codec, QString(QChar(0xFF0C))), "\xA1\x41");
}

}  // namespace
