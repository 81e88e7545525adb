#pragma once
// The 512-byte information header at the end of the memory image and the 68-byte ladder
// information record inside it. Both are packed and unpacked field by field, little-endian, so
// the byte layout never depends on the compiler's struct layout.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::size_t kImageHeaderSize = 512;
inline constexpr std::size_t kLadderInfoSize = 68;
inline constexpr int kHeaderPageEntries = 201;
inline constexpr int kHeaderMemoryMapWords = 17;  // BASE1-BASE17

// Texts are 8-bit characters without terminator, padded with zero bytes.
struct LadderInfo {
    char szVersion[4];
    char szCompileDate[8];   // month/day/year
    char szDownloadDate[8];  // year/month/day
    char szDownloadTime[8];  // hour:minute:second
    char szFileName[8];
    char szDescription[31];
    uint8_t byZero;  // always 0
};

struct ImageHeader {
    std::array<uint16_t, kHeaderPageEntries> wPageAddr;
    std::array<uint16_t, kHeaderMemoryMapWords> wMemoryMap;
    LadderInfo Info;
    uint16_t wDSCardMask;
    uint16_t wASCardMask;
    uint16_t wReserved;
    uint8_t byPageCount;
    uint8_t byChecksum;
};

// Byte offsets inside the header.
namespace headeroffset {
inline constexpr std::size_t kPageAddr = 0;
inline constexpr std::size_t kMemoryMap = 402;
inline constexpr std::size_t kInfo = 436;
inline constexpr std::size_t kDSCardMask = 504;
inline constexpr std::size_t kASCardMask = 506;
inline constexpr std::size_t kReserved = 508;
inline constexpr std::size_t kPageCount = 510;
inline constexpr std::size_t kChecksum = 511;
}  // namespace headeroffset

// The record of a new document: "Vx.x", "xx/xx/xx", "xx/xx/xx", "xx:xx:xx", zero name and
// description.
LadderInfo DefaultLadderInfo();
LadderInfo ZeroLadderInfo();

void PackLadderInfo(const LadderInfo& info, std::span<uint8_t, kLadderInfoSize> out);
LadderInfo UnpackLadderInfo(std::span<const uint8_t, kLadderInfoSize> in);
void PackImageHeader(const ImageHeader& header, std::span<uint8_t, kImageHeaderSize> out);
ImageHeader UnpackImageHeader(std::span<const uint8_t, kImageHeaderSize> in);

// A fixed-size text field as a string: its bytes up to the first zero byte, never past the end.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0') ++n;
    return std::string(field, n);
}
// Zero-fills the field, then copies the first min(length, N) bytes of text.
template <std::size_t N>
void SetFieldText(char (&field)[N], std::string_view text) {
    for (char& c : field) c = '\0';
    for (std::size_t i = 0; i < N && i < text.size(); ++i) field[i] = text[i];
}

// The header's name for a document title: its first 8 characters up to, and without, the first
// "." among them ("PUMPSTATION.LDD" -> "PUMPSTAT", "A.B.LDD" -> "A").
std::string TitleBaseName(std::string_view title);

// Date and time stamps of the record, "%02d/%02d/%02d" and "%02d:%02d:%02d", the year taken
// modulo 100. Exactly 8 bytes are copied, whatever the values.
void StampCompileDate(LadderInfo& info, int year, int month, int day);
void StampDownloadDateTime(LadderInfo& info, int year, int month, int day, int hour, int minute, int second);
