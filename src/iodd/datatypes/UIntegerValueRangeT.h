#pragma once

#include "iodd/datatypes/ValueRangeT.h"

// A ValueRange of a UIntegerT; texts read as 32-bit unsigned numbers, base from their prefix.
class UIntegerValueRangeT : public ValueRangeT {
public:
    UIntegerValueRangeT() : ValueRangeT(1) {}

    bool Contains(const std::string& valueText) const override;
    std::unique_ptr<ValueRangeT> CreateNew() const override { return std::make_unique<UIntegerValueRangeT>(); }
};
