#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <vector>

#include "MenuPageFixture.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CCachingReader.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/lists/ReaderLanguages.h"
#include "ui/texts/CLanguage.h"

namespace {

using namespace ReaderLanguages;
constexpr int kParameterRole = 1;
const QString kEnum = QStringLiteral("Enumeration Param");
const QString kU16 = QStringLiteral("UInteger Param");
const QString kI32 = QStringLiteral("Integer Param");

class MenuPageReadWriteTest : public MenuPageFixture {
protected:
    void SetUp() override {
        MenuPageFixture::SetUp();
        Open(0, Example09(), kParameterRole);
    }
    void TearDown() override {
        GetLanguageHolder().SetUiLanguage(kEnglish);
        MenuPageFixture::TearDown();
    }
    // The station's answers to the reads of "Read all" for the three rows the tests look at.
    void AnswerReads() {
        Reply("V_X_ParamU8asEnum", {0x02});
        Reply("V_X_ParamU16", {0x01, 0xF4});
        Reply("V_X_ParamI32", {0x00, 0x07, 0xA1, 0x20});
        page->UpdateView();
    }
    bool Amber(const QString& name) { return !List().IsCellUnchanged(RowNamed(name), kSet); }
    // The row's status fits its column between the cell's insets.
    void ExpectStatusWhole(const QString& name) {
        const QString status = Cell(name, kStatus);
        EXPECT_LE(List().viewport()->fontMetrics().horizontalAdvance(status) + 8,
                  List().GetColumnWidth(kStatus))
            << status.toStdString();
    }
    // What a reader reads as the description of the cell the keys are on.
    QString KeysCellStates() {
        const auto [row, column] = List().ReaderCurrentCell();
        return CScreenReader::CellStates(&List(), row, column);
    }
    QLineEdit* Edit() { return page->ValueEdit(); }
    CCloseUpComboBox* Combo() { return page->ValueCombo(); }
    // The text typed over the set value, committed by a click on the list.
    void TypeAndLeave(const QString& name, const QString& text) {
        ClickCell(RowNamed(name), kSet);
        ASSERT_TRUE(Edit()->isVisible());
        TypeInto(Edit(), text);
        CommitByClickOn(List().viewport());
        ASSERT_TRUE(WaitUntil([this] { return !Edit()->isVisible(); })) << "the editor stays open";
    }
};

TEST_F(MenuPageReadWriteTest, ReadAllQueuesOneReadPerReadableRowAndShowsTheAnswers) {
    ASSERT_GE(RowNamed(kEnum), 0);
    for (int row = 0; row < List().GetItemCount(); ++row) {
        SCOPED_TRACE(List().GetCellText(row, kName).toStdString());
        if (List().GetCellText(row, kRights) != QStringLiteral("wo")) {
            EXPECT_EQ(List().GetCellText(row, kStatus), QStringLiteral("-"));
        }
    }
    ClearRequests();
    page->ReadAll();
    const std::vector<std::string> queue = Queue();
    // Nine readable rows; the reads leave in the reverse of the row order.
    ASSERT_EQ(queue.size(), 9u);
    EXPECT_EQ(queue.back(), "4953000040000000");
    EXPECT_EQ(queue[queue.size() - 3], "4953000042000000");
    EXPECT_EQ(queue.front(), "4953000048000000");
    EXPECT_EQ(Cell(kEnum, kStatus), QStringLiteral("Sending"));
    EXPECT_TRUE(page->Timers().IsRunning(CIoddDeviceList::kFastTimer));

    AnswerReads();
    ReplyError("V_X_ParamTime", false);
    page->UpdateView();
    EXPECT_EQ(Cell(kEnum, kCurrent), QStringLiteral("Fast"));
    EXPECT_EQ(Cell(kU16, kCurrent), QStringLiteral("5.00"));
    EXPECT_EQ(Cell(kI32, kCurrent), QStringLiteral("50.0000"));
    for (const QString& name : {kEnum, kU16, kI32}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(Cell(name, kRights), QStringLiteral("rw"));
        EXPECT_EQ(Cell(name, kStatus), QStringLiteral("OK"));
        EXPECT_EQ(Cell(name, kSet), Cell(name, kCurrent));
        EXPECT_FALSE(Amber(name));
    }
    EXPECT_EQ(Cell(QStringLiteral("Time Param"), kStatus), QStringLiteral("Error"));
}

TEST_F(MenuPageReadWriteTest, ChoosingAValueWritesItAtOnceAndReadsItBack) {
    AnswerReads();
    ClearRequests();
    ClickCell(RowNamed(kEnum), kSet);
    ASSERT_TRUE(Combo()->isVisible());
    ASSERT_TRUE(WaitUntil([this] { return Combo()->view()->isVisible(); })) << "the list does not open";
    QStringList items;
    for (int i = 0; i < Combo()->count(); ++i) items << Combo()->itemText(i);
    EXPECT_EQ(items, (QStringList{"Very slow", "Slow", "Fast", "Very fast", "Off"}));
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("Fast"));

    ChooseItemByClick(Combo(), QStringLiteral("Slow"));
    EXPECT_FALSE(Combo()->isVisible());
    EXPECT_EQ(page->EditRow(), -1);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"49538000420001000100000000000000", "4953000042000000"}));
    ReplyWritten("V_X_ParamU8asEnum");
    Reply("V_X_ParamU8asEnum", {0x01});
    page->UpdateView();
    EXPECT_EQ(Cell(kEnum, kCurrent), QStringLiteral("Slow"));
    EXPECT_EQ(Cell(kEnum, kSet), QStringLiteral("Slow"));
    EXPECT_EQ(Cell(kEnum, kStatus), QStringLiteral("OK"));
}

// The choice takes the keys as it opens, so a reader hears what it edits and its value; its open list
// is named after what it chooses.
TEST_F(MenuPageReadWriteTest, TheChoiceTakesTheFocusAsItOpensAndItsOpenListIsNamed) {
    AnswerReads();
    std::vector<QWidget*> focused;
    const QMetaObject::Connection watching = QObject::connect(
        qApp, &QApplication::focusChanged, [&focused](QWidget*, QWidget* now) { focused.push_back(now); });
    ClickCell(RowNamed(kEnum), kSet);
    ASSERT_TRUE(WaitUntil([this] { return Combo()->view()->isVisible(); })) << "the list does not open";
    QObject::disconnect(watching);
    EXPECT_NE(std::find(focused.begin(), focused.end(), Combo()), focused.end());
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Combo());
    const auto labels = box->relations(QAccessible::Label);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first().first->text(QAccessible::Name) + QStringLiteral(", ") + box->text(QAccessible::Value),
              QStringLiteral("Enumeration Param, Fast"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Combo()->view())->text(QAccessible::Name), kEnum);
    QTest::keyClick(Combo()->view(), Qt::Key_Escape);
}

// Qt's bridge on Linux carries no alert: a write's end is told as the description of the cell
// holding the keys, the object a reader on the bus hears; a write answered, then one refused.
TEST_F(MenuPageReadWriteTest, AWritesEndIsToldToAReaderAsTheFocusedCellsDescription) {
    AnswerReads();
    CMsgBoxAnswerer boxes;
    boxes.Answer(1);
    ClickCell(RowNamed(kEnum), kSet);
    ASSERT_TRUE(WaitUntil([this] { return Combo()->view()->isVisible(); })) << "the list does not open";
    ChooseItemByClick(Combo(), QStringLiteral("Slow"));
    ASSERT_TRUE(WaitUntil([this] { return List().hasFocus(); }));
    CScreenReader reader;
    page->UpdateView();
    const std::pair<int, int> keys = List().ReaderCurrentCell();
    ASSERT_GE(keys.first, 0);
    EXPECT_NE(KeysCellStates(), QStringLiteral("Enumeration Param: OK"));
    ReplyWritten("V_X_ParamU8asEnum");
    Reply("V_X_ParamU8asEnum", {0x01});
    page->UpdateView();
    EXPECT_EQ(KeysCellStates(), QStringLiteral("Enumeration Param: OK"));
    EXPECT_TRUE(reader.WaitToHear([this, keys](const CScreenReader::Heard& told) {
        return told.type == QAccessible::DescriptionChanged && told.object == &List() &&
               told.row == keys.first && told.column == keys.second &&
               told.description == QStringLiteral("Enumeration Param: OK");
    }));

    TypeAndLeave(kI32, QStringLiteral("12.3456"));
    ReplyError("V_X_ParamI32", true);
    page->UpdateView();
    // The value refused stays amber; the cell says so before the write's end.
    EXPECT_EQ(KeysCellStates(), QStringLiteral("Changed, not sent; Integer Param: Error"));
    EXPECT_NE(CScreenReader::CellStates(&List(), keys.first, keys.second),
              QStringLiteral("Enumeration Param: OK"));
    EXPECT_TRUE(WaitUntil([&] { return boxes.Seen().size() == 1; })) << "the refusal is not shown";
}

// The keys moved to a text box of another window before the write's answer came: the write's end
// is the device window's to tell, and that box reads and is heard as before.
TEST_F(MenuPageReadWriteTest, AWritesEndWithTheKeysInAnotherWindowChangesNothingThere) {
    AnswerReads();
    ClickCell(RowNamed(kEnum), kSet);
    ASSERT_TRUE(WaitUntil([this] { return Combo()->view()->isVisible(); })) << "the list does not open";
    ChooseItemByClick(Combo(), QStringLiteral("Slow"));
    QWidget other;
    auto* box = new QLineEdit(&other);
    box->setAccessibleName(QStringLiteral("Note"));
    other.resize(300, 80);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(WaitUntilActive(&other));
    UserClick(box);
    ASSERT_TRUE(WaitUntil([box] { return box->hasFocus(); }));
    const QString own = CScreenReader::Node(box)->text(QAccessible::Description);
    CScreenReader reader;
    ReplyWritten("V_X_ParamU8asEnum");
    Reply("V_X_ParamU8asEnum", {0x01});
    page->UpdateView();
    EXPECT_EQ(Cell(kEnum, kStatus), QStringLiteral("OK"));
    EXPECT_EQ(CScreenReader::Node(box)->text(QAccessible::Description), own);
    QCoreApplication::processEvents();
    for (const CScreenReader::Heard& heard : reader.HeardSoFar()) {
        EXPECT_FALSE(heard.object == box && heard.type == QAccessible::DescriptionChanged)
            << heard.description.toStdString();
    }
}

// Keys only: Enter on the parameter's name, a choice, Enter. A reader that keeps what it read and
// hears only what Qt's bridge carries says the write's end as it shows, a refused one and then a
// written one, each alone, in every language; the cell reads as its own once the keys move on.
TEST_F(MenuPageReadWriteTest, AWriteByKeysIsHeardEndingOkOrRefusedInEveryLanguage) {
    AnswerReads();
    const int row = RowNamed(kEnum);
    CMsgBoxAnswerer boxes;
    CScreenReader listener;
    CCachingReader reader;
    for (const int language : {kJapanese, kChinese, kEnglish}) {
        SCOPED_TRACE(language);
        ShowInLanguage(language);
        TabTo(&List());
        MoveTo(row);
        const std::pair<int, int> keys = List().ReaderCurrentCell();
        ASSERT_EQ(keys, std::make_pair(row, kName));
        const QString own = KeysCellStates();
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(refused ? "refused" : "written");
            Press(Qt::Key_Return);
            ASSERT_TRUE(WaitUntil([this] { return Combo()->view()->isVisible(); }))
                << "Enter opens no choice";
            // Between Slow and Fast, so that each choice is a new value.
            const int chosen = Combo()->currentIndex() == 1 ? 2 : 1;
            ChooseItemByKeys(Combo(), chosen - Combo()->currentIndex());
            // The window manager makes the window active again as the pop-up over it closes.
            host->activateWindow();
            ASSERT_TRUE(WaitUntil([this] { return List().hasFocus(); }));
            ASSERT_EQ(List().ReaderCurrentCell(), keys);
            page->UpdateView();
            List().viewport()->repaint();
            reader.Take(listener);
            reader.Forget();
            const size_t boxesSeen = boxes.Seen().size();
            if (refused) {
                boxes.Answer(1);
                ReplyError("V_X_ParamU8asEnum", true);
            } else {
                ReplyWritten("V_X_ParamU8asEnum");
                Reply("V_X_ParamU8asEnum", {static_cast<uint8_t>(chosen)});
            }
            page->UpdateView();
            ASSERT_TRUE(listener.WaitToHear([](const CScreenReader::Heard& heard) {
                return heard.type == QAccessible::DescriptionChanged;
            }));
            reader.Take(listener);
            const QString end = kEnum + (refused ? QStringLiteral(": Error") : QStringLiteral(": OK"));
            EXPECT_EQ(reader.Said(), QStringList{end});
            EXPECT_EQ(List().GetCellText(row, kStatus),
                      refused ? QStringLiteral("Error") : QStringLiteral("OK"));
            if (refused) {
                ASSERT_TRUE(WaitUntil([&] { return boxes.Seen().size() == boxesSeen + 1; }))
                    << "no refusal shown";
            }
        }
        // A reader that kept the result would say it again on coming back to the cell.
        Press(Qt::Key_Down);
        List().viewport()->repaint();
        EXPECT_EQ(CScreenReader::CellStates(&List(), keys.first, keys.second), own) << "the keys moved on";
        Press(Qt::Key_Up);
        List().viewport()->repaint();
        reader.Take(listener);
        ASSERT_FALSE(reader.Said().isEmpty());
        EXPECT_EQ(reader.Said().back(), kEnum + QStringLiteral(" / ") + own) << "the keys came back";
        reader.Forget();
        listener.Forget();
    }
}

// Escape, a click outside the list and a click on the value already set write nothing, also when
// the value is none of the named ones.
TEST_F(MenuPageReadWriteTest, ClosingTheChoiceWithoutANewItemWritesNothing) {
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> values{{"named", {0x02}}, {"unnamed", {0x07}}};
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        Reply("V_X_ParamU8asEnum", value);
        page->UpdateView();
        const QString shown = Cell(kEnum, kSet);
        ClearRequests();
        for (int way = 0; way < 3; ++way) {
            ClickCell(RowNamed(kEnum), kSet);
            ASSERT_TRUE(Combo()->isVisible());
            if (way == 0) DismissByEscape(Combo());
            if (way == 1) DismissByClickOutside(Combo());
            if (way == 2 && value[0] == 0x02) ChooseItemByClick(Combo(), QStringLiteral("Fast"));
            if (way == 2 && value[0] != 0x02) DismissByEscape(Combo());
            ASSERT_TRUE(WaitUntil([this] { return !Combo()->isVisible(); })) << "the box stays open";
            EXPECT_TRUE(Queue().empty()) << way;
            EXPECT_EQ(page->EditRow(), -1);
            EXPECT_EQ(Cell(kEnum, kSet), shown);
        }
        EXPECT_TRUE(station.hub.CallsStartingWith("SetIolinkdevice(1,0,V_X_ParamU8asEnum,2)").empty());
    }
}

TEST_F(MenuPageReadWriteTest, StoredEditsTurnAmberAndApplyAllWritesThem) {
    AnswerReads();
    SetSequential(false);
    ClearRequests();
    TypeAndLeave(kI32, QStringLiteral("12.3456"));
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(Cell(kI32, kSet), QStringLiteral("12.3456"));
    EXPECT_TRUE(Amber(kI32));
    EXPECT_TRUE(page->GetDlgItem(CIoddDeviceList::kApplyAllButton)->isEnabled());

    page->ApplyAll();
    EXPECT_EQ(Queue(), (std::vector<std::string>{"49538000440004000001E24000000000", "4953000044000000"}));
    Reply("V_X_ParamI32", {0x00, 0x01, 0xE2, 0x40});
    page->UpdateView();
    EXPECT_EQ(Cell(kI32, kCurrent), QStringLiteral("12.3456"));
    EXPECT_FALSE(Amber(kI32));
    EXPECT_FALSE(page->GetDlgItem(CIoddDeviceList::kApplyAllButton)->isEnabled());
}

// Octet strings are typed as they are shown, every octet in hexadecimal: another text is refused.
TEST_F(MenuPageReadWriteTest, AValueThatDoesNotEncodeIsNeitherStoredNorSent) {
    const QString octets = QStringLiteral("Octet String Param");
    Reply("V_X_ParamOctetstr", {1, 2, 3, 4, 5, 6, 7, 8});
    page->UpdateView();
    const QString shown = Cell(octets, kSet);
    ASSERT_EQ(shown, QStringLiteral("0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08"));
    ClearRequests();
    CMsgBoxAnswerer boxes;
    boxes.Answer(1);
    TypeAndLeave(octets, QStringLiteral("abc"));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text,
              QStringLiteral("The value was not written. Allowed: 8 octets written as 0x12,0x34,..."));
    page->UpdateView();
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(Cell(octets, kSet), shown);
    EXPECT_FALSE(Amber(octets));
    EXPECT_TRUE(station.hub.CallsStartingWith("SetIolinkdevice(1,0,V_X_ParamOctetstr,2)").empty());
}

TEST_F(MenuPageReadWriteTest, ARefusedWriteKeepsTheReadValueAndTheSetValueAmber) {
    AnswerReads();
    TypeAndLeave(kI32, QStringLiteral("12.3456"));
    CMsgBoxAnswerer boxes;
    boxes.Answer(1);
    ReplyError("V_X_ParamI32", true);
    Reply("V_X_ParamI32", {0x00, 0x07, 0xA1, 0x20});
    page->UpdateView();
    page->UpdateView();
    EXPECT_EQ(Cell(kI32, kCurrent), QStringLiteral("50.0000"));
    EXPECT_EQ(Cell(kI32, kSet), QStringLiteral("12.3456"));
    EXPECT_TRUE(Amber(kI32));
    EXPECT_EQ(Cell(kI32, kStatus), QStringLiteral("Error"));
    ASSERT_TRUE(WaitUntil([&] { return boxes.Seen().size() == 1; }));
    EXPECT_EQ(boxes.Seen()[0].text, QStringLiteral("The device refused the value of Integer Param: error 0x8023, "
                                                   "access denied. The set value stays unwritten."));
}

// "Apply all" writes two values and the device refuses both, one answer after the other: one
// message, once neither write is on its way any more, names each refused value.
TEST_F(MenuPageReadWriteTest, TwoRefusedWritesOfOneApplyAllAreToldInOneMessage) {
    QTest::mouseClick(page->GetDlgItem(CIoddDeviceList::kSequentialCheck), Qt::LeftButton);
    AnswerReads();
    ClickCell(RowNamed(kI32), kSet);
    ASSERT_TRUE(Edit()->isVisible());
    TypeInto(Edit(), QStringLiteral("12.3456"));
    CommitWithEnter(Edit());
    // The row's list names two values; any other is typed.
    ClickCell(RowNamed(kU16), kSet);
    ASSERT_TRUE(Combo()->isVisible());
    ChooseItemByClick(Combo(), QStringLiteral("Other value..."));
    ASSERT_TRUE(WaitUntil([this] { return Edit()->isVisible(); }));
    TypeInto(Edit(), QStringLiteral("6"));
    CommitWithEnter(Edit());
    CMsgBoxAnswerer boxes;
    boxes.Answer(1);
    QTest::mouseClick(static_cast<QPushButton*>(page->GetDlgItem(CIoddDeviceList::kApplyAllButton)),
                      Qt::LeftButton);
    ReplyError("V_X_ParamI32", true);
    page->UpdateView();
    QApplication::processEvents();
    ReplyError("V_X_ParamU16", true);
    Reply("V_X_ParamI32", {0x00, 0x07, 0xA1, 0x20});
    Reply("V_X_ParamU16", {0x01, 0xF4});
    page->UpdateView();
    ASSERT_TRUE(WaitUntil([&] { return boxes.Seen().size() == 1; }));
    EXPECT_EQ(boxes.Seen()[0].text,
              QStringLiteral("The device refused the value of Integer Param: error 0x8023, access denied. The set "
                             "value stays unwritten.\nThe device refused the value of UInteger Param: error 0x8023, "
                             "access denied. The set value stays unwritten."));
    for (const QString& name : {kI32, kU16}) EXPECT_EQ(Cell(name, kStatus), QStringLiteral("Error"));
    page->UpdateView();
    QApplication::processEvents();
    EXPECT_EQ(boxes.Seen().size(), 1u);
}

// In each language the user reads all and the device refuses a read: the row's "Sending" and then
// "Error" show whole, also where the column's heading is narrower than they are.
TEST_F(MenuPageReadWriteTest, TheStatusColumnShowsEachStatusWholeInEveryLanguage) {
    for (const uint32_t language : {0x0009u, 0x0011u, 0x20004u}) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        page->NotifyState(1, 0);
        page->ReadAll();
        ExpectStatusWhole(kEnum);
        ReplyError("V_X_ParamU8asEnum", false);
        page->UpdateView();
        EXPECT_EQ(Cell(kEnum, kStatus), QStringLiteral("Error"));
        ExpectStatusWhole(kEnum);
    }
    GetLanguageHolder().SetUiLanguage(0x0009);
}

TEST_F(MenuPageReadWriteTest, AButtonWritesItsValueOnAClickAndReadsNothing) {
    SetSequential(false);
    ClearRequests();
    const int button = RowNamed(QStringLiteral("System Command"));
    ASSERT_GE(button, 0);
    ClickCell(button, kSet);
    EXPECT_EQ(Queue(), std::vector<std::string>{"49538000020001008100000000000000"});
    EXPECT_FALSE(Combo()->isVisible());
    EXPECT_FALSE(Edit()->isVisible());
    EXPECT_EQ(page->EditRow(), -1);
}

TEST_F(MenuPageReadWriteTest, AReadOnlyRowOpensNoEditor) {
    const int readOnly = RowNamed(QStringLiteral("Time Span Param"));
    ASSERT_GE(readOnly, 0);
    EXPECT_EQ(List().GetCellText(readOnly, kRights), QStringLiteral("ro"));
    ClearRequests();
    ClickCell(readOnly, kSet);
    EXPECT_FALSE(Combo()->isVisible());
    EXPECT_FALSE(Edit()->isVisible());
    EXPECT_EQ(page->EditRow(), -1);
    EXPECT_TRUE(Queue().empty());
}

TEST_F(MenuPageReadWriteTest, AClickOnTheListWhileEditingOnlyClosesTheEditor) {
    AnswerReads();
    SetSequential(false);
    ClickCell(RowNamed(kI32), kSet);
    ASSERT_TRUE(Edit()->isVisible());
    TypeInto(Edit(), QStringLiteral("1"));
    ClickCell(RowNamed(kU16), kSet);
    EXPECT_FALSE(Edit()->isVisible());
    EXPECT_EQ(page->EditRow(), -1);
    EXPECT_EQ(Cell(kI32, kSet), QStringLiteral("1.0000"));
}

TEST_F(MenuPageReadWriteTest, ScrollingCommitsTheOpenEditor) {
    AnswerReads();
    SetSequential(false);
    ClickCell(RowNamed(kI32), kSet);
    ASSERT_TRUE(Edit()->isVisible());
    TypeInto(Edit(), QStringLiteral("7"));
    emit List().beginScroll();
    EXPECT_FALSE(Edit()->isVisible());
    EXPECT_EQ(Cell(kI32, kSet), QStringLiteral("7.0000"));
}

}  // namespace
