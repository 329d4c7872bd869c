#include <QTemporaryDir>
#include <filesystem>

#include "RefusedWritesSteps.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/iolink/registration/IolinkDevicePortsList.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/shell/CIolinkMasterSteps.h"

namespace {

// Every kind of write the user makes: on the station's pages, on an IO-Link device's window and
// on the master's ISDU page, and the device scan the user confirms.
enum class WriteKind {
    Settings,
    ForcedIo,
    AllUnitCancel,
    Clock,
    ErrorLogClear,
    LatchReset,
    OnCountReset,
    DataStorageClear,
    DeviceParameter,
    IsduPageWrite,
    DeviceScan,
};
constexpr WriteKind kLastKind = WriteKind::DeviceScan;
// What the station makes of the write: refuses it (RES:NG, HTTP 400), fails on it (HTTP 500),
// answers with a reply that cannot be read, leaves it unanswered until the link gives up, or never
// gets it (it waits behind a read the silent station leaves unanswered).
enum class WriteOutcome { Refused, StationError, Unreadable, Unanswered, NeverSent };

struct WriteCell {
    WriteKind kind;
    WriteOutcome outcome;
    bool web;
};

// What the user reads of one outcome, and what the page he made the write on shows as he reads it.
struct Told {
    const char* text;
    const char* shown;
};

// A kind of write: the station it is made on, the unit whose window makes it, the command its
// faults aim at (and the ISDU index, for a write of one), and each outcome as the user meets it,
// in the order of WriteOutcome.
struct KindTexts {
    const char* name;
    const char* station;
    int unit;
    uint16_t code;
    std::optional<uint16_t> isduIndex;
    Told outcomes[5];
    // What the page shows of a write the link's end told, where that differs.
    const char* shownAtTheLinksEnd = nullptr;
};

// Port 0's "Enumeration Param" of the IO-Link device: the station holds "Fast"; "Slow" is its byte 01.
constexpr uint16_t kEnumerationIndex = 66;
const QString kEnumeration = QStringLiteral("Enumeration Param");
constexpr int kMaster = 1;
// What the page shows of a write no page shows: the clock, the latches and the clears.
constexpr const char* kNoPageShowsIt = "-";
// Port 0's row of the registration page of a master that was never scanned: its device not yet
// identified, and the hint to scan.
constexpr const char* kPortNotScanned = "0 | IO-Link mode | Scan the device. |  | 4 | 2";

const KindTexts& TextsOf(WriteKind kind) {
    static const KindTexts kinds[] = {
        {"Settings", "analog-io.json", kUnit, 0x3110, {},
         {{"The KS refused the settings of unit NO.\u206001.", "the edit"},
          {"The KS had an error writing the settings of unit NO.\u206001.", "the edit"},
          {"The change to the settings of unit NO.\u206001 may not have been made: the KS's reply could not be read.", "the edit"},
          {"The change to the settings of unit NO.\u206001 may not have been made: the KS did not confirm it before the "
           "link ended. Check it once connected.", "the edit"},
          {"The change to the settings of unit NO.\u206001 was not sent: the link ended before it could go out.", "the edit"}},
         "the station's value"},
        {"ForcedIo", "forcing16.json", kUnit, 0x5122, {},
         {{"The KS refused the forced I/O of unit NO.\u206001.", "forced"},
          {"The KS had an error writing the forced I/O of unit NO.\u206001.", "forced"},
          {"The change to the forced I/O of unit NO.\u206001 may not have been made: the KS's reply could not be read.", "forced"},
          {"The change to the forced I/O of unit NO.\u206001 may not have been made: the KS did not confirm it before the "
           "link ended. Check it once connected.", "forced"},
          {"The change to the forced I/O of unit NO.\u206001 was not sent: the link ended before it could go out.", "forced"}}},
        {"AllUnitCancel", "forcing16.json", kUnit, 0x5122, {},
         {{"The KS refused the forced I/O of unit NO.\u206001.", "not forced"},
          {"The KS had an error writing the forced I/O of unit NO.\u206001.", "not forced"},
          {"The change to the forced I/O of unit NO.\u206001 may not have been made: the KS's reply could not be read.",
           "not forced"},
          {"The change to the forced I/O of unit NO.\u206001 may not have been made: the KS did not confirm it before the "
           "link ended. Check it once connected.", "not forced"},
          {"The change to the forced I/O of unit NO.\u206001 was not sent: the link ended before it could go out.",
           "not forced"}}},
        {"Clock", "forcing16.json", kCoupler, 0x0100, {},
         {{"The KS refused the change to its clock.", kNoPageShowsIt},
          {"The KS had an error setting its clock: the change may not have been made.", kNoPageShowsIt},
          {"The change to the KS clock may not have been made: the KS's reply could not be read.", kNoPageShowsIt},
          {"The change to the KS clock may not have been made: the KS did not confirm it before the link ended. Check it "
           "once connected.", kNoPageShowsIt},
          {"The change to the KS clock was not sent: the link ended before it could go out.", kNoPageShowsIt}}},
        {"ErrorLogClear", "station18.json", kCoupler, 0x4100, {},
         {{"The KS refused to clear its error log.", "2 records"},
          {"The KS had an error clearing its error log: it may not have been cleared.", "2 records"},
          {"The KS error log may not have been cleared: the KS's reply could not be read.", "2 records"},
          {"The KS error log may not have been cleared: the KS did not confirm it before the link ended. Check it once "
           "connected.", "2 records"},
          {"The clearing of the KS error log was not sent: the link ended before it could go out.", "2 records"}}},
        {"LatchReset", "forcing16.json", kCoupler, 0x1100, {},
         {{"The KS refused the latch reset.", kNoPageShowsIt},
          {"The KS had an error with the latch reset: it may not have been made.", kNoPageShowsIt},
          {"The latch reset may not have been made: the KS's reply could not be read.", kNoPageShowsIt},
          {"The latch reset may not have been made: the KS did not confirm it before the link ended. Check it once "
           "connected.", kNoPageShowsIt},
          {"The latch reset was not sent: the link ended before it could go out.", kNoPageShowsIt}}},
        {"OnCountReset", "forcing16.json", kUnit, 0xE210, {},
         {{"NO.\u206001 %1\nThe KS refused the Off_On cycle reset.", kNoPageShowsIt},
          {"NO.\u206001 %1\nThe KS had an error resetting the Off_On cycle: it may not have been made.", kNoPageShowsIt},
          {"NO.\u206001 %1\nThe Off_On cycle reset may not have been made: the KS's reply could not be read.", kNoPageShowsIt},
          {"The Off_On cycle reset of unit NO.\u206001 may not have been made: the KS did not confirm it before the link "
           "ended. Check it once connected.", kNoPageShowsIt},
          {"The Off_On cycle reset of unit NO.\u206001 was not sent: the link ended before it could go out.", kNoPageShowsIt}}},
        {"DataStorageClear", "iolink.json", kUnit, 0xE210, {},
         {{"NO.\u206001 %1\nThe KS refused to clear the data storage.", kNoPageShowsIt},
          {"NO.\u206001 %1\nThe KS had an error clearing the data storage: it may not have been cleared.", kNoPageShowsIt},
          {"NO.\u206001 %1\nThe data storage may not have been cleared: the KS's reply could not be read.", kNoPageShowsIt},
          {"The data storage of unit NO.\u206001 may not have been cleared: the KS did not confirm it before the link "
           "ended. Check it once connected.", kNoPageShowsIt},
          {"The clearing of the data storage of unit NO.\u206001 was not sent: the link ended before it could go out.", kNoPageShowsIt}}},
        {"DeviceParameter", "iolink-device.json", kMaster, 0xE210, kEnumerationIndex,
         {{"The KS refused the request to the IO-Link device. The values marked \"Error\" were not read or written.",
           "Fast | Slow | Error"},
          {"The KS had an error with the request. These values may not have been written: check them. Enumeration "
           "Param", "Fast | Slow | ？"},
          {"The KS's reply could not be read. These values may not have been written: check them. Enumeration Param",
           "Fast | Slow | ？"},
          {"The change to the IO-Link parameters of unit NO.\u206001 may not have been made: the KS did not confirm it "
           "before the link ended. Check it once connected.", "Fast | Slow | ？"},
          {"The change to the IO-Link parameters of unit NO.\u206001 was not sent: the link ended before it could go "
           "out.", "Fast | Fast | Error"}}},
        {"IsduPageWrite", "iolink-device.json", kMaster, 0xE210, kEnumerationIndex,
         {{"The KS refused the request.", "Failed"},
          {"The KS had an error with the request: the data may not have been written. Check it.", "Unconfirmed"},
          {"The KS's reply could not be read: the data may not have been written. Check it once connected.",
           "Unconfirmed"},
          {"The change to the IO-Link parameters of unit NO.\u206001 may not have been made: the KS did not confirm it "
           "before the link ended. Check it once connected.", "Unconfirmed"},
          {"The change to the IO-Link parameters of unit NO.\u206001 was not sent: the link ended before it could go "
           "out.", "Failed"}}},
        {"DeviceScan", "iolink-device.json", kMaster, 0xE210, {},
         {{"The KS refused the device scan.", kPortNotScanned},
          {"The KS had an error with the device scan: it may not have been made.", kPortNotScanned},
          {"The device scan may not have been made: the KS's reply could not be read.", kPortNotScanned},
          {"The device scan may not have been made: the link to the KS ended before the KS answered it.",
           kPortNotScanned},
          {"The device scan was not sent: the link ended before it could go out.", kPortNotScanned}}},
    };
    return kinds[static_cast<int>(kind)];
}

const char* OutcomeName(WriteOutcome outcome) {
    static const char* const names[] = {"Refused", "StationError", "Unreadable", "Unanswered", "NeverSent"};
    return names[static_cast<int>(outcome)];
}

// Why the cell cannot occur; nullptr when it can.
const char* WhyItCannotOccur(const WriteCell& cell) {
    if (cell.web) return nullptr;
    if (cell.outcome == WriteOutcome::StationError)
        return "a USB reply says RES:OK or RES:NG and has no HTTP status: the station's own error is the web's";
    if (cell.outcome == WriteOutcome::Refused && (cell.kind == WriteKind::Clock || cell.kind == WriteKind::ErrorLogClear))
        return "the USB replies to the clock write and the error log's clear carry no RES: they cannot refuse";
    return nullptr;
}

std::vector<WriteCell> EveryWriteCell() {
    std::vector<WriteCell> cells;
    for (int kind = 0; kind <= static_cast<int>(kLastKind); ++kind)
        for (int outcome = 0; outcome <= static_cast<int>(WriteOutcome::NeverSent); ++outcome)
            for (const bool web : {false, true})
                cells.push_back({static_cast<WriteKind>(kind), static_cast<WriteOutcome>(outcome), web});
    return cells;
}

std::string CellName(const testing::TestParamInfo<WriteCell>& info) {
    return std::string(info.param.web ? "Web" : "Usb") + "_" + TextsOf(info.param.kind).name + "_" +
           OutcomeName(info.param.outcome);
}

void PrintTo(const WriteCell& cell, std::ostream* out) {
    *out << (cell.web ? "web " : "USB ") << TextsOf(cell.kind).name << " " << OutcomeName(cell.outcome);
}

// One cell of the table: the user makes the write on its page, the station meets it with the
// cell's outcome, and the user reads one box that tells it: at once over the link that goes on,
// or, for a write the link's end left unanswered or never sent, among the lines of the box that
// tells the link's end, after its cause. As the box opens, the page shows what became of it.
class WriteOutcomeTable : public RefusedWritesSteps, public testing::WithParamInterface<WriteCell> {
protected:
    void SetUp() override {
        RefusedWritesSteps::SetUp();
        if (!IsIolink()) return;
        ASSERT_TRUE(m_ioddFolder.isValid());
        const std::string example09 = "IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml";
        std::filesystem::copy_file(std::string(KSV_SHARED_DIR) + "/iodd/community-examples/" + example09,
                                   m_ioddFolder.path().toStdString() + "/" + example09);
        m_chooser.Choose(m_ioddFolder.path());
    }
    bool OverWeb() const override { return GetParam().web; }
    WriteKind Kind() const { return GetParam().kind; }
    const KindTexts& Texts() const { return TextsOf(Kind()); }
    WriteOutcome Outcome() const { return GetParam().outcome; }
    const Told& Expected() const { return Texts().outcomes[static_cast<int>(Outcome())]; }
    bool IsIolink() const {
        return Kind() == WriteKind::DeviceParameter || Kind() == WriteKind::IsduPageWrite || Kind() == WriteKind::DeviceScan;
    }
    // The ISDU page tells what became of its request on the page itself, in its result and its
    // reason, not in a box; what the link's end leaves it is told in that box.
    bool TellsOnThePage() const { return Kind() == WriteKind::IsduPageWrite; }
    bool ToldAtTheLinksEnd() const {
        return Outcome() == WriteOutcome::Unanswered || Outcome() == WriteOutcome::NeverSent ||
               (!OverWeb() && Outcome() == WriteOutcome::Unreadable);
    }
    // The station meets the write's command (and the ISDU index it writes) with the cell's
    // outcome; a never-sent write meets a station silent to everything.
    void TurnTheFault() {
        if (Outcome() == WriteOutcome::NeverSent) {
            ASSERT_EQ(Switches().Apply("silent on"), "ok");
            return;
        }
        if (OverWeb()) {
            ksvsim::WebFault fault = ksvsim::WebFault::Of(ksvsim::WebFaultKind::ErrorStatus, Texts().code,
                                                          Outcome() == WriteOutcome::Refused ? 400 : 500);
            if (Outcome() == WriteOutcome::Unreadable) fault.kind = ksvsim::WebFaultKind::BrokenJson;
            if (Outcome() == WriteOutcome::Unanswered) fault.kind = ksvsim::WebFaultKind::Late;
            fault.count = -1;
            if (Texts().isduIndex) fault.isdu.indexes = {*Texts().isduIndex};
            m_web->AddFault(fault);
            return;
        }
        const ksvsim::FaultKind kind = Outcome() == WriteOutcome::Refused      ? ksvsim::FaultKind::ResNg
                                       : Outcome() == WriteOutcome::Unreadable ? ksvsim::FaultKind::BadChecksum
                                                                               : ksvsim::FaultKind::Silence;
        ksvsim::FaultRule rule = ksvsim::FaultRule::Make(kind, Texts().code, -1);
        if (Texts().isduIndex) rule.isdu.indexes = {*Texts().isduIndex};
        m_serial->AddFault(rule);
    }
    // The lines the user reads. Over USB a reply that fails its checks is asked again until the
    // link gives up, which says so, and the write may have been made.
    QStringList ExpectedLines() const {
        QString told = QString::fromUtf8(Expected().text);
        if (told.contains(QStringLiteral("%1"))) told = told.arg(MakeUnitTitle(UnitWord()));
        switch (Outcome()) {
            case WriteOutcome::Unreadable:
                if (!OverWeb())
                    return {QStringLiteral("No response from KS and timed out. Its replies came but could not be read."),
                            QString::fromUtf8(Texts().outcomes[static_cast<int>(WriteOutcome::Unanswered)].text)
                                .split(QLatin1Char('\n'))
                                .back()};
                break;
            case WriteOutcome::Unanswered:
            case WriteOutcome::NeverSent:
                return {kNoResponse, told};
            default:
                break;
        }
        return told.split(QLatin1Char('\n'));
    }
    uint32_t UnitWord() const { return Station().Units()[static_cast<size_t>(Texts().unit)].word; }

    // Opens the page the write is made on and prepares it up to its last click.
    CUiScript& Prepare() {
        switch (Kind()) {
            case WriteKind::Settings:
                return ConnectAndOpen(kSubPageChannelSettings)
                    .When("channel settings shown", [this] { return SettingsPageShown(); },
                          [this] {
                              ChooseOtherDataFormat(m_row, m_chosen);
                              m_current = SettingsCell(m_row, 2);
                              m_prepared = true;
                          });
            case WriteKind::ForcedIo:
                return ConnectAndOpen(kSubPageForcedIo).When("forced I/O page drawn", [this] { return ForcePageDrawn(); },
                                                             [this] {
                                                                 ForceThirdOutput();
                                                                 m_prepared = true;
                                                             });
            case WriteKind::AllUnitCancel:
                return ConnectAndOpen(kSubPageForcedIo, kUnit, [this] { ForceTheStationsThirdOutput(); })
                    .When("forced I/O page drawn with the station's forcing",
                          [this] { return ForcePageDrawn() && ThirdOutputForcedOnThePage(); },
                          [this] { m_prepared = true; });
            case WriteKind::Clock:
                return ConnectAndOpenTheClock().When("the clock's dialog open", [this] { return ClockDialogShown(); },
                                                     [this] { m_prepared = true; });
            case WriteKind::ErrorLogClear:
                return ConnectAndOpen(kSubPageCurrentStatus, kCoupler)
                    .When("the coupler's window open", [this] { return Sub(kCoupler).Window()->isVisible(); },
                          [this] { ShowTheErrorLogPage(); })
                    .When("the error log can be cleared", [this] { return ErrorLogPage().ClearButton()->isEnabled(); },
                          [this] { m_prepared = true; });
            case WriteKind::LatchReset:
            case WriteKind::OnCountReset:
            case WriteKind::DataStorageClear:
                return ConnectAndOpen(kSubPageCurrentStatus, Texts().unit)
                    .When("the status page shown with its button",
                          [this] {
                              return StatusPage() != nullptr && CShellRun::Shown(*StatusPage()) &&
                                     StatusPage()->GetDlgItem(StatusButton())->isEnabled();
                          },
                          [this] { m_prepared = true; });
            case WriteKind::DeviceParameter:
                return ReadTheDevicesParameters();
            case WriteKind::IsduPageWrite:
                return ConnectAndStart()
                    .When("started up", [this] { return m_run->StartedUp(); }, [this] { Master().OpenIsduPage(); })
                    .When("the ISDU page, port 0 ready", [this] { return Master().IsduPageReady(); },
                          [this] {
                              Master().PrepareIsduWrite(kEnumerationIndex, "01");
                              m_prepared = true;
                          });
            case WriteKind::DeviceScan:
                return ConnectAndStart()
                    .When("started up", [this] { return m_run->StartedUp(); }, [this] { Master().RegisterIoddFiles(); })
                    .When("the IODD registered", [this] { return Master().Registered(); }, [this] { m_prepared = true; });
        }
        return m_run->Script();
    }
    CUiScript& ConnectAndStart() {
        CShellRun& run = *m_run;
        return run.Script().When("connection dialog", [&run] { return run.AtConnectionDialog(); }, [this] { Connect(); });
    }
    // Port 0's device window opened on its parameters, read with "Read all".
    CUiScript& ReadTheDevicesParameters() {
        return ConnectAndStart()
            .When("started up", [this] { return m_run->StartedUp(); }, [this] { Master().RegisterIoddFiles(); })
            .When("the IODD registered", [this] { return Master().Registered(); },
                  [this] {
                      m_scanning = true;
                      Master().Scan();
                      m_scanning = false;
                  })
            .When("the ports scanned", [this] { return Master().Scanned(0); }, [this] { Master().OpenDeviceWindow(0); })
            .When("the device window", [this] { return Master().DeviceWindow(0).Window()->isVisible(); },
                  [this] { CIolinkMasterSteps::ClickTab(Master().DeviceWindow(0), CIolinkMasterSteps::kParameterTab); })
            .When("the parameter list",
                  [this] { return Parameters().Window()->isVisible() && !ParameterCell(kStatusColumn).isEmpty(); },
                  [this] { UserClick(Parameters().GetDlgItem(CIoddDeviceList::kReadAllButton)); })
            .When("the station's value read", [this] { return ParameterCell(kStatusColumn) == QStringLiteral("OK"); },
                  [this] { m_prepared = true; });
    }
    // The user's last click, which makes the write.
    void Make() {
        m_made = true;
        switch (Kind()) {
            case WriteKind::Settings:
                ClickSettingsApply();
                return;
            case WriteKind::ForcedIo:
                ClickForceApply();
                return;
            case WriteKind::AllUnitCancel:
                ClickAllUnitCancel();
                return;
            case WriteKind::Clock:
                SetTheClock();
                return;
            case WriteKind::ErrorLogClear:
                QTest::mouseClick(ErrorLogPage().ClearButton(), Qt::LeftButton);
                return;
            case WriteKind::LatchReset:
                UserClick(StatusPage()->GetDlgItem(StatusButton()));
                return;
            case WriteKind::OnCountReset:
            case WriteKind::DataStorageClear: {
                CSelectCHDlg& dialog = StatusPage()->SelectDialog();
                WhenOpen(dialog, [&dialog] {
                    UserClick(dialog.Button(CSelectCHDlg::kSelectAllId));
                    UserClick(dialog.Button(CSelectCHDlg::kOkId));
                });
                UserClick(StatusPage()->GetDlgItem(StatusButton()));
                return;
            }
            case WriteKind::DeviceParameter: {
                IoddDeviceCnfListClass& list = *Parameters().List();
                UserClickAt(list.viewport(), list.GetCellRect(ParameterRow(), kSetColumn).center());
                ASSERT_TRUE(Parameters().ValueCombo()->isVisible());
                ChooseItemByClick(Parameters().ValueCombo(), QStringLiteral("Slow"));
                return;
            }
            case WriteKind::IsduPageWrite:
                UserClick(Master().IsduPage().GetDlgItem(CIOLnkMstrISDU::kStartButton));
                return;
            case WriteKind::DeviceScan:
                Master().Scan();
                return;
        }
    }
    // Whether the box is the question the write asks before it is made (a confirmation), or one
    // of the steps before the write; these are answered as the user answers them and tell nothing.
    bool IsAQuestion(const SeenMsgBox& box) const {
        const auto offers = [&box](int result) { return std::find(box.buttons.begin(), box.buttons.end(), result) != box.buttons.end(); };
        if (!m_made || m_scanning) return true;
        return offers(IDYES) || (Kind() == WriteKind::ErrorLogClear && offers(IDCANCEL) && !m_errorLogAsked++);
    }
    static int QuestionAnswer(const SeenMsgBox& box) {
        return std::find(box.buttons.begin(), box.buttons.end(), IDYES) != box.buttons.end() ? IDYES : IDOK;
    }
    int StatusButton() const {
        if (Kind() == WriteKind::LatchReset) return CNowUnit::kLatchResetButton;
        return Kind() == WriteKind::OnCountReset ? int{CNowUnit::kResetOnCountsButton}
                                                 : int{CNowUnit::kClearPortStorageButton};
    }
    CNowUnit* StatusPage() { return dynamic_cast<CNowUnit*>(Sub(Texts().unit).PageOfClass("CNowUnit")); }

    // What the page the write was made on shows of it as the box opens.
    QString ShownOnThePage() {
        switch (Kind()) {
            case WriteKind::Settings: {
                const QString set = SettingsCell(m_row, 1);
                return set == m_chosen ? QStringLiteral("the edit") : set == m_current ? QStringLiteral("the station's value") : set;
            }
            case WriteKind::ForcedIo:
            case WriteKind::AllUnitCancel:
                if (ForcePage() == nullptr) return QStringLiteral("no page");
                return ThirdOutputForcedOnThePage() ? QStringLiteral("forced") : QStringLiteral("not forced");
            case WriteKind::ErrorLogClear:
                return QString::number(ErrorLogPage().ErrorLogList()->GetItemCount()) + QStringLiteral(" records");
            case WriteKind::DeviceParameter:
                return ParameterCell(kCurrentColumn) + QStringLiteral(" | ") + ParameterCell(kSetColumn) + QStringLiteral(" | ") +
                       ParameterCell(kStatusColumn);
            case WriteKind::IsduPageWrite:
                // Its reason is what the page tells, read as the cell's text.
                return IsduText(CIOLnkMstrISDU::kResultStatic);
            case WriteKind::DeviceScan: {
                // Port 0's row of the registration page, column by column.
                IolinkDevicePortsList& ports = *Master().Registration().PortList();
                QStringList row;
                for (int column = 0; ports.GetItemCount() > 0 && column < ports.GetColumnCount(); ++column)
                    row << ports.GetItemText(0, column);
                return row.join(QStringLiteral(" | "));
            }
            default:
                // The clock, the latch and the clears: no page shows what the station holds of them.
                return QString::fromUtf8(kNoPageShowsIt);
        }
    }

    // The pages show the outcome anew at their next refresh: a device window's row leaves
    // "Sending", the ISDU page gives its reason, and the settings page drops the edit of a write
    // the link's end took along, showing the station's values.
    bool PageSettled() {
        switch (Kind()) {
            case WriteKind::DeviceParameter:
                return ParameterCell(kStatusColumn) != QStringLiteral("Sending");
            case WriteKind::IsduPageWrite:
                return !IsduText(CIOLnkMstrISDU::kFailureReason).isEmpty();
            case WriteKind::Settings:
                return !ToldAtTheLinksEnd() || SettingsCell(m_row, 1) == m_current;
            default:
                return true;
        }
    }
    const char* ExpectedShown() const {
        return ToldAtTheLinksEnd() && Texts().shownAtTheLinksEnd != nullptr ? Texts().shownAtTheLinksEnd : Expected().shown;
    }

    // ---- forced I/O ----
    void ForceTheStationsThirdOutput() {
        ChangeStation([](ksvsim::StationModel& station) { ASSERT_TRUE(station.SetForce(kUnit, false, {0x04, 0x00}, {0x04, 0x00})); });
    }
    bool ThirdOutputForcedOnThePage() {
        const std::optional<ForceCellArea> cell = DrawnForceCell(*ForcePage()->EditList(), 2);
        return cell && cell->forced != 0;
    }

    // ---- IO-Link ----
    static constexpr int kParameterRole = 1;
    static constexpr int kNameColumn = 0;
    static constexpr int kCurrentColumn = 2;
    static constexpr int kSetColumn = 3;
    static constexpr int kStatusColumn = 4;
    CIolinkMasterSteps& Master() {
        if (!m_master) m_master = std::make_unique<CIolinkMasterSteps>(*m_run, kMaster);
        return *m_master;
    }
    CIoddDeviceList& Parameters() { return Master().DeviceWindow(0).MenuPage(kParameterRole); }
    int ParameterRow() {
        IoddDeviceCnfListClass* list = Parameters().List();
        for (int row = 0; list != nullptr && row < list->GetItemCount(); ++row)
            if (list->GetCellText(row, kNameColumn) == kEnumeration) return row;
        return -1;
    }
    // Empty while the page has no list.
    QString ParameterCell(int column) {
        const int row = ParameterRow();
        return row < 0 ? QString() : Parameters().List()->GetCellText(row, column);
    }
    QString IsduText(int id) { return Master().IsduText(id); }

    QTemporaryDir m_ioddFolder;
    CFakeFileChooser m_chooser;
    std::unique_ptr<CIolinkMasterSteps> m_master;
    bool m_prepared = false;
    bool m_made = false;
    bool m_scanning = false;
    mutable int m_errorLogAsked = 0;
};

TEST_P(WriteOutcomeTable, TheWriteIsToldOnceAsWhatHappened) {
    if (const char* why = WhyItCannotOccur(GetParam())) GTEST_SKIP() << "cannot occur: " << why;
    StartStations(Texts().station);
    CShellRun& run = *m_run;
    QStringList told;
    QString shown;
    bool linkUpWhenTold = false;
    size_t requestsAtSilence = 0;
    constexpr int kBoxesAtMost = 8;
    for (int box = 0; box < kBoxesAtMost; ++box) {
        run.Boxes().Then([&](QMessageBox& opened) {
            const SeenMsgBox& seen = run.Boxes().Seen().back();
            if (IsAQuestion(seen)) return CMsgBoxAnswerer::Click(opened, QuestionAnswer(seen));
            told.append(opened.text());
            if (told.size() == 1) linkUpWhenTold = LinkUp();
            EXPECT_EQ(Switches().Apply("silent off"), "ok");
            EXPECT_EQ(Switches().Apply("clear"), "ok");
            CMsgBoxAnswerer::Click(opened, opened.text().startsWith(kNoResponse) ? IDCANCEL : IDOK);
        });
    }
    Prepare()
        .When("prepared", [this] { return m_prepared; },
              [&] {
                  requestsAtSilence = RequestsSeen();
                  TurnTheFault();
                  if (Outcome() != WriteOutcome::NeverSent) Make();
              })
        .When("a read waits unanswered on the line, or the write was made",
              [&] { return Outcome() != WriteOutcome::NeverSent || RequestsSeen() > requestsAtSilence; },
              [&] {
                  if (Outcome() == WriteOutcome::NeverSent) Make();
              })
        .When("told",
              [&] {
                  if (TellsOnThePage() && !ToldAtTheLinksEnd() && told.isEmpty() &&
                      !IsduText(CIOLnkMstrISDU::kFailureReason).isEmpty()) {
                      told.append(IsduText(CIOLnkMstrISDU::kFailureReason));
                      linkUpWhenTold = LinkUp();
                  }
                  return !told.isEmpty() && QApplication::activeModalWidget() == nullptr;
              },
              [&] {
                  // What the page shows once the user has read what he was told.
                  EXPECT_TRUE(WaitUntil([this] { return PageSettled(); })) << "the page still shows " << ShownOnThePage().toStdString();
                  shown = ShownOnThePage();
                  for (CTmplDlg* window : {static_cast<CTmplDlg*>(&Sub(Texts().unit))})
                      if (window->HasWindow()) window->Window()->hide();
                  run.Main().EndDialog(IDCANCEL);
              });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    run.Boxes().ForgetPending();
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(told[0].split(QLatin1Char('\n')).join(QLatin1Char('|')).toStdString(),
              ExpectedLines().join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(shown.toStdString(), ExpectedShown());
    EXPECT_EQ(linkUpWhenTold, !ToldAtTheLinksEnd());
}

INSTANTIATE_TEST_SUITE_P(KindsOutcomesRoads, WriteOutcomeTable, testing::ValuesIn(EveryWriteCell()), CellName);

}  // namespace
