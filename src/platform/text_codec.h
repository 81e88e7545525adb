#pragma once
// The program keeps every text as 8-bit bytes in its code page (950, Big5, for the few Chinese
// texts; ASCII otherwise). Lengths are counted in bytes and upper-casing touches ASCII only.
// Only the desktop side turns bytes into Unicode, through a TextCodec.

#include <string>
#include <string_view>

class TextCodec {
public:
    virtual ~TextCodec() = default;
    virtual std::string toUtf8(std::string_view codePageBytes) const = 0;
    // Characters the code page cannot hold become '?'.
    virtual std::string fromUtf8(std::string_view utf8) const = 0;
};

std::string AsciiUpper(std::string_view text);
// Byte length of a text, the measure of every length limit.
inline std::size_t ByteLength(std::string_view text) { return text.size(); }
// The text cut to at most maxBytes without splitting a double-byte Big5 character.
std::string TruncateBytes(std::string_view text, std::size_t maxBytes);

// Literal code page 950 texts used by the program (written as bytes so no source encoding matters).
namespace cp950 {
inline constexpr std::string_view fullwidthColon = "\xA1\x47";  // "："
inline constexpr std::string_view ideographicComma = "\xA1\x41";  // "，"
}  // namespace cp950
