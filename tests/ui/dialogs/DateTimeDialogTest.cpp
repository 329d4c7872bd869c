/*
 * Runs the date and time dialog and checks what GetDateTime hands back: a count of days since 1
 * January 2000 and the time fields, taken from the clock or from the pickers. A fake clock or
 * clock source is set before Run, because a run starts with "current time" ticked. The fixture's
 * dialog object is run more than once in some tests, so the values of the last OK have to survive
 * a later cancelled run.
 */
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <cstdlib>
#include <ctime>
#include <deque>

#include "ui/dialogs/CSetDateTimeDlg.h"
#include "ui/dialogs/HostedDialogTest.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CFakeClockScope.h"
#include "ui/kit/CTimeZoneScope.h"
#include "ui/kit/UserClick.h"

namespace {

platform::LocalTime At(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
    platform::LocalTime time;
    time.year = year;
    time.month = month;
    time.day = day;
    time.hour = hour;
    time.minute = minute;
    time.second = second;
    time.millisecond = millisecond;
    // QDate counts Monday as 1 up to Sunday as 7; the remainder turns Sunday into 0 and leaves the
    // rest. 1 March 2024, a Friday, gives 5.
    time.dayOfWeek = QDate(year, month, day).dayOfWeek() % 7;
    return time;
}

class DateTimeDialogTest : public HostedDialogTest {
protected:
    int Run(std::function<void()> duringRun) { return RunFromHost(m_dialog, std::move(duringRun)); }
    void PressOk() { UserClick(m_dialog.GetDlgItem(CSetDateTimeDlg::kOkId)); }
    // Unchecks "current time" and picks the date and the time.
    void Pick(const QDate& date, const QTime& time) {
        // A click toggles the box, so Pick relies on it being ticked, as it is at the start of
        // each run.
        UserClick(m_dialog.CurrentTimeBox());
        m_dialog.DatePicker()->setDate(date);
        m_dialog.TimePicker()->setTime(time);
    }
    struct Result {
        int64_t days;
        CSetDateTimeDlg::TimeRecord time;
    };
    Result Read() const {
        // Starts at -1, so a count that GetDateTime failed to write cannot pass for day 0.
        int32_t days[2] = {-1, -1};
        Result result{};
        m_dialog.GetDateTime(days, result.time);
        // days[1] is the upper half and days[0] the lower. The lower one goes through uint32_t,
        // since a negative value would otherwise spread its sign over the upper half.
        result.days = (static_cast<int64_t>(days[1]) << 32) | static_cast<uint32_t>(days[0]);
        return result;
    }

    CSetDateTimeDlg m_dialog{&m_host};
};

TEST_F(DateTimeDialogTest, OkGivesTheDayCountAndTheTimeOfTheClockOrThePickers) {
    CFakeClockScope clock(0, At(2024, 3, 1, 10, 20, 30, 450));
    EXPECT_EQ(Run([&] { PressOk(); }), IDOK);
    Result result = Read();
    // 24 years of 365 days plus 6 leap days make 8766 up to 1 January 2024; January and February
    // add 31 + 29, giving 8826.
    EXPECT_EQ(result.days, 8826);
    EXPECT_EQ(result.time.wYear, 2024);
    EXPECT_EQ(result.time.wDay, 1);
    EXPECT_EQ(result.time.wHour, 10);
    EXPECT_EQ(result.time.wMinute, 20);
    EXPECT_EQ(result.time.wSecond, 30);
    EXPECT_EQ(result.time.wMilliseconds, 450);

    EXPECT_EQ(Run([&] {
                  Pick(QDate(2000, 1, 1), QTime(12, 34, 56));
                  PressOk();
              }),
              IDOK);
    result = Read();
    // 1 January 2000 is day 0 of the count.
    EXPECT_EQ(result.days, 0);
    EXPECT_EQ(result.time.wHour, 12);
    EXPECT_EQ(result.time.wMinute, 34);
    EXPECT_EQ(result.time.wSecond, 56);
}

TEST_F(DateTimeDialogTest, DaysAreCalendarDaysAcrossSummerTime) {
    // Central European time, one hour further ahead in summer, so that the picked July day lies in
    // summer time and day 0 does not.
    CTimeZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    CFakeClockScope clock(0, At(2024, 7, 1, 12, 0, 0));
    EXPECT_EQ(Run([&] {
                  Pick(QDate(2024, 7, 1), QTime(0, 30, 0));
                  PressOk();
              }),
              IDOK);
    // 8766 days to the start of 2024 plus 182 to 1 July. Elapsed hours would fall short: half past
    // midnight in summer time is 23:30 in winter time, only 8947 full days after day 0.
    EXPECT_EQ(Read().days, 8948);
}

TEST_F(DateTimeDialogTest, TheCurrentTimeIsReadOnceSoItCannotStraddleMidnight) {
    std::deque<platform::LocalTime> readings{At(2024, 3, 1, 23, 59, 59, 900), At(2024, 3, 1, 23, 59, 59, 999),
                                             At(2024, 3, 2, 0, 0, 0, 0)};
    m_dialog.SetClockSource([&readings] {
        const platform::LocalTime next = readings.front();
        // The last reading stays in the queue, so the source can be asked any number of times.
        if (readings.size() > 1) readings.pop_front();
        return next;
    });
    EXPECT_EQ(Run([&] { PressOk(); }), IDOK);
    const Result result = Read();
    EXPECT_EQ(result.days, 8826);
    EXPECT_EQ(result.time.wDay, 1);
    EXPECT_EQ(result.time.wHour, 23);
    EXPECT_EQ(result.time.wMinute, 59);
    // The second reading is expected, the first being used up before OK takes its own. Reading the
    // clock once for the day and again for the time would mix 1 March with the midnight of 2
    // March.
    EXPECT_EQ(result.time.wMilliseconds, 999);
}

TEST_F(DateTimeDialogTest, ThePickersKeepToTheRangeAndFollowTheBox) {
    CFakeClockScope clock(0, At(2024, 3, 1, 10, 20, 30));
    Run([&] {
        QDateEdit* date = m_dialog.DatePicker();
        EXPECT_TRUE(m_dialog.CurrentTimeBox()->isChecked());
        EXPECT_FALSE(date->isEnabled());
        EXPECT_FALSE(m_dialog.TimePicker()->isEnabled());
        UserClick(m_dialog.CurrentTimeBox());
        EXPECT_TRUE(date->isEnabled());
        EXPECT_TRUE(m_dialog.TimePicker()->isEnabled());
        EXPECT_TRUE(date->calendarPopup());
        EXPECT_EQ(date->minimumDate(), QDate(2000, 1, 1));
        // The last day is 65535 days after the first, the largest count that fits in 16 unsigned
        // bits: 65379 to 1 January 2179 and 156 more to 6 June.
        EXPECT_EQ(date->maximumDate(), QDate(2179, 6, 6));
        EXPECT_EQ(date->calendarWidget()->minimumDate(), QDate(2000, 1, 1));
        EXPECT_EQ(date->calendarWidget()->maximumDate(), QDate(2179, 6, 6));
        // One day outside either end is pulled back to the nearest allowed day.
        date->setDate(QDate(1999, 12, 31));
        EXPECT_EQ(date->date(), QDate(2000, 1, 1));
        date->setDate(QDate(2179, 6, 7));
        EXPECT_EQ(date->date(), QDate(2179, 6, 6));
        UserClick(m_dialog.CurrentTimeBox());
        EXPECT_FALSE(date->isEnabled());
        EXPECT_FALSE(m_dialog.TimePicker()->isEnabled());
        m_dialog.Window()->close();
    });
}

TEST_F(DateTimeDialogTest, TheConnectionEndingCancelsAndKeepsTheLastOk) {
    CFakeClockScope clock(0, At(2024, 3, 1, 10, 20, 30));
    // Picks a date that must not come through, then sends a new connection state and a message of
    // another kind, which leave the window open; only kind 0 with value 0 ends the run.
    const auto endByConnection = [&] {
        Pick(QDate(2030, 5, 5), QTime(1, 2, 3));
        m_dialog.NotifyState(0, 1);
        m_dialog.NotifyState(1, 0x11);
        EXPECT_TRUE(m_dialog.Window()->isVisible());
        m_dialog.NotifyState(0, 0);
    };
    EXPECT_EQ(Run(endByConnection), IDCANCEL);
    Result result = Read();
    // No OK has been given yet, so the result is all zeros; Read seeds the count with -1, so this
    // 0 was really written.
    EXPECT_EQ(result.days, 0);
    EXPECT_EQ(result.time.wYear, 0);
    EXPECT_EQ(result.time.wHour, 0);

    EXPECT_EQ(Run([&] { PressOk(); }), IDOK);
    EXPECT_EQ(Run(endByConnection), IDCANCEL);
    result = Read();
    // The clock's day from the OK run, not the 5 May 2030 picked in the cancelled one.
    EXPECT_EQ(result.days, 8826);
    EXPECT_EQ(result.time.wHour, 10);
}

}  // namespace
