#pragma once

#include <string>
#include <utility>

// The bounds of one ValueRange: first the upperValue text, then the lowerValue text.
using ValueRangeBounds = std::pair<std::string, std::string>;
