// One full repaint of a 256-row settings list and of a 32-row byte list, offscreen. Every mouse
// move over a settings list repaints it, so a repaint is compared with a 16 ms frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <vector>

#include "ui/framework/lists/CListBinary.h"
#include "ui/framework/lists/CSetList.h"

namespace {

// Reported as a counter only: no code compares it with the measured time, and a slower repaint
// does not fail the run.
constexpr double kFrameMs = 16.0;

// QApplication keeps references to argc and argv, so they are static like the application itself.
// The statics initialize in order, which sets the platform variable before the constructor reads
// it. Later calls return the same instance.
QApplication& Application() {
    static int argc = 1;
    static char name[] = "ListRepaintBench";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    (void)offscreen;
    return app;
}

// The time column is one repaint; the frame it must fit beside it.
void Report(benchmark::State& state) { state.counters["frame_ms"] = kFrameMs; }

void BM_SettingsListRepaint256Rows(benchmark::State& state) {
    Application();
    constexpr int kRows = 256;
    CSetList list;
    // 256 rows of 20 pixels take 5120 of the 5160 pixels, so no row is left out of the paint by
    // scrolling.
    list.resize(800, kRows * 20 + 40);
    const std::vector<ListColumnDef> columns{{0.09, QStringLiteral("NO.")},
                                             {0.1, QStringLiteral("CH")},
                                             {0.37, QStringLiteral("Label")},
                                             {0.2, QStringLiteral("Current value")},
                                             {0.2, QStringLiteral("Set value")}};
    list.SetupColumns(columns.data(), 5);
    list.SetRowHeight(20);
    list.InitTable(kRows);
    for (int row = 0; row < kRows; ++row) {
        // Rows 0, 16, 32 and so on get a different attribute, 16 of the 256, and the number in
        // column 0 restarts there.
        list.SetRowAttr(row % 16 == 0 ? 0x100 : 0x1, row);
        list.SetCellText(row, 0, QString::number(row % 16));
        list.SetCellText(row, 2, QStringLiteral("Input filter time of the channel"));
        list.SetCellText(row, 3, QStringLiteral("10 ms"));
        // Every fifth row holds a set value that differs from its current value, 52 rows in all.
        list.SetCellText(row, 4, row % 5 == 0 ? QStringLiteral("20 ms") : QStringLiteral("10 ms"));
    }
    QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // render() paints synchronously into the image, so no event loop is needed and no update
        // is merged or skipped.
        list.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    Report(state);
}
BENCHMARK(BM_SettingsListRepaint256Rows)->Unit(benchmark::kMillisecond);

void BM_ByteListRepaint32Rows(benchmark::State& state) {
    Application();
    CListBinary list;
    list.SetRowCount(32);
    // Height for 33 rows of 20 pixels, one more than the 32 data rows, plus 4.
    list.resize(19 * 30, 33 * 20 + 4);
    list.InitLayout(0, QStringLiteral("Input"));
    list.FitColumnsToWidth();
    list.SetRowHeight(20);
    // 512 bytes over 32 rows make 16 a row; the values start again from 0 at byte 256.
    std::vector<uint8_t> bytes(512);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    list.SetData(bytes.data(), static_cast<int>(bytes.size()));
    list.SetMarkedRange(14, 40);
    // 300 is less than the 512 bytes supplied and ends inside a row: 18 * 16 + 12.
    list.SetValidCount(300);
    QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        list.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    Report(state);
}
BENCHMARK(BM_ByteListRepaint32Rows)->Unit(benchmark::kMillisecond);

}  // namespace
