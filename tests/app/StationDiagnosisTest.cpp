/*
 * Connects the whole program to a simulated station over USB several times and compares what the
 * window shows with the errors stored for that station. A parameter case names the station file
 * and the expected status lines and rows. The test first registers a list of steps, each a
 * condition and an action, and only Run then works through them. The steps share three local
 * variables: the station's line count at the latest connect, the number of connections checked,
 * and a flag saying that the dialog was reopened.
 */
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "ShellStationTest.h"
#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/DisableSomeTabsCtrl.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/UserClick.h"
#include "ui/pages/CErrDrow.h"
#include "ui/pages/CTabErr.h"
#include "ui/units/UnitCatalogue.h"

namespace {

using Main = CUIModShowDlg;

constexpr int kErrorTab = 3;
constexpr int kConnections = 3;
constexpr int kCodeColumn = 4;
constexpr int kTextColumn = 5;
// The diagnosis line itself counts in the comparison below: found at index 10, it needs 14
// received lines, so that three others follow it.
constexpr size_t kCommandsAfterDiagnosis = 3;

struct DiagnosisCase {
    const char* name;
    const char* station;
    const char* firstLine;
    // Built at run time from the unit's title, three spaces and the channel number, hence a
    // QString beside the plain literals.
    QString secondLine;
    // The error page's rows: code and text.
    std::vector<std::pair<QString, QString>> rows;
};

void PrintTo(const DiagnosisCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<DiagnosisCase> DiagnosisCases() {
    return {
        {"NoBitAtAll", "analog-io.json", "No error", QString(), {}},
        {"ABitWithoutAStatusItem",
         "unnamed-bit.json",
         "In error",
         MakeUnitTitle(0x51080400) + "   1",
         {{"0x0004", "Unknown error 0x0004"}}},
    };
}

// The program connected to a simulated station three times (the first connection and two
// reconnects through the connection dialog, as a user makes them): after the station's diagnosis
// has been read each time, the status area, its count and the error page say the same.
class StationDiagnosis : public ShellStationTest, public testing::WithParamInterface<DiagnosisCase> {
protected:
    // The station file comes from the parameter, so every case starts its own station before the
    // test body runs.
    void SetUp() override {
        GuiTest::SetUp();
        StartStation(GetParam().station);
    }
    // Read just before a connect, this is the index at which the new connection's first line will
    // stand.
    int StationLines() const { return static_cast<int>(m_station->ReceivedLines().size()); }
    // The channel diagnosis was asked for since the line at index from, and the program has sent
    // further commands after it, so that its reply has been read.
    bool DiagnosisReadSince(int from) const {
        // A copy, so the search works on a fixed list even if the station receives more lines
        // meanwhile.
        const auto lines = m_station->ReceivedLines();
        // The first line with the prefix decides the result; a later diagnosis request is not
        // looked at.
        for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
            if (lines[i].rfind("CMD:1020,", 0) == 0) return lines.size() - i > kCommandsAfterDiagnosis;
        return false;
    }
    QString StatusLine(int id) const { return m_run->Main().Control(id)->text(); }
    CErrDrow& ErrorRows() const {
        return *static_cast<CTabErr*>(m_run->Main().Page(kErrorTab))->CurrentErrorList();
    }
    // The status area and the error page show the station's errors.
    bool ShowTheStationsErrors() const {
        // Compares just the first line and the row count, because this is polled as a step's
        // condition. Wrong codes or texts then fail with a clear message in
        // ExpectTheStationsErrors instead of leaving the script waiting.
        const DiagnosisCase& c = GetParam();
        return StatusLine(Main::kStatusLine1Id) == QString::fromUtf8(c.firstLine) &&
               ErrorRows().GetItemCount() == static_cast<int>(c.rows.size());
    }
    void ExpectTheStationsErrors(int connection) {
        const DiagnosisCase& c = GetParam();
        SCOPED_TRACE(connection);
        EXPECT_EQ(StatusLine(Main::kStatusLine1Id), QString::fromUtf8(c.firstLine));
        EXPECT_EQ(StatusLine(Main::kStatusLine2Id), c.secondLine);
        CErrDrow& list = ErrorRows();
        // Leaves this helper on a mismatch, since the loop indexes the expected rows by the list's
        // row number.
        ASSERT_EQ(list.GetItemCount(), static_cast<int>(c.rows.size()));
        for (int row = 0; row < list.GetItemCount(); ++row) {
            EXPECT_EQ(list.GetItemText(row, 1), QStringLiteral("1"));
            EXPECT_EQ(list.GetItemText(row, 3), QStringLiteral("1"));
            EXPECT_EQ(list.GetItemText(row, kCodeColumn), c.rows[static_cast<size_t>(row)].first);
            EXPECT_EQ(list.GetItemText(row, kTextColumn), c.rows[static_cast<size_t>(row)].second);
        }
    }
};

TEST_P(StationDiagnosis, StatusAreaCountAndErrorPageAgreeOnEveryConnection) {
    CShellRun& run = *m_run;
    // The steps capture these by reference and run after the loop below has ended, so they must
    // use connection and not the loop's k or n.
    int linesAtConnect = 0;
    int connection = 0;
    bool reopened = false;
    const auto connect = [&] {
        // Counted before connecting, so that a diagnosis request of an earlier connection cannot
        // satisfy DiagnosisReadSince.
        linesAtConnect = StationLines();
        run.ConnectOverUsb();
    };
    run.Script().When(
        "connection dialog", [&] { return run.AtConnectionDialog(); }, connect);
    for (int k = 0; k < kConnections; ++k) {
        const std::string n = std::to_string(k);
        run.Script()
            .When(
                "started up " + n, [&] { return run.StartedUp(); },
                [&] {
                    QTabBar* bar = run.Main().TabCtrl()->TabBar();
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kErrorTab).center());
                })
            .When(
                "diagnosis read " + n,
                [&] { return DiagnosisReadSince(linesAtConnect) && ShowTheStationsErrors(); },
                [&] {
                    ExpectTheStationsErrors(connection);
                    if (++connection == kConnections) {
                        run.Main().EndDialog(IDCANCEL);
                        return;
                    }
                    // Set before the click, so that the next condition can already hold if the
                    // dialog comes up while the click is being handled.
                    reopened = true;
                    UserClick(run.Main().GetDlgItem(Main::kConnectButtonId));
                });
        // Three passes need two reconnects, so the last one adds no steps for the dialog.
        if (k + 1 == kConnections) break;
        run.Script()
            .When(
                "connection dialog again " + n, [&] { return reopened && run.AtConnectionDialog(); },
                [&] {
                    reopened = false;
                    UserClick(run.Main().SoftSet().DisconnectButton());
                })
            .When(
                "disconnected " + n,
                [&] {
                    QPushButton* connect = run.Main().SoftSet().ConnectButton();
                    return run.AtConnectionDialog() && connect->isVisible() && connect->isEnabled();
                },
                connect);
    }

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    // Shows that the comparison was really reached on all three connections.
    EXPECT_EQ(connection, kConnections);
}

INSTANTIATE_TEST_SUITE_P(Stations, StationDiagnosis, testing::ValuesIn(DiagnosisCases()),
                         [](const testing::TestParamInfo<DiagnosisCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
