/*
 * Passes its code to SetUnitForce, which builds the whole line.
 */
#include "comm/serial/commands/SetUnitForceInput.h"

SetUnitForceInput::SetUnitForceInput() : SetUnitForce(kCode) {}
