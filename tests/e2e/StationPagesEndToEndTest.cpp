/*
 * Clicks through the error page and the file page as a user would, with a live hub behind them,
 * and checks the screen, the saved file and the lines the station received. The fixture first
 * fills the hub by running the request groups to their end, so a page opens on data already read.
 * From then on nothing moves by itself: a click only queues work, and the test must pump the hub
 * until quiet before it looks at the result. File choices and message boxes are answered by fakes
 * that have to be set up before the click that needs them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "comm/serial/ComManager.h"
#include "comm/serial/TransportMocks.h"
#include "comm/serial/UsbComMng.h"
#include "comm/serial/trace/LogManager.h"
#include "data/CDataMgr.h"
#include "data/RequestGroup.h"
#include "HubReadings.h"
#include "RunUntilQuiet.h"
#include "sim/SerialStation.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/kit/CFakeClockScope.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/GuiTest.h"
#include "ui/pages/CTabErr.h"
#include "ui/pages/CTabFile.h"
#include "ui/texts/CLanguage.h"

namespace {


// Binary mode keeps the \r\n line ends as written. A file that cannot be opened gives an empty
// string, so a save that did not happen shows as a failed comparison.
std::string ReadBytes(const QString& path) {
    std::ifstream file(path.toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The station pages over the real hub, connected over USB to the simulated station's pty.
class StationPagesEndToEnd : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        GetLanguageHolder().SetUiLanguage(0x0009);
        LogManager::GetInstance().m_comErr.Reset();
        m_hub.SetComManager(&m_switch, &m_usb, &m_http);
        m_switch.SetDataIF(&m_hub);
        std::string error;
        auto model = ksvsim::StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/sample.json", error);
        ASSERT_TRUE(model) << error;
        m_station = std::make_unique<ksvsim::SerialStation>(std::move(*model));
        ASSERT_TRUE(m_station->Start(error)) << error;
        ASSERT_TRUE(m_hub.Connect(m_station->SlavePath(), ComMode::Usb));
        // Each group is drained before the next is queued, and a failure prints the group that
        // stalled.
        for (const int32_t group : {kGroupOnConnect, kGroupUnitsKnown, kGroupCyclic}) {
            m_hub.RequestSequence(group);
            ASSERT_TRUE(RunUntilQuiet()) << group;
        }
        ASSERT_EQ(m_hub.GetUnitCount(), 5);
    }
    void TearDown() override {
        // The page is a local of the test body and is gone by now; the QPointer is null if its
        // window was deleted with it.
        if (!m_shown.isNull()) m_shown->hide();
        m_hub.Disconnect();
        // TearDown also runs after a failed assertion in SetUp, when there may be no station yet.
        if (m_station) m_station->Stop();
        GuiTest::TearDown();
    }

    // The leading :: is needed, since the member hides the free function of the same name.
    bool RunUntilQuiet() { return ::RunUntilQuiet(m_hub, m_usb); }
    void Show(CDlgTmpTab& page) {
        page.SetDataIF(&m_hub);
        page.CreateWindow();
        // The size is given in dialog units and converted with the window's own font, so the
        // window must exist first.
        page.Window()->resize(CDialogUnits(page.Window()->font()).ToPixels(0, 0, 362, 233).size());
        page.NotifyState(0, 1);
        page.Window()->show();
        m_shown = page.Window();
    }

    // Declared first, so the fixed time is in place before the transports and the hub are built
    // and outlasts them.
    CFakeClockScope m_clock{1000, platform::LocalTime{2024, 8, 22, 10, 15, 30, 0, 4}};
    testing::NiceMock<MockHttpComMng> m_http;
    UsbComMng m_usb;
    ComManager m_switch;
    CDataMgr m_hub;
    std::unique_ptr<ksvsim::SerialStation> m_station;
    QPointer<QWidget> m_shown;
    QTemporaryDir m_dir;
    CFakeFileChooser m_chooser;
};

TEST_F(StationPagesEndToEnd, TheErrorPageListsSavesAndClearsTheStationsLog) {
    CTabErr page;
    Show(page);
    COwnerDrw_List& log = *page.ErrorLogList();
    ASSERT_EQ(log.GetItemCount(), 2);
    const QStringList first = {log.GetItemText(0, 0), log.GetItemText(0, 1), log.GetItemText(0, 2)};
    const QStringList second = {log.GetItemText(1, 0), log.GetItemText(1, 1), log.GetItemText(1, 2)};
    EXPECT_EQ(first, QStringList({"2024/01/01", "12:34:56.78", "0x1001"}));
    EXPECT_EQ(second, QStringList({"2024/01/02", "08:00:05.00", "0x2003"}));

    const QString path = m_dir.filePath(QStringLiteral("log.csv"));
    m_chooser.Choose(path);
    QTest::mouseClick(page.SaveButton(), Qt::LeftButton);
    const std::string bytes = ReadBytes(path);
    // rfind from position 0 matches only at the start, so this checks that the header and the
    // first entry open the file.
    EXPECT_EQ(bytes.rfind("\"Date\",\"Times\",\"Error Code\",\"Error\",\"Unit features\",\"NO.\",\"CH\"\r\n"
                          "\"2024/01/01\",\"12:34:56.78\",\"0x1001\",",
                          0),
              0u);
    EXPECT_NE(bytes.find("\r\n\"2024/01/02\",\"08:00:05.00\",\"0x2003\","), std::string::npos);
    // One header and two entries, each ended by a line break, make 3; an extra row or a missing
    // last break changes the count.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3);

    CMsgBoxAnswerer answerer;
    answerer.Answer(1);
    QTest::mouseClick(page.ClearButton(), Qt::LeftButton);
    ASSERT_TRUE(RunUntilQuiet());
    // The emptied log reaches the page only through a new read: the clear is sent, a cyclic pass
    // asks the station again, and UpdateView redraws from the hub.
    m_hub.RequestSequence(kGroupCyclic);
    ASSERT_TRUE(RunUntilQuiet());
    page.UpdateView();
    EXPECT_EQ(page.CountLabel()->text(), QStringLiteral("0 (saving)"));
    EXPECT_FALSE(page.SaveButton()->isEnabled());
    EXPECT_FALSE(page.ClearButton()->isEnabled());
    EXPECT_EQ(log.GetItemCount(), 0);
}

TEST_F(StationPagesEndToEnd, AnExportImportedAfterAnEditRestoresTheEditCopyAndWritesNothingToTheStation) {
    CTabFile page;
    Show(page);
    const QString path = m_dir.filePath(QStringLiteral("station.cnf"));
    {
        // The block ends this answerer before the import, whose own answerer must then have seen
        // exactly one box.
        CMsgBoxAnswerer answerer;
        answerer.Answer(1);
        m_chooser.Choose(path);
        QTest::mouseClick(page.ExportButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(page.SuccessLabel()->isVisible());
    const std::vector<uint8_t> device = UnitBytes(m_hub, 1, kUnitSettings, DataBlock::kSelectorDevice);
    ASSERT_EQ(device.size(), 256u);
    std::vector<uint8_t> edited = device;
    // XOR with a non-zero mask changes the byte whatever it held, for example 00 to 5A or 5A to
    // 00.
    edited[1] ^= 0x5A;
    ASSERT_TRUE(m_hub.SetUnitData(1, DataBlock(edited.data(), 256, kUnitSettings, DataBlock::kModeViewOffset, 0,
                                               DataBlock::kSelectorEdit)));
    // Guards the test itself: had the edit not taken hold, the comparison after the import would
    // pass without proving anything.
    ASSERT_NE(UnitBytes(m_hub, 1, kUnitSettings, DataBlock::kSelectorEdit), device);
    {
        CMsgBoxAnswerer answerer;
        answerer.Answer(1);
        m_chooser.Choose(path);
        QTest::mouseClick(page.ImportButton(), Qt::LeftButton);
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("The setting is not completed. Press the setting button to "
                                                          "transfer the setting data to the KS."));
    }
    EXPECT_EQ(UnitBytes(m_hub, 1, kUnitSettings, DataBlock::kSelectorEdit), device);
    // Any write the import had queued would go out here, so the search of the station's lines
    // below cannot miss it.
    ASSERT_TRUE(RunUntilQuiet());
    for (const std::string& line : m_station->ReceivedLines()) EXPECT_NE(line.rfind("CMD:3110", 0), 0u) << line;
}

}  // namespace
