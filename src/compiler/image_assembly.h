#pragma once
// The 16,384-byte memory image as it leaves the program (Save Image, Download): main code,
// runtime library, a freshly packed information header with the download stamps, and the last
// byte balancing the byte sum to 4.

#include <cstdint>
#include <span>

class CKorvoLadderDoc;

enum class ImageAssembly {
    Done,
    HeaderNotAt3E00,   // "Ladder Compile error"
    AreasDoNotFit,     // the memory map's areas do not fit the buffers
};

inline constexpr int kImageChecksum = 4;

// Fills target from the compile products and the document, stamps the download date and time
// and saves the document (its result does not change the outcome). Nothing is copied when the
// memory map is refused.
ImageAssembly AssembleImage(CKorvoLadderDoc& doc, std::span<uint8_t, 16384> target);
// The message for a refused assembly.
const char* ImageAssemblyMessage(ImageAssembly result);

// The byte that makes the sum of all 16,384 bytes 4, given the other 16,383 (the last is ignored).
uint8_t BalancingByte(std::span<const uint8_t, 16384> image);
// True when the image's bytes sum to 4 modulo 256.
bool ImageChecksumValid(std::span<const uint8_t, 16384> image);
