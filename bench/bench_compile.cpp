// Compiling and assembling the largest ladder whose code fits the main-code area: what an
// engineer waits for at Compile Ladder and at each Save Image or Download.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

#include <unistd.h>

#include "app/ladder_app.h"
#include "compiler/image_assembly.h"
#include "compiler/link_step.h"
#include "compiler/runtime_library.h"
#include "model/ladder_doc.h"

namespace {
// 200 pages; six rows start with a line from their rail and end in empty cells, and rows 0 and
// 1 meet in a junction: 58 bytes of code a page, 11,700 bytes with the stub, close to the
// 12,288 bytes of the main-code area.
void FillDocument(CKorvoLadderDoc& doc) {
    for (int p = 1; p <= 200; ++p) {
        doc.m_Diagram.InsertPage(p);
        CLadPage* page = doc.m_Diagram.GetPage(p);
        for (int row = 0; row < 6; ++row) page->PlaceElement(13205, 1, row);
        page->PlaceElement(13213, 2, 0);
        page->PlaceElement(13206, 2, 1);
    }
}
}  // namespace

static void BM_CompileAndAssembleFullLadder(benchmark::State& state) {
    theApp.reset();
    const auto dir = std::filesystem::temp_directory_path() / ("bench_compile_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    CKorvoLadderDoc doc;
    FillDocument(doc);
    doc.SetPathName((dir / "BENCH.LDD").string());
    std::array<uint8_t, 16384> image{};
    int codeEnd = 0;
    for (auto _ : state) {
        if (BuildRuntimeLibrary() < 0 || CompileDocument(doc) != 0) state.SkipWithError("compile failed");
        if (AssembleImage(doc, image) != ImageAssembly::Done) state.SkipWithError("assembly failed");
        codeEnd = theApp.m_PageCode[200].nStart + theApp.m_PageCode[200].nLength;
        benchmark::DoNotOptimize(image);
    }
    state.counters["code_bytes"] = codeEnd;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CompileAndAssembleFullLadder)->Unit(benchmark::kMillisecond);
