#pragma once

#include <cstdint>
#include <span>

// The fields of a digital unit's code that choose its picture and figures.
struct DigitalUnitCode {
    static constexpr int kConnectorM12 = 0;
    static constexpr int kConnectorM8 = 1;
    static constexpr int kConnectorTerminalBlock = 3;
    static constexpr int kEightPoints = 3;
    static constexpr int kSixteenPoints = 4;
    static constexpr int kThirtyTwoPoints = 5;
    static constexpr int kAny = -1;

    // One rule of a picture table: the fields it asks for (kAny for either) and the bitmap it gives.
    struct PictureRule {
        int polarity;
        int connector;
        int pointGroup;
        int bitmapId;
    };

    int polarity;    // bit 18: 0 for the models ending in K, 1 for those ending in S
    int connector;   // bits 23-21
    int pointGroup;  // bits 26-24

    explicit constexpr DigitalUnitCode(uint32_t code)
        : polarity(static_cast<int>((code >> 18) & 1u)),
          connector(static_cast<int>((code >> 21) & 7u)),
          pointGroup(static_cast<int>((code >> 24) & 7u)) {}

    // The bitmap of the first rule that the fields satisfy; 0 when none does.
    int FindPicture(std::span<const PictureRule> rules) const;
};
