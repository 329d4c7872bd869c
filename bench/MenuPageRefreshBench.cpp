// One refresh of an IODD menu page (UpdateView and one offscreen paint of its list) for each role
// menu of the largest IODD file of the shared test data, every row's value held by the hub. The
// fast refresh after a request runs every 100 ms; the CPU time is printed beside it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "comm/serial/MemValSet.h"
#include "data/CDataMgr.h"
#include "iodd/IoddDocument.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/menu/CIoddDeviceList.h"

namespace {

constexpr double kFastRefreshMs = 100.0;
constexpr uint8_t kUnit = 1;
const char* const kRoleNames[] = {"Identification", "Parameter", "Observation", "Diagnosis"};

QApplication& Application() {
    static int argc = 1;
    static char name[] = "MenuPageRefreshBench";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    (void)offscreen;
    return app;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char pair[3];
    for (uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    return text;
}

// One reply line of "NAME=value" members, handed to the hub as the transport hands it over.
bool Deliver(CDataMgr& hub, const std::string& line) {
    std::vector<MemValSet> sets;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t comma = std::min(line.find(',', start), line.size());
        const std::string pair = line.substr(start, comma - start);
        const size_t equals = pair.find('=');
        if (equals == std::string::npos) return false;
        sets.emplace_back();
        sets.back().SetMemVal(pair.substr(0, equals), pair.substr(equals + 1));
        start = comma + 1;
    }
    return hub.ReceiveReply(sets.data(), static_cast<int>(sets.size()));
}

// A terminal and an IO-Link master whose port 0 talks IO-Link, with the device file on port 0.
struct HubStation {
    HubStation() {
        Deliver(hub, "CMD=2000,CNT=01,DATA=0007000000;01D3000D05");
        std::vector<uint8_t> settings(256, 0);
        settings[13] = 4;
        settings[15] = 2;
        settings[33] = 1;
        Deliver(hub, "CMD=3010,UNIT=01,LEN=FF,POS=00,RES=OK,DATA=" + Hex(settings));
        standard.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.1.xml");
        for (auto& document : documents) document = std::make_unique<IoddDocument>();
        for (size_t i = 0; i < documents.size(); ++i) pointers[i] = documents[i].get();
        const VariableCollection* variables = nullptr;
        const DatatypeMap* datatypes = nullptr;
        standard.GetVariableCollections(variables, datatypes);
        documents[0]->LinkStandardDefinitions(variables, datatypes, standard.GetTextCollection());
        documents[0]->Load(std::string(KSV_SHARED_DIR) +
                           "/iodd/devices/Balluff-BNI_IOL-727-S51-P012-20220211-IODD1.1.xml");
    }
    // A succeeded read reply for every variable of the menu.
    void HoldValues(const std::string& menuId) {
        for (const MenuVariableEntry& entry : documents[0]->GetMenuEntries(menuId)) {
            IsduItemInfo info;
            if (!documents[0]->GetVariableSize(entry.id, std::string(), info) || info.byteLength == 0) continue;
            std::vector<uint8_t> mail{'I', 'S', 0, 2, 0, 0, info.byteLength, 0};
            mail.resize(mail.size() + info.byteLength, 0x31);
            char tail[48];
            std::snprintf(tail, sizeof tail, ",INDEX=%04X,SUBINDEX=00", info.index);
            char head[64];
            std::snprintf(head, sizeof head, "CMD=E210,UNIT=01,LEN=%04X,DATA=", static_cast<unsigned>(mail.size()));
            Deliver(hub, head + Hex(mail) + tail);
        }
    }

    CDataMgr hub;
    IoddDocument standard;
    std::array<std::unique_ptr<IoddDocument>, 8> documents;
    std::array<IoddDocument*, 8> pointers{};
};

void BM_MenuPageRefresh(benchmark::State& state) {
    Application();
    HubStation station;
    const int role = static_cast<int>(state.range(0));
    std::string menuId;
    for (const RoleMenuEntry& entry : station.documents[0]->GetRoleMenus("SpecialistRoleMenuSet"))
        if (entry.kind == role) menuId = entry.menuId;
    QWidget host;
    host.resize(900, 700);
    CIoddDeviceList page(nullptr);
    page.SetIoddDocuments(station.pointers.data(), 8);
    page.SetDataIF(&station.hub);
    page.SetUnit(0xD3000D05, kUnit);
    page.SetPort(0);
    page.RegisterMenu(menuId);
    page.CreateWindow(&host);
    page.ShowMenu(menuId);
    page.Window()->setGeometry(host.rect());
    station.HoldValues(menuId);
    IoddDeviceCnfListClass* list = page.List();
    QImage image(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.UpdateView();
        list->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::string(kRoleNames[role]) + ", " + std::to_string(list->GetItemCount()) + " rows");
    state.counters["fast_refresh_ms"] = kFastRefreshMs;
}
BENCHMARK(BM_MenuPageRefresh)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
