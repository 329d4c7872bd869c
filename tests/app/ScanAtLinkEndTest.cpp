#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "BothRoadsStationTest.h"
#include "app/CUIModShowDlg.h"
#include "sim/LiveSwitches.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/WaitUntil.h"
#include "ui/kit/shell/CIolinkMasterSteps.h"

namespace {

constexpr int kMaster = 5;
const QString kNoResponse = QStringLiteral("No response from KS and timed out.");
const QString kScanNotSentNoLink = QStringLiteral("The device scan was not sent: there is no link to the KS.");
const QString kScanMaybeNotMade =
    QStringLiteral("The device scan may not have been made: the link to the KS ended before the KS answered it.");
const QString kScanNotSentLinkEnded =
    QStringLiteral("The device scan was not sent: the link ended before it could go out.");
// A scan mail in hexadecimal: its kind's letters "SW".
const std::string kScanMail = "5357";

// The program against the station of 18 units on the road the parameter names, the IODD files of
// the master's devices registered through its registration page; the station's switches make it
// fall silent or hold its replies while the user scans.
class ScanAtLinkEnd : public BothRoadsStationTest {
protected:
    void SetUp() override {
        BothRoadsStationTest::SetUp();
        StartStations("station18.json");
        m_chooser.Choose(QStringLiteral(KSV_SOURCE_DIR "/tests/sim/iodd"));
        m_switches = std::make_unique<ksvsim::LiveSwitches>(m_serial.get(), m_web.get());
    }
    // Connected, registered, then the scan button clicked; the scan's question waits for the test.
    CUiScript& ConnectRegisterAndScan(CIolinkMasterSteps& master) {
        CShellRun& run = *m_run;
        return run.Script()
            .When(
                "connection dialog", [&run] { return run.AtConnectionDialog(); }, [this] { Connect(); })
            .When(
                "started up", [&run] { return run.StartedUp(); }, [&master] { master.RegisterIoddFiles(); })
            .When(
                "the IODD files registered", [&master] { return master.Registered(); },
                [this, &master] {
                    master.Scan();
                    m_bScanReturned = true;
                });
    }
    // Whether the station's own record holds the scan mail: a line over USB, a request body over the web.
    bool StationGotTheScan() const {
        if (OverWeb()) {
            for (const auto& exchange : m_web->Exchanges())
                if (exchange.body.find(kScanMail) != std::string::npos) return true;
            return false;
        }
        for (const std::string& line : m_serial->ReceivedLines())
            if (line.rfind("CMD:E210,", 0) == 0 && line.find("DATA:" + kScanMail) != std::string::npos) return true;
        return false;
    }
    bool Told(const QString& text) const {
        for (const SeenMsgBox& box : m_run->Boxes().Seen())
            if (box.text == text) return true;
        return false;
    }
    // The link's end box and the scan's own box may come in either order: the first is answered
    // with the answer given, the other with OK.
    void AnswerTheLinksEndAndTheScansBox(int linkEndAnswer) {
        const auto answer = [this, linkEndAnswer](QMessageBox& box) {
            if (!box.text().startsWith(kNoResponse)) return CMsgBoxAnswerer::Click(box, IDOK);
            EXPECT_EQ(m_switches->Apply("clear"), "ok");
            CMsgBoxAnswerer::Click(box, linkEndAnswer);
        };
        m_run->Boxes().Then(answer).Then(answer);
    }

    CFakeFileChooser m_chooser;
    std::unique_ptr<ksvsim::LiveSwitches> m_switches;
    bool m_bScanReturned = false;
};

// The station falls silent while the scan's question is open; the user answers Yes only once the
// link has given up, and Retry in the box that tells it. The scan was never sent, and that is told,
// though the Retry binds the units anew and takes the page it was confirmed on along.
TEST_P(ScanAtLinkEnd, AScanConfirmedAsTheLinkGivesUpIsToldAsNotSentThroughARetry) {
    CShellRun& run = *m_run;
    CIolinkMasterSteps master(run, kMaster);
    QPointer<QMessageBox> question;
    run.Boxes().Answer(IDOK).Then([&](QMessageBox& box) {
        question = &box;
        EXPECT_EQ(m_switches->Apply("silent on"), "ok");
    });
    AnswerTheLinksEndAndTheScansBox(IDRETRY);
    ConnectRegisterAndScan(master)
        .When(
            "the link gave up under the question",
            [&] { return run.Main().ConnState() == 0 && !question.isNull(); },
            [&] { CMsgBoxAnswerer::Click(*question, IDYES); })
        .When(
            "connected again after Retry",
            [&] { return m_bScanReturned && run.Boxes().Pending() == 0 && LinkUp() && run.StartedUp(); },
            [&] { run.Main().EndDialog(IDCANCEL); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 4u);
    EXPECT_TRUE(Told(kScanNotSentNoLink)) << "the scan went without a word";
    EXPECT_TRUE(run.Boxes().Seen()[2].text.startsWith(kNoResponse) || run.Boxes().Seen()[3].text.startsWith(kNoResponse));
}

// The station holds its replies as the user confirms the scan, and the link gives up. The scan's
// wait ends with the link, and the one box that tells the link's end names the scan after its
// cause, as the station's own record shows it: a scan mail that waited in the queue behind the
// polled reads never answered was not sent; one that reached the station, unanswered, may not have
// been made.
TEST_P(ScanAtLinkEnd, AScanLeftUnansweredWhenTheLinkGivesUpIsNamedInTheBoxOfTheLinksEnd) {
    CShellRun& run = *m_run;
    CIolinkMasterSteps master(run, kMaster);
    run.Boxes().Answer(IDOK).Then([&](QMessageBox& box) {
        EXPECT_EQ(m_switches->Apply("hold on"), "ok");
        CMsgBoxAnswerer::Click(box, IDYES);
    });
    run.Boxes().Then([this](QMessageBox& box) {
        EXPECT_EQ(m_switches->Apply("clear"), "ok");
        CMsgBoxAnswerer::Click(box, IDCANCEL);
    });
    ConnectRegisterAndScan(master).When(
        "the link's end told",
        [&] { return m_bScanReturned && run.Boxes().Pending() == 0 && run.Main().ConnState() == 0; },
        [&] { run.Main().EndDialog(IDCANCEL); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 3u) << "one box for the link's end and the scan";
    const bool received = StationGotTheScan();
    EXPECT_EQ(run.Boxes().Seen()[2].text.split(QLatin1Char('\n')),
              (QStringList{kNoResponse, received ? kScanMaybeNotMade : kScanNotSentLinkEnded}))
        << (received ? "the station got the scan" : "the scan never left");
}

INSTANTIATE_TEST_SUITE_P(BothRoads, ScanAtLinkEnd, testing::Bool(), RoadName);

// The web road alone: the station's reply to the scan mail can come with its JSON cut in the middle.
class ScanOverWeb : public ScanAtLinkEnd {};

// The station's reply to the scan mail cannot be read: the scan's wait ends at once, the ports are
// not scanned, and the user is told that the scan may not have been made; the link goes on.
TEST_P(ScanOverWeb, AScanWhoseReplyCannotBeReadEndsItsProgressAndIsTold) {
    CShellRun& run = *m_run;
    CIolinkMasterSteps master(run, kMaster);
    bool linkUpWhenTold = false;
    run.Boxes()
        .Answer(IDOK)
        .Then([&](QMessageBox& box) {
            EXPECT_EQ(m_switches->Apply("fail E210 malformed"), "ok");
            CMsgBoxAnswerer::Click(box, IDYES);
        })
        .Then([&](QMessageBox& box) {
            linkUpWhenTold = LinkUp();
            CMsgBoxAnswerer::Click(box, IDOK);
        });
    ConnectRegisterAndScan(master).When(
        "the scan told", [&] { return m_bScanReturned && run.Boxes().Seen().size() == 3 && run.Boxes().Pending() == 0; },
        [&] {
            EXPECT_FALSE(CShellRun::Shown(master.Registration().Progress()));
            EXPECT_EQ(m_switches->Apply("clear"), "ok");
            run.Main().EndDialog(IDCANCEL);
        });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 3u);
    EXPECT_EQ(run.Boxes().Seen()[2].text,
              QStringLiteral("The device scan may not have been made: the KS's reply could not be read."));
    EXPECT_TRUE(linkUpWhenTold);
    EXPECT_TRUE(StationGotTheScan());
}

INSTANTIATE_TEST_SUITE_P(Web, ScanOverWeb, testing::Values(true), RoadName);

}  // namespace
