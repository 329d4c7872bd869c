#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QPointer>
#include <QTest>
#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BothRoadsStation.h"
#include "app/CStationComm.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "comm/serial/trace/LogManager.h"
#include "data/DataBlock.h"
#include "data/CUItoDataIF.h"
#include "sim/LiveSwitches.h"
#include "sim/SerialStation.h"
#include "sim/SimStationFile.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/PassAndIdDlg.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/runs/CDeferredCalls.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/lists/CListTmpDlg.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/ForceCells.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/IsAboveAShownWindow.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WaitUntil.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/pages/CForceDlg.h"
#include "ui/pages/CForceIOLDlg.h"
#include "ui/pages/CForceList.h"
#include "ui/pages/CNowUnit.h"
#include "ui/dialogs/CSelectCHDlg.h"
#include "ui/kit/WhenOpen.h"
#include "ui/pages/CSetUnitDlg.h"
#include "ui/dialogs/CSetDateTimeDlg.h"
#include "ui/pages/CTabErr.h"
#include "ui/pages/CTabPosi.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/units/SettingItem.h"
#include "ui/units/UnitCatalogue.h"
#include "ui/units/SubPageId.h"
#include <cstdio>

inline constexpr int kUnit = 1;
// The coupler, whose unit settings page sets the station's clock.
inline constexpr int kCoupler = 0;
// The main window's tab of the station's error log.
inline constexpr int kErrorLogTab = 3;
inline constexpr uint16_t kSettingsWrite = 0x3110;
inline constexpr uint16_t kForcedOutputWrite = 0x5122;
inline constexpr uint16_t kClockWrite = 0x0100;
// The analog unit's data format (a 2-byte setting) and the pop-up row of another format.
inline constexpr int kDataFormat = 17;
inline constexpr int kDataFormatChoice = 5;

inline const QString kNoResponse = QStringLiteral("No response from KS and timed out.");

// The whole program against a station that refuses every write of one kind, over the station's
// pty (RES:NG) or its web API (HTTP 400; a 500 is the station's own error): one box names what
// was refused, the edit stays in the page, the link stays up; once the station takes writes
// again, Apply once more writes the edit.
class RefusedWritesSteps : public BothRoadsStation {
protected:
    // Over the web the station refuses with a 4xx status or fails with a 5xx one; `count` writes,
    // or every one when negative.
    void RefuseWrites(uint16_t code, int httpStatus, int count = -1) {
        if (OverWeb()) {
            ksvsim::WebFault refuse = ksvsim::WebFault::Of(ksvsim::WebFaultKind::ErrorStatus, code, httpStatus);
            refuse.count = count;
            m_web->AddFault(refuse);
        } else {
            m_serial->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::ResNg, code, count));
        }
    }
    void TakeWritesAgain() {
        if (OverWeb())
            m_web->ClearFaults();
        else
            m_serial->ClearFaults();
    }
    // How many writes of the code the station has seen.
    size_t WritesSeen(uint16_t code) const {
        char text[10];
        std::snprintf(text, sizeof text, "CMD:%04X,", code);
        size_t seen = 0;
        if (OverWeb()) {
            const char* resource = code == kSettingsWrite ? "/config/" : "/force/control/out/";
            for (const auto& exchange : m_web->Exchanges())
                seen += exchange.method == "POST" && exchange.path.find(resource) != std::string::npos;
        } else {
            for (const std::string& line : m_serial->ReceivedLines()) seen += line.rfind(text, 0) == 0;
        }
        return seen;
    }

    // How many reads of the unit's settings the station has answered.
    size_t SettingsReadsSeen() const {
        size_t seen = 0;
        if (OverWeb()) {
            for (const auto& exchange : m_web->Exchanges())
                seen += exchange.method == "GET" && exchange.path.find("/config/") != std::string::npos;
        } else {
            for (const std::string& line : m_serial->ReceivedLines()) seen += line.rfind("CMD:3010,", 0) == 0;
        }
        return seen;
    }

    // The steps every run starts with: connect; once every unit is known, `atStartUp` (when given)
    // and the unit's page is opened.
    CUiScript& ConnectAndOpen(SubPageId page, int unit = kUnit, const std::function<void()>& atStartUp = {}) {
        CShellRun& run = *m_run;
        return run.Script()
            .When(
                "connection dialog", [&run] { return run.AtConnectionDialog(); }, [this] { Connect(); })
            .When(
                "started up",
                [this, &run] {
                    return run.StartedUp() && run.Main().BoundCount() == static_cast<int>(Station().Units().size());
                },
                [this, page, unit, atStartUp] {
                    if (atStartUp) atStartUp();
                    OpenSubPage(page, unit);
                });
    }
    // Connects and opens the clock's dialog from the coupler's unit settings page.
    CUiScript& ConnectAndOpenTheClock() {
        return ConnectAndOpen(kSubPageUnitSettings, kCoupler)
            .When("unit settings shown", [this] { return UnitSettingsPage() != nullptr && CShellRun::Shown(*UnitSettingsPage()); },
                  [this] { UserClick(UnitSettingsPage()->GetDlgItem(CSetUnitDlg::kClockButton)); });
    }
    CSetUnitDlg* UnitSettingsPage() { return dynamic_cast<CSetUnitDlg*>(Sub(kCoupler).PageOfClass("CSetUnitDlg")); }
    bool ClockDialogShown() { return CShellRun::Shown(UnitSettingsPage()->DateTimeDialog()); }
    // OK in the clock's dialog, which sets the station's clock to the time it shows.
    void SetTheClock() { UserClick(UnitSettingsPage()->DateTimeDialog().GetDlgItem(CSetDateTimeDlg::kOkId)); }
    // The text of the settings row's cell that many columns from the right: 1 the set value, 2
    // the current value.
    QString SettingsCell(int row, int fromRight) {
        CSetList& list = *SettingsPage()->List();
        return list.GetCellText(row, list.ColumnCount() - fromRight);
    }
    // Once the channel settings are shown, channel 0's data format is set to another choice: its
    // row, the choice and the current value are kept (m_row, m_chosen, m_current); then `then`.
    CUiScript& EditTheDataFormat(CUiScript& script, const std::function<void()>& then) {
        return script.When("channel settings shown", [this] { return SettingsPageShown(); },
                           [this, then] {
                               ChooseOtherDataFormat(m_row, m_chosen);
                               if (HasFatalFailure()) return;
                               m_current = SettingsCell(m_row, 2);
                               ASSERT_EQ(SettingsCell(m_row, 1), m_chosen);
                               ASSERT_NE(m_chosen, m_current);
                               then();
                           });
    }
    void ClickSettingsApply() { QTest::mouseClick(SettingsApplyButton(), Qt::LeftButton); }

    // Connects; once both units are known, the station refuses the writes of `code` and the
    // unit's `page` is opened.
    CUiScript& ConnectRefusingAndOpen(uint16_t code, SubPageId page, int httpStatus = 400) {
        return ConnectAndOpen(page, kUnit, [this, code, httpStatus] { RefuseWrites(code, httpStatus); });
    }
    // Once the forced I/O page is drawn, the third output is forced on it and applied.
    CUiScript& ApplyAForcedOutput(CUiScript& script) {
        return script.When("forced I/O page drawn", [this] { return ForcePageDrawn(); },
                           [this] {
                               ChooseOutputs();
                               ForceThirdOutput();
                               m_requestsAtApply = RequestsSeen();
                               ClickForceApply();
                           });
    }
    CUiScript& ConnectRefusingAndApplyAForcedOutput() {
        return ApplyAForcedOutput(ConnectRefusingAndOpen(kForcedOutputWrite, kSubPageForcedIo));
    }
    CUiScript& ConnectAndApplyAForcedOutput(SubPageId page) { return ApplyAForcedOutput(ConnectAndOpen(page)); }
    // The last step of a run: the sub-window goes, then the main window.
    void EndTheRun() {
        Sub().Window()->hide();
        m_run->Main().EndDialog(IDCANCEL);
    }
    // Once the `boxes`th box, the one that tells the link's end, is answered, the station speaks
    // again and the run ends.
    CUiScript& EndOnceTheLinksEndIsTold(CUiScript& script, size_t boxes) {
        CShellRun& run = *m_run;
        return script.When(
            "the link's end told", [&run, boxes] { return run.Boxes().Seen().size() == boxes && run.Boxes().Pending() == 0; },
            [this] {
                EXPECT_EQ(Switches().Apply("silent off"), "ok");
                EndTheRun();
            });
    }
    // Runs the program to its end: the last of `boxes` boxes told the link's end in `lines`.
    void RunUntilTheLinksEndIsTold(size_t boxes, const QStringList& lines) {
        m_run->Run();
        EXPECT_TRUE(m_run->Script().Done()) << "waiting for: " << m_run->Script().Waiting();
        ASSERT_EQ(m_run->Boxes().Seen().size(), boxes);
        EXPECT_EQ(ToldLines(boxes - 1), lines);
    }
    // The station's switches on both roads, as its control line takes them.
    ksvsim::LiveSwitches& Switches() {
        if (!m_switches) m_switches = std::make_unique<ksvsim::LiveSwitches>(m_serial.get(), m_web.get());
        return *m_switches;
    }
    // Opens the unit's sub-window with a double click on its picture and clicks the tab of the page.
    void OpenSubPage(SubPageId page, int unitPosition = kUnit) {
        auto* posi = dynamic_cast<CTabPosi*>(m_run->Main().PageObject(0));
        ASSERT_NE(posi, nullptr);
        posi->Window()->repaint();
        const auto& areas = posi->PictureAreas();
        const auto unit = std::find_if(areas.begin(), areas.end(),
                                       [unitPosition](const UnitPictureArea& area) { return area.nPosition == unitPosition; });
        ASSERT_NE(unit, areas.end());
        QTest::mouseDClick(posi->Window(), Qt::LeftButton, {},
                           QPoint((unit->left + unit->right) / 2, (unit->top + unit->bottom) / 2));
        ASSERT_TRUE(Sub(unitPosition).Window()->isVisible());
        QTabBar* tabs = Sub(unitPosition).TabCtrl()->TabBar();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tabs->tabText(tab) == CSubDlg::SubPageTitle(page))
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        }
    }
    CSubDlg& Sub(int unit = kUnit) { return m_run->Sub(unit); }
    // A click on the main window's tab of the station's error log.
    void ShowTheErrorLogPage() {
        QTabBar* tabs = m_run->Main().TabCtrl()->TabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kErrorLogTab).center());
    }
    CTabErr& ErrorLogPage() { return dynamic_cast<CTabErr&>(*m_run->Main().PageObject(kErrorLogTab)); }
    // The unit's forced I/O page, an IO-Link master's one or another unit's: the one made.
    CForceDlg* ForcePage() {
        for (const char* kind : {"CForceIOLDlg", "CForceDlg"}) {
            auto* page = dynamic_cast<CForceDlg*>(Sub().PageOfClass(kind));
            if (page != nullptr && page->HasWindow()) return page;
        }
        return nullptr;
    }
    // An IO-Link master's page shows one side at a time: the user picks the outputs.
    void ChooseOutputs() {
        if (dynamic_cast<CForceIOLDlg*>(ForcePage()) != nullptr) UserClick(ForcePage()->GetDlgItem(CForceIOLDlg::kOutRadio));
    }
    // The forced I/O page is shown with the cell of the third output drawn.
    bool ForcePageDrawn() {
        CForceDlg* page = ForcePage();
        return page != nullptr && page->Window()->isVisible() && DrawnForceCell(*page->EditList(), 2).has_value();
    }
    // Two clicks on the third output's cell, as a user forces it on.
    void ForceThirdOutput() {
        ASSERT_TRUE(ClickForceCell(*ForcePage()->EditList(), 2));
        ASSERT_TRUE(ClickForceCell(*ForcePage()->EditList(), 2));
    }
    // The IO-Link master's page has the button under an id of its own.
    QWidget* AllUnitCancelButton() {
        const bool iolink = dynamic_cast<CForceIOLDlg*>(ForcePage()) != nullptr;
        return ForcePage()->GetDlgItem(iolink ? int{CForceIOLDlg::kAllUnitCancelButton} : int{CForceDlg::kAllUnitCancelButton});
    }
    void ClickAllUnitCancel() { QTest::mouseClick(static_cast<QPushButton*>(AllUnitCancelButton()), Qt::LeftButton); }
    void ClickForceApply() {
        QTest::mouseClick(static_cast<QPushButton*>(ForcePage()->GetDlgItem(CForceDlg::kApplyButton)),
                          Qt::LeftButton);
    }
    // The list row of the setting on channel 0, its group opened by a click on its heading.
    static int RowOfChannel0(CListTmpDlg& page, int settingNo) {
        std::vector<SettingItem> items;
        page.LoadItemDefs(items, SettingItem::kChannelPage);
        int item = 0;
        while (item < static_cast<int>(items.size()) && items[item].settingNo != settingNo) ++item;
        CSetList& list = *page.List();
        if (list.GetItemCount() == 2)
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.GetCellRect(0, 1).center());
        for (int row = 0; row < list.GetItemCount(); ++row) {
            int element = -1;
            int index = -1;
            if (list.GetRowNumbers(row, &element, &index) && element == 0 && index == item) return row;
        }
        return -1;
    }
    CListTmpDlg* SettingsPage() { return dynamic_cast<CListTmpDlg*>(Sub().PageOfClass("CSetCHDlg")); }
    bool SettingsPageShown() {
        CListTmpDlg* page = SettingsPage();
        return page != nullptr && page->Window()->isVisible() && page->List()->GetItemCount() > 0;
    }
    QAbstractButton* SettingsApplyButton() {
        return qobject_cast<QAbstractButton*>(SettingsPage()->GetDlgItem(CListTmpDlg::kTransferButton));
    }
    // Channel 0's data format set to another choice in its pop-up, as a user does: its row and the
    // text chosen.
    void ChooseOtherDataFormat(int& row, QString& chosen, int choice = kDataFormatChoice) {
        row = RowOfChannel0(*SettingsPage(), kDataFormat);
        ASSERT_GE(row, 0);
        CSetList& list = *SettingsPage()->List();
        list.EnsureVisible(row, false);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.GetCellRect(row, list.ColumnCount() - 1).center());
        CCloseUpComboBox* combo = SettingsPage()->ChoiceEditor();
        ASSERT_TRUE(combo->view()->isVisible());
        chosen = combo->itemText(choice);
        ChooseItemByClickAt(combo, choice);
    }
    // The unit's settings as the program holds them: the edit copy, or what the station last
    // reported.
    ksvsim::Bytes HeldSettings(bool deviceCopy) {
        DataBlock block(nullptr, 256, kUnitSettings, DataBlock::kModePlain, 0,
                        deviceCopy ? DataBlock::kSelectorDevice : DataBlock::kSelectorEdit);
        SettingsPage()->DataIF()->GetUnitData(kUnit, &block);
        return block.pData == nullptr ? ksvsim::Bytes{} : ksvsim::Bytes(block.pData, block.pData + block.wLength);
    }
    // Every request the station has seen, of any kind.
    size_t RequestsSeen() const { return OverWeb() ? m_web->Exchanges().size() : m_serial->ReceivedLines().size(); }
    // The program runs on the real transports, and the test reads their lists.
    void WatchLists() {
        m_run->Environment().makeCommStack = [this] {
            auto made = std::make_unique<CStationComm>();
            m_comm = made.get();
            return made;
        };
    }
    // The lines of the box seen that many boxes after the first.
    QStringList ToldLines(size_t box) const { return m_run->Boxes().Seen().at(box).text.split(QLatin1Char('\n')); }
    QString StatusLine() const { return m_run->Main().Control(CUIModShowDlg::kStatusLine1Id)->text(); }

    // The requests the station has seen since the `from`th, one letter each: W a write of the
    // unit's forced outputs (a line of it over USB), R a read of them, - anything else.
    std::string ForcedOutputRequestsSince(size_t from) const {
        std::string seen;
        const auto letter = [](bool write, bool read) { return write ? 'W' : read ? 'R' : '-'; };
        if (OverWeb()) {
            const auto exchanges = m_web->Exchanges();
            for (size_t index = from; index < exchanges.size(); ++index) {
                const std::string& path = exchanges[index].path;
                seen += letter(path.find("/force/control/out/") != std::string::npos,
                               path.find("/force/monitor/out/") != std::string::npos);
            }
        } else {
            const auto lines = m_serial->ReceivedLines();
            for (size_t index = from; index < lines.size(); ++index)
                seen += letter(lines[index].rfind("CMD:5122,", 0) == 0, lines[index].rfind("CMD:5022,", 0) == 0);
        }
        return seen;
    }

    std::unique_ptr<ksvsim::LiveSwitches> m_switches;
    CStationComm* m_comm = nullptr;
    size_t m_requestsAtApply = 0;
    int m_row = -1;
    QString m_chosen;
    QString m_current;
    ksvsim::Bytes m_settingsBefore;
};
