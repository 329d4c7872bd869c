/*
 * Converts between the 16-bit words of analog channels and physical values or percentages, and
 * gives defaults for some display queries. DecodeRaw splits a word into sign and magnitude by its
 * kFormats row and EncodeRaw puts one together; the value conversions and the validity check build
 * on these two. Range codes must already be conversion codes. An unknown format yields zero, false
 * or an empty result instead of an error.
 */
#include "ui/units/AnalogUnitBaseForUIDisplay.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ui/units/AnalogRange.h"

namespace {

struct DataFormat {
    uint16_t mask;  // the magnitude field, and the full-scale count
    uint8_t shift;
    uint16_t signBit;  // 0: no sign
};

// The format number is the index, so the order is fixed by the values of setting 17.
constexpr DataFormat kFormats[] = {
    {0x0FFF, 0, 0},       // offset, 12 bits
    {0xFFFF, 0, 0},       // offset, 16 bits
    {0x07FF, 0, 0x0800},  // signed magnitude A, 12 bits
    {0x0FFF, 0, 0x8000},  // signed magnitude B
    {0x0FFF, 3, 0x8000},  // signed magnitude C
    {0x0FFF, 3, 0x8000},  // signed magnitude D
    {0x7FFF, 0, 0x8000},  // signed magnitude E
    {0x7FFF, 0, 0x8000},  // two's complement
};

constexpr uint8_t kTwosComplement = 7;
constexpr uint16_t kTwosComplementNegativeScale = 0x8000;

const DataFormat* FindFormat(uint8_t format) { return format < std::size(kFormats) ? &kFormats[format] : nullptr; }

}  // namespace

int AnalogUnitBaseForUIDisplay::GetIconBitmapId(uint32_t /*code*/) const { return 172; }

void AnalogUnitBaseForUIDisplay::GetSubPageIds(std::vector<int>& pages) const {
    pages = {kSubPageCurrentStatus, kSubPageChannelSettings, kSubPageForcedIo};
}

// The caller's string may still hold an earlier remedy, so it has to be emptied.
void AnalogUnitBaseForUIDisplay::GetStatusRemedyText(QString& text, uint16_t /*mask*/) const { text.clear(); }

AnalogUnitBaseForUIDisplay::DecodedRaw AnalogUnitBaseForUIDisplay::DecodeRaw(uint8_t format, uint16_t word) {
    const DataFormat* layout = FindFormat(format);
    if (layout == nullptr) return {};
    DecodedRaw decoded;
    decoded.negative = (word & layout->signBit) != 0;
    // The mask also removes a sign bit brought down by the shift: in format 4, 0xFFF8 >> 3 is
    // 0x1FFF, and the mask leaves 0x0FFF.
    decoded.magnitude = static_cast<uint16_t>((word >> layout->shift) & layout->mask);
    decoded.fullScale = layout->mask;
    // Turns the field into a distance from zero: 0xFFFF has field 0x7FFF, giving magnitude 1. The
    // lowest word, 0x8000, has field 0 and magnitude 0x8000, so full scale is raised to match.
    if (format == kTwosComplement && decoded.negative) {
        if (decoded.magnitude == 0) decoded.fullScale = kTwosComplementNegativeScale;
        decoded.magnitude = static_cast<uint16_t>(kTwosComplementNegativeScale - decoded.magnitude);
    }
    return decoded;
}

uint16_t AnalogUnitBaseForUIDisplay::EncodeRaw(uint8_t format, uint16_t magnitude, bool negative) {
    const DataFormat* layout = FindFormat(format);
    if (layout == nullptr) return 0;
    if (format == kTwosComplement) {
        // Magnitude 1 gives 0xFFFF; a negative zero wraps to 0, the same word as positive zero.
        return negative ? static_cast<uint16_t>(0x10000u - magnitude) : static_cast<uint16_t>(magnitude & 0x7FFF);
    }
    const uint16_t field = static_cast<uint16_t>((magnitude & layout->mask) << layout->shift);
    return negative ? static_cast<uint16_t>(field | layout->signBit) : field;
}

bool AnalogUnitBaseForUIDisplay::IsRawValid(uint8_t format, uint16_t word) {
    if (FindFormat(format) == nullptr) return false;
    const DecodedRaw decoded = DecodeRaw(format, word);
    // Bits outside the format's fields are lost in decoding, so the word does not survive the
    // round trip: 0x1234 in format 0 comes back as 0x0234.
    return EncodeRaw(format, decoded.magnitude, decoded.negative) == word;
}

bool AnalogUnitBaseForUIDisplay::FormatHasSign(uint8_t format) {
    const DataFormat* layout = FindFormat(format);
    return layout != nullptr && layout->signBit != 0;
}

// Format 0 on 0 to 10 V has a step of 10/4096, so 0x0800 gives 5 V, and 0x0FFF is counted as 4096
// to give 10 V. An unknown range code has both ends at 0 and gives zero.
double AnalogUnitBaseForUIDisplay::RawToValue(uint8_t format, uint8_t rangeCode, uint16_t word) {
    if (FindFormat(format) == nullptr) return 0.0;
    const AnalogRange range = GetAnalogRange(rangeCode);
    const DecodedRaw decoded = DecodeRaw(format, word);
    // The full-scale count gives exactly the end of the range.
    const double count = decoded.magnitude == decoded.fullScale ? decoded.fullScale + 1.0 : decoded.magnitude;
    const double upper = range.upper;
    // A signed format carries the sign itself: on a bipolar range it counts from 0.
    const double lower = FormatHasSign(format) && range.IsBipolar() ? 0.0 : range.lower;
    double step = (upper - lower) / (decoded.fullScale + 1.0);
    if (decoded.negative) step = -step;
    double offset = 0.0;
    // For a word without sign this works out to the lower end: on 1 to 5 V in format 0 the step is
    // 4/4096 and the offset 5 - 4096 * step = 1.
    if (lower != 0.0) {
        const double base = decoded.negative ? lower : upper;
        const double lastCount = decoded.negative ? 0.0 : decoded.fullScale;
        offset = base - (lastCount + 1.0) * step;
    }
    return count * step + offset;
}

uint16_t AnalogUnitBaseForUIDisplay::ValueToRaw(uint8_t format, uint8_t rangeCode, double value) {
    const DataFormat* layout = FindFormat(format);
    if (layout == nullptr) return 0;
    const AnalogRange range = GetAnalogRange(rangeCode);
    const bool negative = value < 0 && FormatHasSign(format);
    const double fullScale =
        format == kTwosComplement && value < 0 ? kTwosComplementNegativeScale : static_cast<double>(layout->mask);
    const double lower = FormatHasSign(format) && range.IsBipolar() ? 0.0 : range.lower;
    const double step = (range.upper - lower) / (fullScale + 1.0);
    // A range without a span has no word for any value.
    if (step == 0.0) return 0;
    // A negative value in a signed format on a bipolar range becomes a magnitude here, its sign
    // going to EncodeRaw separately. In format 0 on 1 to 5 V, 3 V gives 2 / (4/4096) = 2048.
    const double quotient = std::fabs(value - lower) / step;
    // The upper end lands one past the last count, so it is capped: 5 V gives 4096, then 0x0FFF,
    // which RawToValue reads back as 5 V.
    const double count = quotient < fullScale ? quotient : fullScale;
    return EncodeRaw(format, static_cast<uint16_t>(count), negative);
}

// Works on the count alone, so the range plays no part and the sign is never set. In format 0, 50
// percent is 2047.5 and is cut to 2047; below 0 gives 0, above 100 gives full scale.
uint16_t AnalogUnitBaseForUIDisplay::PercentToRaw(uint8_t format, uint8_t /*rangeCode*/, double percent) {
    const DataFormat* layout = FindFormat(format);
    if (layout == nullptr) return 0;
    const double count = std::clamp(layout->mask * percent / 100.0, 0.0, static_cast<double>(layout->mask));
    return EncodeRaw(format, static_cast<uint16_t>(count), false);
}

// Only the error number of bit 0x0100 depends on the unit kind, so the caller supplies it.
QString AnalogUnitBaseForUIDisplay::FindAnalogRemedyText(uint16_t mask, int32_t manualOperationErrorNumber) {
    const RemedyDef remedies[] = {
        {0x8000, {533}, 0},
        {0x4000, {534}, 4},
        {0x2000, {535}, 5},
        {0x1000, {536}, 6},
        {0x0800, {537}, 7},
        {0x0400, {538}, 8},
        {0x0200, {527}, 31},
        {0x0100, {527}, manualOperationErrorNumber},
    };
    return FindRemedyText(remedies, mask);
}

// Takes bits 24 to 26 of the code: 0x02000000 gives 2.
int AnalogUnitBaseForUIDisplay::ChannelGroupOf(uint32_t code) { return static_cast<int>((code >> 24) & 7u); }
