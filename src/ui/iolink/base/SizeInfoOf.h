#pragma once

#include "data/units/DatatypeSizeInfo.h"
#include "iodd/datatypes/IsduItemInfo.h"

// The document's size record as the hub keeps it: the same fields under the hub's names.
DatatypeSizeInfo SizeInfoOf(const IsduItemInfo& info);
