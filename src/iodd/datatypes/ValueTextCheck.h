#pragma once

#include <string>

#include "iodd/datatypes/DatatypeT.h"
#include "iodd/datatypes/SingleValueEntry.h"
#include "iodd/datatypes/ValueLimits.h"

// Whether a typed value text can be written as it stands: the datatype encodes exactly that value
// (no number cut to its octets, no text read as 0, no string cut), and the value lies in the
// variable's ValueRanges, or is one of its SingleValues where it has no range. The encoders
// themselves stay lenient: they also take the keys of the choice lists as the file writes them.
class ValueTextCheck {
public:
    // limits is filled whatever the answer, for telling the user what is allowed. singleValues
    // are the variable's, standard and own merged.
    static bool Check(const DatatypeT& type, const SingleValueMap& singleValues, const std::string& valueText,
                      ValueLimits& limits);

private:
    static bool CheckNumber(const DatatypeT& type, const SingleValueMap& singleValues, const std::string& valueText,
                            ValueLimits& limits);
    static bool CheckText(const DatatypeT& type, const std::string& valueText, ValueLimits& limits);
    // Types whose own encoder reads only the texts it takes (octets, times).
    static bool Encodes(const DatatypeT& type, const std::string& valueText, ValueLimits& limits);
    // The datatype's own range: IntegerT and UIntegerT by their bit length, Float32T single
    // precision. False for other types.
    static bool TypeRange(const DatatypeT& type, std::pair<std::string, std::string>& range);
};
