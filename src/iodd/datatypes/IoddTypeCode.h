#pragma once

// The kind of an IODD datatype.
using IoddTypeCode = int;

namespace IoddType {
inline constexpr IoddTypeCode kBooleanT = 0;
inline constexpr IoddTypeCode kOctetStringT = 1;
inline constexpr IoddTypeCode kStringT = 2;
inline constexpr IoddTypeCode kTimeT = 3;
inline constexpr IoddTypeCode kTimeSpanT = 4;
inline constexpr IoddTypeCode kIntegerT = 5;
inline constexpr IoddTypeCode kUIntegerT = 6;
inline constexpr IoddTypeCode kFloat32T = 7;
inline constexpr IoddTypeCode kArrayT = 8;
inline constexpr IoddTypeCode kRecordT = 9;
inline constexpr IoddTypeCode kProcessDataInUnionT = 10;
inline constexpr IoddTypeCode kProcessDataOutUnionT = 11;
// A variable whose type is a DatatypeRef into the datatype collection.
inline constexpr IoddTypeCode kDatatypeRef = 12;
inline constexpr IoddTypeCode kUnknown = 13;
}  // namespace IoddType
