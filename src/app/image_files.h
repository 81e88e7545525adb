#pragma once
// Image files (".LDM": the 16,384 image bytes and nothing else) and the Save Image command.

#include <array>
#include <cstdint>

#include "compiler/library_types.h"

class CKorvoLadderDoc;

class ImageFiles {
public:
    explicit ImageFiles(CKorvoLadderDoc& doc) : m_doc(doc) { m_byImageA.fill(0); }

    void OnSaveImage();
    // Asks for a file and writes the image buffer to it; false when cancelled or not written.
    bool WriteImageFile();
    // Asks for a file and reads it into the image buffer; false, with the buffer unchanged,
    // when cancelled, missing or not an image.
    bool ReadImageFile();

    // The source of Save Image, the target of file reads and uploads.
    std::array<uint8_t, kImageSize> m_byImageA;

private:
    CKorvoLadderDoc& m_doc;
};

namespace imagemsg {
inline constexpr const char* kNotCompiled = "Ladder not compile";
inline constexpr const char* kChanged = "Ladder has been changed.\rDo you want to save image?";
inline constexpr const char* kFileNotExist = "File not exist";
inline constexpr const char* kNotAnImage = "The file is not a ladder image: an image file holds exactly 16384 bytes.";
inline constexpr const char* kCannotWrite = "The image file could not be written.";
inline constexpr const char* kFilter = "Ladder Image Files ( *.LDM)";
}  // namespace imagemsg
