/*
 * Binds the bit-length number template to ConvertUIntegerT, adding only a type code, a type name
 * and a factory for blank instances.
 */
#pragma once

#include "iodd/datatypes/BitLengthNumberT.h"
#include "iodd/datatypes/ConvertUIntegerT.h"

class UIntegerT : public BitLengthNumberT<ConvertUIntegerT> {
public:
    UIntegerT() : BitLengthNumberT(IoddType::kUIntegerT, "UIntegerT") {}

    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<UIntegerT>(); }
};
