#include "ui/units/widgets/CBitMapTmpDlg.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "ui/units/UnitIoSizeTable.h"
#include "ui/units/widgets/LedFill.h"
#include "ui/units/widgets/LedRect.h"
#include "ui/units/widgets/UnitPictures.h"

namespace {

constexpr uint32_t kFamilyDigital = 1;
constexpr uint32_t kFamilyAnalog = 2;
constexpr uint32_t kFamilyIolinkMaster = 6;
constexpr uint32_t kFirstNonTerminalCode = 0x20000000;

constexpr int kModuleLed = 7;
constexpr int kAccessLed = 8;
constexpr int kPortSignalLed = 10;
constexpr uint8_t kNetworkFailureBit = 0x20;

constexpr int kInputEnableSetting = 27;
constexpr int kOutputEnableSetting = 30;
constexpr int kChannelLedSetting = 69;
constexpr int kPortModeSetting = 59;
constexpr uint16_t kSettingBytes = 512;
constexpr int kUnitWordBytes = 72;

uint32_t FamilyOf(uint32_t unitCode) {
    return unitCode >> 29;
}

// A byte of a block the hub answered; 0 outside it, so a unit word that reports fewer bytes
// than the unit has points never reads past the block.
uint8_t ByteAt(const uint8_t* data, int length, int index) {
    return data != nullptr && index >= 0 && index < length ? data[index] : 0;
}

bool BitOf(const uint8_t* data, int length, int byteIndex, int bit) {
    return (ByteAt(data, length, byteIndex) & (0x80 >> (bit % 8))) != 0;
}

DataBlock ReadUnitBlock(CUItoDataIF* hub, uint8_t unitNumber, int32_t kind, int32_t selector) {
    DataBlock block(nullptr, 0, kind, DataBlock::kModePlain, 0, selector);
    if (hub != nullptr) hub->GetUnitData(unitNumber, &block);
    if (block.pData == nullptr) block.wLength = 0;
    return block;
}

}  // namespace

CBitMapTmpDlg::CBitMapTmpDlg(int templateId, CTmplDlg* parent) : CDlgTmpTab(templateId, parent) {
    RegisterUnitPictures();
}

void CBitMapTmpDlg::DrawUnitIcon(QPainter* painter, const QRect& rect, uint32_t unitCode) {
    if (painter == nullptr) return;
    DrawBitmapStretched(*painter, QRect(rect.topLeft(), QSize(kIconSize, kIconSize)),
                        DataCnv().GetIconBitmapId(unitCode));
}

void CBitMapTmpDlg::DrawUnitLeds(QPainter& painter, const QRect& picture, uint32_t unitCode,
                                 uint8_t unitNumber) {
    std::vector<LedSpot> spots;
    DataCnv().GetLedLayout(unitCode, spots);
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    const QBrush ownBrush = painter.brush();
    for (const LedSpot& spot : spots) {
        const std::optional<QColor> fill = SpotFill(spot, unitCode, unitNumber);
        painter.setBrush(fill ? QBrush(*fill) : ownBrush);
        painter.drawEllipse(LedRect(picture.size(), unitCode, spot));
    }
    painter.restore();
}

void CBitMapTmpDlg::AppendLedFills(std::vector<QRgb>& fills, uint32_t unitCode, uint8_t unitNumber) {
    std::vector<LedSpot> spots;
    DataCnv().GetLedLayout(unitCode, spots);
    for (const LedSpot& spot : spots) {
        const std::optional<QColor> fill = SpotFill(spot, unitCode, unitNumber);
        fills.push_back(fill ? fill->rgba() : 0);
    }
}

std::optional<QColor> CBitMapTmpDlg::SpotFill(const LedSpot& spot, uint32_t unitCode, uint8_t unitNumber) {
    return LedFillColor(GetSpotLedState(spot.index, spot.ledId, unitCode, unitNumber), m_byBlinkPhase);
}

LedState CBitMapTmpDlg::GetDisplayLedState(int index, int ledId, uint32_t unitCode, uint8_t unitNumber) {
    uint16_t statusWord = 0;
    const uint16_t* channelWords = nullptr;
    uint8_t channelBytes = 0;
    GetUnitStatusWords(unitNumber, &statusWord, &channelWords, &channelBytes);
    // The display rules count channel words.
    const uint8_t channelWordCount = channelWords == nullptr ? 0 : static_cast<uint8_t>(channelBytes / 2);
    return DataCnv().GetLedState(unitCode, ledId, static_cast<uint8_t>(index), statusWord,
                                 channelWordCount == 0 ? nullptr : channelWords, channelWordCount);
}

LedState CBitMapTmpDlg::GetSpotLedState(int index, int ledId, uint32_t unitCode, uint8_t unitNumber) {
    if (unitCode < kFirstNonTerminalCode) return GetTerminalLedState(ledId, unitCode, unitNumber);
    const LedState state = GetDisplayLedState(index, ledId, unitCode, unitNumber);
    if (state != kLedPageRule) return state;
    switch (FamilyOf(unitCode)) {
        case kFamilyDigital:
            return IsDigitalPointOn(index, unitCode, unitNumber) ? kLedGreenLit : kLedOff;
        case kFamilyAnalog:
            return GetAnalogChannelLedState(index, unitCode, unitNumber);
        case kFamilyIolinkMaster:
            return GetIolinkPortLedState(index, ledId, unitCode, unitNumber);
        default:
            return state;
    }
}

LedState CBitMapTmpDlg::GetTerminalLedState(int ledId, uint32_t unitCode, uint8_t unitNumber) {
    DataBlock diagnosis(nullptr, 1, kStationDiagnosis, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    if (DataIF() != nullptr) DataIF()->GetStationData(&diagnosis);
    if (diagnosis.pData == nullptr || diagnosis.wLength == 0) return kLedOff;
    const uint8_t diagnosisByte = diagnosis.pData[0];
    LedState state = GetDisplayLedState(0, ledId, unitCode, unitNumber);
    if (ledId == kModuleLed) {
        if (state > kLedAmberLit && (diagnosisByte & kNetworkFailureBit) != 0) state = kLedAmberLit;
    } else if (ledId == kAccessLed && state == kLedPageRule) {
        if (IsAnyUnitForced()) return kLedAmberLit;
        state = ConnectionState() == 1 ? kLedGreenSlowFlash : kLedGreenFastFlash;
    }
    return state;
}

bool CBitMapTmpDlg::IsDigitalPointOn(int index, uint32_t unitCode, uint8_t unitNumber) {
    if (FamilyOf(unitCode) != kFamilyDigital) return false;
    const int inputPoints = UnitIoSizeTable(unitCode).inputPoints;
    const bool input = index < inputPoints;
    const int point = input ? index : index - inputPoints;
    const DataBlock process = ReadUnitBlock(DataIF(), unitNumber, input ? kUnitInputData : kUnitOutputData,
                                            DataBlock::kSelectorPointer);
    const DataBlock force = ReadUnitBlock(DataIF(), unitNumber, input ? kUnitInputForce : kUnitOutputForce,
                                          DataBlock::kSelectorDevice);
    if (process.wLength == 0 || force.wLength == 0) return false;
    // The force block holds the points as one big-endian number per half: point p is bit p of it.
    const int half = std::min<int>(force.wOffset, force.wLength);
    const int forceByte = half - 1 - point / 8;
    const uint8_t forceBit = static_cast<uint8_t>(1 << (point % 8));
    if ((ByteAt(force.pData + half, force.wLength - half, forceByte) & forceBit) != 0)
        return (ByteAt(force.pData, half, forceByte) & forceBit) != 0;
    return BitOf(process.pData, process.wLength, point / 8, point);
}

uint8_t CBitMapTmpDlg::ReadChannelSettingByte(uint8_t unitNumber, int settingNo, int channel) {
    uint8_t bytes[kSettingBytes] = {};
    uint16_t length = kSettingBytes;
    ReadMemMapItem(bytes, length, unitNumber, settingNo, true);
    return ByteAt(bytes, length, length - 1 - channel);
}

LedState CBitMapTmpDlg::GetAnalogChannelLedState(int index, uint32_t unitCode, uint8_t unitNumber) {
    const int inputChannels = UnitIoSizeTable(unitCode).inputPoints;
    const bool input = index < inputChannels;
    const int channel = input ? index : index - inputChannels;
    if (ReadChannelSettingByte(unitNumber, input ? kInputEnableSetting : kOutputEnableSetting, channel) == 0)
        return kLedOff;
    return ReadChannelSettingByte(unitNumber, kChannelLedSetting, channel) == 0 ? kLedGreenSlowFlash
                                                                                : kLedGreenLit;
}

uint16_t CBitMapTmpDlg::ReadPortMode(uint8_t unitNumber, int port) {
    MemMapItem item(kPortModeSetting, 0, 0, 0);
    if (DataIF() == nullptr || !DataIF()->RetrieveMemMap(unitNumber, static_cast<uint8_t>(port), &item))
        return 0;
    uint8_t bytes[2] = {};
    uint16_t length = sizeof(bytes);
    ReadUnitSettingBytes(bytes, length, unitNumber, item, true);
    return static_cast<uint16_t>((ByteAt(bytes, length, 0) << 8 | ByteAt(bytes, length, 1)) & 7);
}

LedState CBitMapTmpDlg::GetIolinkPortLedState(int index, int ledId, uint32_t /*unitCode*/,
                                              uint8_t unitNumber) {
    const uint16_t mode = ReadPortMode(unitNumber, index);
    const DataBlock inputs = ReadUnitBlock(DataIF(), unitNumber, kUnitInputData, DataBlock::kSelectorPointer);
    const DataBlock outputs =
        ReadUnitBlock(DataIF(), unitNumber, kUnitOutputData, DataBlock::kSelectorPointer);
    if (inputs.wLength == 0 || outputs.wLength == 0) return kLedOff;
    const auto inputBit = [&](int offset) {
        return BitOf(inputs.pData, inputs.wLength, index / 8 + offset, index);
    };
    const auto outputBit = [&](int offset) {
        return BitOf(outputs.pData, outputs.wLength, index / 8 + offset, index);
    };
    if (ledId == kPortSignalLed) return inputBit(1) ? kLedAmberLit : kLedOff;
    switch (mode) {
        case 1:
            return inputBit(3) ? kLedGreenSlowFlash : kLedGreenLit;
        case 2:
        case 3:
            return inputBit(0) ? kLedAmberLit : kLedOff;
        case 4:
        case 5:
            return outputBit(0) ? kLedAmberLit : kLedOff;
        default:
            return kLedOff;
    }
}

bool CBitMapTmpDlg::IsAnyUnitForced() {
    uint8_t words[kUnitWordBytes] = {};
    int length = sizeof(words);
    ReadUnitIdList(words, length);
    for (int unit = 0; unit < length / 4; ++unit) {
        uint32_t code = 0;
        std::memcpy(&code, words + 4 * unit, sizeof(code));
        if (HasForcedIo(static_cast<uint8_t>(unit), code)) return true;
    }
    return false;
}
