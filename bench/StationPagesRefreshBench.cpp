// CPU time of one refresh (UpdateView and one offscreen paint) of the unit configuration page in
// whole view and of the I/O monitor in each display mode, for the kit's full 18-unit station
// (tests/ui/kit/stations/station18.txt), beside the 200 ms refresh budget.
// The hub writes its debug trace to standard error: run with 2>/dev/null.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <fstream>
#include <string>
#include <vector>

#include "DeliverReply.h"
#include "data/CDataMgr.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/pages/CTabIOMntr.h"
#include "ui/pages/CTabPosi.h"

namespace {

constexpr double kRefreshBudgetMs = 200.0;

CDataMgr& Station() {
    static CDataMgr hub;
    static const bool loaded = [] {
        std::ifstream file(std::string(KSV_SOURCE_DIR) + "/tests/ui/kit/stations/station18.txt");
        std::string line;
        while (std::getline(file, line))
            if (!line.empty() && line[0] != '#') DeliverReply(hub, line);
        return true;
    }();
    (void)loaded;
    return hub;
}

QApplication& Application() {
    static int argc = 1;
    static char name[] = "StationPagesRefreshBench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

// The page's window is not shown, so UpdateView paints nothing itself; the one paint is the
// render into an image.
template <typename Page>
void Refresh(benchmark::State& state, Page& page) {
    QImage image(page.Window()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.UpdateView();
        page.Window()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["budget_ms"] = kRefreshBudgetMs;
}

void UnitConfigurationWholeView(benchmark::State& state) {
    Application();
    CTabPosi page(nullptr);
    page.SetDataIF(&Station());
    page.CreateWindow(nullptr);
    page.Button(CTabPosi::kZoomOutId)->click();
    Refresh(state, page);
    page.DestroyWindow();
}

void IoMonitor(benchmark::State& state) {
    Application();
    CTabIOMntr page(nullptr);
    page.SetDataIF(&Station());
    page.CreateWindow(nullptr);
    page.ModeBox()->setCurrentIndex(static_cast<int>(state.range(0)));
    page.ModeBox()->hidePopup();
    Refresh(state, page);
    page.DestroyWindow();
}

}  // namespace

BENCHMARK(UnitConfigurationWholeView)->Unit(benchmark::kMillisecond);
BENCHMARK(IoMonitor)->Arg(0)->Arg(1)->Arg(2)->ArgName("mode")->Unit(benchmark::kMillisecond);
