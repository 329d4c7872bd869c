#pragma once

#include "iodd/datatypes/ValueRangeT.h"

// A ValueRange of a Float32T; texts read as decimal floating-point numbers.
class Float32ValueRangeT : public ValueRangeT {
public:
    Float32ValueRangeT() : ValueRangeT(2) {}

    bool Contains(const std::string& valueText) const override;
    std::unique_ptr<ValueRangeT> CreateNew() const override { return std::make_unique<Float32ValueRangeT>(); }
};
