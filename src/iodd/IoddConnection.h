#pragma once

#include <string>
#include <vector>

#include "iodd/IoddWire.h"

// A device's connector: its wires in document order and the picture file of the connector.
struct IoddConnection {
    std::vector<IoddWire> wires;
    std::string connectionSymbol;
};
