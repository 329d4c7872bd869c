/*
 * Rounds a bit length up to a container: 12 bits take 2 octets.
 */
#include "iodd/ConvertIntegerT.h"

uint8_t ConvertIntegerT::ContainerBytes(int64_t bitLength) {
    if (bitLength < 1 || bitLength > 64) return 0;
    if (bitLength <= 8) return 1;
    if (bitLength <= 16) return 2;
    if (bitLength <= 32) return 4;
    return 8;
}
