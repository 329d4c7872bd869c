#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <ostream>
#include <string>

#include "DeviceWindowOverStation.h"
#include "sim/WebStation.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/WaitUntil.h"

namespace {

// Port 0's "Enumeration Param" of example 09: the station holds "Fast".
constexpr uint16_t kEnumerationIndex = 66;
const QString kEnumeration = QStringLiteral("Enumeration Param");
const QString kNotConfirmed = QString(QChar(0xFF1F));

// How the station fails on a write's mail over the web.
struct StationError {
    const char* name;
    int httpStatus;
};

void PrintTo(const StationError& error, std::ostream* out) {
    *out << error.name;
}

const StationError kStationErrors[] = {
    {"Http500", 500},
    // A bare status reply, HTTP 200, where the reply mail should be.
    {"BareStatus", 200},
};

// Example 09's Parameter page over the web API of the simulated station, its values read.
class IolinkWriteStationErrorEndToEnd : public DeviceWindowOverStation,
                                        public testing::WithParamInterface<StationError> {
protected:
    void SetUp() override {
        DeviceWindowOverStation::SetUp();
        m_road = ComMode::Http;
        Open(CommunityExample(kExample09), "iolink-values.json");
        OpenMenu(kParameterRole);
        ReadAll();
    }
    // The station fails on the next ISDU mail of the parameter's index, and on that one only.
    void FailTheNextMailOfTheIndex() {
        ksvsim::WebFault fault =
            ksvsim::WebFault::Of(ksvsim::WebFaultKind::ErrorStatus, 0xE210, GetParam().httpStatus);
        fault.isdu.indexes = {kEnumerationIndex};
        m_webStation->AddFault(fault);
    }
};

// The user chooses "Slow" and the station fails on its write: the window tells it once as the
// station's error, with the value as maybe not written, never as refused; the row shows the write
// not confirmed rather than failed, and the read-back that follows does not make it so.
TEST_P(IolinkWriteStationErrorEndToEnd, AChosenValuesWriteIsToldAsTheStationsErrorAndMaybeWritten) {
    ASSERT_EQ(Cell(kEnumeration, kStatus), QStringLiteral("OK"));
    CMsgBoxAnswerer boxes;
    boxes.Answer(1);
    FailTheNextMailOfTheIndex();
    Choose(kEnumeration, QStringLiteral("Slow"));
    Answer();

    ASSERT_TRUE(WaitUntil([&] { return boxes.Seen().size() == 1u; }));
    EXPECT_EQ(boxes.Seen()[0].text.toStdString(),
              "The KS had an error with the request. These values may not have been written: check them. "
              "Enumeration Param");
    EXPECT_EQ(Cell(kEnumeration, kStatus).toStdString(), kNotConfirmed.toStdString());
    menu().Timers().Fire(CIoddDeviceList::kRefreshTimer);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(Cell(kEnumeration, kStatus).toStdString(), kNotConfirmed.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Faults, IolinkWriteStationErrorEndToEnd, testing::ValuesIn(kStationErrors),
                         [](const testing::TestParamInfo<StationError>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
