/*
 * Checks how the raw bytes of a log record become the seven texts of a log row. Decode builds the
 * bytes from named fields, copies them into an ErrorLogRecord and runs the conversion, so the
 * record's memory layout is tested along with the formatting. The language is set before each
 * test, because expected and decoded texts both come from the language tables.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/kit/CTimeZoneScope.h"
#include "ui/kit/ErrorLogFixture.h"
#include "ui/pages/ErrorLogTexts.h"
#include "ui/texts/CLanguage.h"
#include "ui/units/CUIDataCnv.h"
#include "ui/units/UnitCatalogue.h"
#include "ui/units/UnitTextRef.h"

namespace {

using ErrorLogFixture::MakeRecord;
using ErrorLogFixture::RecordFields;

constexpr uint32_t kDigitalInput = 0x2B080100;
constexpr uint32_t kNoDisplay = 0xA1000000;

QString Text(unsigned id) { return UnitTextRef::Text(id); }

// Fields that a case leaves out are expected to decode as zeros. The copy takes sizeof(record)
// bytes, so the built record must be at least that long.
ErrorLogTexts Decode(const RecordFields& fields) {
    const ErrorLogFixture::Record bytes = MakeRecord(fields);
    ErrorLogRecord record;
    std::memcpy(&record, bytes.data(), sizeof(record));
    const CUIDataCnv displays;
    return MakeErrorLogTexts(record, displays);
}

class ErrorLogTextsTest : public testing::Test {
protected:
    void SetUp() override { GetLanguageHolder().SetUiLanguage(0x0009); }
};

TEST_F(ErrorLogTextsTest, DatesCountCalendarDaysFromTheYear2000InEveryTimeZone) {
    // 2000 is a leap year, so its days are 0 to 365 and day 366 is 2001/01/01. The year 2024
    // starts at day 8766, and 234 days later, at 9000, it is August 22. 65535 is the largest value
    // the field holds.
    const struct {
        uint16_t day;
        const char* date;
    } cases[] = {{0, "2000/01/01"}, {366, "2001/01/01"}, {9000, "2024/08/22"}, {65535, "2179/06/06"}};
    // The second zone is ten hours ahead of UTC and has summer time, so a date worked out through
    // local time could slip to a neighbouring day.
    for (const char* zone : {"UTC0", "AEST-10AEDT,M10.1.0,M4.1.0/3"}) {
        const CTimeZoneScope scope(zone);
        for (const auto& c : cases) {
            EXPECT_EQ(Decode({.day = c.day})[0], QString::fromLatin1(c.date)) << zone << " day " << c.day;
        }
    }
}

TEST_F(ErrorLogTextsTest, RecordBytesGiveTheSevenTexts) {
    // 0xD000 has three bits set, and each adds a blank and its text, so the result also starts
    // with a blank.
    const QString threeTexts = " " + Text(185) + " " + Text(136) + " " + Text(383);
    // Values are padded to two digits but never limited: hour 25 and hundredths 150 appear as
    // stored. Designated initialisers have to follow the order in which RecordFields declares its
    // members.
    const struct {
        const char* name;
        RecordFields fields;
        ErrorLogTexts texts;
    } cases[] = {
        {"midnight of the first day",
         {.unitIdWord = kDigitalInput},
         {"2000/01/01", "00:00:00.00", "0x0000", "", MakeUnitTitle(kDigitalInput), "00", "00"}},
        {"time fields as stored",
         {.hour = 25, .hundredths = 150, .unitIdWord = kDigitalInput},
         {"2000/01/01", "25:00:00.150", "0x0000", "", MakeUnitTitle(kDigitalInput), "00", "00"}},
        {"three bits named by the unit's class, in its order",
         {.day = 366, .hour = 9, .minute = 8, .second = 7, .hundredths = 6, .errorCode = 0xD000,
          .unitIdWord = kDigitalInput, .number = 3, .channel = 12},
         {"2001/01/01", "09:08:07.06", "0xD000", threeTexts, MakeUnitTitle(kDigitalInput), "03", "12"}},
        {"a code no item names",
         {.errorCode = 0x0001, .unitIdWord = kDigitalInput, .number = 100, .channel = 255},
         {"2000/01/01", "00:00:00.00", "0x0001", "", MakeUnitTitle(kDigitalInput), "100", "255"}},
        {"a unit word without a display class",
         {.errorCode = 0xFFFF, .unitIdWord = kNoDisplay},
         {"2000/01/01", "00:00:00.00", "0xFFFF", "", MakeUnitTitle(kNoDisplay), "00", "00"}},
    };
    for (const auto& c : cases) {
        const ErrorLogTexts texts = Decode(c.fields);
        for (size_t column = 0; column < texts.size(); ++column)
            EXPECT_EQ(texts[column], c.texts[column]) << c.name << ", column " << column;
    }
    // These checks keep the table honest: two empty titles or texts would compare equal, and the
    // last case needs a word for which no display is found.
    EXPECT_FALSE(MakeUnitTitle(kDigitalInput).isEmpty());
    EXPECT_EQ(CUIDataCnv().FindDisplay(kNoDisplay), nullptr);
    EXPECT_FALSE(Text(185).isEmpty());
}

}  // namespace
