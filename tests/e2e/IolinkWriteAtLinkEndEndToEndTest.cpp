#include <QApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/BothRoadsStation.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "sim/FaultPlan.h"
#include "sim/SerialStation.h"
#include "sim/SimStationFile.h"
#include "sim/WebStation.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/kit/shell/CIolinkMasterSteps.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

constexpr int kMaster = 1;
constexpr int kParameterRole = 1;
constexpr int kName = 0;
constexpr int kCurrent = 2;
constexpr int kStatus = 4;
// Port 0's "Enumeration Param": the station holds "Fast"; "Slow" is its byte 01.
constexpr uint16_t kEnumerationIndex = 66;
const QString kEnumeration = QStringLiteral("Enumeration Param");
const QString kNotConfirmed = QString(QChar(0xFF1F));
const QString kNoResponse = QStringLiteral("No response from KS and timed out.");
const QString kIolinkMaybeNotMade = QStringLiteral(
    "The change to the IO-Link parameters of unit NO.\u206001 may not have been made: the KS did not confirm it "
    "before the link ended. Check it once connected.");
const QString kDeviceWindowMaybeWritten = QStringLiteral(
    "No answer came in time from the IO-Link device or the KS. These values may not have been written: check them "
    "once connected. Enumeration Param");
const QString kIsduPageMaybeWritten =
    QStringLiteral("No answer came in time: the data may not have been written. Check it once connected.");
// Every box a run can open: the registration's, the scan's question and its warning about ports
// without an IODD (on some runs only), the page's own and the link's end.
constexpr int kBoxesAtMost = 8;

// Where the user writes the parameter.
enum class WritePlace { DeviceWindow, IsduPage };

void PrintTo(WritePlace place, std::ostream* out) {
    *out << (place == WritePlace::DeviceWindow ? "DeviceWindow" : "IsduPage");
}

using WriteCase = std::tuple<bool, WritePlace>;

std::string CaseName(const testing::TestParamInfo<WriteCase>& info) {
    return std::string(std::get<0>(info.param) ? "WebApi" : "Usb") + "_" +
           (std::get<1>(info.param) == WritePlace::DeviceWindow ? "DeviceWindow" : "IsduPage");
}

// The whole program against the IO-Link master whose port 0 holds community example 09, on the
// road the parameter names; the station carries out a write of the device's "Enumeration Param"
// but never answers it, so the link gives up, and the user answers the box of the link's end with
// Retry.
class IolinkWriteAtLinkEnd : public BothRoadsStation, public testing::WithParamInterface<WriteCase> {
protected:
    void SetUp() override {
        BothRoadsStation::SetUp();
        ASSERT_TRUE(m_ioddFolder.isValid());
        const std::string example09 = "IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml";
        std::filesystem::copy_file(std::string(KSV_SHARED_DIR) + "/iodd/community-examples/" + example09,
                                   m_ioddFolder.path().toStdString() + "/" + example09);
        m_chooser.Choose(m_ioddFolder.path());
        StartStations("iolink-device.json");
        m_master = std::make_unique<CIolinkMasterSteps>(*m_run, kMaster);
    }
    void TearDown() override {
        m_master.reset();
        BothRoadsStation::TearDown();
    }
    bool OverWeb() const override { return std::get<0>(GetParam()); }
    WritePlace Place() const { return std::get<1>(GetParam()); }
    bool BackAtTheMainWindow() const {
        return LinkUp() && m_run->StartedUp() && QApplication::activeModalWidget() == nullptr;
    }

    // The station leaves every request for the index unanswered: over USB no reply line, over the
    // web the reply held. It carries out a write all the same. With m_bReplyCut, over the web, it
    // answers the next request for the index instead with its JSON cut in the middle.
    void FallSilentForTheIndex() {
        if (OverWeb() && m_bReplyCut) {
            ksvsim::WebFault cut = ksvsim::WebFault::Of(ksvsim::WebFaultKind::BrokenJson, 0xE210);
            cut.count = 1;
            cut.isdu.indexes = {kEnumerationIndex};
            m_web->AddFault(cut);
            return;
        }
        if (OverWeb()) {
            ksvsim::WebFault hold = ksvsim::WebFault::Of(ksvsim::WebFaultKind::Late, 0xE210);
            hold.count = -1;
            hold.isdu.indexes = {kEnumerationIndex};
            m_web->AddFault(hold);
        } else {
            ksvsim::FaultRule silence = ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, 0xE210, -1);
            silence.isdu.indexes = {kEnumerationIndex};
            m_serial->AddFault(silence);
        }
    }
    void AnswerAgain() {
        m_serial->ClearFaults();
        m_web->ClearFaults();
        m_web->ReleaseHeldReplies();
    }
    std::vector<uint8_t> StationsEnumerationBytes() const {
        const ksvsim::StationModel station = OverWeb() ? m_web->ModelSnapshot() : m_serial->ModelSnapshot();
        for (const ksvsim::IsduEntry& entry : station.Units()[kMaster].ports[0].isdu)
            if (entry.index == kEnumerationIndex) return entry.bytes;
        return {};
    }

    // Every box as a user answers it: the link's end with Retry once the station answers again,
    // a question with Yes, any other with OK.
    void AnswerEveryBox() {
        for (int box = 0; box < kBoxesAtMost; ++box) {
            m_run->Boxes().Then([this](QMessageBox& opened) {
                const std::vector<int>& buttons = m_run->Boxes().Seen().back().buttons;
                const auto offers = [&buttons](int result) {
                    return std::find(buttons.begin(), buttons.end(), result) != buttons.end();
                };
                if (opened.text().startsWith(kNoResponse)) {
                    // Over the web the link can end before the page's own wait for the answer
                    // has: the user reads the box meanwhile.
                    EXPECT_TRUE(WaitUntil([this] { return ShownOnThePage() != QStringLiteral("Sending"); }))
                        << "the page still waits for the write's answer";
                    m_shownAtTheLinksEnd = ShownOnThePage();
                    AnswerAgain();
                    m_bRetried = true;
                    CMsgBoxAnswerer::Click(opened, IDRETRY);
                    return;
                }
                CMsgBoxAnswerer::Click(opened, offers(IDYES) ? IDYES : IDOK);
            });
        }
    }
    QStringList Told() const {
        QStringList told;
        for (const SeenMsgBox& box : m_run->Boxes().Seen()) told << box.text;
        return told;
    }
    QStringList LinksEndLines() const {
        for (const SeenMsgBox& box : m_run->Boxes().Seen())
            if (box.text.startsWith(kNoResponse)) return box.text.split(QLatin1Char('\n'));
        return {};
    }

    // ---- the device window ----
    CIoddDeviceList& Parameters() const { return m_master->DeviceWindow(0).MenuPage(kParameterRole); }
    // Empty while the page has no list.
    QString Cell(const QString& name, int column) const {
        IoddDeviceCnfListClass* list = Parameters().List();
        for (int row = 0; list != nullptr && row < list->GetItemCount(); ++row)
            if (list->GetCellText(row, kName) == name) return list->GetCellText(row, column);
        return QString();
    }
    // Port 0's device window opened from the registration page, its parameters read with
    // "Read all".
    CUiScript& ReadAllOnTheDeviceWindow(CUiScript& script, const std::string& when) {
        CIolinkMasterSteps& master = *m_master;
        return script
            .When(
                "the ports scanned" + when, [&master] { return master.Scanned(0); },
                [&master] { master.OpenDeviceWindow(0); })
            .When(
                "the device window" + when, [&master] { return master.DeviceWindow(0).Window()->isVisible(); },
                [&master] { CIolinkMasterSteps::ClickTab(master.DeviceWindow(0), CIolinkMasterSteps::kParameterTab); })
            .When(
                "the parameter list" + when,
                [this] { return Parameters().Window()->isVisible() && !Cell(kEnumeration, kStatus).isEmpty(); },
                [this] { UserClick(Parameters().GetDlgItem(CIoddDeviceList::kReadAllButton)); });
    }
    CUiScript& WriteOnTheDeviceWindow(CUiScript& script) {
        CIolinkMasterSteps& master = *m_master;
        script
            .When(
                "started up", [this] { return m_run->StartedUp(); }, [&master] { master.RegisterIoddFiles(); })
            .When(
                "the IODD registered", [&master] { return master.Registered(); }, [&master] { master.Scan(); });
        return ReadAllOnTheDeviceWindow(script, "")
            .When(
                "the station's value read", [this] { return Cell(kEnumeration, kStatus) == QStringLiteral("OK"); },
                [this] {
                    EXPECT_EQ(Cell(kEnumeration, kCurrent), QStringLiteral("Fast"));
                    FallSilentForTheIndex();
                    IoddDeviceCnfListClass& list = *Parameters().List();
                    for (int row = 0; row < list.GetItemCount(); ++row)
                        if (list.GetCellText(row, kName) == kEnumeration)
                            UserClickAt(list.viewport(), list.GetCellRect(row, 3).center());
                    ASSERT_TRUE(Parameters().ValueCombo()->isVisible());
                    ChooseItemByClick(Parameters().ValueCombo(), QStringLiteral("Slow"));
                });
    }
    // The Retry binds the units anew, and the master's windows close with it, the device windows
    // made anew without their device: the user opens the registration page again, scans and reads
    // the device.
    CUiScript& ReadBackOnTheDeviceWindow(CUiScript& script) {
        CIolinkMasterSteps& master = *m_master;
        script.When(
            "connected again", [this] { return m_bRetried && BackAtTheMainWindow(); },
            [this, &master] {
                m_run->Main().ShowSubWindow(kMaster);
                CSubDlg& sub = master.SubWindow();
                for (int index = 0; index < sub.PageCount(); ++index)
                    if (sub.Page(index) == &master.Registration()) CIolinkMasterSteps::ClickTab(sub, index);
                master.Scan();
            });
        return ReadAllOnTheDeviceWindow(script, " after the Retry")
            .When(
                "the value read after the Retry",
                [this] { return Cell(kEnumeration, kStatus) == QStringLiteral("OK"); },
                [this] {
                    m_readBack = Cell(kEnumeration, kCurrent);
                    m_run->Main().EndDialog(IDCANCEL);
                });
    }

    // ---- the master's ISDU page ----
    CIOLnkMstrISDU& IsduPage() const { return m_master->IsduPage(); }
    QString IsduText(int id) const { return m_master->IsduText(id); }
    // The ISDU page's request of port 0's index, Start clicked.
    void StartIsduRequest() {
        TypeInto(IsduPage().GetDlgItem(CIOLnkMstrISDU::kIndexEdit), QString::number(kEnumerationIndex));
        UserClick(IsduPage().GetDlgItem(CIOLnkMstrISDU::kStartButton));
        ++m_isduRequests;
    }
    CUiScript& WriteOnTheIsduPage(CUiScript& script) {
        return script
            .When(
                "started up", [this] { return m_run->StartedUp(); }, [this] { m_master->OpenIsduPage(); })
            .When(
                "the ISDU page, port 0 ready", [this] { return m_master->IsduPageReady(); },
                [this] {
                    m_master->PrepareIsduWrite(kEnumerationIndex, "01");
                    FallSilentForTheIndex();
                    StartIsduRequest();
                })
            .When(
                "the page's wait ended",
                [this] { return m_isduRequests == 1 && !IsduText(CIOLnkMstrISDU::kFailureReason).isEmpty(); },
                [this] {
                    m_isduResult = IsduText(CIOLnkMstrISDU::kResultStatic);
                    m_isduReason = IsduText(CIOLnkMstrISDU::kFailureReason);
                });
    }
    CUiScript& ReadBackOnTheIsduPage(CUiScript& script) {
        return script
            .When(
                "connected again", [this] { return m_bRetried && BackAtTheMainWindow(); },
                [this] { m_master->OpenIsduPage(); })
            .When(
                "the ISDU page again, port 0 ready", [this] { return m_master->IsduPageReady(); },
                [this] {
                    UserClick(IsduPage().GetDlgItem(CIOLnkMstrISDU::kReadRadio));
                    StartIsduRequest();
                })
            .When(
                "the index read", [this] { return m_isduRequests == 2 && !IsduText(CIOLnkMstrISDU::kResultStatic).isEmpty() &&
                                                  IsduText(CIOLnkMstrISDU::kResultStatic) != m_isduResult; },
                [this] {
                    m_isduReadResult = IsduText(CIOLnkMstrISDU::kResultStatic);
                    m_readBack = IsduPage().ReadList()->GetCellText(1, 1);
                    m_run->Main().EndDialog(IDCANCEL);
                });
    }

    // What the page shows of the write: the row's status, or the ISDU page's result.
    QString ShownOnThePage() {
        return Place() == WritePlace::DeviceWindow ? Cell(kEnumeration, kStatus)
                                                   : IsduText(CIOLnkMstrISDU::kResultStatic);
    }

    QTemporaryDir m_ioddFolder;
    CFakeFileChooser m_chooser;
    std::unique_ptr<CIolinkMasterSteps> m_master;
    bool m_bReplyCut = false;
    QString m_shownAtTheLinksEnd;
    bool m_bRetried = false;
    QString m_readBack;
    int m_isduRequests = 0;
    QString m_isduResult;
    QString m_isduReason;
    QString m_isduReadResult;
};

// The user writes "Slow"; the station carries it out and never answers. The page tells that the
// value may not have been written, never that it was not, and shows no outcome it does not know;
// the link gives up and its box names the unit's IO-Link write as one that may not have been
// made; the user answers Retry, and once the link is up the value the station holds is read.
TEST_P(IolinkWriteAtLinkEnd, AnUnansweredWriteIsToldAsMaybeMadeAtTheLinksEndAndReadBackAfterRetry) {
    CShellRun& run = *m_run;
    AnswerEveryBox();
    run.Script().When("connection dialog", [&run] { return run.AtConnectionDialog(); }, [this] { Connect(); });
    if (Place() == WritePlace::DeviceWindow)
        ReadBackOnTheDeviceWindow(WriteOnTheDeviceWindow(run.Script()));
    else
        ReadBackOnTheIsduPage(WriteOnTheIsduPage(run.Script()));

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    run.Boxes().ForgetPending();
    const QStringList told = Told();
    EXPECT_EQ(LinksEndLines(), (QStringList{kNoResponse, kIolinkMaybeNotMade})) << told.join(" | ").toStdString();
    EXPECT_EQ(StationsEnumerationBytes(), (std::vector<uint8_t>{0x01}));
    // The write went out: it is never told as one that was not sent. (A read of the device window
    // that a loaded machine lets time out may be told as not read, which is no word on the write.)
    for (const QString& text : told) EXPECT_FALSE(text.contains(QStringLiteral("not sent"))) << text.toStdString();
    if (Place() == WritePlace::DeviceWindow) {
        // The window's own wait ends while the link still holds the write: only the link's end tells it.
        EXPECT_FALSE(told.contains(kDeviceWindowMaybeWritten)) << told.join(" | ").toStdString();
        EXPECT_EQ(m_shownAtTheLinksEnd, kNotConfirmed);
        EXPECT_EQ(m_readBack, QStringLiteral("Slow"));
    } else {
        EXPECT_EQ(m_isduResult, QStringLiteral("Unconfirmed"));
        EXPECT_EQ(m_isduReason, kIsduPageMaybeWritten);
        EXPECT_EQ(m_shownAtTheLinksEnd, QStringLiteral("Unconfirmed"));
        EXPECT_EQ(m_isduReadResult, QStringLiteral("Succeeded"));
        EXPECT_EQ(m_readBack, QStringLiteral("01"));
    }
}

INSTANTIATE_TEST_SUITE_P(RoadsAndPages, IolinkWriteAtLinkEnd,
                         testing::Combine(testing::Bool(),
                                          testing::Values(WritePlace::DeviceWindow, WritePlace::IsduPage)),
                         CaseName);

// Over the web, the station carries out the write and answers it with its JSON cut in the middle:
// a reply came, so the page tells at once that it could not be read and that the value may not have
// been written, never that no answer came; the link goes on.
using IolinkUnreadableWriteReply = IolinkWriteAtLinkEnd;

TEST_P(IolinkUnreadableWriteReply, AWriteWhoseReplyCannotBeReadIsToldSoAtOnce) {
    const QString deviceWindowTold = QStringLiteral(
        "The KS's reply could not be read. These values may not have been written: check them. Enumeration Param");
    CShellRun& run = *m_run;
    m_bReplyCut = true;
    AnswerEveryBox();
    run.Script().When("connection dialog", [&run] { return run.AtConnectionDialog(); }, [this] { Connect(); });
    if (Place() == WritePlace::DeviceWindow) {
        WriteOnTheDeviceWindow(run.Script())
            .When(
                "the write told", [&] { return Told().contains(deviceWindowTold); },
                [this] {
                    m_shownAtTheLinksEnd = ShownOnThePage();
                    EXPECT_TRUE(LinkUp());
                    m_run->Main().EndDialog(IDCANCEL);
                });
    } else {
        WriteOnTheIsduPage(run.Script()).When("the page told", [] { return true; }, [this] {
            EXPECT_TRUE(LinkUp());
            m_run->Main().EndDialog(IDCANCEL);
        });
    }

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    run.Boxes().ForgetPending();
    for (const QString& text : Told()) {
        EXPECT_FALSE(text.contains(QStringLiteral("No answer came"))) << text.toStdString();
        EXPECT_FALSE(text.startsWith(kNoResponse)) << text.toStdString();
    }
    if (Place() == WritePlace::DeviceWindow) {
        EXPECT_EQ(m_shownAtTheLinksEnd, kNotConfirmed);
    } else {
        EXPECT_EQ(m_isduResult, QStringLiteral("Unconfirmed"));
        EXPECT_EQ(m_isduReason, QStringLiteral("The KS's reply could not be read: the data may not have been written. "
                                               "Check it once connected."));
    }
}

INSTANTIATE_TEST_SUITE_P(WebPages, IolinkUnreadableWriteReply,
                         testing::Combine(testing::Values(true),
                                          testing::Values(WritePlace::DeviceWindow, WritePlace::IsduPage)),
                         CaseName);

}  // namespace
