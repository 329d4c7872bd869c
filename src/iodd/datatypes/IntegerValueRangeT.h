#pragma once

#include "iodd/datatypes/ValueRangeT.h"

// A ValueRange of an IntegerT; texts read as decimal 32-bit signed numbers (saturated).
class IntegerValueRangeT : public ValueRangeT {
public:
    IntegerValueRangeT() : ValueRangeT(0) {}

    bool Contains(const std::string& valueText) const override;
    std::unique_ptr<ValueRangeT> CreateNew() const override { return std::make_unique<IntegerValueRangeT>(); }
};
