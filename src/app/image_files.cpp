/*
 * Moves ladder images between the m_byImageA buffer and files the user picks. Save Image passes
 * its checks in order, compiled, changed, assembled, and only then asks for a file name. Reading
 * works the other way round and touches the buffer last, after the size has been confirmed. A
 * cancelled chooser ends either path silently, while failures are shown in a message box.
 */
#include "app/image_files.h"

#include <filesystem>
#include <span>
#include <system_error>

#include "app/ladder_app.h"
#include "compiler/image_assembly.h"
#include "model/ladder_doc.h"
#include "platform/host.h"

namespace {
FileDialogRequest ImageFileRequest() {
    FileDialogRequest request;
    request.defaultExtension = "LDM";
    request.initialPath = "*.LDM";
    request.filters = {{imagemsg::kFilter, {"*.LDM", "*.ldm"}}};
    return request;
}

void ShowError(Host& host, const char* text) { host.messageBox(text, "Error Message", MsgIcon::Stop, MsgButtons::Ok); }
}  // namespace

void ImageFiles::OnSaveImage() {
    if (!theApp.host) return;
    Host& host = *theApp.host;
    if (!theApp.m_bLadderCompiled) return ShowError(host, imagemsg::kNotCompiled);
    // A ladder changed since it was marked compiled can still be saved, but only on an explicit
    // Yes.
    if (theApp.m_bLadderChanged &&
        host.messageBox(imagemsg::kChanged, "", MsgIcon::Question, MsgButtons::YesNo) != IDYES)
        return;
    // Assembly comes before the file chooser, so cancelling there does not undo what was assembled
    // into the buffer.
    const ImageAssembly result = AssembleImage(m_doc, m_byImageA);
    if (result != ImageAssembly::Done) return ShowError(host, ImageAssemblyMessage(result));
    WriteImageFile();
}

bool ImageFiles::WriteImageFile() {
    if (!theApp.host) return false;
    const auto path = theApp.host->chooseFileToSave(ImageFileRequest());
    if (!path) return false;
    if (!WriteFileAtomically(*path, m_byImageA)) {
        ShowError(*theApp.host, imagemsg::kCannotWrite);
        return false;
    }
    return true;
}

bool ImageFiles::ReadImageFile() {
    if (!theApp.host) return false;
    Host& host = *theApp.host;
    const auto path = host.chooseFileToOpen(ImageFileRequest());
    if (!path) return false;
    std::error_code ec;
    // The error_code overload reports a file system error as false instead of throwing, so an
    // unreadable path ends in the same message as a missing file.
    if (!std::filesystem::is_regular_file(*path, ec)) {
        ShowError(host, imagemsg::kFileNotExist);
        return false;
    }
    // Anything but a whole image would leave a mix of two images in the buffer.
    if (std::filesystem::file_size(*path, ec) != kImageSize || ec) {
        ShowError(host, imagemsg::kNotAnImage);
        return false;
    }
    const auto data = ReadWholeFile(*path);
    // The size is tested again on the bytes actually read, since the file can change between the
    // size query and the read.
    if (!data || data->size() != kImageSize) {
        ShowError(host, imagemsg::kNotAnImage);
        return false;
    }
    std::copy(data->begin(), data->end(), m_byImageA.begin());
    return true;
}
