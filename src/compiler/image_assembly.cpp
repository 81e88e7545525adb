/*
 * Builds the 16,384-byte image in the caller's buffer and does the checksum arithmetic for it.
 * AssembleImage checks the memory map first, copies code and library, stamps and packs the
 * document's header, then sets the final byte. That byte has to come last, since it depends on all
 * the others.
 */
#include "compiler/image_assembly.h"

#include <cstring>

#include "app/ladder_app.h"
#include "model/ladder_doc.h"
#include "platform/scheduler.h"

namespace {
unsigned SumOf(std::span<const uint8_t> bytes) {
    unsigned sum = 0;
    for (uint8_t b : bytes) sum += b;
    return sum;
}
}  // namespace

// The subtraction may wrap below zero, which the mask makes harmless: if the other bytes sum to
// 0x1234, 4 - 0x1234 masks to 0xD0, and 0x1234 + 0xD0 = 0x1304 ends in 04.
uint8_t BalancingByte(std::span<const uint8_t, 16384> image) {
    return static_cast<uint8_t>((kImageChecksum - SumOf(image.first(16383))) & 0xFF);
}

bool ImageChecksumValid(std::span<const uint8_t, 16384> image) { return (SumOf(image) & 0xFF) == kImageChecksum; }

const char* ImageAssemblyMessage(ImageAssembly result) {
    switch (result) {
        case ImageAssembly::HeaderNotAt3E00:
        case ImageAssembly::AreasDoNotFit:
            return "Ladder Compile error";
        case ImageAssembly::Done:
            break;
    }
    return "";
}

ImageAssembly AssembleImage(CKorvoLadderDoc& doc, std::span<uint8_t, 16384> target) {
    const MemoryMap& map = theApp.m_MemoryMap;
    const int mainCode = map.BASE16 - map.BASE15;
    const int library = map.BASE17 - map.BASE16;
    // Bases out of order would give negative lengths, which become huge memcpy counts once cast to
    // size_t.
    if (map.BASE15 > map.BASE16 || map.BASE16 > map.BASE17 || mainCode > 0x3E00 || library > kLibrarySize)
        return ImageAssembly::AreasDoNotFit;
    // The header must end exactly at the image's last byte.
    if (map.BASE17 != 0x3E00) return ImageAssembly::HeaderNotAt3E00;
    // With BASE17 fixed at 0x3E00 this forces BASE15 to 0, so code and library together fill
    // exactly the bytes below the header.
    if (map.BASE17 - map.BASE15 != 0x3E00) return ImageAssembly::AreasDoNotFit;

    std::memcpy(target.data(), theApp.m_byImage.data(), static_cast<std::size_t>(mainCode));
    std::memcpy(target.data() + mainCode, theApp.m_byLibrary.data(), static_cast<std::size_t>(library));

    doc.CopyMemoryMapToDocument();
    const LocalDateTime now = CurrentLocalTime();
    StampDownloadDateTime(doc.m_Info, now.year, now.month, now.day, now.hour, now.minute, now.second);
    doc.PackHeader();

    const int headerAt = map.BASE17 - map.BASE15;
    std::memcpy(target.data() + headerAt, doc.m_byHeader.data(), doc.m_byHeader.size());
    const uint8_t balance = BalancingByte(target);
    target[static_cast<std::size_t>(headerAt) + 511] = balance;
    doc.m_nChecksum = balance;
    // The stamped dates and checksum go into the document; a failed save says so itself.
    if (!doc.GetPathName().empty()) doc.SaveDocument(doc.GetPathName());
    return ImageAssembly::Done;
}
