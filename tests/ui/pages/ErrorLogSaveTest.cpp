/*
 * Checks the Save button of the error log page: the file name it offers, the bytes it writes and
 * the message boxes it shows on failure. The fixture loads a station and two log records into the
 * hub, then shows the page. Save gives the fake chooser a path and clicks the button, and the
 * tests read the file or the boxes as soon as the click returns. A test that expects a box sets up
 * its answer before it saves.
 */
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/kit/CFakeClockScope.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/ErrorLogFixture.h"
#include "ui/kit/ExportStation.h"
#include "ui/pages/CTabErr.h"
#include "ui/pages/CsvFileWriter.h"
#include "ui/pages/FileSizeLimit.h"
#include "ui/pages/PageFixture.h"
#include "ui/units/UnitCatalogue.h"

namespace {

constexpr uint32_t kDigitalInput = ExportStation::kWords[1];
// The moment the fake clock reports, from which the offered name 20240822_101530.csv is built.
const platform::LocalTime kClick{2024, 8, 22, 10, 15, 30, 0, 4};

class ErrorLogSaveTest : public PageFixture {
protected:
    // The station and the log go in before Show, so the page already lists the two records when a
    // test starts.
    void SetUp() override {
        PageFixture::SetUp();
        ASSERT_TRUE(ExportStation::Load(hub, 4));
        ASSERT_TRUE(ErrorLogFixture::DeliverLog(hub, ErrorLogFixture::TwoRecords()));
        Show(page);
    }

    // The path has to be set before the click, because the chooser is asked while the click is
    // being handled.
    void Save(const std::string& path) {
        chooser.Choose(QString::fromStdString(path));
        QTest::mouseClick(page.SaveButton(), Qt::LeftButton);
    }
    // Saves in a process whose files may not grow past limit bytes and ends the process: 0 when
    // "Create file failed." was shown and the file holds limit bytes.
    [[noreturn]] void SaveWithSizeLimitAndExit(const std::string& path, rlim_t limit) {
        // A write past the limit fails with EFBIG, whose system text is the "File too large"
        // expected in the box.
        FileSizeLimit sizeLimit(limit);
        CMsgBoxAnswerer answerer;
        answerer.Answer(1);
        Save(path);
        const bool shown = answerer.Seen().size() == 1 &&
                           answerer.Seen()[0].text ==
                               QStringLiteral("Create file failed.\n%1\nFile too large").arg(QString::fromStdString(path)) &&
                           answerer.Seen()[0].caption == QStringLiteral("KSVTools");
        const bool cut = ReadBytes(path).size() == limit;
        // The limit applies to every file the process writes. If stderr goes to a file, the
        // message below would be cut as well, and the parent matches that message.
        sizeLimit.Lift();
        std::fprintf(stderr, "box %s, file %s\n", shown ? "shown" : "missing", cut ? "cut" : "whole");
        // _exit skips destructors and exit handlers, so nothing else in the child can alter the
        // exit code. stderr is unbuffered, so the message is out by then.
        _exit(shown && cut ? 0 : 1);
    }
    static std::string Utf8(const QString& text) { return text.toStdString(); }
    // Counts folders as well as files, so a folder created on the way to a failed save would show
    // up too.
    int FilesInDir() const { return static_cast<int>(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()); }

    CTabErr page;
    CFakeClockScope clock{0, kClick};
    CFakeFileChooser chooser;
};

TEST_F(ErrorLogSaveTest, TheFileHoldsTheHeaderAndTheRecordsByteForByte) {
    const std::string path = PathIn("log.csv");
    Save(path);
    EXPECT_EQ(chooser.SaveCalls(), 1);
    // A bare name, which the chooser offers in the folder last used, never the program's.
    EXPECT_EQ(chooser.LastDefaultPath(), QStringLiteral("20240822_101530.csv"));
    EXPECT_EQ(chooser.LastFilter(), QStringLiteral("csv file (*.csv)"));
    EXPECT_EQ(chooser.LastExtension(), QStringLiteral("csv"));
    EXPECT_TRUE(chooser.LastConfirmOverwrite());
    const std::string title = Utf8(MakeUnitTitle(kDigitalInput));
    // The layout is spelled out literally, while the error texts and the unit title come from the
    // text tables. Each error text carries a leading blank inside its quotes.
    const std::string expected =
        "\"Date\",\"Times\",\"Error Code\",\"Error\",\"Unit features\",\"NO.\",\"CH\"\r\n"
        "\"2024/01/01\",\"12:34:56.78\",\"0x1001\",\" " + Utf8(Text(383)) + "\",\"" + title + "\",\"01\",\"00\"\r\n"
        "\"2024/01/02\",\"08:00:05.00\",\"0x2003\",\" " + Utf8(Text(384)) + "\",\"" + title + "\",\"01\",\"02\"\r\n";
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(ErrorLogSaveTest, SavedInJapaneseTheHeaderIsTheJapaneseHeadingsInUtf8WithoutAByteOrderMark) {
    SwitchLanguage(page, 0x0011);
    const std::string path = PathIn("ja.csv");
    Save(path);
    const std::string bytes = ReadBytes(path);
    // The comparison starts at byte 0, so a byte order mark would make it fail. The + 2 takes in
    // the CRLF itself. With no CRLF in the file, npos + 2 wraps to 1 and a single byte is
    // compared, which fails as well.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n") + 2),
              "\"日付\",\"時刻\",\"エラーコード\",\"エラー内容\",\"ユニット機能\",\"NO.\",\"CH\"\r\n");
}

TEST_F(ErrorLogSaveTest, AFullLogGivesAHeaderAndALinePerRecordEachEndingInCrLf) {
    // The page was shown with two records, so the file has to follow the hub's present log and not
    // the one first listed.
    ASSERT_TRUE(ErrorLogFixture::DeliverLog(hub, ErrorLogFixture::ManyRecords(255)));
    const std::string path = PathIn("full.csv");
    Save(path);
    const std::string bytes = ReadBytes(path);
    size_t lines = 0;
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
        // Keeps the next line from reading before the start of the text.
        ASSERT_GT(at, 0u);
        EXPECT_EQ(bytes[at - 1], '\r') << "line " << lines;
        ++lines;
    }
    // 255 records and the header.
    EXPECT_EQ(lines, 256u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // 2000/09/11 is day 254 when 2000/01/01 is day 0, which fits the last of 255 records numbered
    // from 0.
    EXPECT_NE(bytes.find("\"2000/09/11\",\"14:14:45.54\",\"0x2000\""), std::string::npos);
}

TEST_F(ErrorLogSaveTest, AQuoteInACellIsDoubledAndACommaStaysInsideItsQuotes) {
    EXPECT_EQ(CsvFileWriter::FormatLine({"a\"b", "x,y", "", "plain"}), "\"a\"\"b\",\"x,y\",\"\",\"plain\"\r\n");
    // Two quotes in the cell double to four, and the enclosing pair makes six.
    EXPECT_EQ(CsvFileWriter::FormatLine({"\"\""}), "\"\"\"\"\"\"\r\n");
}

TEST_F(ErrorLogSaveTest, CancelWritesNothingAndAMissingFolderIsReportedAndCreatesNothing) {
    chooser.Cancel();
    QTest::mouseClick(page.SaveButton(), Qt::LeftButton);
    EXPECT_EQ(FilesInDir(), 0);
    // A path longer than the dialog's 260-character buffer holds is as good as Cancel.
    Save(PathIn((std::string(250, 'x') + ".csv").c_str()));
    EXPECT_EQ(FilesInDir(), 0);

    CMsgBoxAnswerer answerer;
    answerer.Answer(1);
    // Only the folder is absent, and neither it nor the file may exist afterwards.
    Save(PathIn("missing/log.csv"));
    EXPECT_EQ(FilesInDir(), 0);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].caption, QStringLiteral("KSVTools"));
    EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("Could not open file.\n%1\nThe folder does not exist.")
                                           .arg(QString::fromStdString(PathIn("missing/log.csv"))));
    EXPECT_EQ(answerer.Seen()[0].buttons, std::vector<int>{1});
}

// Each box names the file and why, in the user's terms: no folder, no permission (a folder that
// nobody may write in, whoever runs the test), a full disk.
TEST_F(ErrorLogSaveTest, AFileThatCannotBeWrittenIsNamedWithTheReason) {
    // The first two paths fail on opening. /dev/full opens normally and then fails every write
    // with ENOSPC, so its box has the other first line, "Create file failed."
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"/nonexistent-ksv/log.csv", "Could not open file.\n/nonexistent-ksv/log.csv\nThe folder does not exist."},
        {"/sys/ksv-log.csv", "Could not open file.\n/sys/ksv-log.csv\nThere is no permission to write there."},
        {"/dev/full", "Create file failed.\n/dev/full\nThe disk is full."},
    };
    for (const auto& c : cases) {
        CMsgBoxAnswerer answerer;
        answerer.Answer(1);
        Save(c.path);
        ASSERT_EQ(answerer.Seen().size(), 1u) << c.path;
        EXPECT_EQ(answerer.Seen()[0].text, QString::fromUtf8(c.text));
    }
}

TEST_F(ErrorLogSaveTest, AFailedWriteIsReportedAsCreateFileFailed) {
    // In this style the child runs the test binary again up to the EXPECT_EXIT, so it builds its
    // own page, hub and path instead of continuing in a forked copy of a running Qt process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = PathIn("cut.csv");
    // In a child process whose files may not grow past 10 bytes.
    EXPECT_EXIT(SaveWithSizeLimitAndExit(path, 10), testing::ExitedWithCode(0), "box shown, file cut");
}

TEST_F(ErrorLogSaveTest, SavingRefreshesTheRowCountTheLabelAndTheButtonsAsARefreshDoes) {
    // With the refresh timer stopped, the list still has two rows after the larger log arrives, so
    // the 255 rows seen later can only come from saving.
    page.KillTimer(CDlgTmpTab::kRefreshTimer);
    ASSERT_TRUE(ErrorLogFixture::DeliverLog(hub, ErrorLogFixture::ManyRecords(255)));
    ASSERT_EQ(page.ErrorLogList()->GetItemCount(), 2);
    Save(PathIn("refresh.csv"));
    EXPECT_EQ(page.ErrorLogList()->GetItemCount(), 255);
    EXPECT_EQ(page.CountLabel()->text(), QStringLiteral("255 (saving)"));
    EXPECT_TRUE(page.ClearButton()->isEnabled());
}

}  // namespace
