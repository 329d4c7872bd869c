#pragma once

#include <string>

#include "iodd/xml/TextCell.h"

// One identity or variant fact of a device, with the caption the device pages show for it.
struct IoddInfoItem {
    std::string caption;
    TextCell value;
};
