/*
 * Runs a modal dialog that loads two image files into the caller's buffers and reports how they
 * compare. Clicks arrive in onNotify: a browse button fills in a path, while Compare reads the
 * edits, loads and checks both files, and only then looks for the first difference. A missing
 * file, a wrong size or a bad checksum ends the compare early. The path members and the edits are
 * kept in step by updateData, which has to run before the paths are used.
 */
#include "compiler/image_compare.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/ladder_app.h"
#include "compiler/image_assembly.h"
#include "model/ladder_doc.h"
#include "platform/host.h"

namespace {

constexpr std::size_t kImageBytes = 16384;

template <typename... Args>
std::string Format(const char* format, Args... args) {
    // Measures first: with a null buffer snprintf returns the length without the terminator, hence
    // the extra byte below and the resize that drops it again.
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

unsigned ByteSum(std::span<const uint8_t> bytes) {
    unsigned sum = 0;
    for (uint8_t b : bytes) sum = (sum + b) & 0xFF;
    return sum;
}

}  // namespace

DialogDef CImgcmp::Template() {
    using namespace ControlStyle;
    DialogDef d;
    d.resourceId = IDD_IMGCMP;
    d.caption = "Compare Image File";
    d.cx = 260;
    d.cy = 66;
    d.controls = {
        {kStaticId, ControlKind::Static, "Source #1 : ", 7, 11, 40, 8, AlignRight, {}, {}},
        {IDC_SOURCE1, ControlKind::Edit, "", 50, 9, 140, 12, 0, {}, {}},
        {IDC_BROWSE_SOURCE1, ControlKind::Button, ":", 193, 9, 12, 12, 0, {}, {}},
        {kStaticId, ControlKind::Static, "Source #2 : ", 7, 29, 40, 8, AlignRight, {}, {}},
        {IDC_SOURCE2, ControlKind::Edit, "", 50, 27, 140, 12, 0, {}, {}},
        {IDC_BROWSE_SOURCE2, ControlKind::Button, ":", 193, 27, 12, 12, 0, {}, {}},
        {IDC_COMPARE, ControlKind::Button, "Compare", 212, 8, 42, 14, DefaultButton, {}, {}},
        {IDCANCEL, ControlKind::Button, "Close", 212, 26, 42, 14, 0, {}, {}},
    };
    return d;
}

// The spans own nothing, so both buffers must outlive the dialog. They must also be distinct, or
// loading source 2 would overwrite source 1 and the image would be compared with itself.
CImgcmp::CImgcmp(ImageBuffer source1, ImageBuffer source2)
    : Dialog(Template()), m_pImage1(source1), m_pImage2(source2) {}

void CImgcmp::DoDataExchange(DataExchange& dx) {
    dx.text(IDC_SOURCE1, m_strSource1);
    dx.text(IDC_SOURCE2, m_strSource2);
}

bool CImgcmp::onNotify(int id, ControlNotification code) {
    if (code != ControlNotification::Clicked) return false;
    switch (id) {
        case IDC_BROWSE_SOURCE1: OnBrowseSource1(); return true;
        case IDC_BROWSE_SOURCE2: OnBrowseSource2(); return true;
        case IDC_COMPARE: OnCompare(); return true;
        // Enter presses Compare (the default button), never the framework's OK.
        case IDOK: OnCompare(); return true;
        default: return false;
    }
}

void CImgcmp::OnBrowseSource1() { browse(m_strSource1); }
void CImgcmp::OnBrowseSource2() { browse(m_strSource2); }

void CImgcmp::browse(std::string& path) {
    if (!host()) return;
    // What was typed into either edit is kept: the edits are read before they are refreshed.
    updateData(true);
    FileDialogRequest request;
    request.defaultExtension = "LDM";
    request.initialPath = "*.LDM";
    request.filters = {{"Ladder Image Files ( *.LDM)", {"*.LDM", "*.ldm"}}};
    if (const auto chosen = host()->chooseFileToOpen(request)) path = *chosen;
    // path refers to one of the exchanged strings, so this shows the chosen file in its edit;
    // without a choice the typed text stays.
    updateData(false);
}

void CImgcmp::showError(const std::string& text) {
    if (host()) host()->messageBox(text, imgcmpmsg::kCaption, MsgIcon::Stop, MsgButtons::Ok);
}

bool CImgcmp::loadImage(const std::string& path, ImageBuffer buffer) {
    std::error_code ec;
    // The error_code overload returns false on failure instead of throwing, so a path that cannot
    // be examined gets the same message as a missing file, and so does a directory.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        showError(imgcmpmsg::kFileNotExist);
        return false;
    }
    // Part of an image, or more than one, would be compared as if it were one.
    const auto data = std::filesystem::file_size(path, ec) == kImageBytes && !ec ? ReadWholeFile(path) : std::nullopt;
    // The size is checked again on the data actually read, because the file can change after
    // file_size and the copy below has room for exactly 16384 bytes.
    if (!data || data->size() != kImageBytes) {
        showError(Format(imgcmpmsg::kWrongSize, path.c_str()));
        return false;
    }
    // The buffer is overwritten before the checksum test, so a file with a bad sum still replaces
    // the former contents.
    std::copy(data->begin(), data->end(), buffer.begin());
    const unsigned sum = ByteSum(buffer);
    if (sum != static_cast<unsigned>(kImageChecksum)) {
        if (host())
            host()->messageBox(Format(imgcmpmsg::kChecksum, path.c_str(), sum), imgcmpmsg::kCaption, MsgIcon::None,
                               MsgButtons::Ok);
        return false;
    }
    return true;
}

bool CImgcmp::LoadImages() {
    updateData(true);
    return loadImage(m_strSource1, m_pImage1) && loadImage(m_strSource2, m_pImage2);
}

void CImgcmp::OnCompare() {
    if (!LoadImages()) return;
    const int i = FirstDifference(m_pImage1, m_pImage2);
    // Equal images give 16384, which also lies above kDescriptionOnlyFrom, so equality must be
    // tested first. A first difference at 0x3FB4 means no match, one at 0x3FB5 description only.
    const char* format = i == static_cast<int>(kImageBytes) ? imgcmpmsg::kMatch
                         : i >= kDescriptionOnlyFrom       ? imgcmpmsg::kDescriptionOnly
                                                            : imgcmpmsg::kNoMatch;
    if (host())
        host()->messageBox(Format(format, static_cast<unsigned>(i)), imgcmpmsg::kResultCaption, MsgIcon::None,
                           MsgButtons::Ok);
}

int FirstDifference(std::span<const uint8_t, 16384> a, std::span<const uint8_t, 16384> b) {
    for (std::size_t i = 0; i < kImageBytes; ++i)
        if (a[i] != b[i]) return static_cast<int>(i);
    return static_cast<int>(kImageBytes);
}

void RunImageCompare(std::span<uint8_t, 16384> imageA, std::span<uint8_t, 16384> imageB) {
    if (!theApp.host) return;
    CImgcmp dialog(imageA, imageB);
    dialog.DoModal(*theApp.host);
}
