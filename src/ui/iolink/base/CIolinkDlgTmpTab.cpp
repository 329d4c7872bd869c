/*
 * Lets a page read, show, compare and request values of the devices behind an IO-Link master's
 * ports. Value lookups go through QueryValue, which sizes the item from the port's IODD document
 * and asks the hub for its bytes; the text methods then decode them with the document. Process
 * data takes another path: FindProcessDataId picks the layout whose condition holds,
 * GetPortProcessData cuts the port's bytes out of the unit's data, and the document turns an item
 * into text. Requests have a fixed order: the hub first stores the request mail, then
 * SendStoredMail queues it by its length.
 */
#include "ui/iolink/base/CIolinkDlgTmpTab.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "comm/serial/trace/DebugTrace.h"
#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "iodd/IoddDocument.h"
#include "iodd/menus/ConditionCheck.h"
#include "iodd/menus/IoddCondition.h"
#include "ui/iolink/values/IoddRowValue.h"
#include "ui/iolink/values/ShownValueFormat.h"
#include "ui/iolink/base/SizeInfoOf.h"
#include "ui/units/UnitTextRef.h"

namespace {

constexpr uint16_t kInputHeader = 6;
constexpr uint16_t kOutputHeader = 2;
// Read by IsIolinkPort, where port 0 is the top bit.
constexpr uint16_t kInputValidityByte = 3;
constexpr uint16_t kSettingPendingBit = 0x0100;
constexpr unsigned kSendingTextId = 132;
// Counted in QString characters after decoding, not in bytes received.
constexpr size_t kProductIdCharacters = 1024;
constexpr SendCmdCode kSendMailCode{14, 2, 1, 0};

}  // namespace

CIolinkDlgTmpTab::CIolinkDlgTmpTab(int templateId, CTmplDlg* parent) : CDlgTmpTab(templateId, parent) {}

void CIolinkDlgTmpTab::SetIoddDocuments(IoddDocument* const* documents, int count) {
    // A negative count copies nothing and one above kPortCount is cut to it, so the array cannot
    // be overrun. Slots past the copied ones keep the pointers they had.
    const int copied = std::clamp(count, 0, static_cast<int>(kPortCount));
    std::copy(documents, documents + copied, m_documents.begin());
}

const uint8_t* CIolinkDlgTmpTab::UnitData(int32_t kind, uint16_t& length) {
    // The block starts with a null pointer, so without a hub the length comes out as 0. Callers
    // check the length before they touch the bytes, which makes that the one test for missing
    // data.
    DataBlock block(nullptr, 64, kind, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    if (DataIF() != nullptr) DataIF()->GetUnitData(UnitNumber(), &block);
    length = block.pData == nullptr ? 0 : block.wLength;
    return block.pData;
}

bool CIolinkDlgTmpTab::GetPortProcessData(uint8_t* input, uint16_t& inputLength, uint8_t* output,
                                          uint16_t& outputLength) {
    uint16_t inputSize = 0;
    uint16_t outputSize = 0;
    // Zeroed before the first return, so a caller that ignores the answer still sees no data.
    inputLength = 0;
    outputLength = 0;
    const uint8_t port = GetPort();
    if (GetPortModeAndSizes(port, inputSize, outputSize) != 1) return false;
    if (inputSize > kMaxPortData || outputSize > kMaxPortData) return false;
    // The start of a port's slice is the header plus the sizes of the ports below it. For port 2,
    // with port 0 holding 4 bytes in and 2 out and port 1 holding 8 in and 0 out, input starts at
    // 6 + 4 + 8 = 18 and output at 2 + 2 + 0 = 4.
    int inputStart = kInputHeader;
    int outputStart = kOutputHeader;
    for (uint8_t lower = 0; lower < port; ++lower) {
        uint16_t lowerInput = 0;
        uint16_t lowerOutput = 0;
        // The answer is not tested: the sizes start at 0 for each lower port, so one for which the
        // call sets none does not move the slice.
        GetPortModeAndSizes(lower, lowerInput, lowerOutput);
        inputStart += lowerInput;
        outputStart += lowerOutput;
    }
    uint16_t inputHeld = 0;
    uint16_t outputHeld = 0;
    const uint8_t* inputData = UnitData(kUnitInputData, inputHeld);
    const uint8_t* outputData = UnitData(kUnitOutputData, outputHeld);
    // Both directions must fit or neither is copied. A slice may end exactly at the held length: 4
    // bytes from 18 need 22. The sums are int, so they cannot wrap at 16 bits, and since both
    // starts are above 0, missing data fails here before a null pointer is used.
    if (inputStart + inputSize > inputHeld || outputStart + outputSize > outputHeld) return false;
    if (inputSize > 0) std::memcpy(input, inputData + inputStart, inputSize);
    if (outputSize > 0) std::memcpy(output, outputData + outputStart, outputSize);
    inputLength = inputSize;
    outputLength = outputSize;
    return true;
}

bool CIolinkDlgTmpTab::IsIolinkPort(uint8_t port) {
    uint16_t length = 0;
    const uint8_t* data = UnitData(kUnitInputData, length);
    // The port is checked because for 8 and above the mask below shifts to 0, and the test would
    // answer true. The length check also covers null data, which UnitData reports as length 0.
    if (port >= kPortCount || length <= kInputValidityByte) return false;
    // Port 0 is bit 0x80, port 2 is 0x20, port 7 is 0x01; a set bit means not valid.
    return (data[kInputValidityByte] & (0x80u >> port)) == 0;
}

bool CIolinkDlgTmpTab::IsPortSettingPending(uint8_t port) {
    const uint16_t* words = nullptr;
    uint8_t byteLength = 0;
    GetUnitStatusWords(UnitNumber(), nullptr, &words, &byteLength);
    // One 16-bit word per port, while the length counts bytes: port 3 needs at least 8.
    if (words == nullptr || (port + 1u) * 2u > byteLength) return false;
    return (words[port] & kSettingPendingBit) != 0;
}

int CIolinkDlgTmpTab::GetPortIsduState(uint8_t port) {
    // Tested first, so a pending setting wins whatever mode the port reports.
    if (IsPortSettingPending(port)) return kPortSettingPending;
    uint16_t inputSize = 0;
    uint16_t outputSize = 0;
    return GetPortModeAndSizes(port, inputSize, outputSize) == 1 ? kPortIsduReady : kPortNotIolink;
}

bool CIolinkDlgTmpTab::FindProcessDataId(std::string& processDataId) {
    std::map<std::string, const IoddCondition*> table;
    IoddDocument* document = Document(GetPort());
    if (document != nullptr) document->GetProcessDataTable(table);
    // The map is walked in id order and the first hit ends the search, so an entry without a
    // condition hides those after it. Testing a condition may queue an ISDU read, so this lookup
    // is not free of side effects.
    for (const auto& [id, condition] : table) {
        if (condition == nullptr) {
            DebugTrace("%s(%d) conditionが無かったのでID確定\r\n", "CIolinkDlgTmpTab::FindProcessDataId",
                       __LINE__);
            processDataId = id;
            return true;
        }
        if (MatchCondition(*condition)) {
            DebugTrace("%s(%d) 一致\r\n", "CIolinkDlgTmpTab::FindProcessDataId", __LINE__);
            processDataId = id;
            return true;
        }
    }
    DebugTrace("%s(%d) 該当するプロセスデータが無かった\r\n", "CIolinkDlgTmpTab::FindProcessDataId",
               __LINE__);
    return false;
}

bool CIolinkDlgTmpTab::MatchCondition(const IoddCondition& condition) {
    // An absent condition holds without asking the hub, so it needs neither a document nor a known
    // variable.
    if (!condition.IsPresent()) return true;
    std::string variableId;
    std::string subindex;
    condition.GetVariableId(variableId);
    condition.GetSubindex(subindex);
    const uint8_t port = GetPort();
    IsduItemInfo info;
    IolinkDeviceQuery query;
    const IoddDocument* document = Document(port);
    // A variable the hub does not know makes the condition fail, and the search moves on to the
    // next entry.
    if (document == nullptr || !QueryValue(port, variableId, subindex, kDeviceValue, info, query)) return false;
    // An item of a record sent whole is read with its record.
    if (query.nState == 3)
        RequestVariableIsdu(port, variableId, info.isSubElement != 0 ? std::string() : subindex, true);
    // The read queued above has not been answered yet, so this result rests on the bytes held now
    // and may differ on a later call.
    return ConditionCheck(*document).Holds(condition, query.pValue, query.byLength);
}

bool CIolinkDlgTmpTab::IsInCurrentProcessData(const std::string& variableId, const std::string& subindex) {
    const IoddDocument* document = Document(GetPort());
    IoddTypeCode typeCode = IoddType::kUnknown;
    // Without a document, a subindex or a known type there is nothing to check the item against,
    // so it counts as present.
    if (document == nullptr || subindex.empty() || !document->GetVariableTypeCode(variableId, typeCode)) return true;
    const bool input = typeCode == IoddType::kProcessDataInUnionT;
    if (!input && typeCode != IoddType::kProcessDataOutUnionT) return true;
    std::string processDataId;
    std::vector<std::string> subindexes;
    // FindProcessDataId has to run first, since it supplies the id that the list is fetched with.
    if (!FindProcessDataId(processDataId) || !document->GetProcessDataSubindexList(processDataId, input, subindexes))
        return false;
    return std::find(subindexes.begin(), subindexes.end(), subindex) != subindexes.end();
}

QString CIolinkDlgTmpTab::GetValueText(uint8_t port, const std::string& variableId,
                                       const std::string& subindex, int32_t kind, bool& isProcessData) {
    IoddDocument* document = Document(port);
    // Returns before isProcessData is written, so the caller must give it a value beforehand.
    if (document == nullptr || !document->IsLoaded()) return QString();
    IoddTypeCode typeCode = IoddType::kUnknown;
    // For a variable the document lacks, the type is expected to stay kUnknown, which leads to the
    // ordinary variable path below.
    document->GetVariableTypeCode(variableId, typeCode);
    isProcessData = typeCode == IoddType::kProcessDataInUnionT || typeCode == IoddType::kProcessDataOutUnionT;
    if (isProcessData) return GetProcessDataValueText(variableId, subindex, typeCode);
    return GetVariableValueText(port, variableId, subindex, kind);
}

QString CIolinkDlgTmpTab::GetVariableValueText(uint8_t port, const std::string& variableId,
                                               const std::string& subindex, int32_t kind) {
    IsduItemInfo info;
    IolinkDeviceQuery query;
    IoddDocument* document = Document(port);
    QString text;
    // The order matters: QueryValue fills the bytes that Decode reads. A failed decode gives an
    // empty text, not whatever it had written so far.
    if (document == nullptr || !QueryValue(port, variableId, subindex, kind, info, query) ||
        !IoddRowValue(*document, variableId, subindex).Decode(query.pValue, query.byLength, text))
        return QString();
    return text;
}

QString CIolinkDlgTmpTab::GetProcessDataValueText(const std::string& /*variableId*/,
                                                  const std::string& subindex, IoddTypeCode typeCode) {
    std::string processDataId;
    if (!FindProcessDataId(processDataId)) return QString();
    uint8_t input[kMaxPortData] = {};
    uint8_t output[kMaxPortData] = {};
    uint16_t inputLength = 0;
    uint16_t outputLength = 0;
    if (!GetPortProcessData(input, inputLength, output, outputLength)) return QString();
    const bool isInput = typeCode == IoddType::kProcessDataInUnionT;
    std::string text;
    // Cannot be null here: FindProcessDataId succeeds only with an entry taken from this same
    // document.
    IoddDocument* document = Document(GetPort());
    // The length fits in uint8_t because GetPortProcessData refuses sizes above kMaxPortData (32).
    if (!document->GetProcessDataItemText(processDataId, subindex, isInput, isInput ? input : output,
                                          static_cast<uint8_t>(isInput ? inputLength : outputLength), text)) {
        return QString();
    }
    return QString::fromStdString(text);
}

bool CIolinkDlgTmpTab::GetItemNameText(const std::string& variableId, const std::string& subindex,
                                       QString& name) {
    IoddDocument* document = Document(GetPort());
    if (document == nullptr) return false;
    IoddTypeCode typeCode = IoddType::kUnknown;
    document->GetVariableTypeCode(variableId, typeCode);
    std::string text;
    if (typeCode == IoddType::kProcessDataInUnionT || typeCode == IoddType::kProcessDataOutUnionT) {
        std::string processDataId;
        if (!FindProcessDataId(processDataId)) return false;
        // Once an entry is chosen the answer is true, even if the item's name comes back empty.
        document->GetProcessDataItemName(processDataId, subindex, typeCode == IoddType::kProcessDataInUnionT,
                                         text);
        name = QString::fromStdString(text);
        return true;
    }
    if (!document->GetVariableItemName(variableId, subindex, text)) {
        // Cleared here, while the two earlier false returns leave name untouched; after false,
        // callers should go by the answer and not by name.
        name.clear();
        return false;
    }
    name = QString::fromStdString(text);
    return true;
}

QString CIolinkDlgTmpTab::GetDocumentText(uint8_t port, const std::string& textId) const {
    const IoddDocument* document = Document(port);
    return document == nullptr ? QString() : QString::fromStdString(document->GetText(textId));
}

QString CIolinkDlgTmpTab::GetProductIdText(uint8_t port) {
    IsduItemInfo info;
    IolinkDeviceQuery query;
    // The empty subindex asks for the whole variable, with the size record left at its defaults.
    if (!QueryValue(port, "V_ProductID", std::string(), kDeviceValue, info, query) || query.pValue == nullptr)
        return QString();
    const char* bytes = reinterpret_cast<const char*>(query.pValue);
    // A string value ends at its first zero byte, as it would in a character buffer.
    const size_t length = std::find(bytes, bytes + query.byLength, '\0') - bytes;
    // The cut comes after decoding, so it counts characters and cannot split a UTF-8 sequence in
    // the received bytes.
    return QString::fromUtf8(bytes, static_cast<qsizetype>(length)).left(kProductIdCharacters);
}

bool CIolinkDlgTmpTab::FormatScaledValue(const QString& value, const QString& offset, const QString& gradient,
                                         QString& out) {
    return ShownValueFormat::Scaled(value, offset, gradient, out);
}

bool CIolinkDlgTmpTab::FormatValueByType(const QString& value, const std::string& variableId, QString& out) {
    IoddDocument* document = Document(GetPort());
    IoddTypeCode typeCode = IoddType::kUnknown;
    if (document == nullptr || !document->IsLoaded() || !document->GetVariableTypeCode(variableId, typeCode))
        return false;
    // The answer is true once the type is known; it does not tell whether the value could be read
    // as that type.
    ShownValueFormat::ByType(value, typeCode, out);
    return true;
}

bool CIolinkDlgTmpTab::FormatByDisplayFormat(const QString& value, const QString& displayFormat, QString& out,
                                             ShownType type) {
    return ShownValueFormat::ByDisplayFormat(value, displayFormat, out, type);
}

QString CIolinkDlgTmpTab::GetIsduStatusText(uint8_t port, const std::string& variableId,
                                            const std::string& subindex) {
    IsduItemInfo info;
    IolinkDeviceQuery query;
    // The answer is not tested, because the text is chosen from nState alone; a variable the hub
    // does not know ends in the kStateNew case.
    QueryValue(port, variableId, subindex, kDeviceValue, info, query);
    switch (query.nState) {
        case 0:
            return QStringLiteral("Error");
        case 1:
            return QStringLiteral("OK");
        case 2:
            return UnitTextRef::Text(kSendingTextId);
        case IolinkDeviceQuery::kStateNew:
            return QString(QChar(0xFF1F));
        default:
            return QStringLiteral("-");
    }
}

bool CIolinkDlgTmpTab::RequestVariableIsdu(uint8_t port, const std::string& variableId,
                                           const std::string& subindex, bool front, uint32_t asker) {
    return RequestIsdu(port, variableId, subindex, true,
                       front ? SendQueuePosition::Front : SendQueuePosition::BehindFront, asker);
}

bool CIolinkDlgTmpTab::RequestVariableIsduWrite(uint8_t port, const std::string& variableId,
                                                const std::string& subindex, uint32_t* request) {
    return RequestIsdu(port, variableId, subindex, false, SendQueuePosition::Front, RequestAsker::kProgram, request);
}

bool CIolinkDlgTmpTab::RequestIsdu(uint8_t port, const std::string& variableId, const std::string& subindex,
                                   bool read, SendQueuePosition position, uint32_t asker, uint32_t* request) {
    uint16_t mailLength = 0;
    if (DataIF() == nullptr) return false;
    // A refused request stores no mail: E210 would carry the unit's previous one again.
    if (!DataIF()->SendIsduRequest(UnitNumber(), port, variableId, subindex, read, &mailLength)) return false;
    // No link, or the queue did not take it: it never leaves, and the window tells so at once.
    const uint32_t queued = SendStoredMail(mailLength, position, asker);
    // Written only once the hub has stored the mail. A refusal returns earlier and leaves the
    // caller's variable as it was, so it should start at 0.
    if (request != nullptr) *request = queued;
    return queued != 0;
}

uint32_t CIolinkDlgTmpTab::SendStoredMail(uint16_t mailLength, SendQueuePosition position, uint32_t asker) {
    // Length 0 means no request mail is there to send, and 0 is also the id that callers read as
    // not queued.
    if (DataIF() == nullptr || mailLength == 0) return 0;
    SendCmdParams params;
    params.wP1 = mailLength;
    params.dwP2 = UnitNumber();
    params.wP3 = 1;
    params.dwAsker = asker;
    return DataIF()->ComSendMail(params, position);
}

bool CIolinkDlgTmpTab::MarkIsduSending(uint8_t port, const std::string& variableId,
                                       const std::string& subindex) {
    if (DataIF() == nullptr) return false;
    const IsduItemInfo info = SizeOf(port, variableId, subindex);
    // The 2 is the state that GetIsduStatusText shows as sending. It is set on the hub's record,
    // so other readers of that variable see it too.
    return DataIF()->SetIoinkDeviceIsduStatus(UnitNumber(), port, variableId, info.subindex, 2, 0, 0);
}

bool CIolinkDlgTmpTab::IsSetValueUnchanged(uint8_t port, const std::string& variableId,
                                           const std::string& subindex) {
    IsduItemInfo info;
    IolinkDeviceQuery setValue;
    IolinkDeviceQuery deviceValue;
    // Both values are fetched with the same size record, so an item of a record is compared with
    // the same item.
    if (!QueryValue(port, variableId, subindex, kSetValue, info, setValue) ||
        !QueryValue(port, variableId, subindex, kDeviceValue, info, deviceValue)) {
        return true;
    }
    // With no device bytes there is nothing to compare with, so even an edited set value counts as
    // unchanged.
    if (deviceValue.byLength == 0) return true;
    // A value of another length differs where one has a byte the other lacks, other than zero: a
    // text made longer than the device's last answer is a change, its zero padding is none.
    const size_t longer = std::max(setValue.byLength, deviceValue.byLength);
    // Set bytes 41 42 00 00 against device bytes 41 42 run to index 3 and are equal, as the
    // missing bytes read as zero. Set bytes 41 42 43 against the same device bytes differ at index
    // 2.
    for (size_t i = 0; i < longer; ++i) {
        const uint8_t setByte = setValue.pValue != nullptr && i < setValue.byLength ? setValue.pValue[i] : 0;
        const uint8_t deviceByte = deviceValue.pValue != nullptr && i < deviceValue.byLength ? deviceValue.pValue[i] : 0;
        if (setByte != deviceByte) return false;
    }
    return true;
}

IsduItemInfo CIolinkDlgTmpTab::SizeOf(uint8_t port, const std::string& variableId,
                                      const std::string& subindex) const {
    IsduItemInfo info;
    const IoddDocument* document = Document(port);
    // The document is asked only for a named subindex; otherwise the record keeps its defaults and
    // stands for the whole variable.
    if (!subindex.empty() && document != nullptr) document->GetVariableSize(variableId, subindex, info);
    return info;
}

bool CIolinkDlgTmpTab::QueryValue(uint8_t port, const std::string& variableId, const std::string& subindex,
                                  int32_t kind, IsduItemInfo& info, IolinkDeviceQuery& query) {
    // Filled before the hub is checked, so info holds the item's size even when the answer is
    // false.
    info = SizeOf(port, variableId, subindex);
    if (DataIF() == nullptr) return false;
    DatatypeSizeInfo size = SizeInfoOf(info);
    return DataIF()->GetIolinkdevice(UnitNumber(), port, variableId, &size, &query, kind);
}
