#pragma once
// The Compare Image dialog: two image files, each checked against the balancing rule, compared
// byte by byte. The result tells images that differ in their code from images that differ only
// in the descriptive tail of the information header.

#include <cstdint>
#include <span>
#include <string>

#include "platform/dialog.h"

inline constexpr int IDD_IMGCMP = 101;
inline constexpr int IDC_SOURCE1 = 1043;
inline constexpr int IDC_SOURCE2 = 1044;
inline constexpr int IDC_COMPARE = 1045;
inline constexpr int IDC_BROWSE_SOURCE1 = 1046;
inline constexpr int IDC_BROWSE_SOURCE2 = 1047;

// A first difference at or after this image offset lies past the page table, the memory map and
// the version's first character: the code agrees.
inline constexpr int kDescriptionOnlyFrom = 0x3FB5;

namespace imgcmpmsg {
inline constexpr const char* kCaption = "Error message";
inline constexpr const char* kFileNotExist = "File not exist";
inline constexpr const char* kChecksum = "%s: image file check sum error.\nCheckSum = 0x%XH";
inline constexpr const char* kWrongSize = "%s: not a ladder image file; an image file holds exactly 16384 bytes.";
inline constexpr const char* kResultCaption = "Complete";
inline constexpr const char* kMatch = "File match\nReturn Value = %4X";
inline constexpr const char* kDescriptionOnly =
    "Program Code match \nbut description not maatch\ncan running properly \nReturn Value = %4X";
inline constexpr const char* kNoMatch = "Not match \nReturn Value = %4X";
}  // namespace imgcmpmsg

class CImgcmp : public Dialog {
public:
    using ImageBuffer = std::span<uint8_t, 16384>;

    // The compare reads the two files into the caller's buffers.
    CImgcmp(ImageBuffer source1, ImageBuffer source2);

    std::string m_strSource1;
    std::string m_strSource2;

    void DoDataExchange(DataExchange& dx) override;
    bool onNotify(int id, ControlNotification code) override;

    void OnBrowseSource1();
    void OnBrowseSource2();
    void OnCompare();
    // Reads and checks both files; false after the first one that fails, its message shown.
    bool LoadImages();

    static DialogDef Template();

private:
    void browse(std::string& path);
    bool loadImage(const std::string& path, ImageBuffer buffer);
    void showError(const std::string& text);

    ImageBuffer m_pImage1;
    ImageBuffer m_pImage2;
};

// Index of the first byte where the images differ; 16384 when they are equal.
int FirstDifference(std::span<const uint8_t, 16384> a, std::span<const uint8_t, 16384> b);

// The body of the view's Compare Image command: the dialog, modal, on the view's two image
// buffers (source 1 into imageA, source 2 into imageB). Nothing without a host.
void RunImageCompare(std::span<uint8_t, 16384> imageA, std::span<uint8_t, 16384> imageB);
