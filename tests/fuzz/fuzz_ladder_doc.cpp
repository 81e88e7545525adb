// Feeds arbitrary bytes to the ladder document loader. A file is either refused (empty document,
// not compiled) or loaded; a loaded document must save, and what it saves must load again and
// save to the same bytes.
//
//   fuzz_ladder_doc -max_total_time=60 <corpus folder> ../tests/fuzz/seeds

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/ladder_app.h"
#include "model/ladder_doc.h"
#include "platform/host.h"

namespace {

class QuietHost : public Host {
public:
    int messageBox(const std::string&, const std::string&, MsgIcon, MsgButtons) override { return IDOK; }
    std::optional<std::string> chooseFileToOpen(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> chooseFileToSave(const FileDialogRequest&) override { return std::nullopt; }
    int runModal(Dialog&) override { return IDCANCEL; }
    void beep() override {}
};

QuietHost g_host;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    theApp.reset();
    theApp.host = &g_host;
    theApp.m_bLadderCompiled = 1;

    CKorvoLadderDoc doc;
    if (!doc.LoadDocumentBytes(std::span<const uint8_t>(data, size))) {
        if (doc.m_Diagram.PageCount() != 0 || theApp.m_bLadderCompiled != 0) std::abort();
        return 0;
    }
    const std::optional<std::vector<uint8_t>> saved = doc.SerializeToBytes();
    if (!saved) std::abort();

    CKorvoLadderDoc again;
    if (!again.LoadDocumentBytes(*saved)) std::abort();
    const std::optional<std::vector<uint8_t>> resaved = again.SerializeToBytes();
    if (!resaved || *resaved != *saved) std::abort();
    return 0;
}
