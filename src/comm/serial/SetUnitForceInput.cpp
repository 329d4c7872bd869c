/*
 * Hands its own command code to the SetUnitForce constructor.
 */
#include "comm/serial/SetUnitForceInput.h"

SetUnitForceInput::SetUnitForceInput() : SetUnitForce(kCode) {}
