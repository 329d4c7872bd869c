#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "data/ErrorLogRecord.h"

class CUIDataCnv;

// The texts of one error-log record, in the order of the error log's columns and of the saved
// file's cells: date, time, error code, error texts, unit title, "NO.", "CH".
using ErrorLogTexts = std::array<QString, 7>;

ErrorLogTexts MakeErrorLogTexts(const ErrorLogRecord& record, const CUIDataCnv& displays);
// "yyyy/mm/dd" of the day that many calendar days after 2000-01-01, whatever the time zone.
QString DayCountToDateText(uint16_t dayCount);
