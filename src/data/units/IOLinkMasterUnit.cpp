/*
 * Models an IO-Link master whose settings repeat in one block per port and whose device parameters
 * are exchanged by mail. A request is noted on its port with NoteIsduRequest; the reply arrives
 * through HandleIolinkData, is parsed, matched to parameter names by index, subindex and
 * direction, and leaves its value and status in the same port object. GetIolinkdevice then reads
 * them back. A request refused without such a reply is settled by FailRefusedRequest. Settings and
 * process data take separate paths that do not touch the port objects.
 */
#include "data/units/IOLinkMasterUnit.h"

#include <algorithm>
#include <cstring>

namespace {

// Port 0's items; port p's lie kPortBlockSize x p bytes further.
const MemMapItem kMemMap[] = {
    MemMapItem(54, 3, 24, 6),     MemMapItem(55, 2, 16, 9),     MemMapItem(56, 1, 8, 11),
    MemMapItem(57, 2, 16, 12),    MemMapItem(58, 2, 16, 14),    MemMapItem(50, 16, 128, 16),
    MemMapItem(59, 2, 3, 32, 0),  MemMapItem(60, 2, 2, 32, 3),  MemMapItem(62, 2, 1, 32, 5),
    MemMapItem(61, 2, 1, 32, 6),  MemMapItem(63, 2, 1, 32, 7),  MemMapItem(12, 2, 2, 32, 8),
    MemMapItem(64, 2, 1, 32, 10), MemMapItem(65, 2, 1, 32, 11), MemMapItem(66, 2, 1, 32, 12),
    MemMapItem(67, 1, 8, 34),     MemMapItem(68, 1, 8, 34),     MemMapItem(10, 1, 8, 35),
    MemMapItem(11, 1, 8, 36),
};

// These two ids mark the ends of a port's block and are not in numeric order: item 54 starts at
// byte 6 and item 11 ends after byte 36, so port 0 spans 31 bytes.
constexpr int32_t kFirstBlockItem = 54;
constexpr int32_t kLastBlockItem = 11;
constexpr uint16_t kStatusBytes = 6;
constexpr uint16_t kControlBytes = 2;
constexpr uint8_t kIsduSucceeded = 2;
constexpr uint8_t kIsduValueLengthByte = 6;
constexpr uint8_t kIsduValueStart = 8;

const SettingsResetTable& ResetTable() {
    static const SettingsResetTable table = [] {
        SettingsResetTable built;
        built.Group(6, 253, 0xFF);
        for (uint16_t port = 0; port < IOLinkMasterUnit::kPortCount; ++port) {
            const uint16_t shift = static_cast<uint16_t>(port * IOLinkMasterUnit::kPortBlockSize);
            // Input size 4, output size 4, operation mode IO-Link with communication error
            // operation 2 and power and signal line error detection on.
            built.Put(static_cast<uint16_t>(12 + shift), {0x00, 0x04, 0x00, 0x04});
            // Read as the big-endian word 0x0E01, bit 0 gives item 59 the value 1, bits 8 and 9
            // give item 12 the value 2, and bits 10 and 11 set items 64 and 65.
            built.Put(static_cast<uint16_t>(32 + shift), {0x0E, 0x01});
        }
        return built;
    }();
    return table;
}

}  // namespace

IOLinkMasterUnit::~IOLinkMasterUnit() {
    for (IolinkPort& port : m_ports) port.Clear();
}

std::unique_ptr<CUnitInfo> IOLinkMasterUnit::Clone() const {
    return std::make_unique<IOLinkMasterUnit>();
}

bool IOLinkMasterUnit::ResetSettingsGroup(uint8_t group) {
    return ApplyResetTable(ResetTable(), group);
}

// Only port 0 is entered; GetMemMapElement derives the others. Items 67 and 68 share byte 34, so a
// write to one changes both.
void IOLinkMasterUnit::InitMemMap() {
    SetMemMap(kMemMap);
}

// The element is a port here, so the byte offset moves and the bit position stays: item 59 for
// port 2 lies at 32 + 2 x kPortBlockSize. The limit is kPortCount, not the unit's own channel
// count, and out is written only on success.
bool IOLinkMasterUnit::GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) {
    MemMapItem item;
    if (out == nullptr || element >= kPortCount || !FindMemMapItem(settingNo, &item)) return false;
    item.wByteOffset = static_cast<uint16_t>(item.wByteOffset + kPortBlockSize * element);
    *out = item;
    return true;
}

// Yields one contiguous range from the first changed port block to the last. If ports 1 and 3
// changed, it starts at 6 + kPortBlockSize and also takes in the unchanged port 2. Either output
// pointer may be null.
void IOLinkMasterUnit::GetChangedRange(uint16_t* length, uint16_t* start) {
    MemMapItem first;
    MemMapItem last;
    bool seen = false;
    uint16_t rangeStart = 0;
    uint16_t rangeEnd = 0;
    if (FindMemMapItem(kFirstBlockItem, &first) && FindMemMapItem(kLastBlockItem, &last)) {
        // Ports the unit does not have are left out, so their bytes can never widen the range.
        const uint8_t ports = std::min(GetChannelCount(), kPortCount);
        for (uint8_t port = 0; port < ports; ++port) {
            const uint16_t blockStart = static_cast<uint16_t>(first.wByteOffset + kPortBlockSize * port);
            const uint16_t blockEnd =
                static_cast<uint16_t>(last.wByteOffset + last.wByteSize + kPortBlockSize * port);
            if (m_settings.IsRangeUnchanged(static_cast<uint16_t>(blockEnd - blockStart), blockStart))
                continue;
            if (!seen) rangeStart = blockStart;
            seen = true;
            rangeEnd = blockEnd;
        }
    }
    if (start != nullptr) *start = rangeStart;
    if (length != nullptr) *length = seen ? static_cast<uint16_t>(rangeEnd - rangeStart) : 0;
}

// Both slices are checked before either is copied, so a bad length leaves the previous data of
// both directions in place. The data vectors must already hold the configured sizes, as nothing is
// resized here.
void IOLinkMasterUnit::CopyProcessData(const uint8_t* inputImage, uint32_t inputLength,
                                       const uint8_t* outputImage, uint32_t outputLength) {
    if (inputImage == nullptr || outputImage == nullptr || inputLength < kStatusBytes ||
        outputLength < kControlBytes || m_wInputSize < kStatusBytes || m_wOutputSize < kControlBytes ||
        !SliceInside(m_dwInputOffset, m_wInputSize, inputLength) ||
        !SliceInside(m_dwOutputOffset, m_wOutputSize, outputLength)) {
        return;
    }
    const auto copySlice = [](const uint8_t* slice, uint16_t size, uint16_t bitReversed, uint8_t* data) {
        for (uint16_t i = 0; i < bitReversed; ++i) data[i] = ReverseBitOrder(slice[i]);
        // The subtraction cannot go negative because the sizes were checked against the status and
        // control byte counts. A 10-byte input slice has bytes 0 to 5 bit-reversed and 6 to 9
        // copied as they are.
        std::memcpy(data + bitReversed, slice + bitReversed, size - bitReversed);
    };
    copySlice(inputImage + m_dwInputOffset, m_wInputSize, kStatusBytes, m_inputData.data());
    copySlice(outputImage + m_dwOutputOffset, m_wOutputSize, kControlBytes, m_outputData.data());
}

// Other blocks are ignored and still return true, so the result does not tell whether a reply was
// handled.
bool IOLinkMasterUnit::HandleIolinkData(DataBlock block) {
    if (block.nKind == kStoreReplyMail && block.pData != nullptr && block.wLength >= 2 &&
        block.pData[0] == 'I' && block.pData[1] == 'S') {
        HandleIsduReply(block);
    }
    return true;
}

// Expects a non-null pData, which HandleIolinkData has checked. The reply may be partly or fully
// filled even when the result is false, as the port is checked last.
bool IOLinkMasterUnit::ParseIsduReply(const DataBlock& block, IsduReply* reply) {
    // The converter appends the big-endian index and the subindex behind the mail, at the offset.
    constexpr uint16_t kHeaderBytes = 6;
    if (block.wOffset < kHeaderBytes || static_cast<uint32_t>(block.wOffset) + 3 > block.wLength)
        return false;
    const uint8_t* mail = block.pData;
    // The top bit is the direction and the rest the port: 0x83 is a write reply for port 3.
    reply->port = mail[2] & 0x7Fu;
    reply->write = (mail[2] & 0x80u) != 0;
    reply->status = mail[3];
    reply->errorCode = mail[4];
    reply->additionalCode = mail[5];
    reply->index = static_cast<uint16_t>((mail[block.wOffset] << 8) | mail[block.wOffset + 1]);
    reply->subindex = mail[block.wOffset + 2];
    return reply->port < kPortCount;
}

void IOLinkMasterUnit::HandleIsduReply(const DataBlock& block) {
    IsduReply reply;
    if (!ParseIsduReply(block, &reply)) return;
    const std::vector<std::string> names =
        m_ports[reply.port].TakeReplyVariables(reply.index, reply.subindex, reply.write);
    // A write reply or a failed read has no value to store, but its status is still recorded
    // below.
    if (!reply.write && reply.status == kIsduSucceeded) StoreIsduValue(block, reply, names);
    StoreIsduStatus(reply, names);
}

void IOLinkMasterUnit::StoreIsduValue(const DataBlock& block, const IsduReply& reply,
                                      const std::vector<std::string>& names) {
    // The value must lie in the mail, before the appended index.
    if (block.wOffset < kIsduValueStart) return;
    const uint8_t length = block.pData[kIsduValueLengthByte];
    // The sum is computed as int, so a large length byte cannot wrap. With an offset of 12, four
    // value bytes just fit and five are dropped.
    if (kIsduValueStart + length > block.wOffset) return;
    for (const std::string& name : names)
        m_ports[reply.port].SetReceivedValue(name, reply.subindex, block.pData + kIsduValueStart, length);
}

void IOLinkMasterUnit::StoreIsduStatus(const IsduReply& reply, const std::vector<std::string>& names) {
    const int32_t state =
        reply.status == kIsduSucceeded ? IsduParam::kStateSucceeded : IsduParam::kStateFailed;
    for (const std::string& name : names)
        m_ports[reply.port].SetStatus(name, reply.subindex, state, reply.errorCode, reply.additionalCode, reply.write);
}

// False means only that the port is out of range; an unknown kind changes nothing and returns
// true.
bool IOLinkMasterUnit::SetIolinkdevice(uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                                       int32_t kind) {
    if (port >= kPortCount) return false;
    if (kind == kRegisterParameter) {
        m_ports[port].AddParameter(name, info);
    } else if (kind == kEditValue) {
        m_ports[port].SetEditValue(name, info);
    }
    return true;
}

// An unknown kind returns true with info and query untouched, so callers must pass one of the
// three handled kinds.
bool IOLinkMasterUnit::GetIolinkdevice(uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                                       IolinkDeviceQuery* query, int32_t kind) {
    if (port >= kPortCount) return false;
    if (kind == kParameterInfo) return m_ports[port].GetParameterInfo(name, info, query);
    if (kind == kValueAndStatus) return m_ports[port].GetValueAndStatus(name, info, query);
    if (kind == kWriteStatus) return m_ports[port].GetWriteStatus(name, info, query);
    return true;
}

// Marks the names matching a request as failed, with both error codes 0. True means that SetStatus
// reported success for at least one name.
bool IOLinkMasterUnit::FailRefusedRequest(uint8_t port, bool write, uint16_t index, uint8_t subindex) {
    if (port >= kPortCount) return false;
    bool failed = false;
    for (const std::string& name : m_ports[port].TakeReplyVariables(index, subindex, write))
        failed = m_ports[port].SetStatus(name, subindex, IsduParam::kStateFailed, 0, 0, write) || failed;
    return failed;
}

bool IOLinkMasterUnit::SetPortDevice(uint8_t port, const std::string& device) {
    if (port >= kPortCount) return false;
    m_ports[port].StartDevice(device);
    return true;
}

// Index, subindex and direction must be those of the mail sent, because replies and refusals are
// looked up by the same three values.
bool IOLinkMasterUnit::NoteIsduRequest(uint8_t port, const std::string& name, uint16_t index, uint8_t subindex,
                                       bool write) {
    if (port >= kPortCount) return false;
    m_ports[port].RequestSent(name, index, subindex, write);
    return true;
}

// Sets a state directly by name, without a reply. The result of SetStatus is dropped, so true
// confirms only the port number.
bool IOLinkMasterUnit::SetIsduStatus(uint8_t port, const std::string& name, uint8_t subindex, int32_t state,
                                     uint8_t errorCode, uint8_t additionalCode) {
    if (port >= kPortCount) return false;
    m_ports[port].SetStatus(name, subindex, state, errorCode, additionalCode);
    return true;
}
