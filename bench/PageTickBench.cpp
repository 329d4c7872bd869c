// Thread CPU of one 200 ms refresh tick of each kind of page while nothing changed: the page is
// shown (offscreen), its refresh timer fires as the clock fires it, and the paints the tick asks
// for are made within the tick. The station's values stay as they are, so that a tick's cost is
// what the page spends on finding that nothing changed.
// The hub writes its debug trace to standard error: run with 2>/dev/null.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "DeliverReply.h"
#include "PathTiming.h"
#include "data/CDataMgr.h"
#include "iolink/DerivedIodd.h"
#include "iolink/IolinkStation.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/CTimerTable.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/device/DeviceProcessDataDlg.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CTempUserFolder.h"
#include "ui/pages/CSetUnitDlg.h"
#include "ui/pages/CTabIOMntr.h"
#include "ui/pages/CTabPosi.h"

namespace {

// Five refreshes a second of one page at this cost take 0.05 % of one core: a page is a small
// part of the idle program's budget of 1 %.
constexpr double kGoalMicros = 100.0;
constexpr int kSettleTicks = 5;
// Unit NO.03 of the station: a four-channel analog input unit with its settings.
constexpr uint8_t kAnalogUnit = 3;
constexpr uint32_t kAnalogUnitWord = 0x52080800;
constexpr int kLongPageRows = 400;

// The kit's full station of 18 units in the program's own hub.
CDataMgr& Station18() {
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

// One tick as the clock gives it, and the paints it asked for.
void Tick(CTmplDlg& page) {
    page.Timers().Fire(CDlgTmpTab::kRefreshTimer);
    QCoreApplication::sendPostedEvents();
}

// change, when given, runs before each tick and out of its time.
void MeasureTicks(benchmark::State& state, CTmplDlg& page, const std::function<void()>& change = {}) {
    page.Window()->show();
    for (int i = 0; i < kSettleTicks; ++i) {
        QApplication::processEvents();
        Tick(page);
    }
    PathTiming timing;
    for (auto _ : state) {
        if (change) change();
        const double start = PathTiming::ThreadCpuMicros();
        Tick(page);
        timing.AddFigure(PathTiming::ThreadCpuMicros() - start);
    }
    timing.SetReference(kGoalMicros);
    timing.Report(state, 1.0, false);
    page.Window()->hide();
}

void BM_UnitConfigurationTick18Units(benchmark::State& state) {
    CTabPosi page(nullptr);
    page.SetDataIF(&Station18());
    page.CreateWindow(nullptr);
    page.Window()->resize(900, 600);
    MeasureTicks(state, page);
}
BENCHMARK(BM_UnitConfigurationTick18Units)->Unit(benchmark::kMicrosecond);

void BM_IoMonitorTick(benchmark::State& state) {
    CTabIOMntr page(nullptr);
    page.SetDataIF(&Station18());
    page.CreateWindow(nullptr);
    page.Window()->resize(900, 600);
    MeasureTicks(state, page);
}
BENCHMARK(BM_IoMonitorTick)->Unit(benchmark::kMicrosecond);

void BM_UnitSettingsListTick(benchmark::State& state) {
    CSetUnitDlg page;
    CDataMgr& hub = Station18();
    page.SetDataIF(&hub);
    page.CreateWindow(nullptr);
    page.Window()->resize(760, 560);
    page.SetUnit(kAnalogUnitWord, kAnalogUnit);
    page.NotifyState(0, 1);
    MeasureTicks(state, page);
}
BENCHMARK(BM_UnitSettingsListTick)->Unit(benchmark::kMicrosecond);

// Example 09 with a Parameter page of 400 one-byte variables, each read once. The IO-Link pages
// read the kit's station through the program's own hub, not through the kit's recording one.
struct LongMenuPage {
    // False, with the reason, when the page cannot be made.
    bool Open(benchmark::State& state) {
        std::string variables;
        std::string rows;
        for (int i = 0; i < kLongPageRows; ++i) {
            const std::string id = "V_Long" + std::to_string(i);
            variables += "<Variable id=\"" + id + "\" index=\"" + std::to_string(kFirstIndex + i) +
                         "\" accessRights=\"rw\"><Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/>"
                         "<Name textId=\"TN_V_X_ParamBool\"/></Variable>";
            rows += "<VariableRef variableId=\"" + id + "\"/>";
        }
        const std::string path =
            derived.Make(Example09(), "long.xml",
                         {{"</VariableCollection>", variables + "</VariableCollection>"},
                          {"<Menu id=\"M_MSR_Param\">", "<Menu id=\"M_MSR_Param\">" + rows + "</Menu>", "</Menu>"}});
        if (path.empty() || !station.LoadDevice(0, path)) {
            state.SkipWithError("the derived IODD file did not load");
            return false;
        }
        host.resize(900, 600);
        page.SetIoddDocuments(station.Documents(), 8);
        page.SetDataIF(&station.hub.Model());
        page.SetUnit(IolinkStation::kUnitWord, IolinkStation::kUnit);
        page.SetPort(0);
        page.RegisterMenu("M_MSR_Param");
        page.CreateWindow(&host);
        page.ShowMenu("M_MSR_Param");
        page.Window()->setGeometry(host.rect());
        host.show();
        page.NotifyState(0, 1);
        for (int i = 0; i < kLongPageRows; ++i)
            station.ReplyRead(0, static_cast<uint16_t>(kFirstIndex + i), {static_cast<uint8_t>(i)});
        if (page.List()->GetItemCount() != kLongPageRows) {
            state.SkipWithError("the page does not show 400 rows");
            return false;
        }
        return true;
    }

    static constexpr int kFirstIndex = 1000;
    DerivedIodd derived;
    IolinkStation station;
    QWidget host;
    CIoddDeviceList page{nullptr};
};

void BM_IoLinkMenuPageTick400Rows(benchmark::State& state) {
    LongMenuPage long400;
    if (long400.Open(state)) MeasureTicks(state, long400.page);
}
BENCHMARK(BM_IoLinkMenuPageTick400Rows)->Unit(benchmark::kMicrosecond);

// Before each tick the device answers a read of one row with a new value.
void BM_IoLinkMenuPageTick400RowsOneChanged(benchmark::State& state) {
    LongMenuPage long400;
    if (!long400.Open(state)) return;
    uint8_t value = 0;
    MeasureTicks(state, long400.page, [&long400, &value] {
        ++value;
        long400.station.ReplyRead(0, static_cast<uint16_t>(LongMenuPage::kFirstIndex + value % kLongPageRows), {value});
    });
}
BENCHMARK(BM_IoLinkMenuPageTick400RowsOneChanged)->Unit(benchmark::kMicrosecond);

void BM_ProcessDataPageTick(benchmark::State& state) {
    IolinkStation station;
    if (!station.LoadDevice(
            0, SharedIodd("community-examples/IO-Link-17-ComplexProcessDataDevice-20211215-IODD1.1.xml"))) {
        state.SkipWithError("the IODD file did not load");
        return;
    }
    QWidget host;
    host.resize(600, 400);
    DeviceProcessDataDlg page(nullptr);
    page.SetIoddDocuments(station.Documents(), 8);
    page.SetDataIF(&station.hub.Model());
    page.SetUnit(IolinkStation::kUnitWord, IolinkStation::kUnit);
    page.SetPort(0);
    page.CreateWindow(&host);
    page.Window()->setGeometry(host.rect());
    host.show();
    MeasureTicks(state, page);
}
BENCHMARK(BM_ProcessDataPageTick)->Unit(benchmark::kMicrosecond);

// The master's sub-window over the kit's master: ports 0 and 3 with their devices' files in the
// store and loaded, their vendor and product names answered; port 2's device has no file.
void BM_IoLinkMasterPortListTick(benchmark::State& state) {
    CTempUserFolder user;
    const std::filesystem::path store = user.UserFolder() + "iodd_ksvtools";
    std::filesystem::create_directories(store);
    const std::string sensor = SharedIodd("devices/ifm-000317-20170707-IODD1.0.1.xml");
    IolinkStation station;
    for (const auto& [port, path] : {std::pair<uint8_t, std::string>{0, Example09()}, {3, sensor}}) {
        std::filesystem::copy_file(path, store / std::filesystem::path(path).filename());
        if (!station.LoadDevice(port, path)) {
            state.SkipWithError("the IODD file did not load");
            return;
        }
        // The names' ISDU indexes and texts.
        for (const auto& [name, index, text] :
             {std::tuple<const char*, uint16_t, std::string>{"V_VendorName", 16, "Vendor"},
              {"V_ProductName", 18, "Product"}}) {
            station.Register(port, name);
            station.ReplyRead(port, index, std::vector<uint8_t>(text.begin(), text.end()));
        }
    }
    IolinkDeviceSubDlg page(nullptr);
    page.SetIoddDocuments(station.Documents(), 8);
    page.SetDataIF(&station.hub.Model());
    page.SetUnit(IolinkStation::kUnitWord, IolinkStation::kUnit);
    page.CreateWindow(nullptr);
    page.NotifyState(0, 1);
    page.Window()->resize(600, 560);
    MeasureTicks(state, page);
}
BENCHMARK(BM_IoLinkMasterPortListTick)->Unit(benchmark::kMicrosecond);

}  // namespace

// The application lives in main's frame: one held in a function's static would be destroyed after
// Qt's thread storage at exit, together with the pages' windows it still owns.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CTimerTable::PauseClock(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
