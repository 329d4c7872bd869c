/*
 * Picks a picture by testing rules in table order, so a narrow rule must precede a wider one that
 * fits the same unit.
 */
#include "ui/units/DigitalUnitCode.h"

namespace {

bool Fits(int wanted, int field) { return wanted == DigitalUnitCode::kAny || wanted == field; }

}  // namespace

int DigitalUnitCode::FindPicture(std::span<const PictureRule> rules) const {
    for (const PictureRule& rule : rules) {
        if (Fits(rule.polarity, polarity) && Fits(rule.connector, connector) && Fits(rule.pointGroup, pointGroup)) {
            return rule.bitmapId;
        }
    }
    return 0;
}
