#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <ostream>
#include <string>
#include <tuple>

#include "IolinkStationFixture.h"
#include "RefusingRoad.h"
#include "sim/LiveSwitches.h"
#include "ui/dialogs/CSelectCHDlg.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WaitUntil.h"
#include "ui/kit/WhenOpen.h"
#include "ui/pages/CClearRefusalWatch.h"
#include "ui/pages/CNowUnit.h"
#include "ui/units/UnitCatalogue.h"

namespace {

const RefusingRoad kRoads[] = {
    kUsbRefusing,
    kWebRefusing,
};

// A clear of the current-status page and the unit (the station's unit 1) it clears on.
struct Clear {
    const char* name;
    const char* station;
    uint32_t unitWord;
    int button;
    const char* refusedText;
};

void PrintTo(const Clear& clear, std::ostream* out) { *out << clear.name; }

const Clear kClears[] = {
    {"OnCountReset", "forcing16.json", 0x2C100002, CNowUnit::kResetOnCountsButton,
     "The KS refused the Off_On cycle reset."},
    {"DataStorageClear", "iolink.json", 0xD3000C06, CNowUnit::kClearPortStorageButton,
     "The KS refused to clear the data storage."},
};

using RefusedClearCase = std::tuple<RefusingRoad, Clear>;

// The current-status page of the station's unit 1 over the road, its clears watched as the unit's
// window watches them.
class RefusedClearEndToEnd : public IolinkStationFixture, public testing::WithParamInterface<RefusedClearCase> {
protected:
    void SetUp() override {
        IolinkStationFixture::SetUp();
        const auto& [road, clear] = GetParam();
        m_road = road.road;
        Connect(clear.station);
        watch.SetDataIF(&m_hub);
        watch.SetUnit(clear.unitWord, kMaster);
        page.SetClearWatch(&watch);
        Show(page, clear.unitWord);
        // The unit set again over the page's window, as the main window does, shows its clear button.
        page.SetUnit(clear.unitWord, kMaster);
    }
    void TearDown() override {
        Hide(page);
        IolinkStationFixture::TearDown();
    }
    // The clear for every channel, chosen in the selection dialog and carried to the station; then
    // the watch's tick and the boxes it leaves to come after it.
    std::vector<SeenMsgBox> ClearAllAndTick(CMsgBoxAnswerer& answerer) {
        CSelectCHDlg& dialog = page.SelectDialog();
        WhenOpen(dialog, [&dialog] {
            UserClick(dialog.Button(CSelectCHDlg::kSelectAllId));
            UserClick(dialog.Button(CSelectCHDlg::kOkId));
        });
        UserClick(page.GetDlgItem(std::get<1>(GetParam()).button));
        EXPECT_TRUE(RunUntilQuiet());
        watch.Timers().Fire(CClearRefusalWatch::kCheckTimer);
        EXPECT_TRUE(WaitUntil([&answerer] { return answerer.Pending() == 0; }));
        QCoreApplication::processEvents();
        return answerer.Seen();
    }

    CNowUnit page{nullptr};
    CClearRefusalWatch watch{page};
};

// A clear the station takes is told nothing of; one it refuses is told once, in a box over the
// shown page naming the unit, after the tick that noticed it.
TEST_P(RefusedClearEndToEnd, ARefusedClearIsToldOverItsPage) {
    const auto& [road, clear] = GetParam();
    {
        CMsgBoxAnswerer answerer;
        EXPECT_TRUE(ClearAllAndTick(answerer).empty());
    }
    ksvsim::LiveSwitches switches(m_station.get(), m_webStation.get());
    ASSERT_EQ(switches.Apply(road.fault), "ok");
    CMsgBoxAnswerer answerer;
    answerer.Answer(1);
    const std::vector<SeenMsgBox> seen = ClearAllAndTick(answerer);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("NO.%1 ").arg(kMaster, 2, 10, QLatin1Char('0')) +
                                MakeUnitTitle(clear.unitWord) + u'\n' + QString::fromLatin1(clear.refusedText));
    EXPECT_EQ(seen[0].owner, page.Window()->window());
    watch.Timers().Fire(CClearRefusalWatch::kCheckTimer);
    QCoreApplication::processEvents();
    EXPECT_EQ(answerer.Seen().size(), 1u) << "told once";
}

INSTANTIATE_TEST_SUITE_P(BothRoads, RefusedClearEndToEnd, testing::Combine(testing::ValuesIn(kRoads), testing::ValuesIn(kClears)),
                         [](const testing::TestParamInfo<RefusedClearCase>& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
