/*
 * Runs a dialog that yields a day count and a time record, taken from the PC clock or from two
 * pickers. OnInitDialog builds the controls and reads the clock once for their start values; the
 * tick box switches between the sources, and OnOk turns the chosen one into the stored results.
 * GetDateTime hands those out afterwards. Only OnOk writes them, so Cancel or a lost connection
 * leaves the former ones in place.
 */
#include "ui/dialogs/CSetDateTimeDlg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "ui/dialogs/CTemplateLayout.h"
#include "ui/dialogs/IsControlAmong.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/reader/SetAccessibleNameFromId.h"
#include "ui/framework/SetItemTextFromId.h"

namespace {

constexpr unsigned kTextDate = 235;
constexpr unsigned kTextTime = 1953;
const QDate kFirstDay(2000, 1, 1);
// Day 65535, the last the station's 16-bit day count holds.
const QDate kLastDay(2179, 6, 6);

CSetDateTimeDlg::TimeRecord RecordOf(const QDate& date, const QTime& time, int dayOfWeek) {
    CSetDateTimeDlg::TimeRecord record;
    record.wYear = static_cast<uint16_t>(date.year());
    record.wMonth = static_cast<uint16_t>(date.month());
    record.wDayOfWeek = static_cast<uint16_t>(dayOfWeek);
    record.wDay = static_cast<uint16_t>(date.day());
    record.wHour = static_cast<uint16_t>(time.hour());
    record.wMinute = static_cast<uint16_t>(time.minute());
    record.wSecond = static_cast<uint16_t>(time.second());
    record.wMilliseconds = static_cast<uint16_t>(time.msec());
    return record;
}

QDate DateOf(const platform::LocalTime& now) { return QDate(now.year, now.month, now.day); }
QTime TimeOf(const platform::LocalTime& now) { return QTime(now.hour, now.minute, now.second, now.millisecond); }

}  // namespace

CSetDateTimeDlg::CSetDateTimeDlg(CTmplDlg* parent) : CTmplDlg(kTemplateId, parent), m_clock(platform::Clock::Now) {}

bool CSetDateTimeDlg::OnInitDialog() {
    CTemplateLayout layout(*this, 231, 73, QStringLiteral("Config"));
    auto* current = layout.Add<QCheckBox>(kCurrentTimeId, 8, 6, 215, 12);
    auto* date = layout.Add<QDateEdit>(kDatePickerId, 8, 25, 100, 15);
    auto* time = layout.Add<QTimeEdit>(kTimePickerId, 115, 25, 100, 15);
    auto* ok = layout.Add<QPushButton>(kOkId, 119, 51, 50, 14);
    ok->setText(QStringLiteral("OK"));
    auto* cancel = layout.Add<QPushButton>(kCancelId, 173, 51, 50, 14);

    // One reading starts both pickers and is kept, because OnOk takes the record's day from it
    // when the time is picked by hand.
    m_openedAt = m_clock();
    date->setCalendarPopup(true);
    date->setDateRange(kFirstDay, kLastDay);
    date->setDate(DateOf(m_openedAt));
    time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    time->setTime(TimeOf(m_openedAt));
    current->setChecked(true);
    // setChecked does not emit clicked, so the pickers' first state has to be set by a direct
    // call.
    EnablePickers();
    QObject::connect(current, &QCheckBox::clicked, [this] { EnablePickers(); });
    QObject::connect(ok, &QPushButton::clicked, [this] { OnOk(); });
    QObject::connect(cancel, &QPushButton::clicked, [this] { EndDialog(IDCANCEL); });
    SetTexts();
    return true;
}

void CSetDateTimeDlg::SetTexts() {
    SetItemTextFromId(125, kCancelId, this);
    SetItemTextFromId(439, kCurrentTimeId, this);
    SetAccessibleNameFromId(kTextDate, DatePicker());
    SetAccessibleNameFromId(kTextTime, TimePicker());
}

void CSetDateTimeDlg::EnablePickers() {
    const bool byHand = !CurrentTimeBox()->isChecked();
    DatePicker()->setEnabled(byHand);
    TimePicker()->setEnabled(byHand);
}

void CSetDateTimeDlg::OnOk() {
    QDate date;
    if (CurrentTimeBox()->isChecked()) {
        // One reading, so that the date and the time cannot straddle midnight.
        const platform::LocalTime now = m_clock();
        date = DateOf(now);
        m_time = RecordOf(date, TimeOf(now), now.dayOfWeek);
    } else {
        date = DatePicker()->date();
        // The record keeps the day the dialog opened; only the day count carries the picked one.
        // Opened on 5 March with 10 March and 14:30 picked, the record says 5 March 14:30 and the
        // count is that of 10 March.
        const QDate pickerDay = DateOf(m_openedAt);
        // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves the
        // others as they are.
        m_time = RecordOf(pickerDay, TimePicker()->time(), pickerDay.dayOfWeek() % 7);
    }
    // 2000-01-01 is day 0, so 2000-02-01 gives 31.
    m_llDayCount = kFirstDay.daysTo(date);
    EndDialog(IDOK);
}

void CSetDateTimeDlg::GetDateTime(int32_t days[2], TimeRecord& time) const {
    // Every day the date picker allows fits the low half, so the high half is 0 for a picked date.
    days[0] = static_cast<int32_t>(m_llDayCount & 0xFFFFFFFF);
    days[1] = static_cast<int32_t>(m_llDayCount >> 32);
    time = m_time;
}

void CSetDateTimeDlg::NotifyState(int kind, int value) {
    // Without a window there are no controls to text and no run to end.
    if (!HasWindow()) return;
    if (kind == 0 && value == 0) EndDialog(IDCANCEL);
    if (kind == 1) SetTexts();
}

bool CSetDateTimeDlg::IsOwnControl(QWidget* control) {
    return IsControlAmong(*this, control, {kCurrentTimeId, kDatePickerId, kTimePickerId, kOkId, kCancelId});
}

QCheckBox* CSetDateTimeDlg::CurrentTimeBox() const { return qobject_cast<QCheckBox*>(GetDlgItem(kCurrentTimeId)); }
QDateEdit* CSetDateTimeDlg::DatePicker() const { return qobject_cast<QDateEdit*>(GetDlgItem(kDatePickerId)); }
QTimeEdit* CSetDateTimeDlg::TimePicker() const { return qobject_cast<QTimeEdit*>(GetDlgItem(kTimePickerId)); }
