/*
 * Drives the ISDU page with clicks and keys and checks both directions of its traffic. Outwards,
 * an entry must become either a message or a mail stored in the unit and sent with ComSendData.
 * Inwards, a test delivers a reply or refusal into the hub and then fires the poll timer by hand,
 * which is when the page looks at it; firing the time-out timer instead ends a request nobody
 * answered. Most tests therefore run in the same order: select the port, start, deliver, fire,
 * compare. The results are read from the visible controls, the byte list and the accessibility
 * tree.
 */
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "IolinkPageTest.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/iolink/isdu/IsDecimalDigits.h"
#include "ui/texts/CLanguage.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Opens the page after the base is set up and closes it before the base is torn down. The page is
// a member of the derived class, so it is also destroyed before the station whose hub and
// documents it was given.
class IsduPageTest : public IolinkPageTest {
protected:
    void SetUp() override {
        IolinkPageTest::SetUp();
        Open(page);
    }
    void TearDown() override {
        Close(page);
        IolinkPageTest::TearDown();
    }

    QWidget* Item(int id) { return page.GetDlgItem(id); }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(Item(id)); }
    void SelectPort(int port) {
        ChooseItemByClickAt(qobject_cast<CCloseUpComboBox*>(Item(CIOLnkMstrISDU::kPortBox)), port);
    }
    void Type(int id, const QString& text) { TypeInto(Edit(id), text); }
    void ChooseWrite() { QTest::mouseClick(Item(CIOLnkMstrISDU::kWriteRadio), Qt::LeftButton); }
    void Start() { QTest::mouseClick(Item(CIOLnkMstrISDU::kStartButton), Qt::LeftButton); }
    // Types the bytes into the write list from its first cell.
    void TypeBytes(const std::string& hexDigits) {
        // The click on the first cell puts the typing position there; every two digits then fill
        // one byte, so "0A0B0C0D" gives four.
        CListBinary* list = page.WriteList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(1, 1).center());
        for (char digit : hexDigits) QTest::keyClick(list, digit);
    }
    bool Polling() { return page.Timers().IsRunning(CIOLnkMstrISDU::kPollTimer); }
    // A hidden control gives a marker instead of its text, so that a test can tell a control that
    // is not shown from one that is shown empty, and leftover text in a hidden control does not
    // count.
    QString Shown(int id) { return Item(id)->isVisible() ? TextOf(Item(id)) : QStringLiteral("(hidden)"); }
    Bytes ReadListBytes() {
        // GetData writes into the buffer and returns how many bytes are valid, so the buffer
        // starts at full capacity and is cut afterwards.
        Bytes bytes(CListBinary::kCapacity);
        bytes.resize(page.ReadList()->GetData(bytes.data()));
        return bytes;
    }
    // A reply to the page's read of index 16 on port 2.
    bool Reply(const Bytes& mail, uint16_t index = 16, uint8_t subindex = 0) {
        return DeliverIsduReply(station.hub, IolinkStation::kUnit, mail, index, subindex);
    }
    // Both boxes are typed into each time, also with an empty text: the tables rely on this
    // replacing what the previous case left there.
    void StartRead(const QString& index, const QString& subindex = QString()) {
        Type(CIOLnkMstrISDU::kIndexEdit, index);
        Type(CIOLnkMstrISDU::kSubindexEdit, subindex);
        Start();
    }

    CIOLnkMstrISDU page{nullptr};
};

// One entry and its outcome. With a message, the caption is compared exactly, trailing space
// included, and the mail is unused; without one, the mail is compared byte for byte.
struct EntryCase {
    const char* name;
    int port;
    bool write;
    QString index;
    QString subindex;
    QString size;
    std::string bytes;  // typed into the write list
    QString message;    // empty: a mail goes out
    const char* caption = "KSVTools ";
    Bytes mail = {};
};

// Runs all entries on one page, so each case must set everything it depends on. In the mails, byte
// 2 is the port, with 0x80 added for a write, bytes 3 and 4 are the index with its high byte
// first, and byte 5 is the subindex. Thus "1e2" is taken as 100 and sent as 00 64, and a write to
// port 3 starts its third byte as 0x83. The write's four data bytes follow the eight header bytes
// and are followed by four zeros, 16 bytes in all.
TEST_F(IsduPageTest, EntriesGiveTheirMessageOrTheirMail) {
    const QString number = "Enter the number.";
    const std::vector<EntryCase> cases = {
        {"index 16, subindex empty",
         2,
         false,
         "16",
         "",
         "",
         "",
         "",
         "KSVTools ",
         {'I', 'S', 0x02, 0x00, 0x10, 0x00, 0x00, 0x00}},
        {"index 1e2",
         0,
         false,
         "1e2",
         "3",
         "",
         "",
         "",
         "KSVTools ",
         {'I', 'S', 0x00, 0x00, 0x64, 0x03, 0x00, 0x00}},
        {"no index", 2, false, "", "", "", "", "Enter Index."},
        {"index 12abc", 2, false, "12abc", "", "", "", "Index: " + number},
        {"index 65536", 2, false, "65536", "", "", "", "Index: " + number},
        {"index -1", 2, false, "-1", "", "", "", "Index: " + number},
        {"index inf", 2, false, "inf", "", "", "", "Index: " + number},
        {"index nan", 2, false, "nan", "", "", "", "Index: " + number},
        {"index 1e300", 2, false, "1e300", "", "", "", "Index: " + number},
        {"subindex inf", 2, false, "16", "inf", "", "", "Sub index: " + number},
        {"subindex nan", 2, false, "16", "nan", "", "", "Sub index: " + number},
        {"subindex 1e300", 2, false, "16", "1e300", "", "", "Sub index: " + number},
        {"subindex 256", 2, false, "16", "256", "", "", "Sub index: " + number, "KSVTools"},
        {"size +5", 2, true, "64", "1", "+5", "", "Size:Enter in decimal"},
        {"size 0", 2, true, "64", "1", "0", "", "Size:Specify 1-232byte"},
        {"size 233", 2, true, "64", "1", "233", "", "Size:Specify 1-232byte"},
        {"size empty", 2, true, "64", "1", "", "", "Size:Specify 1-232byte"},
        {"4-byte write to port 3",
         3,
         true,
         "64",
         "1",
         "4",
         "0A0B0C0D",
         "",
         "KSVTools ",
         {'I', 'S', 0x83, 0x00, 0x40, 0x01, 0x04, 0x00, 0x0A, 0x0B, 0x0C, 0x0D, 0, 0, 0, 0}},
    };
    // Port 3's setting is applied, so that its start button is enabled too.
    ASSERT_TRUE(station.hub.Deliver("CMD=1020,UNIT=01,CH=00,DATA=0000;0000;0000;0000;0000;0000;0000;0000"));
    page.Timers().Fire(200);
    for (const EntryCase& test : cases) {
        SCOPED_TRACE(test.name);
        station.hub.ClearCalls();
        SelectPort(test.port);
        // Timer 200 is fired after each change of port, before the start button is used, because
        // the button's state is brought up to date there.
        page.Timers().Fire(200);
        if (test.write) {
            // The size box is disabled while reading is chosen, so writing must be chosen before
            // the size is typed.
            ChooseWrite();
            Type(CIOLnkMstrISDU::kSizeEdit, test.size);
            if (!test.bytes.empty()) TypeBytes(test.bytes);
        } else {
            QTest::mouseClick(Item(CIOLnkMstrISDU::kReadRadio), Qt::LeftButton);
        }
        CMsgBoxAnswerer answerer;
        // The answer is queued before the start is clicked, since a modal message box would keep
        // that click from returning. Cases that expect a mail queue none and check that no box
        // appeared.
        if (!test.message.isEmpty()) answerer.Answer(1);
        StartRead(test.index, test.subindex);
        if (test.message.isEmpty()) {
            EXPECT_TRUE(answerer.Seen().empty());
            EXPECT_EQ(RequestMail(), test.mail);
            // The sent length is that of the whole mail, 8 for a read without data and 16 for the
            // four-byte write.
            EXPECT_EQ(Sent(), std::vector<std::string>{"ComSendData(E210," +
                                                       std::to_string(test.mail.size()) + ",1,1,0,0)"});
            EXPECT_TRUE(Polling());
        } else {
            ASSERT_EQ(answerer.Seen().size(), 1u);
            EXPECT_EQ(answerer.Seen()[0].text, test.message);
            EXPECT_EQ(answerer.Seen()[0].caption, test.caption);
            // A rejected entry must neither be sent nor leave a mail stored in the unit, where a
            // later send could pick it up.
            EXPECT_TRUE(Sent().empty());
            EXPECT_TRUE(station.hub.CallsStartingWith("SetUnitMail").empty());
        }
        // Ends the request a good entry has left open, so that the next case starts with no
        // polling under way.
        page.Timers().Fire(CIOLnkMstrISDU::kTimeoutTimer);
    }
}

// One reply to a read of index 16, subindex 0, on port 2. When taken is false the reply belongs to
// something else or has an unknown status, and the last two fields are not used.
struct ReplyCase {
    const char* name;
    Bytes mail;
    uint16_t index = 16;
    uint8_t subindex = 0;
    bool taken = true;
    QString result = QString();
    int shownBytes = 0;
};

// A reply counts when its port byte, index and subindex are those of the request and its status is
// 1, 2 or 3. Otherwise the page goes on waiting as if nothing had come, until the time-out ends
// the read.
TEST_F(IsduPageTest, RepliesAreShownOnlyWhenTheyAnswerTheRequest) {
    Bytes sixteen(16);
    for (int i = 0; i < 16; ++i) sixteen[i] = static_cast<uint8_t>(0x41 + i);
    Bytes claimsTooMuch = IsduReplyMail(0x02, 2, 0, 0, Bytes(20, 0x5A));
    // The mail carries 20 data bytes but claims 255. The page must limit the claim: 248 bytes are
    // expected, which is 256 less the eight header bytes.
    claimsTooMuch[6] = 255;
    const std::vector<ReplyCase> cases = {
        {"status 2 with 16 bytes", IsduReplyMail(0x02, 2, 0, 0, sixteen), 16, 0, true, "Succeeded", 16},
        {"status 1", IsduReplyMail(0x02, 1, 0, 0, {}), 16, 0, true, "In process", 0},
        {"status 3", IsduReplyMail(0x02, 3, 0x80, 0x11, {}), 16, 0, true, "Failed", 0},
        {"byte 6 claims 255 bytes", claimsTooMuch, 16, 0, true, "Succeeded", 248},
        {"status 4", IsduReplyMail(0x02, 4, 0, 0, {}), 16, 0, false},
        {"another port", IsduReplyMail(0x05, 2, 0, 0, sixteen), 16, 0, false},
        {"a write's reply", IsduReplyMail(0x82, 2, 0, 0, {}), 16, 0, false},
        {"another index", IsduReplyMail(0x02, 2, 0, 0, sixteen), 17, 0, false},
        {"another subindex", IsduReplyMail(0x02, 2, 0, 0, sixteen), 16, 1, false},
    };
    SelectPort(2);
    for (const ReplyCase& test : cases) {
        SCOPED_TRACE(test.name);
        StartRead("16");
        ASSERT_TRUE(Polling());
        ASSERT_TRUE(Reply(test.mail, test.index, test.subindex));
        // The delivered reply lies in the hub until this poll; without it even a matching reply
        // would not show.
        page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
        if (!test.taken) {
            EXPECT_TRUE(Polling());
            // The foreign reply must not have stopped the time-out either: it still ends the read,
            // with its own reason and without codes or bytes from the ignored mail.
            page.Timers().Fire(CIOLnkMstrISDU::kTimeoutTimer);
            EXPECT_FALSE(Polling());
            EXPECT_FALSE(page.Timers().IsRunning(CIOLnkMstrISDU::kTimeoutTimer));
            EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), "Failed");
            EXPECT_EQ(Shown(CIOLnkMstrISDU::kFailureReason), "No answer came in time.");
            EXPECT_EQ(Shown(CIOLnkMstrISDU::kErrorCode), "(hidden)");
            EXPECT_TRUE(ReadListBytes().empty());
            continue;
        }
        // This holds for status 1 too: "In process" is shown as a result, and polling ends with
        // it.
        EXPECT_FALSE(Polling());
        EXPECT_FALSE(page.Timers().IsRunning(CIOLnkMstrISDU::kTimeoutTimer));
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), test.result);
        // The codes are bytes 4 and 5 of the mail as two upper-case hex digits. They are shown
        // after a success as well, where a zero code reads 0x00.
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kErrorCode), QString::asprintf("0x%02X", test.mail[4]));
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kAdditionalCode), QString::asprintf("0x%02X", test.mail[5]));
        EXPECT_EQ(static_cast<int>(ReadListBytes().size()), test.shownBytes);
        if (test.shownBytes == 16) {
            EXPECT_EQ(ReadListBytes(), sixteen);
        }
    }
}

// Qt's bridge on Linux carries no alert: the result, with its codes, is told as the description of
// the control holding the keys, which a reader speaks as it changes; a failed read then a good one.
TEST_F(IsduPageTest, AReadsResultIsToldToAReaderWithItsCodesInEveryLanguage) {
    const struct {
        int language;
        const char* failed;
        const char* succeeded;
    } cases[] = {{0x0009, "Failed", "Succeeded"}, {0x0011, "失敗しました", "成功"}, {0x0004, "失败", "成功"}};
    // A widget has the focus only while its window is active, and the focus on the start button is
    // checked below.
    page.Window()->activateWindow();
    ASSERT_TRUE(WaitUntilActive(page.Window()));
    SelectPort(2);
    QWidget* start = Item(CIOLnkMstrISDU::kStartButton);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        GetLanguageHolder().SetUiLanguage(c.language);
        // The holder decides the language of new texts; the page must then be told, after the
        // holder is set, to renew those it already shows.
        page.NotifyState(1, c.language);
        // Failure and success alternate, also from one language to the next, so that every read
        // changes the description and must be announced.
        for (const auto& [mail, result] : {std::pair{IsduReplyMail(0x02, 3, 0x80, 0x11, {}), c.failed},
                                           std::pair{IsduReplyMail(0x02, 2, 0, 0, Bytes(4, 0x35)), c.succeeded}}) {
            // A new reader for each read, so that an announcement from the read before cannot
            // satisfy the wait below.
            CScreenReader reader;
            Type(CIOLnkMstrISDU::kIndexEdit, QStringLiteral("16"));
            UserClick(start);
            ASSERT_TRUE(Reply(mail));
            page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
            ASSERT_TRUE(start->hasFocus());
            // For the failed read in English this is "Failed, Error code 0x80, Additional code
            // 0x11". The result word changes with the language, while the captions of the codes
            // are expected to be the same in all three.
            EXPECT_EQ(CScreenReader::Node(start)->text(QAccessible::Description),
                      QString::fromUtf8(result) + QString::asprintf(", Error code 0x%02X, Additional code 0x%02X",
                                                                    mail[4], mail[5]));
            EXPECT_TRUE(reader.WaitToHear([start](const CScreenReader::Heard& told) {
                return told.type == QAccessible::DescriptionChanged && told.object == start;
            }));
        }
    }
    // The language is kept outside the page and would stay in force after this test, so it is set
    // back to English.
    GetLanguageHolder().SetUiLanguage(0x0009);
}

// One exchange around a read of index 16 on port 2. Both functions return whether their delivery
// worked, so that a case cannot pass because its refusal never reached the hub.
struct FailureCase {
    const char* name;
    std::function<bool(CFakeHub&)> before;  // what the station answered before the start
    std::function<bool(CFakeHub&)> answer;  // what it answers the request with
    bool refused;                            // the refusal is the request's: no time-out needed
};

// A read the station refuses, or that nothing answers but refusals of other requests, fails with
// the reason in place of the device's codes, and the read list holds no bytes to read as data.
TEST_F(IsduPageTest, ARefusedOrUnansweredReadFailsWithItsReasonAndNoBytes) {
    const auto refusal = [](uint8_t portByte, uint16_t index, uint8_t subindex) {
        // The inner function captures by value because it runs from the table, long after the
        // arguments of the outer call are gone.
        return [=](CFakeHub& hub) { return DeliverIsduRefusal(hub, IolinkStation::kUnit, portByte, index, subindex); };
    };
    const auto nothing = [](CFakeHub&) { return true; };
    // A refusal ends the read at once only if port byte, index and subindex all match and it came
    // after the start. 0x82 is port 2 with the write bit, so it refuses a write and not this read.
    // The last case delivers a matching refusal too early, which must not be held against the new
    // request.
    const std::vector<FailureCase> cases = {
        {"refused", nothing, refusal(0x02, 16, 0), true},
        {"no answer", nothing, nothing, false},
        {"another index refused", nothing, refusal(0x02, 17, 0), false},
        {"another subindex refused", nothing, refusal(0x02, 16, 1), false},
        {"another port refused", nothing, refusal(0x03, 16, 0), false},
        {"a write of the index refused", nothing, refusal(0x82, 16, 0), false},
        {"the same read refused before the start", refusal(0x02, 16, 0), nothing, false},
    };
    page.Window()->activateWindow();
    ASSERT_TRUE(WaitUntilActive(page.Window()));
    QWidget* start = Item(CIOLnkMstrISDU::kStartButton);
    SelectPort(2);
    EXPECT_TRUE(ReadListBytes().empty()) << "bytes before any read";
    for (const FailureCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case follows a good read, whose bytes must go.
        StartRead("16");
        ASSERT_TRUE(Reply(IsduReplyMail(0x02, 2, 0, 0, Bytes(4, 0x35))));
        page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
        // Makes sure there are bytes to lose; with an empty list the checks below would prove
        // nothing.
        ASSERT_EQ(ReadListBytes().size(), 4u);
        ASSERT_TRUE(test.before(station.hub));
        CScreenReader reader;
        UserClick(start);
        ASSERT_TRUE(Polling());
        // The old bytes go when the read starts, not when its answer comes, so they cannot be
        // taken for the new data while the page waits.
        EXPECT_TRUE(ReadListBytes().empty());
        ASSERT_TRUE(test.answer(station.hub));
        page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
        // One poll settles a read that was refused. In the other cases the page must still be
        // polling, with no result shown, until the time-out is fired.
        EXPECT_EQ(Polling(), !test.refused);
        if (!test.refused) {
            EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), "(hidden)");
            page.Timers().Fire(CIOLnkMstrISDU::kTimeoutTimer);
            EXPECT_FALSE(Polling());
        }
        const QString reason = test.refused ? "The KS refused the request." : "No answer came in time.";
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), "Failed");
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kFailureReason), reason);
        for (int id : {CIOLnkMstrISDU::kErrorCode, CIOLnkMstrISDU::kErrorCaption, CIOLnkMstrISDU::kAdditionalCode,
                       CIOLnkMstrISDU::kAdditionalCaption})
            EXPECT_EQ(Shown(id), "(hidden)");
        EXPECT_TRUE(ReadListBytes().empty());
        // The cell's text is checked beside the byte count, because a list could count no bytes
        // and still show the old ones.
        EXPECT_EQ(page.ReadList()->GetCellText(1, 1), QString());
        ASSERT_TRUE(start->hasFocus());
        // With no device codes to tell, the description carries the reason after the status, as in
        // "Failed, The KS refused the request."
        EXPECT_EQ(CScreenReader::Node(start)->text(QAccessible::Description), "Failed, " + reason);
        EXPECT_TRUE(reader.WaitToHear([start](const CScreenReader::Heard& told) {
            return told.type == QAccessible::DescriptionChanged && told.object == start;
        }));
    }
}

// The reason follows the language, as the status does.
TEST_F(IsduPageTest, TheFailuresReasonIsShownInTheChosenLanguage) {
    SelectPort(2);
    StartRead("16");
    ASSERT_TRUE(DeliverIsduRefusal(station.hub, IolinkStation::kUnit, 0x02, 16, 0));
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    const struct {
        int language;
        const char* failed;
        const char* reason;
    } cases[] = {{0x0011, "失敗しました", "KSが要求を受け付けませんでした。"},
                 {0x0004, "失败", "KS拒绝了该请求。"},
                 {0x0009, "Failed", "The KS refused the request."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        GetLanguageHolder().SetUiLanguage(c.language);
        page.NotifyState(1, c.language);
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), QString::fromUtf8(c.failed));
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kFailureReason), QString::fromUtf8(c.reason));
    }
}

// The longest reason, that of a write left unanswered, is shown whole in every language: it
// wraps within its place rather than running past it.
TEST_F(IsduPageTest, AnUnansweredWritesReasonIsShownWholeInEveryLanguage) {
    SelectPort(2);
    ChooseWrite();
    Type(CIOLnkMstrISDU::kIndexEdit, "65");
    Type(CIOLnkMstrISDU::kSizeEdit, "2");
    TypeBytes("0384");
    Start();
    ASSERT_TRUE(Polling());
    page.Timers().Fire(CIOLnkMstrISDU::kTimeoutTimer);
    const struct {
        int language;
        const char* status;
    } cases[] = {{0x0011, "未確認"}, {0x0004, "未确认"}, {0x0009, "Unconfirmed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        GetLanguageHolder().SetUiLanguage(c.language);
        page.NotifyState(1, c.language);
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), QString::fromUtf8(c.status));
        const auto* reason = qobject_cast<QLabel*>(Item(CIOLnkMstrISDU::kFailureReason));
        ASSERT_TRUE(reason->isVisible());
        // heightForWidth gives the height the wrapped text needs at the label's present width; if
        // it were more than the label's height, the last lines would be cut off.
        EXPECT_LE(reason->heightForWidth(reason->width()), reason->height()) << reason->text().toStdString();
        EXPECT_LE(reason->geometry().bottom(), page.ReadList()->geometry().top());
    }
    GetLanguageHolder().SetUiLanguage(0x0009);
}

// The mail has the request's port byte 0x02 but starts with 'P', 'E' instead of 'I', 'S'. The port
// alone must not make it the answer, so the read stays open and shows no result.
TEST_F(IsduPageTest, AnErrorLogReplyOfThePortIsNotTakenAsTheIsduReply) {
    SelectPort(2);
    StartRead("16");
    ASSERT_TRUE(DeliverMailReply(station.hub, IolinkStation::kUnit, {'P', 'E', 0x02, 0x00, 0, 0, 0, 0}));
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    EXPECT_TRUE(Polling());
    EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), "(hidden)");
}

// A reader keeps the name and description it read of each byte and reads them anew only when told
// they changed: after a failed read, a good one and a shorter one, what it keeps is what is shown.
TEST_F(IsduPageTest, AReaderKeepingTheBytesItReadHearsEachReadsBytesAndTheirStateInEveryLanguage) {
    // Two rows of 16 cells, enough to hold the 20 bytes of the longest read and cells after them.
    // Cells count from 0 here, so byte 20 is row 1, column 4.
    constexpr int kWatched = 32;
    struct Kept {
        QString name;
        QString description;
    };
    const auto keepAll = [this] {
        std::vector<Kept> kept;
        for (int index = 0; index < kWatched; ++index)
            kept.push_back({CScreenReader::CellText(page.ReadList(), index / 16, index % 16),
                            CScreenReader::CellStates(page.ReadList(), index / 16, index % 16)});
        return kept;
    };
    const auto keepHeard = [this](std::vector<Kept>& kept, const CScreenReader& reader) {
        for (const CScreenReader::Heard& heard : reader.HeardSoFar()) {
            const int index = heard.row * 16 + heard.column;
            // Leaves out events of other controls, events that name no cell and cells past the
            // watched rows; this must come before the index is used on the vector.
            if (heard.object != page.ReadList() || heard.row < 0 || heard.column < 0 || index >= kWatched) continue;
            if (heard.type == QAccessible::NameChanged) kept[index].name = heard.text;
            if (heard.type == QAccessible::DescriptionChanged) kept[index].description = heard.description;
        }
    };
    const std::string twenty = "0123456789ABCDEFGHIJ";
    const struct {
        const char* name;
        Bytes mail;
        int valid;
    } reads[] = {
        {"a failed read", IsduReplyMail(0x02, 3, 0x80, 0x11, {}), 0},
        {"a good read of 20 bytes", IsduReplyMail(0x02, 2, 0, 0, Bytes(twenty.begin(), twenty.end())), 20},
        {"a shorter read of 4 bytes", IsduReplyMail(0x02, 2, 0, 0, Bytes{0x53, 0x54, 0x55, 0x56}), 4},
        {"a failed read again", IsduReplyMail(0x02, 3, 0x80, 0x11, {}), 0},
    };
    SelectPort(2);
    for (const int language : {0x0011, 0x0004, 0x0009}) {
        GetLanguageHolder().SetUiLanguage(language);
        page.NotifyState(1, language);
        // Taken anew after the change of language, so that the comparison covers the reads and not
        // the change itself.
        std::vector<Kept> kept = keepAll();
        for (const auto& read : reads) {
            SCOPED_TRACE(testing::Message() << read.name << " in language " << language);
            CScreenReader reader;
            StartRead("16");
            ASSERT_TRUE(Reply(read.mail));
            page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
            keepHeard(kept, reader);
            const std::vector<Kept> shown = keepAll();
            for (int index = 0; index < kWatched; ++index) {
                // Only the bytes past the valid ones show a state.
                EXPECT_EQ(shown[index].description.isEmpty(), index < read.valid) << "byte " << index;
                EXPECT_EQ(kept[index].name, shown[index].name) << "byte " << index;
                EXPECT_EQ(kept[index].description, shown[index].description) << "byte " << index;
            }
        }
    }
}

TEST_F(IsduPageTest, TheReadListShowsTheBytesAsHexDecimalsOrCharacters) {
    SelectPort(2);
    StartRead("16");
    const std::string vendor = "IO-Link Community";
    ASSERT_TRUE(Reply(IsduReplyMail(0x02, 2, 0, 0, Bytes(vendor.begin(), vendor.end()))));
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    auto* formats = qobject_cast<CCloseUpComboBox*>(Item(CIOLnkMstrISDU::kFormatBox));
    // The first byte is the letter I, 0x49, which is 73 in decimal. The character format stands
    // last because the loop below reads the cells in the format left selected.
    const std::vector<std::pair<int, QString>> firstCells = {{0, "49"}, {1, "73"}, {2, "I"}};
    for (const auto& [format, text] : firstCells) {
        ChooseItemByClickAt(formats, format);
        EXPECT_EQ(page.ReadList()->GetCellText(1, 1), text);
    }
    QString characters;
    // List cells count from 1 and rows hold 16 bytes: the text has 17 characters, so the last one,
    // i = 16, is in row 2, column 1.
    for (int i = 0; i < static_cast<int>(vendor.size()); ++i)
        characters += page.ReadList()->GetCellText(1 + i / 16, 1 + i % 16);
    EXPECT_EQ(characters, QString::fromStdString(vendor));
}

// Ports 0 and 2 can be started, port 1 is not in the mode for it and port 3 waits for its setting.
// Each state of the button is checked after timer 200, whereas port 3's notice must appear with
// the selection itself.
TEST_F(IsduPageTest, StartIsDisabledForAPortNotInIolinkModeOrWithASettingPending) {
    auto* start = Item(CIOLnkMstrISDU::kStartButton);
    for (int port : {0, 2}) {
        SelectPort(port);
        page.Timers().Fire(200);
        EXPECT_TRUE(start->isEnabled()) << port;
        EXPECT_FALSE(Item(CIOLnkMstrISDU::kModeNotice)->isVisible()) << port;
    }
    SelectPort(1);
    page.Timers().Fire(200);
    EXPECT_FALSE(start->isEnabled());
    SelectPort(3);
    EXPECT_EQ(Shown(CIOLnkMstrISDU::kModeNotice),
              "Reflect setting waiting. (Restart KS to reflect the settings.)");
    page.Timers().Fire(200);
    EXPECT_FALSE(start->isEnabled());
    // Without a connection the button is disabled and says why.
    page.NotifyState(0, 0);
    // Port 0 was enabled above, so it is the lost connection that disables the button here.
    SelectPort(0);
    page.Timers().Fire(200);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(start->toolTip(), "No communication with KS.");
}

// Reading is the choice a newly opened page starts with; the two lists take turns and the size can
// be entered for a write alone.
TEST_F(IsduPageTest, WriteShowsTheWriteListAndEnablesTheSize) {
    EXPECT_TRUE(page.ReadList()->isVisible());
    EXPECT_FALSE(page.WriteList()->isVisible());
    EXPECT_FALSE(Item(CIOLnkMstrISDU::kSizeEdit)->isEnabled());
    ChooseWrite();
    EXPECT_FALSE(page.ReadList()->isVisible());
    EXPECT_TRUE(page.WriteList()->isVisible());
    EXPECT_TRUE(Item(CIOLnkMstrISDU::kSizeEdit)->isEnabled());
}

// The empty text passes, so a caller has to handle it separately: the page answers an empty size
// with the range message, but "+5" with the request for decimal digits.
TEST(IsDecimalDigitsTest, TrueForTheEmptyTextAndAsciiDigitsOnly) {
    EXPECT_TRUE(IsDecimalDigits(""));
    EXPECT_TRUE(IsDecimalDigits("0123456789"));
    for (const char* text : {"+5", "-1", " 5", "5 ", "1.0", "a"}) EXPECT_FALSE(IsDecimalDigits(text)) << text;
    // Other scripts' digits are no decimal digits here.
    EXPECT_FALSE(IsDecimalDigits(QString::fromUtf8("\xEF\xBC\x95")));
    // QChar::isDigit accepts digits of other scripts as well, so a check built on it would not
    // meet these two expectations.
    EXPECT_FALSE(IsDecimalDigits(QString::fromUtf8("\xD9\xA5")));
}

// Each box's label is bound to it: a screen reader names the box after the label before it.
TEST_F(IsduPageTest, TheIndexSubIndexAndSizeBoxesAreNamedByTheirLabels) {
    const auto spoken = [](QWidget* control) { return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name); };
    EXPECT_EQ(spoken(Edit(CIOLnkMstrISDU::kIndexEdit)), QStringLiteral("Index"));
    EXPECT_EQ(spoken(Edit(CIOLnkMstrISDU::kSubindexEdit)), QStringLiteral("SubIndex"));
    ChooseWrite();
    const QString sizeCaption = TextOf(Item(CIOLnkMstrISDU::kSizeCaption));
    // Without this, an empty caption and an unnamed box would compare as equal.
    EXPECT_FALSE(sizeCaption.isEmpty());
    EXPECT_EQ(spoken(Edit(CIOLnkMstrISDU::kSizeEdit)), sizeCaption);
}

// The port and format boxes stand under no label: a reader hears them by the label bound to them,
// then their value; the byte lists are named after the data they hold, in every language.
TEST_F(IsduPageTest, TheBoxesAndByteListsAreNamedAfterWhatTheyHoldInEveryLanguage) {
    const auto labelAndValue = [](QWidget* control) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
        const auto labels = node->relations(QAccessible::Label);
        // A box without a bound label gives a text that no case expects, so the test reports it
        // instead of reading from an empty list.
        const QString label = labels.isEmpty() ? QStringLiteral("<no label>") : labels.first().first->text(QAccessible::Name);
        return label + QStringLiteral(", ") + node->text(QAccessible::Value);
    };
    const auto name = [](QWidget* list) { return QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name); };
    const struct {
        int language;
        const char* port;
        const char* format;
        const char* read;
        const char* write;
    } cases[] = {
        {0x0011, "ポート, 0 Port", "表示形式, HEX", "読み出しデータ", "書き込みデータ"},
        {0x0004, "端口, 0 Port", "显示格式, HEX", "读取数据", "写入数据"},
        {0x0009, "Port, 0 Port", "Display format, HEX", "Read data", "Write data"},
    };
    // Nothing is selected before this loop, so the expected values are those of a newly opened
    // page: port 0 and the HEX format.
    for (const auto& c : cases) {
        GetLanguageHolder().SetUiLanguage(c.language);
        page.NotifyState(1, c.language);
        EXPECT_EQ(labelAndValue(Item(CIOLnkMstrISDU::kPortBox)), QString::fromUtf8(c.port)) << c.language;
        EXPECT_EQ(labelAndValue(Item(CIOLnkMstrISDU::kFormatBox)), QString::fromUtf8(c.format)) << c.language;
        EXPECT_EQ(name(page.ReadList()), QString::fromUtf8(c.read)) << c.language;
        EXPECT_EQ(name(page.WriteList()), QString::fromUtf8(c.write)) << c.language;
    }
}

}  // namespace
