/*
 * Answers IO-Link mails from a unit's ports and writes those ports into the unit's settings
 * memory. AnswerIsdu decodes a request, finds the matching entry and hands the outcome to
 * IsduReply, which lays out successes and failures alike; a write changes the entry itself, so a
 * later read returns the new bytes. AnswerErrorLog builds its own reply with a running entry
 * count. Scan and WriteConfiguredPorts both go through WritePort and differ in which ports they
 * pick and whether the ids are written.
 */
#include "sim/IolinkMail.h"

#include <algorithm>

namespace ksvsim {

namespace {

constexpr std::uint8_t kDone = 2;
constexpr std::uint8_t kFailed = 3;
constexpr std::uint8_t kServiceError = 0x80;
constexpr std::uint8_t kIndexNotAvailable = 0x11;
constexpr std::uint8_t kSubindexNotAvailable = 0x12;
constexpr std::uint8_t kAccessDenied = 0x23;
constexpr std::uint8_t kLengthOverrun = 0x33;
constexpr std::uint8_t kLengthUnderrun = 0x34;
constexpr std::uint8_t kWriteBit = 0x80;
constexpr size_t kMailSize = 256;

// Writes the low count bytes of value, highest first: 0x012345 with a count of 3 becomes 01 23 45.
// The caller makes sure that offset + count lies within bytes.
void PutBigEndian(Bytes& bytes, size_t offset, std::uint32_t value, size_t count) {
    for (size_t i = 0; i < count; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * (count - 1 - i)));
}

}  // namespace

Bytes IolinkMail::IsduReply(std::uint8_t portByte, std::uint8_t status, std::uint8_t errorCode,
                            std::uint8_t additionalCode, const Bytes& data) {
    // Sized once and filled in place: g++ 12 at -O3 misreads an insert after the 8-byte head as an
    // out-of-bounds copy.
    constexpr size_t kHeadSize = 8;
    Bytes reply(kHeadSize + data.size(), 0);
    // Seven values for a head of eight bytes: the last one keeps the zero the reply was filled
    // with.
    const std::uint8_t head[kHeadSize - 1] = {
        'I', 'S', portByte, status, errorCode, additionalCode, static_cast<std::uint8_t>(data.size())};
    std::copy(std::begin(head), std::end(head), reply.begin());
    std::copy(data.begin(), data.end(), reply.begin() + kHeadSize);
    return reply;
}

Bytes IolinkMail::AnswerIsdu(StationUnit& unit, const Bytes& mail) {
    // The reads of mail[2] to mail[6] below rely on this check. Without a whole head there is no
    // port byte to echo, so the reply carries 0.
    if (mail.size() < 8) return IsduReply(0, kFailed, kServiceError, kIndexNotAvailable, {});
    const std::uint8_t portByte = mail[2];
    // Bit 7 tells a write from a read and the rest is the port: 0x82 writes to port 2, 0x02 reads
    // from it. Replies echo the byte with its write bit.
    const size_t port = portByte & 0x7Fu;
    const bool write = (portByte & kWriteBit) != 0;
    const std::uint16_t index = static_cast<std::uint16_t>(mail[3] << 8 | mail[4]);
    const std::uint8_t subindex = mail[5];
    if (port >= unit.ports.size() || !unit.ports[port].TalksIolink())
        return IsduReply(portByte, kFailed, kServiceError, kIndexNotAvailable, {});
    std::vector<IsduEntry>& entries = unit.ports[port].isdu;
    const auto sameIndex = [index](const IsduEntry& entry) { return entry.index == index; };
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const IsduEntry& candidate) {
        return candidate.index == index && candidate.subindex == subindex;
    });
    if (entry == entries.end()) {
        // An index present under another subindex gives 0x12, an index the port lacks altogether
        // 0x11.
        const bool indexKnown = std::any_of(entries.begin(), entries.end(), sameIndex);
        return IsduReply(portByte, kFailed, kServiceError,
                         indexKnown ? kSubindexNotAvailable : kIndexNotAvailable, {});
    }
    if (!write) return IsduReply(portByte, kDone, 0, 0, entry->bytes);
    // The announced length is capped at the bytes that really follow the head, so the copy below
    // stays inside the mail. A mail announcing 10 bytes but carrying 4 counts as 4.
    const size_t length = std::min<size_t>(mail[6], mail.size() - 8);
    // Comes before the length check, so a read-only entry answers 0x23 whatever the length sent.
    if (entry->readOnly) return IsduReply(portByte, kFailed, kServiceError, kAccessDenied, {});
    // A write must match the stored size exactly, so an entry keeps its size for good.
    if (length != entry->bytes.size()) {
        return IsduReply(portByte, kFailed, kServiceError,
                         length > entry->bytes.size() ? kLengthOverrun : kLengthUnderrun, {});
    }
    entry->bytes.assign(mail.begin() + 8, mail.begin() + 8 + static_cast<std::ptrdiff_t>(length));
    return IsduReply(portByte, kDone, 0, 0, {});
}

Bytes IolinkMail::AnswerErrorLog(const StationUnit& unit, const Bytes& mail) {
    const std::uint8_t port = mail.size() > 2 ? static_cast<std::uint8_t>(mail[2] & 0x7Fu) : 0;
    const IolinkPort* found = port < unit.ports.size() ? &unit.ports[port] : nullptr;
    const bool iolinkMode = found != nullptr && found->mode == IolinkPort::kIolinkMode;
    Bytes reply = {'P', 'E', static_cast<std::uint8_t>(port | (iolinkMode ? 0 : 0x80)), 0};
    if (!iolinkMode) return reply;
    for (const PortLogEntry& entry : found->log) {
        // The head and each entry take 4 bytes, so 63 entries fill the 256 bytes; the rest of the
        // log is left out and not counted.
        if (reply.size() + 4 > kMailSize) break;
        if (entry.isEvent) {
            reply.insert(reply.end(),
                         {0x01, entry.qualifierOrService, static_cast<std::uint8_t>(entry.code >> 8),
                          static_cast<std::uint8_t>(entry.code)});
        } else {
            reply.insert(reply.end(),
                         {0x02, entry.qualifierOrService, entry.errorCode, entry.additionalCode});
        }
        ++reply[3];
    }
    return reply;
}

// Blocks start 31 bytes apart, but the last byte written is at offset 33, inside the next port's
// span: port 0's mode is at 33, which is offset 2 of port 1's block, and port 1 writes nothing
// below its offset 6. The size check therefore asks for 34 bytes from the block's start. Without
// withIds the id bytes keep what they held.
void IolinkMail::WritePort(StationUnit& unit, size_t port, bool withIds) {
    const IolinkPort& source = unit.ports[port];
    const size_t block = kPortBlock * port;
    Bytes& settings = unit.settings;
    if (block + 34 > settings.size()) return;
    const bool iolink = source.mode == IolinkPort::kIolinkMode;
    if (withIds) {
        PutBigEndian(settings, block + 6, source.deviceId, 3);
        PutBigEndian(settings, block + 9, source.vendorId, 2);
    }
    PutBigEndian(settings, block + 12, iolink ? source.inputSize : 0, 2);
    PutBigEndian(settings, block + 14, iolink ? source.outputSize : 0, 2);
    // The mode is the low three bits of the big-endian word at 32; its other bits stay.
    settings[block + 33] = static_cast<std::uint8_t>((settings[block + 33] & ~7u) | (source.mode & 7u));
}

void IolinkMail::Scan(StationUnit& unit, const Bytes& mail) {
    // 0xFF scans each port, and so does a mail too short to name one. A number beyond the unit's
    // ports matches none and changes nothing.
    const std::uint8_t target = mail.size() > 3 ? mail[3] : 0xFF;
    for (size_t port = 0; port < unit.ports.size(); ++port)
        if (target == 0xFF || target == port) WritePort(unit, port, true);
}

void IolinkMail::WriteConfiguredPorts(StationUnit& unit) {
    for (size_t port = 0; port < unit.ports.size(); ++port)
        WritePort(unit, port, unit.ports[port].configured);
}

std::uint8_t IolinkMail::InvalidPortBits(const StationUnit& unit) {
    std::uint8_t bits = 0;
    // One byte has room for ports 0 to 7. If ports 0 and 2 do not talk IO-Link the result is 0x05;
    // places without a port stay 0.
    for (size_t port = 0; port < unit.ports.size() && port < 8; ++port)
        if (!unit.ports[port].TalksIolink()) bits = static_cast<std::uint8_t>(bits | (1u << port));
    return bits;
}

}  // namespace ksvsim
