#pragma once

#include "ui/units/DisplayTableRows.h"

// Choice values the analog unit kinds share.

inline constexpr ChoiceValueDef kAveragingCountChoices[] = {{0, "2 "}, {1, "4 "}, {2, "8 "}, {3, "16 "}};

inline constexpr ChoiceValueDef kOffsetDataFormatChoices[] = {{0, 442u}, {1, 443u}};

// Data formats 2 to 7, named alike by every analog kind.
inline constexpr ChoiceValueDef kSignedDataFormatChoices[] = {
    {2, 342u}, {3, 343u}, {4, 344u}, {5, 345u}, {6, 346u}, {7, 347u}};
