/*
 * Replaces the picture, LED positions and current figures of the digital output units with those
 * of the terminal-block models.
 */
#include "ui/units/DO32UnitForUIDisplay.h"

#include "ui/units/DigitalUnitCode.h"
#include "ui/units/TerminalBlockLedLayout.h"

namespace {

using Code = DigitalUnitCode;

// Code 0x05640000 decodes to polarity 1, connector 3 and point group 5 and gives 211; with bit 18
// clear, 0x05600000 gives 212.
constexpr Code::PictureRule kPictureRules[] = {
    {1, Code::kConnectorTerminalBlock, Code::kThirtyTwoPoints, 211},
    {0, Code::kConnectorTerminalBlock, Code::kThirtyTwoPoints, 212},
};

}  // namespace

int DO32UnitForUIDisplay::GetPictureBitmapId(uint32_t code) const {
    return DigitalUnitCode(code).FindPicture(kPictureRules);
}

void DO32UnitForUIDisplay::GetLedLayout(uint32_t code, std::vector<LedSpot>& spots) const {
    GetTerminalBlockLedLayout(code, spots);
}

double DO32UnitForUIDisplay::GetExpectedPow(uint32_t /*code*/) const { return 25.0; }

ExpectedPowFactory DO32UnitForUIDisplay::GetExpectedPowFactory(uint32_t /*code*/) const { return {25, 40, 1, 5}; }
