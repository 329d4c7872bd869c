// Time of one 200 ms refresh of the unit pictures of a full 18-unit station: the state of every
// LED read from the hub and its drawing onto a copy of the unit's cached picture.
// The hub writes its debug trace to standard error: run with 2>/dev/null.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>
#include <vector>

#include "DeliverReply.h"
#include "data/CDataMgr.h"
#include "data/units/UnitIdWord.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/units/widgets/CBitMapTmpDlg.h"

namespace {

// A terminal and 17 units of every kind, each word with its byte counts.
const uint32_t kStation[] = {
    0x07000000, 0x2B080100, 0x2C080200, 0x2C100002, 0x2D680400, 0x2D700004,
    0x2B180101, 0x51080400, 0x52080800, 0x51100004, 0x52100008, 0x51180202,
    0x6C000002, 0x6D000004, 0xD3000602, 0xD3000602, 0x2B100001, 0x2B280100,
};

class CBenchPage : public CBitMapTmpDlg {
public:
    explicit CBenchPage(CUItoDataIF* hub) : CBitMapTmpDlg(0, nullptr) { SetDataIF(hub); }
    bool IsOwnControl(QWidget*) override { return false; }
};

std::string Bytes(size_t count, const char* pair) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += pair;
    return text;
}

void LoadStation(CDataMgr& hub) {
    std::string order = "CMD=2000,CNT=01,DATA=";
    size_t inputs = 0;
    size_t outputs = 0;
    for (size_t unit = 0; unit < std::size(kStation); ++unit) {
        char record[24];
        std::snprintf(record, sizeof(record), "%s%02X%08X", unit == 0 ? "" : ";", static_cast<unsigned>(unit & 0xFF), kStation[unit]);
        order += record;
        uint16_t in = 0;
        uint16_t out = 0;
        GetUnitIoSize(UnitIdWord(kStation[unit]), in, out);
        inputs += in;
        outputs += out;
    }
    DeliverReply(hub, order);
    DeliverReply(hub, "CMD=1000,DATA=00");
    DeliverReply(hub, "CMD=6000,DATA=" + Bytes(outputs, "5A") + ",DATA2=" + Bytes(inputs, "C3"));
}

QApplication& Application() {
    static int argc = 1;
    static char name[] = "UnitLedRefreshBench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

void BM_StationPictureRefresh(benchmark::State& state) {
    Application();
    CDataMgr hub;
    LoadStation(hub);
    CBenchPage page(&hub);
    std::vector<QImage> pictures;
    for (const uint32_t code : kStation)
        pictures.push_back(CPictureProvider::Instance().Picture(page.DataCnv().GetPictureBitmapId(code)));
    for (auto _ : state) {
        for (size_t unit = 0; unit < std::size(kStation); ++unit) {
            if (pictures[unit].isNull()) continue;
            QImage picture = pictures[unit];
            QPainter painter(&picture);
            painter.setBrush(Qt::white);
            page.DrawUnitLeds(painter, picture.rect(), kStation[unit], static_cast<uint8_t>(unit));
            painter.end();
            benchmark::DoNotOptimize(picture.constBits());
        }
        page.AdvanceBlinkPhase();
    }
}
BENCHMARK(BM_StationPictureRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
