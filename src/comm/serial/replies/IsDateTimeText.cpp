/*
 * Tests length and characters first, then reads each two-character field in base 16 against its
 * limit: hour "17" is 23 and passes, "23" is 35 and fails.
 */
#include "comm/serial/replies/IsDateTimeText.h"

#include "comm/serial/replies/IsHexText.h"
#include "comm/serial/replies/StrToNumStrict.h"

namespace {

struct TimeField {
    size_t offset;
    int32_t highest;
};
constexpr TimeField kFields[] = {{4, 23}, {6, 59}, {8, 59}, {10, 99}};
constexpr size_t kFieldLength = 2;

}  // namespace

bool IsDateTimeText(std::string_view text, int32_t length) {
    // IsHexText also keeps out the signs and blanks that StrToNumStrict would accept, such as
    // "+5".
    if (length < 0 || text.size() != static_cast<size_t>(length) || !IsHexText(text)) return false;
    for (const TimeField& field : kFields) {
        if (field.offset + kFieldLength > text.size()) return false;
        const int32_t value = StrToNumStrict(text.substr(field.offset, kFieldLength), true);
        if (value < 0 || value > field.highest) return false;
    }
    return true;
}
