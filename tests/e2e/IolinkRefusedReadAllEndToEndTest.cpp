#include <QTest>
#include <string>
#include <tuple>

#include "DeviceWindowOverStation.h"
#include "RefusingRoad.h"
#include "sim/LiveSwitches.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WaitUntil.h"

namespace {

const RefusingRoad kRoads[] = {
    kUsbRefusing,
    kWebRefusing,
    {"WebHttp400", ComMode::Http, "fail E210 http400"},
};

// A device whose Parameter page asks for its rows in one way or another, on a station that holds
// its values.
struct ReadDevice {
    const char* construct;
    const char* file;
    const char* station;
};

void PrintTo(const ReadDevice& device, std::ostream* out) { *out << device.construct; }

const ReadDevice kDevices[] = {
    {"PlainVariables", "community-examples/IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml",
     "iolink-values.json"},
    // Item rows of a record (0x41) and element rows of an array (0x40) the device sends only whole,
    // which ask for subindex 0, and those of records (0x43, 0x44) and an array (0x42) each asked
    // by its own subindex.
    {"RecordItemsAndArrayElements",
     "community-examples/IO-Link-10-AllComplexDatatypesDevice-20211215-IODD1.1.xml", "iolink-records.json"},
};

using RefusedCase = std::tuple<RefusingRoad, ReadDevice>;

// The device's Parameter page shown over the road.
class RefusedReadAllEndToEnd : public DeviceWindowOverStation,
                               public testing::WithParamInterface<RefusedCase> {
protected:
    void SetUp() override {
        DeviceWindowOverStation::SetUp();
        const auto& [road, device] = GetParam();
        m_road = road.road;
        Open(std::string(KSV_SHARED_DIR) + "/iodd/" + device.file, device.station);
        OpenMenu(kParameterRole);
        ksvsim::LiveSwitches switches(m_station.get(), m_webStation.get());
        ASSERT_EQ(switches.Apply(road.fault), "ok");
    }
    int Sending() { return static_cast<int>(Column(kStatus).count(QStringLiteral("Sending"))); }
    // Read all, the station's answers taken and shown; the page's time-out is never fired.
    void ReadAllRefused() {
        UserClick(menu().GetDlgItem(CIoddDeviceList::kReadAllButton));
        const QStringList sentRows = Column(kStatus);
        ASSERT_GT(Sending(), 1);
        Answer();
        const QStringList statuses = Column(kStatus);
        for (int row = 0; row < statuses.size(); ++row) {
            if (sentRows[row] != QStringLiteral("Sending")) continue;
            EXPECT_EQ(statuses[row].toStdString(), "Error") << list().GetCellText(row, kName).toStdString();
        }
    }
};

// Every row ends "Error" with the station's answers, before the page's time-out could fire, and
// the refusal is told once per Read all.
TEST_P(RefusedReadAllEndToEnd, EveryRowEndsInErrorAsItsRefusalArrivesToldOnce) {
    CMsgBoxAnswerer boxes;
    boxes.Answer(1);
    ReadAllRefused();
    ASSERT_TRUE(WaitUntil([&] { return boxes.Seen().size() == 1u; }));
    EXPECT_TRUE(boxes.Seen()[0].text.startsWith(QStringLiteral("The KS refused the request")))
        << boxes.Seen()[0].text.toStdString();
    boxes.Answer(1);
    ReadAllRefused();
    EXPECT_TRUE(WaitUntil([&] { return boxes.Seen().size() == 2u; }));
}

INSTANTIATE_TEST_SUITE_P(Roads, RefusedReadAllEndToEnd,
                         testing::Combine(testing::ValuesIn(kRoads), testing::ValuesIn(kDevices)),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).construct;
                         });

}  // namespace
