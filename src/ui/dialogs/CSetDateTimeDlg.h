#pragma once

#include <cstdint>
#include <functional>

#include "data/units/TerminalUnit.h"
#include "platform/Clock.h"
#include "ui/framework/CTmplDlg.h"

class QCheckBox;
class QDateEdit;
class QTimeEdit;

// Lets the user choose the date and time the station's clock is set to: the PC's local time
// (the default) or a date and a time picked by hand. The date is given as a count of calendar
// days since 2000-01-01, as the station keeps dates. The results are those of the last OK,
// zeros before any.
class CSetDateTimeDlg : public CTmplDlg {
public:
    using TimeRecord = TerminalUnit::TimeRecord;
    using ClockSource = std::function<platform::LocalTime()>;

    static constexpr int kTemplateId = 161;
    static constexpr int kDatePickerId = 1074;
    static constexpr int kTimePickerId = 1075;
    static constexpr int kCurrentTimeId = 1076;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    explicit CSetDateTimeDlg(CTmplDlg* parent);

    // The day count (low 32 bits, then high 32 bits) and the time record of the last OK.
    void GetDateTime(int32_t days[2], TimeRecord& time) const;
    // Where the local time is read; the platform clock unless a test sets another.
    void SetClockSource(ClockSource clock) { m_clock = std::move(clock); }

    // Kind 0 with value 0 (the connection ended) ends the dialog with Cancel without reading
    // the controls; kind 1 re-texts it.
    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;

    QCheckBox* CurrentTimeBox() const;
    QDateEdit* DatePicker() const;
    QTimeEdit* TimePicker() const;

protected:
    bool OnInitDialog() override;

private:
    void SetTexts();
    void EnablePickers();
    void OnOk();

    int64_t m_llDayCount = 0;
    TimeRecord m_time;
    ClockSource m_clock;
    // The date part of the time picker's value: the day the dialog opened.
    platform::LocalTime m_openedAt;
};
