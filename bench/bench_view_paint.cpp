// Painting the whole view of a 1920 x 1080 window full of rungs: what every page turn, every
// placement and every resize costs the user.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "app/ladder_app.h"
#include "app/ladder_editor.h"
#include "qt/view_widget.h"

namespace {
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_view_paint";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Three pages whose rungs hold contacts, coils, branch lines and crossings, timers and a compare.
void FillDiagram(CKorvoLadderDoc& doc) {
    for (int p = 1; p <= 3; ++p) {
        doc.m_Diagram.InsertPage(p);
        CLadPage* page = doc.m_Diagram.GetPage(p);
        for (int row = 0; row < 7; ++row) {
            for (int column = 1; column <= 10; ++column)
                page->PlaceElement(column % 3 == 0 ? 13205 : (column % 3 == 1 ? 16001 : 16002), column, row);
            page->PlaceElement(16005, 11, row);
        }
        page->PlaceElement(13215, 4, 3);
        page->PlaceElement(16007, 6, 1);
        page->PlaceElement(16042, 2, 4);
    }
}
}  // namespace

static void BM_PaintFullHdView(benchmark::State& state) {
    App();
    theApp.reset();
    LadderEditor editor;
    FillDiagram(editor.doc);
    LadderViewWidget widget(editor.view);
    widget.resize(1920, 1080);
    editor.view.OnSize(1920, 1080);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        widget.paintView(painter, image.rect());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rungs"] = editor.view.m_nRowsPerScreen;
}
BENCHMARK(BM_PaintFullHdView)->Unit(benchmark::kMillisecond);
