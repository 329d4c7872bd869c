/*
 * Drives the page that saves a station's unit settings to a .cnf file and reads them back, with
 * the message boxes answered in advance and the file chooser, clock and hub faked. A test queues
 * its answers, clicks a button, then compares the boxes seen, the file's bytes, the labels and the
 * hub's data. The same helper-built text is the expected output of an export and, whole or with a
 * line altered, the input of an import. Import tests use a station whose edit copies are zeroed,
 * so that whatever an import writes stands out.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>

#include "data/DataBlock.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/kit/CFakeClockScope.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/ExportStation.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WaitUntil.h"
#include "ui/pages/CTabFile.h"
#include "ui/pages/FileSizeLimit.h"
#include "ui/pages/PageFixture.h"
#include "ui/texts/ThreadUiLanguage.h"
#include "ui/units/UnitCatalogue.h"

namespace {

// The page's clock stands at this moment; the suggested file name Conf_20240822_101530.cnf is
// built from its date 2024-08-22 and time 10:15:30.
const platform::LocalTime kClick{2024, 8, 22, 10, 15, 30, 0, 4};
const QString kFailed = QStringLiteral("Failed");
const QString kBadName = QStringLiteral("Invalid faile name. Check the file extension.");
// Only the first line of the box: the tests append the path on the second line and the reason on
// the third.
const QString kCreateFailed = QStringLiteral("Create file failed.");
const QString kNotTransferred =
    QStringLiteral("The setting is not completed. Press the setting button to transfer the setting data to the KS.");

// The lines (without their ends) of an export of the first n units of the export station.
std::vector<std::string> ExportLines(int n) {
    // One value per unit, so n may be at most 4; a larger n would read past the array.
    static const char* const kUnitValues[] = {"00000007", "0001082B", "0101182B", "00080852"};
    std::vector<std::string> lines = {"\"UnitNum\"=\"" + std::to_string(n) + "\""};
    for (int unit = 0; unit < n; ++unit)
        lines.push_back("\"UNIT" + std::to_string(unit) + "\"=\"" + kUnitValues[unit] + "\"");
    for (int unit = 0; unit < n; ++unit)
        lines.push_back("\"" + ExportStation::SettingsDigits(static_cast<uint8_t>(unit)) + "\"END");
    return lines;
}

// Every line gets CR LF, the last one too; an import rejects a file whose last line feed is
// absent.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class ExportImportPageTest : public PageFixture {
protected:
    // Loads three units but shows nothing: each test shows the page itself and so decides which
    // hub it is shown over.
    void SetUp() override {
        PageFixture::SetUp();
        ASSERT_TRUE(ExportStation::Load(hub, 3));
    }

    // The chooser's reply is queued before the click, because the whole export, boxes included,
    // has run when the click returns. The caller needs a live CMsgBoxAnswerer with one answer for
    // each box it expects.
    void Export(const std::string& path) {
        chooser.Choose(QString::fromStdString(path));
        QTest::mouseClick(page.ExportButton(), Qt::LeftButton);
    }
    // Exports in a process whose files may not grow past the head's bytes and ends the process:
    // 0 when "Create file failed." followed the warning and the file holds just the head.
    [[noreturn]] void ExportWithSizeLimitAndExit(const std::string& path, const std::string& head) {
        // The limit equals the head's length, so the first byte after the unit lines cannot be
        // written, and the system gives "File too large" as the reason.
        const FileSizeLimit limit(head.size());
        CMsgBoxAnswerer answerer;
        // The first OK is for the warning, the second for the box that reports the failure.
        answerer.Answer(1).Answer(1);
        Export(path);
        const bool shown = answerer.Seen().size() == 2 &&
                           answerer.Seen()[1].text == kCreateFailed + "\n" + QString::fromStdString(path) + "\nFile too large";
        const bool kept = ReadBytes(path) == head;
        // The limit holds for every file this process writes, and stderr may be redirected to one,
        // so it is lifted before the result is printed.
        limit.Lift();
        std::fprintf(stderr, "box %s, file %s\n", shown ? "shown" : "missing", kept ? "kept" : "other");
        // _exit ends the child at once, without destructors or GoogleTest's own report; the parent
        // judges by the exit status and the line on stderr alone.
        _exit(shown && kept && !page.SuccessLabel()->isVisible() ? 0 : 1);
    }
    QStringList Texts(const CMsgBoxAnswerer& answerer) {
        QStringList texts;
        for (const SeenMsgBox& box : answerer.Seen()) texts << box.text;
        return texts;
    }

    CTabFile page;
    CFakeClockScope clock{0, kClick};
    CFakeFileChooser chooser;
};

TEST_F(ExportImportPageTest, ExportWarnsFirstThenWritesEveryUnitByteForByteOwnerOnly) {
    Show(page);
    const std::string path = PathIn("a.cnf");
    {
        // A file others could read is replaced by one only its owner can.
        std::ofstream(path) << "old";
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    }
    // The answerer is set up before the click, since the warning opens and has to be answered
    // while the click is still being handled.
    CMsgBoxAnswerer answerer;
    answerer.Answer(1);
    Export(path);
    // An ASSERT, because the next line indexes the first box and would read past an empty list.
    ASSERT_EQ(answerer.Seen().size(), 1u);
    const SeenMsgBox& warning = answerer.Seen()[0];
    EXPECT_EQ(warning.caption, QStringLiteral("KSVTools"));
    EXPECT_EQ(warning.text, QStringLiteral("The exported value may differ from the current KS value. If the KS value "
                                           "is being changed at the upper network."));
    // Button 1 is OK and button 2 is Cancel. Cancel is the default, so accepting the box's default
    // choice exports nothing.
    EXPECT_EQ(warning.buttons, (std::vector<int>{1, 2}));
    EXPECT_EQ(warning.defaultButton, 2);
    EXPECT_EQ(warning.icon, QMessageBox::Information);
    EXPECT_EQ(chooser.LastDefaultPath(), QStringLiteral("Conf_20240822_101530.cnf"));
    EXPECT_EQ(chooser.LastFilter(), QStringLiteral("cnf file (*.cnf)"));
    EXPECT_EQ(chooser.LastExtension(), QStringLiteral("cnf"));
    EXPECT_TRUE(chooser.LastConfirmOverwrite());

    // The count line takes 13 characters and CR LF, 15 bytes; each unit line takes 18 and CR LF,
    // 20 bytes; together 15 + 3 * 20 = 75. A settings line is two quotes, 512 digits, END and CR
    // LF, 519 bytes, so the whole file has 75 + 3 * 519 = 1632.
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.substr(0, 75),
              "\"UnitNum\"=\"3\"\r\n\"UNIT0\"=\"00000007\"\r\n\"UNIT1\"=\"0001082B\"\r\n\"UNIT2\"=\"0101182B\"\r\n");
    EXPECT_EQ(bytes, Joined(ExportLines(3)));
    EXPECT_EQ(bytes.size(), 1632u);
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_TRUE(page.PathLabel()->isVisible());
    EXPECT_EQ(page.PathLabel()->text(), QString::fromStdString(path));
    EXPECT_TRUE(page.SuccessLabel()->isVisible());
    EXPECT_EQ(page.SuccessLabel()->text(), QStringLiteral("Succeeded"));
    // Exporting works from what the hub already holds and sends nothing out through it.
    EXPECT_TRUE(hub.CallsStartingWith("ComSendData").empty());
}

// Qt's bridge on Linux carries no alert: the result is told as the focused button's description,
// which a reader speaks as it changes.
TEST_F(ExportImportPageTest, TheExportsResultIsToldAsTheFocusedButtonsDescriptionInEveryLanguage) {
    const struct {
        int language;
        QString succeeded;
    } cases[] = {{0x0009, QStringLiteral("Succeeded")}, {0x0011, QStringLiteral("成功")}, {0x0004, QStringLiteral("成功")}};
    Show(page);
    // Qt gives a widget the keyboard focus only in the active window, and the result is told on
    // the focused button.
    page.Window()->activateWindow();
    ASSERT_TRUE(WaitUntilActive(page.Window()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SwitchLanguage(page, c.language);
        // Each language gets a reader of its own, so an announcement from an earlier round cannot
        // pass for this one. This matters because the last two languages share the same text.
        CScreenReader reader;
        CMsgBoxAnswerer answerer;
        answerer.Answer(1);
        chooser.Choose(QString::fromStdString(PathIn("told.cnf")));
        UserClick(page.ExportButton());
        ASSERT_TRUE(page.SuccessLabel()->isVisible());
        QAccessibleInterface* button = CScreenReader::Node(page.ExportButton());
        EXPECT_EQ(button->text(QAccessible::Description), c.succeeded);
        EXPECT_TRUE(reader.WaitToHear([this](const CScreenReader::Heard& told) {
            return told.type == QAccessible::DescriptionChanged && told.object == page.ExportButton();
        }));
    }
    // The pointer leaves the button it clicked, as the page's next user finds it.
    QTest::mouseMove(page.Window()->windowHandle(), QPoint(1, 1));
}

// The temporary folder's random name is part of every path; runs of "effi", "fl" and "fi" are
// what Qt's own shortening leaves too wide in the dialog font.
TEST_F(ExportImportPageTest, ALongPathIsShortenedInItsMiddleToFitItsLabelAndWholeInTheTip) {
    // Each name becomes one real folder, so it must stay within the 255 bytes Linux file systems
    // allow for a name; the Japanese and Chinese characters take three bytes each in UTF-8.
    const std::string folderNames[] = {
        std::string(120, 'f'),
        "effieffieffieffieffieffieffieffieffieffieffieffieffieffieffieffieffieffieffieffieffieffi",
        "flflflflflflflflflflflflflflflflflflflflflflflflflflflflflflflflflflflflflflflflfl",
        "fififififififififififififififififififififififififififififififififififififififififi",
        "Station settings backup (line 3, cell 7) flow office",
        std::string(150, 'l'),
        std::string(60, 'W'),
        "設定ファイル保存先フォルダ設定ファイル保存先フォルダ設定ファイル保存先フォルダ",
        "配置文件导出目录配置文件导出目录配置文件导出目录配置文件导出目录",
        "設定_effi_配置_office_flow_ファイル",
        "a",
    };
    Show(page);
    // A reference to the live label, so each round reads the text its own export left there.
    const QLabel& label = *page.PathLabel();
    for (const std::string& name : folderNames) {
        const std::string folder = PathIn(name.c_str());
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0) << name;
        const QString path = QString::fromStdString(folder + "/station.cnf");
        CMsgBoxAnswerer answerer;
        answerer.Answer(1);
        Export(path.toStdString());
        ASSERT_TRUE(page.SuccessLabel()->isVisible()) << name;
        const std::string shown = label.text().toStdString();
        EXPECT_EQ(label.toolTip(), path) << shown;
        EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width()) << shown;
        // The measured widths decide which rule applies, not the folder's name, since the
        // temporary folder and the font differ between machines. A path that fits must be shown
        // unshortened.
        if (label.fontMetrics().horizontalAdvance(path) <= label.contentsRect().width()) {
            EXPECT_EQ(label.text(), path);
            continue;
        }
        // Shortening takes characters from the middle only: the first 8 characters and the file
        // name stay readable.
        EXPECT_TRUE(label.text().startsWith(path.left(8))) << shown;
        EXPECT_TRUE(label.text().endsWith(QStringLiteral("/station.cnf"))) << shown;
    }
}

TEST_F(ExportImportPageTest, ExportFailuresLeaveNoFileAndSayWhy) {
    const struct {
        const char* name;
        int warningAnswer;
        const char* chosen;  // null: Cancel in the chooser
        QStringList after;   // the boxes after the warning
    } cases[] = {
        {"Cancel in the warning", 2, "a.cnf", {}},
        {"Cancel in the chooser", 1, nullptr, {}},
        {"upper-case extension", 1, "x.CNF", {kBadName}},
        {"the extension twice", 1, "a.cnf.cnf", {kBadName}},
        {"an extension that goes on", 1, "a.cnfx", {kBadName}},
        {"a folder that does not exist", 1, "none/a.cnf", {kCreateFailed + "\n%1\nThe folder does not exist."}},
    };
    Show(page);
    // Every case runs on the same shown page, so the chooser's calls are compared with the count
    // before the click and not with a fixed number.
    for (const auto& c : cases) {
        CMsgBoxAnswerer answerer;
        answerer.Answer(c.warningAnswer);
        for (int i = 0; i < c.after.size(); ++i) answerer.Answer(1);
        // When the chooser is cancelled there is no chosen path, and a.cnf only gives the later
        // check a file name to look for.
        const std::string path = PathIn(c.chosen != nullptr ? c.chosen : "a.cnf");
        const int chooserCalls = chooser.SaveCalls();
        // The chooser gets a reply only when the warning is accepted, since otherwise it does not
        // open. That is why the button is clicked directly here and not through Export, which
        // always queues a path.
        if (c.warningAnswer == 1 && c.chosen != nullptr) chooser.Choose(QString::fromStdString(path));
        if (c.warningAnswer == 1 && c.chosen == nullptr) chooser.Cancel();
        QTest::mouseClick(page.ExportButton(), Qt::LeftButton);
        QStringList after;
        // The expected text can name the file only now, because the temporary folder is not known
        // when the table is written; %1 stands for the full path.
        for (const QString& text : c.after) after.append(text.contains("%1") ? text.arg(QString::fromStdString(path)) : text);
        EXPECT_EQ(Texts(answerer).mid(1), after) << c.name;
        // Cancelling the warning must end the export before the chooser opens, so the count rises
        // by one only after an OK.
        EXPECT_EQ(chooser.SaveCalls(), chooserCalls + (c.warningAnswer == 1 ? 1 : 0)) << c.name;
        EXPECT_FALSE(Exists(path)) << c.name;
        EXPECT_FALSE(page.SuccessLabel()->isVisible()) << c.name;
    }
}

// A folder nobody may write in, whoever runs the test: the box names the file and the reason.
TEST_F(ExportImportPageTest, AnExportWhereWritingIsNotPermittedNamesTheFileAndTheReason) {
    // Linux lets not even root create a file in /sys, so the refusal does not depend on the user's
    // rights.
    const std::string path = "/sys/ksv-export.cnf";
    Show(page);
    CMsgBoxAnswerer answerer;
    answerer.Answer(1).Answer(1);
    Export(path);
    EXPECT_EQ(Texts(answerer).mid(1),
              QStringList{kCreateFailed + "\n/sys/ksv-export.cnf\nThere is no permission to write there."});
    EXPECT_FALSE(page.SuccessLabel()->isVisible());
}

TEST_F(ExportImportPageTest, WithoutKnownUnitsExportSaysTheUnitsAreNotReadInEveryLanguageAndAsksNothing) {
    const struct {
        uint16_t language;
        QString text;
    } cases[] = {
        {0x0409, QStringLiteral("The units of the KS have not been read yet. Export once they are listed.")},
        {0x0411, QStringLiteral("KSのユニットをまだ読み込んでいません。ユニットが一覧に表示されてからエクスポートしてください。")},
        {0x0804, QStringLiteral("尚未读取KS的单元。请在单元列出后再导出。")},
    };
    // This hub has no station loaded, unlike the fixture's own, so the page knows no units.
    CFakeHub unknown;
    ShowWith(page, unknown);
    const uint16_t before = GetThreadUiLanguage();
    for (const auto& c : cases) {
        SetThreadUiLanguage(c.language);
        CMsgBoxAnswerer answerer;
        answerer.Answer(1);
        QTest::mouseClick(page.ExportButton(), Qt::LeftButton);
        // The whole list is compared, so the usual warning must not appear before or after this
        // box.
        EXPECT_EQ(Texts(answerer), QStringList{c.text});
    }
    // The language belongs to the thread and would carry over into later tests. The checks in the
    // loop are EXPECTs, which do not return early, so this line is reached even when they fail.
    SetThreadUiLanguage(before);
    EXPECT_EQ(chooser.SaveCalls(), 0);
    EXPECT_EQ(page.StationUnitList()->GetItemCount(), 0);
}

TEST_F(ExportImportPageTest, AWriteThatFailsAfterTheUnitLinesIsReportedAndTheFileKeepsThem) {
    // In this style the child starts the test program anew and runs this test up to the
    // EXPECT_EXIT, so the lines before it run in both processes. A bare fork would copy only the
    // calling thread of a process that may have several.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Show(page);
    const std::string path = PathIn("cut.cnf");
    const std::vector<std::string> lines = ExportLines(3);
    // The count line and the three unit lines, which end where the first settings line begins.
    const std::string head = Joined({lines.begin(), lines.begin() + 4});
    ASSERT_EQ(head.size(), 75u);
    // In a child process whose files may not grow past the unit lines.
    EXPECT_EXIT(ExportWithSizeLimitAndExit(path, head), testing::ExitedWithCode(0), "box shown, file kept");
}

class ImportTest : public ExportImportPageTest {
protected:
    // Shows the page over a station of n units whose edit copies are zero.
    void Open(int stationUnits) {
        // The old page goes before the station it was shown over is replaced; otherwise it would
        // be left with a hub that no longer exists.
        filePage.reset();
        station = std::make_unique<CFakeHub>();
        ASSERT_TRUE(ExportStation::Load(*station, stationUnits));
        // 256 bytes are one unit's settings, the 512 hexadecimal digits of a settings line. With
        // the edit copies zeroed, settings found there later can only have come from an import.
        const std::vector<uint8_t> zeros(256, 0);
        for (int unit = 0; unit < stationUnits; ++unit) {
            station->Model().SetUnitData(unit, DataBlock(const_cast<uint8_t*>(zeros.data()), 256, kUnitSettings,
                                                         DataBlock::kModeViewOffset, 0, DataBlock::kSelectorEdit));
        }
        filePage = std::make_unique<CTabFile>();
        ShowWith(*filePage, *station);
    }
    // Imports the file of those bytes, answering every box with OK.
    QStringList Import(const std::string& bytes, const char* name = "in.cnf", int boxes = 1) {
        const std::string path = PathIn(name);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the click. Binary mode and truncation make its content exactly the given bytes,
        // even when a name is used again.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        CMsgBoxAnswerer answerer;
        for (int i = 0; i < boxes; ++i) answerer.Answer(1);
        chooser.Choose(QString::fromStdString(path));
        QTest::mouseClick(filePage->ImportButton(), Qt::LeftButton);
        return Texts(answerer);
    }
    // The units whose edit copies now hold the station's settings.
    std::set<int> Written(int stationUnits) {
        std::set<int> written;
        // A unit counts only when all its settings match, so a partly written unit is not in the
        // result.
        for (int unit = 0; unit < stationUnits; ++unit) {
            if (ExportStation::HeldSettings(*station, static_cast<uint8_t>(unit)) ==
                ExportStation::Settings(static_cast<uint8_t>(unit)))
                written.insert(unit);
        }
        return written;
    }
    QStringList FileRows() {
        QStringList rows;
        const COwnerDrw_List& list = *filePage->FileUnitList();
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows << list.GetItemText(row, 0) + " " + list.GetItemText(row, 1);
        return rows;
    }
    // The catalogue is asked by the word's upper half only: 0x0001082B is looked up as 0x00010000.
    static QString Model(uint32_t word) { return QString::fromUtf8(GetUnitCatalogueEntry(word & 0xFFFF0000u).model); }

    // Declared before the page so that it is destroyed after it, as members go in reverse order.
    std::unique_ptr<CFakeHub> station;
    std::unique_ptr<CTabFile> filePage;
};

TEST_F(ImportTest, AnExportOfTheSameStationMakesEveryEditCopyItsDeviceCopyAndSendsNothing) {
    Open(3);
    const std::string path = PathIn("round.cnf");
    {
        CMsgBoxAnswerer answerer;
        answerer.Answer(1);
        chooser.Choose(QString::fromStdString(path));
        QTest::mouseClick(filePage->ExportButton(), Qt::LeftButton);
    }
    // Forgets the calls made by opening and exporting, so that those checked below are the
    // import's own.
    station->ClearCalls();
    const QStringList boxes = Import(ReadBytes(path));
    EXPECT_EQ(boxes, QStringList{kNotTransferred});
    EXPECT_TRUE(filePage->SuccessLabel()->isVisible());
    EXPECT_EQ(FileRows(), QStringList({"00 " + Model(ExportStation::kWords[0]), "01 " + Model(ExportStation::kWords[1]),
                                       "02 " + Model(ExportStation::kWords[2])}));
    EXPECT_EQ(station->CallsStartingWith("SetUnitData"),
              (std::vector<std::string>{"SetUnitData(0,k2,s3)", "SetUnitData(1,k2,s3)", "SetUnitData(2,k2,s3)"}));
    // The edit copies started as zeros, so being equal to the device copies now means the values
    // went out to the file and came back through it.
    for (uint8_t unit = 0; unit < 3; ++unit)
        EXPECT_EQ(ExportStation::HeldSettings(*station, unit), ExportStation::HeldSettings(*station, unit, true));
    EXPECT_TRUE(station->CallsStartingWith("ComSendData").empty());
    EXPECT_EQ(chooser.LastFilter(), QStringLiteral("cnf file (*.cnf)"));
    EXPECT_EQ(chooser.LastExtension(), QStringLiteral("cnf"));
    EXPECT_EQ(filePage->PathLabel()->text(), QString::fromStdString(PathIn("in.cnf")));
}

// A bad file changes no unit and names its first bad line; a good one imports every unit it names.
TEST_F(ImportTest, TheFileDecidesWhatIsWrittenAndWhatFails) {
    const auto badLine = [](int line) {
        return QStringList{QStringLiteral("Line %1 of the file is not valid. No settings were changed.").arg(line)};
    };
    const auto otherUnit = [](int line) {
        return QStringList{QStringLiteral("The unit on line %1 does not match the KS. No settings were changed.").arg(line)};
    };
    const auto withLine = [](int n, size_t index, const std::string& line) {
        std::vector<std::string> lines = ExportLines(n);
        lines[index] = line;
        return Joined(lines);
    };
    const std::string unit1Data = ExportLines(3)[5];
    // Skips the opening quote and takes the 512 digits, from which the cases build lines that are
    // too short, too long or not hexadecimal.
    const std::string digits = unit1Data.substr(1, 512);
    std::vector<std::string> fourUnits = ExportLines(4);
    fourUnits[3] = "\"UNIT2\"=\"\"";
    fourUnits[4] = "\"UNIT3\"=\"\"";
    std::string cutAtTheEnd = Joined(ExportLines(3));
    cutAtTheEnd.pop_back();
    const struct {
        const char* name;
        int stationUnits;
        std::string bytes;
        int fileRows;  // -1: the list as it was (empty)
        QStringList boxes;
        std::set<int> written;
    } cases[] = {
        {"UNIT1 names another unit", 3, withLine(3, 2, "\"UNIT1\"=\"00080852\""), 3, otherUnit(3), {}},
        {"two units of a four-unit station", 4, Joined(ExportLines(2)), 2, {kNotTransferred}, {0, 1}},
        {"four units into a station of two", 2, Joined(fourUnits), 4, otherUnit(4), {}},
        {"unit count 0", 3, withLine(3, 0, "\"UnitNum\"=\"0\""), -1, badLine(1), {}},
        {"unit count 19", 3, withLine(3, 0, "\"UnitNum\"=\"19\""), -1, badLine(1), {}},
        {"unit count with a blank", 3, withLine(3, 0, "\"UnitNum\"=\"3 \""), -1, badLine(1), {}},
        {"a unit value that is not hexadecimal", 3, withLine(3, 3, "\"UNIT2\"=\"0101182G\""), -1, badLine(4), {}},
        {"a unit line with another key", 3, withLine(3, 2, "\"SOMETHING\"=\"0001082B\""), 3, {kNotTransferred},
         {0, 1, 2}},
        {"a unit value in lower case", 3, withLine(3, 3, "\"UNIT2\"=\"0101182b\""), 3, {kNotTransferred},
         {0, 1, 2}},
        {"511 digits", 3, withLine(3, 5, "\"" + digits.substr(1) + "\"END"), 3, badLine(6), {}},
        {"513 digits", 3, withLine(3, 5, "\"" + digits + "0\"END"), 3, badLine(6), {}},
        {"a G among the digits", 3, withLine(3, 5, "\"G" + digits.substr(1) + "\"END"), 3, badLine(6), {}},
        {"a line of 3,000 bytes", 3, withLine(3, 5, "\"" + digits + "\"END" + std::string(3000 - 518, 'x')), 3,
         badLine(6), {}},
        {"the file ends before the last line feed", 3, cutAtTheEnd, 3, badLine(7), {}},
    };
    for (const auto& c : cases) {
        // A new station and page for each case, so neither written settings nor a filled list
        // carry over.
        Open(c.stationUnits);
        const QStringList boxes = Import(c.bytes);
        EXPECT_EQ(boxes, c.boxes) << c.name;
        // The list is filled from the count and unit lines before the settings lines are checked.
        // An error in a settings line therefore leaves 3 rows, while a bad count or unit value
        // leaves the list empty.
        EXPECT_EQ(filePage->FileUnitList()->GetItemCount(), c.fileRows < 0 ? 0 : c.fileRows) << c.name;
        EXPECT_EQ(Written(c.stationUnits), c.written) << c.name;
        const bool imported = c.boxes == QStringList{kNotTransferred};
        // Written would also leave out a unit that was changed in part; comparing with zeros shows
        // that a failed import touched none of its bytes.
        for (int unit = 0; unit < c.stationUnits && !imported; ++unit) {
            EXPECT_EQ(ExportStation::HeldSettings(*station, static_cast<uint8_t>(unit)), std::vector<uint8_t>(256, 0))
                << c.name << " unit " << unit;
        }
        EXPECT_EQ(filePage->SuccessLabel()->isVisible(), imported) << c.name;
        EXPECT_TRUE(station->CallsStartingWith("ComSendData").empty()) << c.name;
    }
}

TEST_F(ImportTest, ABadNameCancelOrAVanishedFileFailsAndWritesNothing) {
    Open(3);
    EXPECT_EQ(Import(Joined(ExportLines(3)), "x.CNF", 2), QStringList({kBadName, kFailed}));
    CMsgBoxAnswerer answerer;
    // One answerer serves both attempts, so its list grows: one box after the cancelled chooser,
    // then two more for the file that does not exist, three in all.
    answerer.Answer(1).Answer(1).Answer(1);
    chooser.Cancel();
    QTest::mouseClick(filePage->ImportButton(), Qt::LeftButton);
    EXPECT_EQ(Texts(answerer), QStringList{kFailed});
    chooser.Choose(QString::fromStdString(PathIn("gone.cnf")));
    QTest::mouseClick(filePage->ImportButton(), Qt::LeftButton);
    EXPECT_EQ(Texts(answerer), QStringList({kFailed, kFailed, kFailed}));
    EXPECT_EQ(Written(3), std::set<int>{});
    EXPECT_TRUE(station->CallsStartingWith("SetUnitData").empty());
}

TEST_F(ExportImportPageTest, TheArrowUnderThePointerLightensWithOneRepaintPerChange) {
    Show(page);
    QWidget& window = *page.Window();
    const auto moveTo = [&](QWidget* control) {
        // The event goes to the native window, so the control's centre is first converted to
        // window coordinates.
        QTest::mouseMove(window.windowHandle(), control->mapTo(&window, control->rect().center()));
    };
    const auto colourAt = [&](const QImage& image, int controlId) {
        return image.pixelColor(page.PaintRect(controlId).center());
    };
    moveTo(page.ExportButton());
    QImage image = Grab(window);
    EXPECT_EQ(colourAt(image, CTabFile::kExportArrowPlace), QColor(223, 242, 226));
    EXPECT_EQ(colourAt(image, CTabFile::kImportArrowPlace), QColor(167, 219, 162));
    // Around the arrows the page's own background shows.
    EXPECT_EQ(image.pixelColor(page.PaintRect(CTabFile::kExportArrowPlace).topLeft()), QColor(Qt::white));
    moveTo(page.ImportButton());
    image = Grab(window);
    EXPECT_EQ(colourAt(image, CTabFile::kExportArrowPlace), QColor(167, 219, 162));
    EXPECT_EQ(colourAt(image, CTabFile::kImportArrowPlace), QColor(223, 242, 226));

    // The page itself repaints once for each change of the control under the pointer, and not
    // while it stays on the same one.
    const struct {
        QWidget* control;
        int repaints;
    } steps[] = {{page.StationUnitList(), 1}, {page.ExportButton(), 1}, {page.ExportButton(), 0},
                 {page.ImportButton(), 1},    {page.PathLabel(), 1},    {page.FileUnitList(), 0}};
    for (const auto& step : steps) {
        const int before = page.PaintCount();
        // Nothing moves the pointer in this loop: the call to IsOwnControl is itself what tells
        // the page which control is under it and brings on the repaint. It must stay between the
        // two readings of PaintCount.
        EXPECT_EQ(page.IsOwnControl(step.control), step.control == page.ExportButton() ||
                                                       step.control == page.ImportButton());
        EXPECT_EQ(page.PaintCount() - before, step.repaints) << step.control->metaObject()->className();
    }
}

}  // namespace
