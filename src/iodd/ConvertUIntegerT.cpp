/*
 * Shares the signed rule, since signedness doesn't change the container size.
 */
#include "iodd/ConvertUIntegerT.h"

#include "iodd/ConvertIntegerT.h"

uint8_t ConvertUIntegerT::ContainerBytes(int64_t bitLength) { return ConvertIntegerT::ContainerBytes(bitLength); }
