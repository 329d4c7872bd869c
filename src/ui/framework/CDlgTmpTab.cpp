/*
 * Drives a tab page from the hub behind m_pHub: window events and the refresh timer call the
 * virtual UpdateView, SetTexts and ResizeLists, and the helpers fetch what a page shows. A read
 * builds a DataBlock without memory, lets the hub fill it in, and takes a pData that is still null
 * as no data, which is also the outcome without a hub. Bytes are then cut to the caller's capacity
 * and copied, while SettingsMemory and GetUnitStatusWords hand on pointers. Settings take two
 * steps: RetrieveMemMap gives an item's offset and size, SettingsMemory the bytes they apply to.
 */
#include "ui/framework/CDlgTmpTab.h"

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "data/units/UnitIdWord.h"
#include "platform/ProgramFolder.h"
#include "ui/framework/CEventWindow.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/framework/runs/CDeferredCalls.h"
#include "ui/framework/runs/FileChooserIF.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/framework/WriteTexts.h"

namespace {

constexpr uint16_t kMaxBlockBytes = 3000;
constexpr uint16_t kForceProbeBytes = 512;
constexpr int kPortModeSetting = 59;
constexpr int kPortInputSizeSetting = 57;
constexpr int kPortOutputSizeSetting = 58;
constexpr int kChannelPageKind = 2;
// Room for 18 unit words of four bytes each.
constexpr int kUnitWordBytes = 72;
constexpr uint8_t kNoColumn = 255;
constexpr unsigned kExclamation = 0x30;
// A heading is read into a buffer of 128 characters with its terminator.
constexpr int kHeadingCharacters = 127;

bool AnyByteSet(const uint8_t* bytes, uint16_t length) {
    return std::any_of(bytes, bytes + length, [](uint8_t byte) { return byte != 0; });
}

}  // namespace

CDlgTmpTab::CDlgTmpTab(int templateId, CTmplDlg* parent) : CTmplDlg(templateId, parent) {}

// Passing this as the event receiver brings the widget's show, hide and resize events to this
// object until the window is detached.
QWidget* CDlgTmpTab::MakeWindow(QWidget* parentWindow) { return new CPageWindow(parentWindow, this); }

void CDlgTmpTab::NotifyState(int kind, int value) {
    // A state told before the window exists is dropped, not kept for later, so ConnectionState
    // keeps its earlier value.
    if (!HasWindow()) return;
    if (kind == 0)
        m_nConnectionState = value;
    else if (kind == 1)
        SetTexts();
}

void CDlgTmpTab::SetUnit(uint32_t unitIdWord, uint8_t unitNumber) {
    m_dwUnitIdWord = unitIdWord;
    m_byUnitNumber = unitNumber;
}

void CDlgTmpTab::DiscardEdits() {
    if (!HasWindow()) return;
    for (CListCtrl_Base* list : Window()->findChildren<CListCtrl_Base*>()) list->DiscardEditors();
}

// The writes are taken as the box opens: one made after the link ended and before the box of
// its end opened belongs in that box. The page shows the station's values at once, whichever box
// tells.
void CDlgTmpTab::TellUnsentWrites() {
    if (m_pHub == nullptr || !HasWindow() || !m_pHub->HasUnsentWrites()) return;
    UpdateView();
    CDeferredCalls::Post(Window(), [this] {
        const std::vector<RefusedWrite> unsent = m_pHub->TakeUnsentWrites();
        if (!unsent.empty()) ShowMsgBox(WriteTexts::Unsent(unsent).join(QLatin1Char('\n')), kExclamation);
    });
}

void CDlgTmpTab::OnShowWindow(bool shown) {
    if (!shown) {
        KillTimer(kRefreshTimer);
        return;
    }
    // SetDataIF only stores the pointer, so the hub must be set before the page is shown; a hub
    // set later starts no timer until the next show.
    if (m_pHub == nullptr) return;
    UpdateView();
    SetTexts();
    KillTimer(kRefreshTimer);
    SetTimer(kRefreshTimer);
}

void CDlgTmpTab::OnTimer(int id) {
    if (id == kRefreshTimer) UpdateView();
}

void CDlgTmpTab::OnSize(int width, int height) {
    // The controls are placed first because a ResizeLists override that measures its lists must
    // find them at their new size.
    m_geometry.Apply(QSize(width, height));
    ResizeLists();
}

// The block holds the force values from byte 0 and the masks from wOffset to wLength. With wOffset
// 8 and wLength 16, values are bytes 0 to 7 and masks bytes 8 to 15.
DataBlock CDlgTmpTab::UnitForceBlock(uint8_t unit, bool deviceCopy, bool inputs) {
    DataBlock block(nullptr, kMaxBlockBytes, inputs ? kUnitInputForce : kUnitOutputForce, DataBlock::kModePlain, 0,
                    deviceCopy ? DataBlock::kSelectorDevice : DataBlock::kSelectorEdit);
    if (m_pHub != nullptr) m_pHub->GetUnitData(unit, &block);
    // Callers subtract wOffset from wLength in unsigned 16-bit results; zeroing both here makes
    // that difference 0 instead of a wrapped, huge count.
    if (block.pData == nullptr || block.wLength <= block.wOffset) block.wLength = block.wOffset = 0;
    return block;
}

void CDlgTmpTab::ReadUnitForceBlock(uint8_t* values, uint8_t* masks, uint16_t& length, uint8_t unit,
                                    bool deviceCopy, bool inputs) {
    const DataBlock block = UnitForceBlock(unit, deviceCopy, inputs);
    // The mask part's length sets the count for both copies, so values and masks stay paired byte
    // for byte. Whatever lies in the buffers beyond the count is left as it was.
    const uint16_t count = std::min<uint16_t>(length, block.wLength - block.wOffset);
    if (count > 0) {
        std::memcpy(values, block.pData, count);
        std::memcpy(masks, block.pData + block.wOffset, count);
    }
    length = count;
}

// Packs the device copies of all listed units one behind the other, in unit order, with inputs and
// outputs counted apart. If units 0 and 1 supply 2 and 4 input bytes, unit 1 starts at byte 2 and
// inputLength ends as 6. A unit without a block takes no room, so a position cannot be turned into
// a unit number without the lengths.
void CDlgTmpTab::CollectForceData(uint8_t* inputValues, uint8_t* inputMasks, uint16_t& inputLength,
                                  uint8_t* outputValues, uint8_t* outputMasks, uint16_t& outputLength) {
    // The full capacities are cleared while the lengths still hold them; at the end they are
    // overwritten with the bytes used.
    std::memset(inputValues, 0, inputLength);
    std::memset(inputMasks, 0, inputLength);
    std::memset(outputValues, 0, outputLength);
    std::memset(outputMasks, 0, outputLength);
    uint8_t words[kMaxBlockBytes] = {};
    int wordBytes = sizeof(words);
    ReadUnitIdList(words, wordBytes);
    uint16_t inputUsed = 0;
    uint16_t outputUsed = 0;
    // Each unit word takes four bytes, and its position in the list is the unit number.
    for (int unit = 0; unit < wordBytes / 4; ++unit) {
        // The part goes in as the room left and comes back as the bytes copied. Once a buffer is
        // full the part is 0 and later units add nothing.
        uint16_t inputPart = inputLength - inputUsed;
        ReadUnitForceBlock(inputValues + inputUsed, inputMasks + inputUsed, inputPart, static_cast<uint8_t>(unit),
                           true, true);
        inputUsed += inputPart;
        uint16_t outputPart = outputLength - outputUsed;
        ReadUnitForceBlock(outputValues + outputUsed, outputMasks + outputUsed, outputPart,
                           static_cast<uint8_t>(unit), true, false);
        outputUsed += outputPart;
    }
    inputLength = inputUsed;
    outputLength = outputUsed;
}

bool CDlgTmpTab::HasForcedIo(uint8_t unit, uint32_t unitIdWord) {
    // Bits 8 to 15 being nonzero means inputs, the low byte outputs. A word ending in 0x0800
    // therefore has only its input block fetched.
    const bool hasInputs = ((unitIdWord >> 8) & 0xFF) != 0;
    const bool hasOutputs = (unitIdWord & 0xFF) != 0;
    for (const bool inputs : {true, false}) {
        if (inputs ? !hasInputs : !hasOutputs) continue;
        // Tested where the masks lie, uncopied: the unit strip asks it of every unit at every refresh.
        const DataBlock block = UnitForceBlock(unit, true, inputs);
        // Only the first 512 mask bytes are examined, and the values play no part: a point forced
        // to 0 still counts as forced through its mask.
        const uint16_t count = std::min<uint16_t>(kForceProbeBytes, block.wLength - block.wOffset);
        if (count > 0 && AnyByteSet(block.pData + block.wOffset, count)) return true;
    }
    return false;
}

void CDlgTmpTab::ReadProcessImage(uint8_t* buffer, uint16_t& length, bool input) {
    DataBlock block(nullptr, std::min(length, kMaxBlockBytes), input ? kStationInputImage : kStationOutputImage,
                    DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    if (m_pHub != nullptr) m_pHub->GetStationData(&block);
    // The hub may report more bytes than were asked for, so its length is cut again to the
    // caller's buffer before copying.
    const uint16_t count = block.pData == nullptr ? 0 : std::min({block.wLength, length, kMaxBlockBytes});
    if (count > 0) std::memcpy(buffer, block.pData, count);
    length = count;
}

void CDlgTmpTab::ReadUnitIdList(uint8_t* buffer, int& length) {
    // Clamped before narrowing to 16 bits: a negative length becomes 0 and 70000 becomes 3000,
    // where a bare cast would give 4464.
    const uint16_t asked = static_cast<uint16_t>(std::clamp(length, 0, static_cast<int>(kMaxBlockBytes)));
    DataBlock block(nullptr, asked, kStationUnitWords, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    if (m_pHub != nullptr) m_pHub->GetStationData(&block);
    const uint16_t count = block.pData == nullptr ? 0 : std::min(block.wLength, asked);
    if (count > 0) std::memcpy(buffer, block.pData, count);
    length = count;
}

// The returned pointer is not a copy and is not the caller's to free. The length is written in
// either case, 0 when there is no memory.
const uint8_t* CDlgTmpTab::SettingsMemory(uint8_t unit, bool deviceCopy, uint16_t* length) {
    DataBlock block(nullptr, 256, kUnitSettings, DataBlock::kModePlain, 0,
                    deviceCopy ? DataBlock::kSelectorDevice : DataBlock::kSelectorEdit);
    if (m_pHub != nullptr) m_pHub->GetUnitData(unit, &block);
    *length = block.pData == nullptr ? 0 : block.wLength;
    return block.pData;
}

void CDlgTmpTab::ReadUnitSettingBytes(uint8_t* buffer, uint16_t& length, uint8_t unit, MemMapItem item,
                                      bool deviceCopy) {
    uint16_t memoryLength = 0;
    const uint8_t* memory = SettingsMemory(unit, deviceCopy, &memoryLength);
    // An offset at or past the end is refused first, since the subtraction below relies on a
    // positive remainder.
    if (memory == nullptr || item.wByteOffset >= memoryLength) {
        length = 0;
        return;
    }
    // An item reaching past the end is shortened: at offset 250 with size 8 in a memory of 256
    // bytes, at most 6 bytes are copied.
    const uint16_t count = std::min({item.wByteSize, length, static_cast<uint16_t>(memoryLength - item.wByteOffset)});
    std::memcpy(buffer, memory + item.wByteOffset, count);
    length = count;
}

void CDlgTmpTab::ReadMemMapItem(uint8_t* buffer, uint16_t& length, uint8_t unit, int settingNo, bool deviceCopy) {
    MemMapItem item(settingNo, 0, 0, 0);
    if (m_pHub != nullptr) m_pHub->RetrieveMemMap(unit, &item);
    ReadUnitSettingBytes(buffer, length, unit, item, deviceCopy);
}

void CDlgTmpTab::GetUnitStatusWords(uint8_t unit, uint16_t* unitWord, const uint16_t** channelWords,
                                    uint8_t* byteLength) {
    if (m_pHub == nullptr) return;
    DataBlock word(nullptr, 2, kUnitDiagnosis, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    m_pHub->GetUnitData(unit, &word);
    // The unit word is copied out, whereas the channel words are handed over as a pointer to the
    // hub's data.
    if (word.pData != nullptr && unitWord != nullptr) std::memcpy(unitWord, word.pData, sizeof(uint16_t));
    DataBlock channels(nullptr, 0, kUnitDiagnosis, DataBlock::kModePerChannel, 0, DataBlock::kSelectorPointer);
    m_pHub->GetUnitData(unit, &channels);
    if (channels.pData == nullptr) return;
    if (channelWords != nullptr) *channelWords = reinterpret_cast<const uint16_t*>(channels.pData);
    // The hub counts the channel words; the pages want bytes.
    const unsigned bytes = channels.wLength * 2u;
    // 127 channel words give 254 bytes; 128 would give 256, which a uint8_t would turn into 0, so
    // the caller's value stays instead.
    if (byteLength != nullptr && bytes <= 255) *byteLength = static_cast<uint8_t>(bytes);
}

// Needs a hub: GetPortModeAndSizes calls it only after SettingsMemory has returned memory, which
// takes one. A setting that is not found or does not fit whole reads as 0.
uint16_t CDlgTmpTab::ReadPortWord(uint8_t port, int settingNo, const uint8_t* memory, uint16_t length) {
    MemMapItem item(settingNo, 0, 0, 0);
    if (!m_pHub->RetrieveMemMap(m_byUnitNumber, port, &item)) return 0;
    if (item.wByteOffset + 2u > length) return 0;
    // The high byte comes first in the settings memory: 0x01 followed by 0x20 gives 0x0120, or
    // 288.
    return static_cast<uint16_t>(memory[item.wByteOffset] << 8 | memory[item.wByteOffset + 1]);
}

uint16_t CDlgTmpTab::GetPortModeAndSizes(uint8_t port, uint16_t& inputSize, uint16_t& outputSize) {
    inputSize = 0;
    outputSize = 0;
    uint16_t length = 0;
    const uint8_t* memory = SettingsMemory(m_byUnitNumber, true, &length);
    if (memory == nullptr) return 0;
    // Only the low three bits are the mode, so 0x0009 is mode 1. A mode of 0 can also mean that
    // the setting could not be read.
    const uint16_t mode = ReadPortWord(port, kPortModeSetting, memory, length) & 7;
    if (mode == 1) {
        inputSize = ReadPortWord(port, kPortInputSizeSetting, memory, length);
        outputSize = ReadPortWord(port, kPortOutputSizeSetting, memory, length);
    }
    return mode;
}

// The value is an index among the port mode choices alone, in list order: value 2 names the third
// of them, however many choices of other settings lie between.
QString CDlgTmpTab::GetItemValueName(uint16_t value, uint8_t /*port*/) const {
    std::vector<SettingChoiceItem> choices;
    std::vector<SettingRange> ranges;
    DataCnv().GetSettingChoices(m_dwUnitIdWord, choices, ranges);
    uint16_t position = 0;
    for (const SettingChoiceItem& choice : choices) {
        if (choice.settingNo != kPortModeSetting) continue;
        if (position++ == value) return choice.text;
    }
    return QString();
}

// Compares the copies as a whole first, then only the settings listed for the page kind. Answers
// true when either copy or the unit's word is missing, so false means a difference was really
// found.
bool CDlgTmpTab::IsSettingsUnchanged(int pageKind, uint8_t unit) {
    uint16_t editLength = 0;
    uint16_t deviceLength = 0;
    const uint8_t* edit = SettingsMemory(unit, false, &editLength);
    const uint8_t* device = SettingsMemory(unit, true, &deviceLength);
    if (edit == nullptr || device == nullptr) return true;
    // Bytes that only the longer copy has are not compared.
    const uint16_t length = std::min(editLength, deviceLength);
    // Nearly always the copies agree byte for byte; only when they differ does it matter
    // whether a setting shown on the page covers the difference.
    if (std::memcmp(edit, device, length) == 0) return true;
    uint8_t words[kUnitWordBytes] = {};
    int wordBytes = sizeof(words);
    ReadUnitIdList(words, wordBytes);
    // The unit's whole word must have been read: unit 2 needs 12 bytes.
    if ((unit + 1) * 4 > wordBytes) return true;
    uint32_t code = 0;
    std::memcpy(&code, words + unit * 4, sizeof(code));
    std::vector<SettingItem> items;
    DataCnv().GetSettingItems(code, items, pageKind);
    // Per-channel settings are compared channel by channel, each at its element's place.
    const int channels = pageKind == kChannelPageKind ? GetChannelCount(::UnitIdWord(code)) : 1;
    for (const SettingItem& setting : items) {
        for (int channel = 0; channel < channels; ++channel) {
            MemMapItem item(setting.settingNo, 0, 0, 0);
            const bool found = pageKind == kChannelPageKind
                                   ? m_pHub->RetrieveMemMap(unit, static_cast<uint8_t>(channel), &item)
                                   : m_pHub->RetrieveMemMap(unit, &item);
            // A setting the hub cannot place, or one beyond the compared bytes, is passed over and
            // does not count as a difference.
            if (!found || item.wByteOffset >= length) continue;
            const uint16_t size = std::min<uint16_t>(item.wByteSize, length - item.wByteOffset);
            if (std::memcmp(edit + item.wByteOffset, device + item.wByteOffset, size) != 0) return false;
        }
    }
    return true;
}

void CDlgTmpTab::DrawBitmapStretched(QPainter& painter, const QRect& rect, int pictureId) {
    const QImage picture = CPictureProvider::Instance().Picture(pictureId);
    if (picture.isNull() || picture.height() == 0) return;
    // Multiplying before dividing keeps the proportion in whole numbers, and long long keeps the
    // product from overflowing. A 200 by 100 picture in a rectangle 50 high becomes 100 wide.
    const int width = static_cast<int>(static_cast<long long>(picture.width()) * rect.height() / picture.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setBrushOrigin(0, 0);
    painter.drawImage(QRect(rect.topLeft(), QSize(width, rect.height())), picture);
    painter.restore();
}

bool CDlgTmpTab::ChooseOpenFile(char* buffer, size_t capacity, const QString& filter,
                                const QString& defaultExtension) {
    const QString chosen = FileChooserIF::Current().ChooseOpenFile(Window(), filter, defaultExtension);
    if (chosen.isNull()) return false;
    const QByteArray path = chosen.toUtf8();
    // Capacity is counted in UTF-8 bytes plus the terminator, so a path with non-ASCII characters
    // needs more room than its character count.
    if (buffer == nullptr || static_cast<size_t>(path.size()) + 1 > capacity) return false;
    std::memcpy(buffer, path.constData(), static_cast<size_t>(path.size()) + 1);
    return true;
}

QString CDlgTmpTab::ChooseSaveFile(const QString& defaultPath, const QString& filter,
                                   const QString& defaultExtension) {
    const QString chosen =
        FileChooserIF::Current().ChooseSaveFile(Window(), defaultPath, filter, defaultExtension, true);
    if (chosen.size() > kMaxPathCharacters) return QString();
    return chosen;
}

QString CDlgTmpTab::GetProgramFolder() { return QString::fromStdString(platform::ProgramFolder()); }

uint8_t CDlgTmpTab::FindColumnByHeaderText(const QString& text, const CListCtrl_Base* list) {
    // Only a null text is turned away; an empty one that is not null can match a column with an
    // empty heading.
    if (text.isNull() || list == nullptr) return kNoColumn;
    // Stops at column 254, because index 255 could not be told from kNoColumn.
    const int columns = std::min(list->GetColumnCount(), static_cast<int>(kNoColumn));
    for (int column = 0; column < columns; ++column) {
        if (list->GetColumnHeading(column).left(kHeadingCharacters) == text) return static_cast<uint8_t>(column);
    }
    return kNoColumn;
}
