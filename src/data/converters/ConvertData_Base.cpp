/*
 * Carries a reply from its text sets to one decoded block. SetReply copies the sets into a fixed
 * table and clears the error flag, then Convert has the derived Parse turn that table into m_block
 * and answers the UNIT value. The caller checks HasError before it takes the block, and calls
 * FreeBuffer last because a converter may hand out bytes of the heap buffer. The static helpers
 * find members by name and decode hexadecimal or decimal text; they keep no state, so the
 * multi-part converters can use them on their own lists.
 */
#include "data/converters/ConvertData_Base.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/replies/IsDecimalText.h"
#include "comm/serial/replies/IsHexText.h"
#include "comm/serial/replies/StrToNumStrict.h"
#include "data/converters/HexTextToBytes.h"
#include "data/converters/SplitText.h"

namespace {

// A decimal number (fraction allowed) cut toward zero; 0 when the piece does not start with one.
int64_t DecimalPieceValue(std::string_view piece) {
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '+')) piece.remove_prefix(1);
    // from_chars accepts neither leading blanks nor a plus sign, hence the trimming above. When it
    // fails, also for a number out of range, it leaves this 0 in place.
    double value = 0;
    std::from_chars(piece.data(), piece.data() + piece.size(), value, std::chars_format::fixed);
    // The limit lies below 2^63 (about 9.22e18), so the cast to int64_t stays defined. NaN has to
    // be sorted out first, as clamp would pass it through.
    constexpr double kLimit = 9.0e18;
    if (value != value) return 0;
    return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

ConvertData_Base::ConvertData_Base(int32_t length)
    : m_nLength(length), m_replyTable(new (std::nothrow) MemValSet[kMaxSets]) {
    // A failed allocation leaves the object usable: SetReply then refuses each reply through the
    // error flag.
    if (!m_replyTable) DebugTrace("NEW ERORR ConvertData_Base::ConvertData_Base(%d)\r\n", __LINE__);
}

ConvertData_Base::~ConvertData_Base() = default;

int32_t ConvertData_Base::Convert() {
    m_block = Parse(m_replyTable.get(), m_nSetCount);
    return GetUnitValue(m_replyTable.get(), m_nSetCount, "UNIT");
}

void ConvertData_Base::SetReply(const MemValSet* sets, int count) {
    m_byError = 0;
    // Remembers how many rows the last reply filled: after 5 sets, a reply of 3 overwrites rows 0
    // to 2 and clears rows 3 and 4.
    const int32_t rowsInUse = m_nSetCount;
    m_nSetCount = 0;
    if (!m_replyTable) {
        // Without a table there is nothing to convert from: the reply is refused.
        m_byError = 1;
        return;
    }
    // Sets beyond the 32 rows are dropped without raising the error flag.
    const int32_t taken = sets == nullptr || count <= 0 ? 0 : std::min(count, kMaxSets);
    // Rows past the last reply's are clear already; only the texts' bytes are written.
    for (int32_t i = 0; i < taken; ++i) m_replyTable[i].SetFrom(sets[i]);
    for (int32_t i = taken; i < rowsInUse; ++i) m_replyTable[i].Clear();
    m_nSetCount = taken;
}

void ConvertData_Base::FreeBuffer() { m_heapBuffer.reset(); }

// The former buffer goes first, so a pointer from an earlier call is dead from here on, even when
// this call answers null.
uint8_t* ConvertData_Base::AllocateBuffer(uint32_t size) {
    m_heapBuffer.reset();
    if (size == 0) return nullptr;
    m_heapBuffer.reset(new (std::nothrow) uint8_t[size]());
    if (!m_heapBuffer) DebugTrace("NEW ERORR ConvertData_Base::AllocateBuffer(%d)\r\n", __LINE__);
    return m_heapBuffer.get();
}

const char* ConvertData_Base::GetValueText(const MemValSet* sets, int count, const char* name) {
    if (sets == nullptr || name == nullptr) return nullptr;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(sets[i].szMember, name) == 0) return sets[i].szValue;
    }
    return nullptr;
}

int32_t ConvertData_Base::GetUnitValue(const MemValSet* sets, int count, const char* name) {
    if (sets == nullptr || name == nullptr) return -1;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(sets[i].szMember, name) != 0) continue;
        const std::string_view value(sets[i].szValue);
        // Hexadecimal is tried first, so "10" reads as 16. A set whose value is neither form is
        // passed over and the search goes on.
        if (IsHexText(value)) return StrToNumStrict(value, true);
        if (IsDecimalText(value)) return StrToNumStrict(value, false);
    }
    return -1;
}

int32_t ConvertData_Base::DecodeMember(const MemValSet* sets, int count, const char* name, uint8_t* out,
                                       uint32_t capacity) {
    return HexTextToBytes(GetValueText(sets, count, name), out, capacity);
}

void ConvertData_Base::RequireWholeText(const MemValSet* sets, int count, const char* name, int32_t decoded) {
    const char* text = GetValueText(sets, count, name);
    // Half the text length is what a full decode yields: "0A1B" expects 2. A missing member
    // expects 0 and so passes; the flag is only raised here, never lowered.
    const size_t expected = text == nullptr ? 0 : std::strlen(text) / 2;
    if (static_cast<size_t>(decoded) != expected) m_byError = 1;
}

int32_t ConvertData_Base::HexListToBytes(uint8_t* out, uint32_t capacity, const char* text, uint8_t skip) {
    std::vector<std::string_view> pieces;
    if (!SplitText(text, ';', pieces)) return -1;
    uint32_t total = 0;
    for (std::string_view piece : pieces) {
        const std::string digits(piece.substr(std::min<size_t>(skip, piece.size())));
        // A refused piece answers 0, so the next one starts at the same place and overwrites what
        // it left: "0102;0G;03" gives 01 02 03 and the answer 3.
        total += static_cast<uint32_t>(HexTextToBytes(digits.c_str(), out + total, capacity - total));
    }
    return static_cast<int32_t>(total);
}

int32_t ConvertData_Base::DecimalListToBytes(uint8_t* out, uint32_t capacity, const char* text, uint8_t skip,
                                             uint8_t width) {
    std::vector<std::string_view> pieces;
    if (!SplitText(text, ';', pieces)) return -1;
    width = std::min<uint8_t>(width, 4);
    uint32_t total = 0;
    for (std::string_view piece : pieces) {
        if (total + width > capacity) break;
        const int64_t value = DecimalPieceValue(piece.substr(std::min<size_t>(skip, piece.size())));
        // With width 2, "300;-1" becomes 2C 01 FF FF. Negative numbers keep their two's complement
        // low bytes.
        for (uint8_t b = 0; b < width; ++b) out[total + b] = static_cast<uint8_t>(value >> (8 * b));
        total += width;
    }
    return static_cast<int32_t>(total);
}
