/*
 * Copies the record field by field without checking a value, so a field added to both types has to
 * be added here by hand.
 */
#include "ui/iolink/base/SizeInfoOf.h"

DatatypeSizeInfo SizeInfoOf(const IsduItemInfo& info) {
    DatatypeSizeInfo size;
    size.wBitLength = info.bitLength;
    size.byByteLength = info.byteLength;
    size.wIndex = info.index;
    size.bySubIndex = info.subindex;
    size.wBitOffset = info.bitOffset;
    size.byArrayCount = info.count;
    size.pValue = info.data;
    size.bySubElement = info.isSubElement;
    return size;
}
