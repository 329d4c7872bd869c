/*
 * Supplies the code alone; the line and its splitting come from SetUnitForce.
 */
#include "comm/serial/commands/SetUnitForceoutput.h"

SetUnitForceoutput::SetUnitForceoutput() : SetUnitForce(kCode) {}
