/*
 * Splits a 16-bit code into its four hexadecimal digits, highest first, and hands them to the hub
 * with the caller's parameters.
 */
#include "ui/pages/SendCommand.h"

#include "data/CUItoDataIF.h"
#include "data/SendCmdCode.h"

bool SendCommand(CUItoDataIF* hub, uint16_t code, SendCmdParams params, SendQueuePosition position) {
    if (hub == nullptr) return false;
    SendCmdCode digits;
    digits.nDigit1 = (code >> 12) & 0xF;
    digits.nDigit2 = (code >> 8) & 0xF;
    digits.nDigit3 = (code >> 4) & 0xF;
    digits.nDigit4 = code & 0xF;
    return hub->ComSendData(digits, params, position);
}
