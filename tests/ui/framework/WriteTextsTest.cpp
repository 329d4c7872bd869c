/*
 * Checks the sentences that tell a user which writes to the KS were refused, left unanswered or
 * not sent, and how those sentences wrap on screen. A table of cases drives WriteTexts directly
 * and compares whole lists of lines, with no window involved. The box tests lay the same sentences
 * out with Qt's text layout, once at the width of a real message box and once over a range of
 * widths, and look for a unit name torn apart. The texts depend on the shared UI language, so it
 * is set before each call and returned to English after each test.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <vector>

#include "data/RefusedWrite.h"
#include "ui/framework/WriteTexts.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/GuiTest.h"
#include "ui/texts/CLanguage.h"

namespace {

using What = RefusedWrite::What;
using Why = RefusedWrite::Why;
using Tell = QStringList (*)(const std::vector<RefusedWrite>&);

// The ids SetUiLanguage takes. They need 32 bits: 0x20004 is 131076, beyond the range of a 16-bit
// value.
constexpr int32_t kEnglish = 0x0009;
constexpr int32_t kJapanese = 0x0011;
constexpr int32_t kChinese = 0x20004;

// One row of the table: the writes go to the function in the row's language, and the result must
// equal the lines in both wording and order.
struct WriteTextsCase {
    const char* name;
    int32_t language;
    // Refused, Unanswered and Unsent have the same signature, so a plain function pointer lets one
    // table cover all three.
    Tell tell;
    std::vector<RefusedWrite> writes;
    QStringList lines;
};

class WriteTextsTest : public testing::Test {
protected:
    // Runs after a failed test as well, so a Japanese or Chinese case cannot leave its language to
    // the next test.
    void TearDown() override { GetLanguageHolder().SetUiLanguage(kEnglish); }
};

// The lines of a text laid out at a width in a font, each paragraph wrapped as a label wraps it.
QStringList LaidOutLines(const QString& text, const QFont& font, int width) {
    QStringList shown;
    // QTextLayout handles a single paragraph and does not start a new line at a newline character,
    // so the text is split first and each part gets its own layout.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        // WordWrap breaks only where the text allows a break, which is what the tests are about. A
        // mode that wraps anywhere could part "NO." from its number whatever the text holds.
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // createLine returns an invalid line once the paragraph is used up, and that ends the
        // loop.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line's range is read and before the next line is
            // created, because it decides how much text this line takes.
            line.setLineWidth(width);
            // The piece may keep the space at which the line was broken, so the callers trim it
            // before they look at its end.
            shown.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return shown;
}

// The lines a box's label shows: its text laid out at the label's width in its font.
QStringList ShownLines(const QLabel& label) {
    // The label must belong to a box that is open, since its width and font are read as they are
    // at the moment of the call.
    return LaidOutLines(label.text(), label.font(), label.contentsRect().width());
}

// Gives the tests a shown owner window. One test opens its message box over it, the other only
// borrows its font for the layout.
class WriteTextsInABoxTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        owner.CreateWindow();
        owner.Window()->show();
    }
    void TearDown() override {
        // The window goes before GuiTest::TearDown, the reverse of the order in SetUp.
        owner.DestroyWindow();
        GetLanguageHolder().SetUiLanguage(kEnglish);
        GuiTest::TearDown();
    }

    CPlainDialog owner;
};

// The writes told alike share one line that names each unit once, in ascending order; a line of
// one unit reads as that unit's own line; the clock and the error log name no unit.
TEST_F(WriteTextsTest, WritesToldAlikeShareOneLineNamingEachUnit) {
    const std::vector<WriteTextsCase> cases{
        {"one refusal", kEnglish, WriteTexts::Refused, {{What::ForcedIo, 1}},
         {"The KS refused the forced I/O of unit NO.\u206001."}},
        {"the same unit twice", kEnglish, WriteTexts::Refused, {{What::ForcedIo, 3}, {What::ForcedIo, 3}},
         {"The KS refused the forced I/O of unit NO.\u206003."}},
        {"the releases of several units", kEnglish, WriteTexts::Refused,
         {{What::ForcedIo, 8}, {What::ForcedIo, 1}, {What::ForcedIo, 3}},
         {"The KS refused the forced I/O of units NO.\u206001, NO.\u206003, NO.\u206008."}},
        {"refusals and the station's errors, settings and forced I/O", kEnglish, WriteTexts::Refused,
         {{What::ForcedIo, 2},
          {What::Settings, 5},
          {What::ForcedIo, 6, Why::StationError},
          {What::ForcedIo, 4},
          {What::ForcedIo, 1, Why::StationError},
          {What::Settings, 12}},
         {"The KS refused the forced I/O of units NO.\u206002, NO.\u206004.",
          "The KS refused the settings of units NO.\u206005, NO.\u206012.",
          "The KS had an error writing the forced I/O of units NO.\u206001, NO.\u206006."}},
        {"replies that could not be read, among refusals", kEnglish, WriteTexts::Refused,
         {{What::ForcedIo, 2, Why::Unreadable},
          {What::Settings, 4},
          {What::Settings, 3, Why::Unreadable},
          {What::ForcedIo, 1, Why::Unreadable}},
         {"The changes to the forced I/O of units NO.\u206001, NO.\u206002 may not have been made: the KS's replies could not be "
          "read.",
          "The KS refused the settings of unit NO.\u206004.",
          "The change to the settings of unit NO.\u206003 may not have been made: the KS's reply could not be read."}},
        {"a reply that could not be read in Japanese", kJapanese, WriteTexts::Refused,
         {{What::ForcedIo, 1, Why::Unreadable}},
         {QString::fromUtf8("ユニットNO.\u206001の強制入出力の変更は反映されていない可能性があります。KSの応答を読めませんでした。")}},
        {"replies that could not be read in Chinese", kChinese, WriteTexts::Refused,
         {{What::Settings, 2, Why::Unreadable}, {What::Settings, 1, Why::Unreadable}},
         {QString::fromUtf8("单元NO.\u206001、NO.\u206002的设定更改可能未生效：无法读取KS的应答。")}},
        {"unanswered at the link's end", kEnglish, WriteTexts::Unanswered,
         {{What::Settings, 2}, {What::Clock, 0}, {What::Settings, 1}, {What::ForcedIo, 7}},
         {"The changes to the settings of units NO.\u206001, NO.\u206002 may not have been made: the KS did not confirm them "
          "before the link ended. Check them once connected.",
          "The change to the KS clock may not have been made: the KS did not confirm it before the link ended. Check it "
          "once connected.",
          "The change to the forced I/O of unit NO.\u206007 may not have been made: the KS did not confirm it before the link "
          "ended. Check it once connected."}},
        {"IO-Link parameter writes of one unit and of several", kEnglish, WriteTexts::Unanswered,
         {{What::IolinkParams, 2}, {What::ForcedIo, 2}, {What::IolinkParams, 2}},
         {"The change to the IO-Link parameters of unit NO.\u206002 may not have been made: the KS did not confirm it "
          "before the link ended. Check it once connected.",
          "The change to the forced I/O of unit NO.\u206002 may not have been made: the KS did not confirm it before the link "
          "ended. Check it once connected."}},
        {"IO-Link parameter writes never sent", kEnglish, WriteTexts::Unsent,
         {{What::IolinkParams, 4, Why::LinkEnded}, {What::IolinkParams, 3, Why::LinkEnded}},
         {"The changes to the IO-Link parameters of units NO.\u206003, NO.\u206004 were not sent: the link ended before "
          "it could go out."}},
        {"an IO-Link parameter write in Japanese", kJapanese, WriteTexts::Unanswered, {{What::IolinkParams, 1}},
         {QString::fromUtf8("ユニットNO.\u206001のIO-Linkパラメータの変更は反映されていない可能性があります。接続が切れる前にKSから"
                            "応答がありませんでした。再接続後に確認してください。")}},
        {"never sent, for either reason", kEnglish, WriteTexts::Unsent,
         {{What::ForcedIo, 2, Why::NoLink},
          {What::ForcedIo, 1, Why::NoLink},
          {What::ForcedIo, 3, Why::NotQueued},
          {What::ErrorLog, 0, Why::NoLink}},
         {"The changes to the forced I/O of units NO.\u206001, NO.\u206002 were not sent: there is no link to the KS.",
          "The change to the forced I/O of unit NO.\u206003 was not sent: the program could not queue it.",
          "The clearing of the KS error log was not sent: there is no link to the KS."}},
        {"the clock's and the error log's replies that could not be read", kEnglish, WriteTexts::Refused,
         {{What::ErrorLog, 0, Why::Unreadable}, {What::Clock, 0, Why::Unreadable}},
         {"The KS error log may not have been cleared: the KS's reply could not be read.",
          "The change to the KS clock may not have been made: the KS's reply could not be read."}},
        {"the clock's and the error log's replies that could not be read in Japanese", kJapanese, WriteTexts::Refused,
         {{What::Clock, 0, Why::Unreadable}, {What::ErrorLog, 0, Why::Unreadable}},
         {QString::fromUtf8("KSの時刻設定は反映されていない可能性があります。KSの応答を読めませんでした。"),
          QString::fromUtf8("KSのエラーログはクリアされていない可能性があります。KSの応答を読めませんでした。")}},
        {"the clock's and the error log's replies that could not be read in Chinese", kChinese, WriteTexts::Refused,
         {{What::Clock, 0, Why::Unreadable}, {What::ErrorLog, 0, Why::Unreadable}},
         {QString::fromUtf8("KS时钟设置可能未生效：无法读取KS的应答。"),
          QString::fromUtf8("KS的错误日志可能未被清除：无法读取KS的应答。")}},
        {"the station's own writes refused or failing", kEnglish, WriteTexts::Refused,
         {{What::Clock, 0},
          {What::ErrorLog, 0, Why::StationError},
          {What::LatchReset, 0, Why::Unreadable},
          {What::ErrorLog, 0},
          {What::Clock, 0, Why::StationError}},
         {"The KS refused the change to its clock.",
          "The KS had an error clearing its error log: it may not have been cleared.",
          "The latch reset may not have been made: the KS's reply could not be read.",
          "The KS refused to clear its error log.",
          "The KS had an error setting its clock: the change may not have been made."}},
        {"the clock refused in Japanese and a mail's refusal, told by its window", kJapanese, WriteTexts::Refused,
         {{What::Clock, 0}, {What::OnCountClear, 3}},
         {QString::fromUtf8("KSが時刻設定を受け付けませんでした。")}},
        {"clears and the latch reset unanswered at the link's end", kEnglish, WriteTexts::Unanswered,
         {{What::OnCountClear, 4}, {What::PortStorageClear, 5}, {What::LatchReset, 0}, {What::OnCountClear, 2}},
         {"The Off_On cycle resets of units NO.\u206002, NO.\u206004 may not have been made: the KS did not confirm them "
          "before the link ended. Check them once connected.",
          "The data storage of unit NO.\u206005 may not have been cleared: the KS did not confirm it before the link "
          "ended. Check it once connected.",
          "The latch reset may not have been made: the KS did not confirm it before the link ended. Check it once "
          "connected."}},
        {"scans of two masters caught by the link's end", kEnglish, WriteTexts::Unanswered,
         {{What::DeviceScan, 2}, {What::DeviceScan, 5}},
         {"The device scan may not have been made: the link to the KS ended before the KS answered it."}},
        {"a scan never sent", kEnglish, WriteTexts::Unsent, {{What::DeviceScan, 2, Why::LinkEnded}},
         {"The device scan was not sent: the link ended before it could go out."}},
        {"clears never sent, in Chinese", kChinese, WriteTexts::Unsent,
         {{What::PortStorageClear, 5, Why::LinkEnded}, {What::OnCountClear, 1, Why::NoLink}},
         {QString::fromUtf8("单元NO.\u206005的存储数据清除未发送：发送前连接已断开。"),
          QString::fromUtf8("单元NO.\u206001的ON/OFF次数复位未发送：未与KS连接。")}},
        {"several units in Japanese", kJapanese, WriteTexts::Refused, {{What::ForcedIo, 3}, {What::ForcedIo, 1}},
         {QString::fromUtf8("KSがユニットNO.\u206001、NO.\u206003の強制入出力を受け付けませんでした。")}},
        {"several units in Chinese", kChinese, WriteTexts::Unsent,
         {{What::Settings, 3, Why::NoLink}, {What::Settings, 1, Why::NoLink}},
         {QString::fromUtf8("单元NO.\u206001、NO.\u206003的设定更改未发送：未与KS连接。")}},
    };
    for (const WriteTextsCase& c : cases) {
        // The language must be set before the function is called, because the sentences are put
        // together during the call.
        GetLanguageHolder().SetUiLanguage(c.language);
        // EXPECT lets the remaining rows run after a mismatch, and the name tells which row
        // failed.
        EXPECT_EQ(c.tell(c.writes), c.lines) << c.name;
    }
}

// "All unit cancel" refused for fifteen units, in the box the program shows at the width it opens
// with: its lines break between unit names, never after the "NO." of one.
TEST_F(WriteTextsInABoxTest, ABoxOfFifteenUnitsBreaksItsLinesBetweenUnitNames) {
    constexpr unsigned kExclamation = 0x30;
    std::vector<RefusedWrite> releases;
    // All fifteen writes are alike, so they become one long line, NO.01 to NO.15. Any break seen
    // in the box then comes from wrapping and not from a newline in the text.
    for (uint8_t unit = 1; unit <= 15; ++unit) releases.push_back({What::ForcedIo, unit});
    for (const int32_t language : {kEnglish, kJapanese, kChinese}) {
        GetLanguageHolder().SetUiLanguage(language);
        QStringList shown;
        // Declared after shown, so it is destroyed first and its handler, which refers to shown,
        // does not outlive the list.
        CMsgBoxAnswerer answerer;
        // The handler runs while the box is open, the only time its label can be measured. Its
        // click on OK closes the box and lets ShowMsgBox return.
        answerer.Then([&](QMessageBox& box) {
            // QMessageBox gives its text label this object name. If the label were not found,
            // shown would stay empty and the size check after the box would fail.
            const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label != nullptr) shown = ShownLines(*label);
            CMsgBoxAnswerer::Click(box, IDOK);
        });
        owner.ShowMsgBox(WriteTexts::Refused(releases).join(QLatin1Char('\n')), kExclamation);
        // With a single line there would be no break to judge, and the loop below would pass
        // without proving anything.
        ASSERT_GT(shown.size(), 1) << "the box shows the units on one line, language " << language;
        for (const QString& line : shown)
            EXPECT_FALSE(line.trimmed().endsWith(QStringLiteral("NO."))) << "language " << language << ": \""
                                                                         << line.toStdString() << "\"";
    }
}

// A line naming one unit, laid out at any width in the box's font, never breaks between the "NO."
// of the unit's name and its number, in any of the three languages.
TEST_F(WriteTextsInABoxTest, ALineNamingOneUnitKeepsNoWithItsNumber) {
    for (const int32_t language : {kEnglish, kJapanese, kChinese}) {
        GetLanguageHolder().SetUiLanguage(language);
        // The first call mixes two kinds of write with different reasons and so gives two lines;
        // the other two calls give one each, four in all. Together they cover a refusal, an
        // unreadable reply, an unanswered write and an unsent one.
        const QStringList lines = WriteTexts::Refused({{What::ForcedIo, 1}, {What::Settings, 12, Why::Unreadable}}) +
                                  WriteTexts::Unanswered({{What::Settings, 3}}) +
                                  WriteTexts::Unsent({{What::ForcedIo, 7, Why::LinkEnded}});
        // A line dropped or merged would otherwise go unnoticed, since the loops check only the
        // lines they are given.
        ASSERT_EQ(lines.size(), 4);
        for (const QString& line : lines) {
            // From 30 to 500 in steps of 2 makes 236 widths for each line, so the possible break
            // points of a sentence come to the edge at one width or another. A single width could
            // miss a bad break by chance.
            for (int width = 30; width <= 500; width += 2) {
                // ASSERT ends the test at the first bad break, so one faulty sentence does not
                // fill the log with a message for each width.
                for (const QString& shown : LaidOutLines(line, owner.Window()->font(), width))
                    ASSERT_FALSE(shown.trimmed().endsWith(QStringLiteral("NO.")))
                        << "language " << language << ", width " << width << ": \"" << shown.toStdString() << "\"";
            }
        }
    }
}

}  // namespace
