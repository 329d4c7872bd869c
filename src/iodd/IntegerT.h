/*
 * Binds the shared bit-length number code to the signed conversions through the ConvertIntegerT
 * template argument.
 */
#pragma once

#include "iodd/BitLengthNumberT.h"
#include "iodd/ConvertIntegerT.h"

class IntegerT : public BitLengthNumberT<ConvertIntegerT> {
public:
    IntegerT() : BitLengthNumberT(IoddType::kIntegerT, "IntegerT") {}

    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<IntegerT>(); }
};
