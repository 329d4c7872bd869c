#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "ui/units/widgets/AnalogChannelSettings.h"

class CUIDataCnv;

// How the user enters an analog force value.
enum AnalogEntryMode : int {
    kEntryAnalogValue = 0,  // in the channel's volts or milliamperes
    kEntryPercent = 1,      // of full scale
    kEntryDecimal = 2,      // the raw word in decimal
};

// The word an entry gives, or the message that refuses it (empty for a mode that has none).
struct AnalogEntryResult {
    bool accepted = false;
    uint16_t word = 0;
    QString message;
};

// Checks the text the user typed in the mode against the channel's format and range.
AnalogEntryResult CheckAnalogEntry(const QString& text, int mode, const AnalogChannelSettings& channel,
                                   const CUIDataCnv& displays);

// A signed decimal with at most two decimals ("-5.5", "12", "+0.25"); nothing else.
std::optional<double> ParseTwoDecimalNumber(const QString& text);
// A whole text as a finite floating-point number, decimal or hexadecimal after "0x"; leading
// white space allowed; the empty text is 0.
std::optional<double> ParseFloatingText(const QString& text);

// Whether the word's value lies beyond a user limit the channel watches: above its upper
// threshold with the upper flag 1, or below its lower threshold with the lower flag 1.
bool ExceedsUserLimit(uint16_t word, const AnalogChannelSettings& channel, const CUIDataCnv& displays);

// The unit shown beside the value: the range's "V" or "mA" in mode 0, "%" in mode 1, else none.
QString AnalogEntryUnit(int mode, const AnalogChannelSettings& channel);
