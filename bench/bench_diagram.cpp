// Building a full 200-page diagram, placing an element in every cell and deleting it: what an
// engineer waits for when a large program is opened, filled or closed.
#include <benchmark/benchmark.h>

#include "model/lad_diagram.h"

static void BM_FullDiagramBuildPlaceDelete(benchmark::State& state) {
    for (auto _ : state) {
        CLadDiagram diagram;
        for (int p = 1; p <= 200; ++p) diagram.InsertPage(p);
        for (int p = 1; p <= 200; ++p) {
            CLadPage* page = diagram.GetPage(p);
            for (int row = 0; row < 7; ++row)
                for (int column = 1; column <= 11; ++column) page->PlaceElement(16001, column, row);
        }
        benchmark::DoNotOptimize(diagram.PageCount());
        diagram.DeleteAllPages();
    }
}
BENCHMARK(BM_FullDiagramBuildPlaceDelete)->Unit(benchmark::kMillisecond);
