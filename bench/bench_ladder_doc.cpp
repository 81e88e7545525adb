// Saving and opening the largest ladder a document can hold (200 pages of 7 rungs of 13 cells,
// 18,200 cells) in memory: the archive and the trailer, without the disk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/ladder_app.h"
#include "model/element_kinds.h"
#include "model/ladder_doc.h"

namespace {

// Kinds whose records round-trip, spread over the element columns so every rung is full.
constexpr int kKinds[] = {13203, 13205, 13206, 13207, 13209, 13210, 13211, 13212, 13213, 13214,
                          13215, 13200, 16015, 16016, 16019, 16020};

void FillFullDocument(CKorvoLadderDoc& doc) {
    for (int p = 1; p <= 200; ++p) {
        doc.m_Diagram.InsertPage(p);
        CLadPage* page = doc.m_Diagram.GetPage(p);
        for (int row = 0; row < 7; ++row)
            for (int column = 1; column <= 11; ++column)
                page->GetRung(row)->ReplaceCell(column, kKinds[(p + row * 11 + column) % std::size(kKinds)]);
    }
}

void BM_SaveFullDocument(benchmark::State& state) {
    theApp.reset();
    CKorvoLadderDoc doc;
    FillFullDocument(doc);
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = doc.SerializeToBytes();
        size = bytes ? bytes->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_SaveFullDocument)->Unit(benchmark::kMillisecond);

void BM_LoadFullDocument(benchmark::State& state) {
    theApp.reset();
    std::vector<uint8_t> bytes;
    {
        CKorvoLadderDoc doc;
        FillFullDocument(doc);
        bytes = doc.SerializeToBytes().value_or(std::vector<uint8_t>{});
    }
    CKorvoLadderDoc doc;
    for (auto _ : state) {
        if (!doc.SerializeFromBytes(bytes)) state.SkipWithError("the document did not load");
        benchmark::DoNotOptimize(doc.m_Diagram.PageCount());
    }
    state.counters["cells"] = 200.0 * 7 * 13;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadFullDocument)->Unit(benchmark::kMillisecond);

}  // namespace
