/*
 * Turns a stored error-log record into display texts. The date, error code and unit word are first
 * put together from big-endian bytes, and the code and word together then select the error texts.
 */
#include "ui/pages/ErrorLogTexts.h"

#include <chrono>
#include <vector>

#include "ui/units/CUIDataCnv.h"
#include "ui/units/UnitCatalogue.h"

namespace {

uint16_t BigEndian16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint32_t BigEndian32(const uint8_t* bytes) {
    // The first byte is widened before its shift, since 0x80 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

QString ErrorItemsText(uint32_t unitIdWord, uint16_t errorCode, const CUIDataCnv& displays) {
    std::vector<StatusItem> items;
    displays.GetNamedStatusItems(unitIdWord, errorCode, items);
    QString text;
    // Each text brings its own leading space, so the result starts with one; without items it is
    // empty.
    for (const StatusItem& item : items) text += QLatin1Char(' ') + item.text;
    return text;
}

}  // namespace

QString DayCountToDateText(uint16_t dayCount) {
    using namespace std::chrono;
    // Calendar arithmetic handles leap years: 0 gives 2000/01/01, 59 gives 2000/02/29 and 366
    // gives 2001/01/01.
    const year_month_day date(sys_days(year(2000) / January / 1) + days(dayCount));
    return QString::asprintf("%04d/%02u/%02u", static_cast<int>(date.year()),
                             static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

ErrorLogTexts MakeErrorLogTexts(const ErrorLogRecord& record, const CUIDataCnv& displays) {
    const uint16_t errorCode = BigEndian16(record.errorCode);
    const uint32_t unitIdWord = BigEndian32(record.unitIdWord);
    // The order is fixed by ErrorLogTexts, whose readers go by index.
    return {DayCountToDateText(BigEndian16(record.date)),
            QString::asprintf("%02d:%02d:%02d.%02d", record.hour, record.minute, record.second,
                              record.hundredths),
            QString::asprintf("0x%04X", errorCode),
            ErrorItemsText(unitIdWord, errorCode, displays),
            MakeUnitTitle(unitIdWord),
            QString::asprintf("%02d", record.unitNumber),
            QString::asprintf("%02d", record.channelNumber)};
}
