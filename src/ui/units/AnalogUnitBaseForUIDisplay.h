#pragma once

#include "ui/units/CUnitBaseClassForUIDisplay.h"

// What the analog input, output and input/output units share, and the conversions between an
// analog channel's 16-bit raw word and its value. A word's data format (setting 17) says how it
// encodes magnitude and sign, the channel's conversion range code (GetConversionRangeCode) which
// span its full scale covers. A format outside 0 to 7 converts everything to 0 and accepts no word.
class AnalogUnitBaseForUIDisplay : public CUnitBaseClassForUIDisplay {
public:
    struct DecodedRaw {
        uint16_t magnitude = 0;
        uint16_t fullScale = 0;
        bool negative = false;
    };

    int GetIconBitmapId(uint32_t code) const override;
    void GetSubPageIds(std::vector<int>& pages) const override;
    void GetStatusRemedyText(QString& text, uint16_t mask) const override;

    static DecodedRaw DecodeRaw(uint8_t format, uint16_t word);
    static uint16_t EncodeRaw(uint8_t format, uint16_t magnitude, bool negative);
    // Whether the word survives decoding and encoding unchanged.
    static bool IsRawValid(uint8_t format, uint16_t word);
    static bool FormatHasSign(uint8_t format);
    static double RawToValue(uint8_t format, uint8_t rangeCode, uint16_t word);
    // Callers pass a value inside the range; a range code outside the table gives 0.
    static uint16_t ValueToRaw(uint8_t format, uint8_t rangeCode, double value);
    // The word of a share (0 to 100) of the format's full-scale count, never negative.
    static uint16_t PercentToRaw(uint8_t format, uint8_t rangeCode, double percent);

protected:
    // The remedies of the analog input and output units; they differ only in the error number of
    // bit 0x0100.
    static QString FindAnalogRemedyText(uint16_t mask, int32_t manualOperationErrorNumber);
    // Bits 26-24 of the code: 1 for the 2-channel units, 2 for the 4-channel units.
    static int ChannelGroupOf(uint32_t code);
};
