/*
 * Makes a choice on the channel settings page with real mouse clicks and follows it to the
 * simulated station and back. The page edits the hub's data, Apply queues the write, and
 * RunUntilQuiet carries the traffic over the pty; queued requests wait until it is called. The
 * test then reads the line the station received, the hub's device copy and the list's text. The
 * page is created only after the hub has connected and read its start-up groups.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/serial/ComManager.h"
#include "comm/serial/TransportMocks.h"
#include "comm/serial/UsbComMng.h"
#include "comm/serial/trace/LogManager.h"
#include "data/CDataMgr.h"
#include "data/RequestGroup.h"
#include "HubReadings.h"
#include "RunUntilQuiet.h"
#include "sim/SerialStation.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserChoice.h"
#include "ui/pages/CSetCHDlg.h"
#include "ui/texts/CLanguage.h"

namespace {

// The unit's number, used for the page and the hub's data; the station sees it as "01" in the
// write's UNIT member.
constexpr uint8_t kAnalogIo = 1;
constexpr uint32_t kAnalogIoWord = 0x51180202;

// The members of a line the station received ("CMD:3110,POS:001F,..."), by name.
std::map<std::string, std::string> Members(const std::string& line) {
    std::map<std::string, std::string> members;
    size_t start = 0;
    while (start < line.size()) {
        // The last member has no comma after it: find gives npos, min turns that into the line's
        // length, and start then passes the end and stops the loop.
        const size_t comma = std::min(line.find(',', start), line.size());
        const std::string pair = line.substr(start, comma - start);
        const size_t colon = pair.find(':');
        // Split at the first colon, so a value may hold further colons. A piece without one is
        // dropped, and a repeated name keeps its last value.
        if (colon != std::string::npos) members[pair.substr(0, colon)] = pair.substr(colon + 1);
        start = comma + 1;
    }
    return members;
}

// The channel settings page of the analog input/output unit over the real hub, connected over USB
// to the simulated station's pty.
class SettingsChoiceEndToEnd : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        GetLanguageHolder().SetUiLanguage(0x0009);
        LogManager::GetInstance().m_comErr.Reset();
        m_hub.SetComManager(&m_switch, &m_usb, &m_http);
        m_switch.SetDataIF(&m_hub);
        std::string error;
        auto model = ksvsim::StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/analog-io.json", error);
        ASSERT_TRUE(model) << error;
        m_station = std::make_unique<ksvsim::SerialStation>(std::move(*model));
        ASSERT_TRUE(m_station->Start(error)) << error;
        ASSERT_TRUE(m_hub.Connect(m_station->SlavePath(), ComMode::Usb));
        // Each group is answered in full before the next is asked.
        for (const int32_t group : {kGroupOnConnect, kGroupUnitsKnown, kGroupCyclic}) {
            m_hub.RequestSequence(group);
            ASSERT_TRUE(RunUntilQuiet()) << group;
        }
        ASSERT_EQ(m_hub.GetUnitCount(), 2);

        m_page.SetDataIF(&m_hub);
        m_page.CreateWindow();
        m_page.Window()->resize(CDialogUnits(m_page.Window()->font()).ToPixels(0, 0, 362, 233).size());
        m_page.NotifyState(0, 1);
        m_page.SetUnit(kAnalogIoWord, kAnalogIo);
        m_page.Window()->show();
        // The clicks need a window that is really on show.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_page.Window()));
        m_page.UpdateView();
    }
    void TearDown() override {
        // SetUp may have stopped before the window or the station existed, so both are checked
        // here.
        if (m_page.HasWindow()) m_page.Window()->hide();
        m_hub.Disconnect();
        if (m_station) m_station->Stop();
        GuiTest::TearDown();
    }

    // The leading :: is needed, since the member's own name hides the free function.
    bool RunUntilQuiet() { return ::RunUntilQuiet(m_hub, m_usb); }
    CSetList& List() { return *m_page.List(); }
    void Click(int row, int column) {
        // The click goes to a point in the viewport, so a row scrolled out of sight would be
        // missed.
        List().EnsureVisible(row, false);
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, List().GetCellRect(row, column).center());
    }
    // The list row of the setting on channel 0, its group opened by a click on its header.
    int RowOfChannel0(int settingNo) {
        std::vector<SettingItem> items;
        m_page.LoadItemDefs(items, SettingItem::kChannelPage);
        // The list names its settings by their place in the definitions, so the number is turned
        // into that index first. An unknown setting ends at the size, matches no row and gives -1.
        int item = 0;
        while (item < static_cast<int>(items.size()) && items[item].settingNo != settingNo) ++item;
        // Two rows mean that only the group headers show. In the second case the group is already
        // open, and another click on its header could close it.
        if (List().GetItemCount() == 2) Click(0, 1);
        for (int row = 0; row < List().GetItemCount(); ++row) {
            int element = -1;
            int index = -1;
            if (List().GetRowNumbers(row, &element, &index) && element == 0 && index == item) return row;
        }
        return -1;
    }
    // The 3110 line the station received last.
    std::optional<std::string> LastWrite() {
        // Goes through all received lines, so the last match stays; nullopt when the station got
        // no write.
        std::optional<std::string> write;
        for (const std::string& line : m_station->ReceivedLines())
            if (line.rfind("CMD:3110", 0) == 0) write = line;
        return write;
    }

    testing::NiceMock<MockHttpComMng> m_http;
    UsbComMng m_usb;
    ComManager m_switch;
    CDataMgr m_hub;
    std::unique_ptr<ksvsim::SerialStation> m_station;
    // Declared after the hub it points to, so it is destroyed first.
    CSetCHDlg m_page;
};

// Settings 17 (data format) and 14 (averaging count) are 2-byte fields of the unit: a choice
// clicked in the pop-up reaches the station in the write that Apply sends.
TEST_F(SettingsChoiceEndToEnd, AChoiceOfATwoByteSettingClickedAndAppliedIsWrittenToTheStation) {
    // The offset counts bytes in the unit's settings and the values are high byte first. Setting
    // 17 fills bytes 32 and 33, and row 5 turns 00 01 into 00 05.
    const struct {
        int settingNo;
        int offset;
        int choiceRow;  // the pop-up's row clicked
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
    } cases[] = {
        {17, 32, 5, {0x00, 0x01}, {0x00, 0x05}},  // 16bit → the fourth signed format
        {14, 48, 3, {0x00, 0x00}, {0x00, 0x03}},  // 2 → 16 samples
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> device = UnitBytes(m_hub, kAnalogIo, kUnitSettings, DataBlock::kSelectorDevice);
        // Checks the starting value, so that the later match can only come from the write.
        ASSERT_EQ(std::vector<uint8_t>(device.begin() + c.offset, device.begin() + c.offset + 2), c.before);
        const int row = RowOfChannel0(c.settingNo);
        ASSERT_GE(row, 0) << c.settingNo;
        // The last column takes the new choice; the one before it shows the station's value,
        // checked at the end.
        Click(row, List().ColumnCount() - 1);
        CCloseUpComboBox* combo = m_page.ChoiceEditor();
        ASSERT_TRUE(combo->view()->isVisible()) << c.settingNo;
        // Read before the click, as the text both columns must show later.
        const QString chosen = combo->itemText(c.choiceRow);
        ChooseItemByClickAt(combo, c.choiceRow);
        EXPECT_EQ(List().GetCellText(row, List().ColumnCount() - 1), chosen) << c.settingNo;

        auto* apply = qobject_cast<QAbstractButton*>(m_page.GetDlgItem(CListTmpDlg::kTransferButton));
        ASSERT_TRUE(apply->isEnabled()) << c.settingNo;
        QTest::mouseClick(apply, Qt::LeftButton);
        // Carries the write and the read-back that follows it.
        ASSERT_TRUE(RunUntilQuiet()) << c.settingNo;

        const std::optional<std::string> write = LastWrite();
        ASSERT_TRUE(write) << c.settingNo;
        std::map<std::string, std::string> members = Members(*write);
        EXPECT_EQ(members["UNIT"], "01") << *write;
        // POS is the first written byte minus one.
        const int start = static_cast<int>(std::stoul(members["POS"], nullptr, 16) + 1);
        const std::string& data = members["DATA"];
        ASSERT_LE(start, c.offset) << *write;
        // DATA has two hex digits per byte. Both bytes of the setting must lie inside it before
        // substr cuts them out.
        ASSERT_GE(static_cast<int>(data.size()) / 2, c.offset + 2 - start) << *write;
        char expected[5];
        std::snprintf(expected, sizeof(expected), "%02X%02X", c.after[0], c.after[1]);
        // With data from byte 32, the setting at 48 begins (48 - 32) * 2 = 32 digits in.
        EXPECT_EQ(data.substr(static_cast<size_t>(c.offset - start) * 2, 4), expected) << *write;
        // The read-back after the write brings the station's new value into the device copy.
        device = UnitBytes(m_hub, kAnalogIo, kUnitSettings, DataBlock::kSelectorDevice);
        EXPECT_EQ(std::vector<uint8_t>(device.begin() + c.offset, device.begin() + c.offset + 2), c.after);
        // The list is refreshed from the hub before the station's column is read.
        m_page.UpdateView();
        EXPECT_EQ(List().GetCellText(row, List().ColumnCount() - 2), chosen) << c.settingNo;
    }
}

}  // namespace
