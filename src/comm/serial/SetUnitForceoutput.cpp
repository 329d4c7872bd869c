/*
 * Hands its own command code to the SetUnitForce constructor.
 */
#include "comm/serial/SetUnitForceoutput.h"

SetUnitForceoutput::SetUnitForceoutput() : SetUnitForce(kCode) {}
