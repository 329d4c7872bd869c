/*
 * Binds the BitLengthNumberT base to ConvertIntegerT and the kIntegerT code; the base supplies the
 * rest.
 */
#pragma once

#include "iodd/datatypes/BitLengthNumberT.h"
#include "iodd/datatypes/ConvertIntegerT.h"

class IntegerT : public BitLengthNumberT<ConvertIntegerT> {
public:
    IntegerT() : BitLengthNumberT(IoddType::kIntegerT, "IntegerT") {}

    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<IntegerT>(); }
};
