#pragma once

#include <cstdint>

#include "comm/serial/SendQueuePosition.h"
#include "data/SendCmdParams.h"

class CUItoDataIF;

// Queues the command of the four hexadecimal digits of code (0x5122 for 5122) on the hub; a
// null hub queues nothing. Answers the hub's answer.
bool SendCommand(CUItoDataIF* hub, uint16_t code, SendCmdParams params, SendQueuePosition position);
