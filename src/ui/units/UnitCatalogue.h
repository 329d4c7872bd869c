#pragma once

#include <QString>
#include <cstdint>

#include "ui/units/UnitCatalogueEntry.h"

// The catalogue row of a unit code: the first row whose type code equals the code's upper half
// (IO-Link master codes ignore bit 16); the no-match row, all texts empty, when none does.
UnitCatalogueEntry GetUnitCatalogueEntry(uint32_t code);

// The title by which every window names a unit: category, name, count, the English count unit and
// polarity ("DigitalInput  8Points NPN"), or name and category ("Device unit  EtherCAT") for a row
// without a count; two blanks for a code without a row.
QString MakeUnitTitle(uint32_t code);
