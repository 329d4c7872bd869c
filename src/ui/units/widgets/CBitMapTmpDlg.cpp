/*
 * Draws a unit's icon and the LEDs on its picture, and gives the LED states as words or as a list
 * of colours. Each LED pass fetches the layout, calls ReadUnitLeds once and then asks
 * GetSpotLedState about the spots, so they are judged on the same status and process data. The
 * display rules for the unit code answer first; kLedPageRule hands the LED to the rules here,
 * chosen by unit family. Terminals, with codes below kFirstNonTerminalCode, take their own path.
 * The passes share m_spots and the force buffers, so each overwrites what the last one left.
 */
#include "ui/units/widgets/CBitMapTmpDlg.h"

#include <QPainter>
#include <QPen>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "ui/texts/LoadStringById.h"
#include "ui/texts/WordsAfterName.h"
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
// Room for 18 unit codes of four bytes each.
constexpr int kUnitWordBytes = 72;

constexpr unsigned kOnWord = 1410;
constexpr unsigned kErrorWord = 1413;
constexpr unsigned kOrangeWord = 1450;

// The colour an LED in the state lights in, as an index into the words On, Error, Orange; -1 dark.
int LedColourGroup(LedState state) {
    // Comparing by range relies on the LedState values of one colour being consecutive; a state
    // added to the enum has to stay within its colour's run.
    if (state >= kLedRedLit && state <= kLedRedFastInSlowFlash) return 1;
    if (state >= kLedAmberLit && state <= kLedAmberSlowFlash) return 2;
    if (state >= kLedGreenLit && state <= kLedGreenSlowFlash) return 0;
    return -1;
}

uint32_t FamilyOf(uint32_t unitCode) {
    // The top three bits are the family: 0x40000000 gives 2, analog. Codes below
    // kFirstNonTerminalCode give 0.
    return unitCode >> 29;
}

// A byte of a block the hub answered; 0 outside it, so a unit word that reports fewer bytes
// than the unit has points never reads past the block.
uint8_t ByteAt(const uint8_t* data, int length, int index) {
    return data != nullptr && index >= 0 && index < length ? data[index] : 0;
}

bool BitOf(const uint8_t* data, int length, int byteIndex, int bit) {
    // Bit 0 is the highest bit of its byte, and only the remainder by 8 counts, so the caller
    // picks the byte. Point 10 is byte 1, mask 0x20.
    return (ByteAt(data, length, byteIndex) & (0x80 >> (bit % 8))) != 0;
}

DataBlock ReadUnitBlock(CUItoDataIF* hub, uint8_t unitNumber, int32_t kind, int32_t selector) {
    DataBlock block(nullptr, 0, kind, DataBlock::kModePlain, 0, selector);
    if (hub != nullptr) hub->GetUnitData(unitNumber, &block);
    // Without a hub or an answer the length becomes 0, so callers can test the length alone before
    // using the block.
    if (block.pData == nullptr) block.wLength = 0;
    return block;
}

// The block, pointing at its copy in bytes.
DataBlock KeptCopy(DataBlock block, std::vector<uint8_t>& bytes) {
    // The returned block points into the vector and is valid only until the vector changes. An
    // empty block copies nothing.
    bytes.assign(block.pData, block.pData + block.wLength);
    block.pData = bytes.data();
    return block;
}

}  // namespace

CBitMapTmpDlg::CBitMapTmpDlg(int templateId, CTmplDlg* parent) : CDlgTmpTab(templateId, parent) {
    RegisterUnitPictures();
}

void CBitMapTmpDlg::DrawUnitIcon(QPainter* painter, const QRect& rect, uint32_t unitCode) {
    if (painter == nullptr) return;
    // Only the top left corner of the rectangle is used; the icon has a fixed size.
    DrawBitmapStretched(*painter, QRect(rect.topLeft(), QSize(kIconSize, kIconSize)),
                        DataCnv().GetIconBitmapId(unitCode));
}

void CBitMapTmpDlg::DrawUnitLeds(QPainter& painter, const QRect& picture, uint32_t unitCode, uint8_t unitNumber,
                                 const std::optional<QRegion>& exposed) {
    DataCnv().GetLedLayout(unitCode, m_spots);
    const UnitLedReads reads = ReadUnitLeds(unitCode, unitNumber);
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    // An LED without a fill gets the brush the painter came with, so the brush of the LED drawn
    // before it does not carry over.
    const QBrush ownBrush = painter.brush();
    for (const LedSpot& spot : m_spots) {
        const QRect led = LedRect(picture.size(), unitCode, spot);
        // Without an exposed region every LED is drawn. Otherwise the LED's bounds pass through
        // the painter's transform before they are compared with the region.
        if (exposed && !exposed->intersects(DrawnLedBounds(painter.transform(), led))) continue;
        const std::optional<QColor> fill = SpotFill(spot, unitCode, unitNumber, reads);
        painter.setBrush(fill ? QBrush(*fill) : ownBrush);
        painter.drawEllipse(led);
    }
    painter.restore();
}

QString CBitMapTmpDlg::LitLedWords(uint32_t unitCode, uint8_t unitNumber) {
    DataCnv().GetLedLayout(unitCode, m_spots);
    const UnitLedReads reads = ReadUnitLeds(unitCode, unitNumber);
    // By colour in this order, whatever the order of the LEDs on the picture.
    std::vector<std::pair<unsigned, QStringList>> points{{kOnWord, {}}, {kErrorWord, {}}, {kOrangeWord, {}}};
    for (const LedSpot& spot : m_spots) {
        // Only point LEDs are named, by their index; the unit's other LEDs are left out.
        if (spot.ledId != LedSpot::kPointLed) continue;
        const LedState state = GetSpotLedState(spot.index, spot.ledId, unitCode, unitNumber, reads);
        const int colour = LedColourGroup(state);
        // The colour is an index into points, so the entries there have to keep the order of
        // LedColourGroup.
        if (colour >= 0) points[colour].second.append(QString::number(spot.index));
    }
    QStringList words;
    for (const auto& [word, lit] : points) {
        if (lit.isEmpty()) continue;
        QString text;
        // With points 0 and 3 green and point 5 red, the On word goes with "0 3" and the Error
        // word with "5", joined by a semicolon. A colour with no lit point adds nothing.
        words.append(WordsAfterName(LoadStringById(text, word), lit.join(QLatin1Char(' '))));
    }
    return words.join(QStringLiteral("; "));
}

void CBitMapTmpDlg::AppendLedFills(std::vector<QRgb>& fills, uint32_t unitCode, uint8_t unitNumber) {
    DataCnv().GetLedLayout(unitCode, m_spots);
    const UnitLedReads reads = ReadUnitLeds(unitCode, unitNumber);
    for (const LedSpot& spot : m_spots) {
        const std::optional<QColor> fill = SpotFill(spot, unitCode, unitNumber, reads);
        // Each spot adds one entry in layout order, even when it has no fill, so entries keep
        // their places as states change. The 0 cannot be mistaken for an opaque colour. Existing
        // entries in fills are kept.
        fills.push_back(fill ? fill->rgba() : 0);
    }
}

// Reads only what the rules of the unit's family use and leaves the rest at its defaults. The
// force blocks in the result point into m_inputForce and m_outputForce, so the next call for a
// digital unit replaces the data behind an earlier result.
CBitMapTmpDlg::UnitLedReads CBitMapTmpDlg::ReadUnitLeds(uint32_t unitCode, uint8_t unitNumber) {
    UnitLedReads reads;
    GetUnitStatusWords(unitNumber, &reads.statusWord, &reads.channelWords, &reads.channelBytes);
    if (unitCode < kFirstNonTerminalCode) {
        DataBlock diagnosis(nullptr, 1, kStationDiagnosis, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
        if (DataIF() != nullptr) DataIF()->GetStationData(&diagnosis);
        // Only the first diagnosis byte is kept. If none came, the optional stays empty and
        // GetTerminalLedState shows the LEDs dark.
        if (diagnosis.pData != nullptr && diagnosis.wLength > 0) reads.stationDiagnosis = diagnosis.pData[0];
        return reads;
    }
    const uint32_t family = FamilyOf(unitCode);
    // The number of inputs is needed to split an LED index into input and output points.
    if (family == kFamilyDigital || family == kFamilyAnalog) reads.inputPoints = UnitIoSizeTable(unitCode).inputPoints;
    if (family != kFamilyDigital && family != kFamilyIolinkMaster) return reads;
    reads.inputs = ReadUnitBlock(DataIF(), unitNumber, kUnitInputData, DataBlock::kSelectorPointer);
    reads.outputs = ReadUnitBlock(DataIF(), unitNumber, kUnitOutputData, DataBlock::kSelectorPointer);
    if (family != kFamilyDigital) return reads;
    // The views of a unit's two force blocks may share one buffer: each is kept as a copy.
    reads.inputForce =
        KeptCopy(ReadUnitBlock(DataIF(), unitNumber, kUnitInputForce, DataBlock::kSelectorDevice), m_inputForce);
    reads.outputForce =
        KeptCopy(ReadUnitBlock(DataIF(), unitNumber, kUnitOutputForce, DataBlock::kSelectorDevice), m_outputForce);
    return reads;
}

std::optional<QColor> CBitMapTmpDlg::SpotFill(const LedSpot& spot, uint32_t unitCode, uint8_t unitNumber,
                                              const UnitLedReads& reads) {
    // The blink phase enters only here. States do not depend on it, so LitLedWords counts a
    // flashing LED as lit in both phases.
    return LedFillColor(GetSpotLedState(spot.index, spot.ledId, unitCode, unitNumber, reads), m_byBlinkPhase);
}

LedState CBitMapTmpDlg::GetDisplayLedState(int index, int ledId, uint32_t unitCode, const UnitLedReads& reads) {
    // The display rules count channel words.
    const uint8_t channelWordCount =
        reads.channelWords == nullptr ? 0 : static_cast<uint8_t>(reads.channelBytes / 2);
    // Pointer and count are passed as a matching pair: a null pointer gives count 0, and count 0
    // passes null. Ten bytes count as five words.
    return DataCnv().GetLedState(unitCode, ledId, static_cast<uint8_t>(index), reads.statusWord,
                                 channelWordCount == 0 ? nullptr : reads.channelWords, channelWordCount);
}

LedState CBitMapTmpDlg::GetSpotLedState(int index, int ledId, uint32_t unitCode, uint8_t unitNumber) {
    // Reads the unit's data anew for a single LED; a loop over spots should read once and use the
    // overload below.
    return GetSpotLedState(index, ledId, unitCode, unitNumber, ReadUnitLeds(unitCode, unitNumber));
}

LedState CBitMapTmpDlg::GetSpotLedState(int index, int ledId, uint32_t unitCode, uint8_t unitNumber,
                                        const UnitLedReads& reads) {
    if (unitCode < kFirstNonTerminalCode) return GetTerminalLedState(ledId, unitCode, reads);
    const LedState state = GetDisplayLedState(index, ledId, unitCode, reads);
    // Any other answer of the display rules is final; the family rules below fill in only where
    // those rules leave the LED open.
    if (state != kLedPageRule) return state;
    switch (FamilyOf(unitCode)) {
        case kFamilyDigital:
            return IsDigitalPointOn(index, unitCode, reads) ? kLedGreenLit : kLedOff;
        case kFamilyAnalog:
            return GetAnalogChannelLedState(index, unitNumber, reads);
        case kFamilyIolinkMaster:
            return GetIolinkPortLedState(index, ledId, unitNumber, reads);
        default:
            return state;
    }
}

LedState CBitMapTmpDlg::GetTerminalLedState(int ledId, uint32_t unitCode, const UnitLedReads& reads) {
    if (!reads.stationDiagnosis) return kLedOff;
    LedState state = GetDisplayLedState(0, ledId, unitCode, reads);
    if (ledId == kModuleLed) {
        // This goes by the order of the enum: with the failure bit set, a state numbered after
        // kLedAmberLit becomes steady amber, and one numbered before it stays.
        if (state > kLedAmberLit && (*reads.stationDiagnosis & kNetworkFailureBit) != 0) state = kLedAmberLit;
    } else if (ledId == kAccessLed && state == kLedPageRule) {
        // A forced unit takes precedence over the connection state, so the flashing green shows
        // only while nothing is forced.
        if (IsAnyUnitForced()) return kLedAmberLit;
        state = ConnectionState() == 1 ? kLedGreenSlowFlash : kLedGreenFastFlash;
    }
    return state;
}

bool CBitMapTmpDlg::IsDigitalPointOn(int index, uint32_t unitCode, uint8_t unitNumber) {
    return IsDigitalPointOn(index, unitCode, ReadUnitLeds(unitCode, unitNumber));
}

bool CBitMapTmpDlg::IsDigitalPointOn(int index, uint32_t unitCode, const UnitLedReads& reads) {
    if (FamilyOf(unitCode) != kFamilyDigital) return false;
    // The index counts the inputs first and then the outputs: with 16 inputs, index 18 is output
    // point 2.
    const bool input = index < reads.inputPoints;
    const int point = input ? index : index - reads.inputPoints;
    const DataBlock& process = input ? reads.inputs : reads.outputs;
    const DataBlock& force = input ? reads.inputForce : reads.outputForce;
    // Both blocks are required: without the force block it is unknown whether the process bit
    // applies, and the point counts as off.
    if (process.wLength == 0 || force.wLength == 0) return false;
    // The force block holds the points as one big-endian number per half: point p is bit p of it.
    const int half = std::min<int>(force.wOffset, force.wLength);
    // Bytes run from the last one back. In a 4-byte block with offset 2, half is 2 and point 10
    // falls in byte 0 of each half, mask 0x04.
    const int forceByte = half - 1 - point / 8;
    const uint8_t forceBit = static_cast<uint8_t>(1 << (point % 8));
    // The second half marks which points are forced and the first half holds their forced values.
    // An unmarked point takes its state from the process data, where bits are counted from the
    // high end instead.
    if ((ByteAt(force.pData + half, force.wLength - half, forceByte) & forceBit) != 0)
        return (ByteAt(force.pData, half, forceByte) & forceBit) != 0;
    return BitOf(process.pData, process.wLength, point / 8, point);
}

uint8_t CBitMapTmpDlg::ReadChannelSettingByte(uint8_t unitNumber, int settingNo, int channel) {
    // The buffer starts as zeros, so bytes that the read does not fill count as 0.
    uint8_t bytes[kSettingBytes] = {};
    uint16_t length = kSettingBytes;
    ReadMemMapItem(bytes, length, unitNumber, settingNo, true);
    // Channels are stored from the end: with 4 bytes, channel 0 is byte 3 and channel 1 is byte 2.
    // A channel beyond the length gives 0.
    return ByteAt(bytes, length, length - 1 - channel);
}

LedState CBitMapTmpDlg::GetAnalogChannelLedState(int index, uint8_t unitNumber, const UnitLedReads& reads) {
    const bool input = index < reads.inputPoints;
    const int channel = input ? index : index - reads.inputPoints;
    // The LED shows settings, not the analog value: a channel not enabled is dark, whatever its
    // LED setting. Inputs and outputs have separate enable settings, each numbered from channel 0,
    // so with 4 inputs index 5 is output channel 1.
    if (ReadChannelSettingByte(unitNumber, input ? kInputEnableSetting : kOutputEnableSetting, channel) == 0)
        return kLedOff;
    return ReadChannelSettingByte(unitNumber, kChannelLedSetting, channel) == 0 ? kLedGreenSlowFlash
                                                                                : kLedGreenLit;
}

uint16_t CBitMapTmpDlg::ReadPortMode(uint8_t unitNumber, int port) {
    MemMapItem item(kPortModeSetting, 0, 0, 0);
    // The item has to be looked up for this port before its bytes can be read. If that fails the
    // mode is 0, which lights no port mode LED.
    if (DataIF() == nullptr || !DataIF()->RetrieveMemMap(unitNumber, static_cast<uint8_t>(port), &item))
        return 0;
    uint8_t bytes[2] = {};
    uint16_t length = sizeof(bytes);
    ReadUnitSettingBytes(bytes, length, unitNumber, item, true);
    // The two bytes form a big-endian word, of which the low three bits are the mode: 0x12 0x34
    // gives 4.
    return static_cast<uint16_t>((ByteAt(bytes, length, 0) << 8 | ByteAt(bytes, length, 1)) & 7);
}

LedState CBitMapTmpDlg::GetIolinkPortLedState(int index, int ledId, uint8_t unitNumber,
                                              const UnitLedReads& reads) {
    const uint16_t mode = ReadPortMode(unitNumber, index);
    const DataBlock& inputs = reads.inputs;
    const DataBlock& outputs = reads.outputs;
    // Both blocks have to be there, even though a given mode looks at only one of them.
    if (inputs.wLength == 0 || outputs.wLength == 0) return kLedOff;
    const auto inputBit = [&](int offset) {
        // The offset picks a byte and the port a bit from the high end: port 2 with offset 3 is
        // byte 3, mask 0x20.
        return BitOf(inputs.pData, inputs.wLength, index / 8 + offset, index);
    };
    const auto outputBit = [&](int offset) {
        return BitOf(outputs.pData, outputs.wLength, index / 8 + offset, index);
    };
    // This LED does not depend on the port mode, so it is settled before the switch.
    if (ledId == kPortSignalLed) return inputBit(1) ? kLedAmberLit : kLedOff;
    // Mode 1 stays lit and flashes slowly while the port's bit at offset 3 is set. Modes 2 and 3
    // follow the input bit, 4 and 5 the output bit; 0, 6 and 7 are dark.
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
    // A code's place in the list is the unit number handed to HasForcedIo, and the search ends at
    // the first forced unit. Bytes left over after the last full code are ignored.
    for (int unit = 0; unit < length / 4; ++unit) {
        uint32_t code = 0;
        // Copied out because a byte array need not be aligned for a 32-bit read.
        std::memcpy(&code, words + 4 * unit, sizeof(code));
        if (HasForcedIo(static_cast<uint8_t>(unit), code)) return true;
    }
    return false;
}
