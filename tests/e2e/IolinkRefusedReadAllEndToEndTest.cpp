#include <QTest>
#include <string>

#include "DeviceWindowOverStation.h"
#include "sim/LiveSwitches.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserClick.h"

namespace {

// A road to the station and the fault switch that makes it refuse every ISDU request mail.
struct RefusingRoad {
    const char* name;
    ComMode road;
    const char* fault;
};

void PrintTo(const RefusingRoad& road, std::ostream* out) { *out << road.name; }

const RefusingRoad kRoads[] = {
    {"UsbResNg", ComMode::Usb, "fault resng:E210:-1"},
    {"WebHttp500", ComMode::Http, "fail E210 http500"},
    {"WebHttp400", ComMode::Http, "fail E210 http400"},
};

// Example 09 on the station of its values, its Parameter page shown.
class RefusedReadAllEndToEnd : public DeviceWindowOverStation, public testing::WithParamInterface<RefusingRoad> {
protected:
    void SetUp() override {
        DeviceWindowOverStation::SetUp();
        m_road = GetParam().road;
        Open(CommunityExample(kExample09), "iolink-values.json");
        OpenMenu(kParameterRole);
        ksvsim::LiveSwitches switches(m_station.get(), m_webStation.get());
        ASSERT_EQ(switches.Apply(GetParam().fault), "ok");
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
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_TRUE(boxes.Seen()[0].text.startsWith(QStringLiteral("The station refused the request")))
        << boxes.Seen()[0].text.toStdString();
    boxes.Answer(1);
    ReadAllRefused();
    EXPECT_EQ(boxes.Seen().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Roads, RefusedReadAllEndToEnd, testing::ValuesIn(kRoads),
                         [](const testing::TestParamInfo<RefusingRoad>& info) { return std::string(info.param.name); });

}  // namespace
