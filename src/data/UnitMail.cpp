/*
 * Builds a unit mail in a zeroed buffer and copies it out padded in length for sending. MakeMail
 * picks the layout by kind, Start writes the two letters and the length from the shared letter
 * table, and GetMail has to follow a MakeMail that returned true.
 */
#include "data/UnitMail.h"

#include <algorithm>
#include <cstring>

#include "comm/serial/trace/DebugTrace.h"

namespace {

struct KindLetters {
    UnitMailKind kind;
    std::string_view letters;
};

constexpr KindLetters kKindLetters[] = {
    {kMailOnCountQuery, "ON"}, {kMailOnCountClear, "OC"}, {kMailDeviceScan, "SW"}, {kMailDC, "DC"},
    {kMailRC, "RC"},           {kMailIsduRequest, "IS"},  {kMailPortErrorLog, "PE"},
};

}  // namespace

// Compares the whole view, so the caller passes just the two letters, not the full mail.
std::optional<UnitMailKind> UnitMail::KindOf(std::string_view letters) {
    for (const KindLetters& named : kKindLetters)
        if (named.letters == letters) return named.kind;
    return std::nullopt;
}

void UnitMail::Start(UnitMailKind kind, uint16_t length) {
    for (const KindLetters& named : kKindLetters) {
        if (named.kind != kind) continue;
        m_buffer[0] = static_cast<uint8_t>(named.letters[0]);
        m_buffer[1] = static_cast<uint8_t>(named.letters[1]);
    }
    m_wLength = length;
}

bool UnitMail::MakeMail(int32_t kind, uint32_t flag, uint32_t value, const uint8_t* payload,
                        uint16_t payloadLength) {
    m_buffer.fill(0);
    // Only the lowest byte of the value is sent: 0x1234 goes out as 0x34.
    const auto low = static_cast<uint8_t>(value & 0xFFu);
    switch (kind) {
        case kMailOnCountQuery:
            DebugTrace("ON回数問い合わせコマンドを今から作る\r\n");
            Start(kMailOnCountQuery, 2);
            return true;
        case kMailOnCountClear:
            DebugTrace("ON回数クリアコマンドを今から作る\r\n");
            Start(kMailOnCountClear, 8);
            m_buffer[2] = flag == 1 ? 1 : 0;
            m_buffer[3] = low;
            return true;
        case kMailDeviceScan:
            Start(kMailDeviceScan, 4);
            // The flag is inverted here compared with the count clear: 1 gives 0, and other values
            // give 1.
            m_buffer[2] = flag == 1 ? 0 : 1;
            m_buffer[3] = low;
            return true;
        case kMailDC:
            Start(kMailDC, 8);
            m_buffer[2] = low;
            return true;
        case kMailRC:
            Start(kMailRC, 8);
            m_buffer[2] = low;
            return true;
        case kMailIsduRequest: {
            // A null payload is fine with length 0 and yields a mail of the two letters alone.
            if ((payload == nullptr && payloadLength > 0) || payloadLength > kMaxPayload) {
                DebugTrace("UnitMail::MakeMail(%d) ISDU payload of %u bytes refused\r\n", __LINE__, payloadLength);
                return false;
            }
            Start(kMailIsduRequest, static_cast<uint16_t>(payloadLength + 2));
            if (payloadLength > 0) std::memcpy(m_buffer.data() + 2, payload, payloadLength);
            m_byTag = kIsduTag;
            return true;
        }
        case kMailPortErrorLog:
            Start(kMailPortErrorLog, 8);
            m_buffer[2] = low;
            return true;
        default:
            return false;
    }
}

// A short *length cuts the mail. For a mail of 12 bytes and enough room, 12 are copied and *length
// becomes 16; the last 4 stay as the caller had them. With a null destination *length is
// unchanged.
void UnitMail::GetMail(uint8_t* destination, uint16_t* length) const {
    if (length == nullptr) return;
    const uint16_t n = std::min(*length, m_wLength);
    if (destination == nullptr || n > kSize) return;
    std::memcpy(destination, m_buffer.data(), n);
    *length = static_cast<uint16_t>((n + 7) / 8 * 8);
}
