/*
 * Turns each unit's input and output data into rows of up to two parts for a single list.
 * UpdateView rebuilds all rows, then sets the error marks and the stale state. BuildRows gives
 * most units one row but hands IO-Link masters to AddIolinkRows, which adds status rows and then
 * rows per port. The rows go through StoreRow, which shares the counter m_wRowCount with the final
 * trimming of the list. BuildRows also keeps the unit words it worked from in m_builtFrom, so that
 * RowsMatchStation can later tell whether the rows still fit the station.
 */
#include "ui/pages/CTabIOMntr.h"

#include <algorithm>
#include <cstring>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "data/units/UnitIdWord.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/reader/LabelForReader.h"
#include "ui/framework/ListColumnDef.h"
#include "ui/pages/CIOList.h"
#include "ui/pages/CPageLayout.h"
#include "ui/pages/ReadUnitAnalogChannels.h"
#include "ui/units/UnitTextRef.h"

namespace {

constexpr unsigned kDisplayFormatText = 1443;
// Room for 18 unit words of 4 bytes each.
constexpr int kUnitWordBytes = 72;
constexpr uint16_t kForceBlockBytes = 3000;
constexpr uint16_t kSettingsBytes = 256;
constexpr int kByteOrderSetting = 33;
constexpr int kPortInputSizeSetting = 57;
constexpr int kPortOutputSizeSetting = 58;
constexpr int kPortModeSetting = 59;
constexpr uint16_t kWaitingRestartBit = 0x100;
constexpr int kInputStatusBytes = 6;
constexpr int kOutputStatusBytes = 2;
// The most bytes the first part of a port's row takes; the rest goes to the second part.
constexpr int kPortPartBytes = 16;
constexpr int kInputSide = 0;

// The big-endian word at the item's byte offset of the settings; 0 outside them.
uint16_t SettingsWord(const uint8_t* settings, uint16_t length, const MemMapItem& item) {
    // Both bytes must lie inside the settings: with a length of 256 the last readable offset is
    // 254.
    if (settings == nullptr || item.wByteOffset + 2u > length) return 0;
    return static_cast<uint16_t>(settings[item.wByteOffset] << 8 | settings[item.wByteOffset + 1]);
}

}  // namespace

CTabIOMntr::CTabIOMntr(CTmplDlg* parent) : CDlgTmpTab(kTemplateId, parent) {}

CIOList* CTabIOMntr::List() const { return dynamic_cast<CIOList*>(GetDlgItem(kListId)); }
CCloseUpComboBox* CTabIOMntr::ModeBox() const { return dynamic_cast<CCloseUpComboBox*>(GetDlgItem(kModeBoxId)); }

bool CTabIOMntr::OnInitDialog() {
    CDlgTmpTab::OnInitDialog();
    CPageLayout layout(*this, 362, 233);
    auto* list = new CIOList(Window());
    layout.Place(kListId, list, 8, 8, 346, 201);
    auto* box = layout.Add<CCloseUpComboBox>(kModeBoxId, 8, 213, 48, 14);
    AnchorControl(kListId, Anchor::kGrow);
    AnchorControl(kModeBoxId, Anchor::kBottom);
    list->InitStyle();
    SetupColumns(true);
    list->SetRowHeight(kRowHeight);
    // Lets the list ask whether its rows still belong to the connected units, as these can change
    // between two updates.
    list->SetRowsValidCheck([this] { return RowsMatchStation(); });
    // The order must follow CIOList's modes from kModeBin to kModeDec, since the box index is
    // passed on as the mode.
    box->addItems({QStringLiteral("BIN"), QStringLiteral("HEX"), QStringLiteral("DEC")});
    box->setCurrentIndex(0);
    QObject::connect(box, &CCloseUpComboBox::closedUp, [this] { OnDisplayModeCloseUp(); });
    return true;
}

// Both branches use the same table, so titles set again on a text change stay in line with the
// columns created; the 5 must follow the table's length.
void CTabIOMntr::SetupColumns(bool create) {
    const ListColumnDef columns[] = {
        {0.05, QStringLiteral("NO.")}, {0.135, UnitTextRef::Text(118)}, {0.235, UnitTextRef::Text(231)},
        {0.05, QStringLiteral("IO")},  {0.5, UnitTextRef::Text(243)},
    };
    if (create) {
        List()->SetupColumns(columns, 5);
    } else {
        List()->SetColumnTitles(columns);
    }
}

void CTabIOMntr::SetTexts() {
    if (!HasWindow()) return;
    SetupColumns(false);
    LabelForReaderFromId(kDisplayFormatText, ModeBox());
}

// The null test matters because GetDlgItem may give null too, and a null control would then count
// as the box.
bool CTabIOMntr::IsOwnControl(QWidget* control) { return control != nullptr && control == GetDlgItem(kModeBoxId); }

void CTabIOMntr::ResizeLists() {
    CIOList* list = List();
    if (list != nullptr && list->GetColumnCount() > 0) list->FitColumnWidths();
}

void CTabIOMntr::OnDisplayModeCloseUp() {
    const int index = ModeBox()->currentIndex();
    // An empty selection has index -1 and is dropped by the range check.
    if (index >= CIOList::kModeBin && index <= CIOList::kModeDec) List()->SetDisplayMode(index);
}

void CTabIOMntr::UpdateView() {
    if (!HasWindow() || DataIF() == nullptr) return;
    BuildRows();
    RefreshErrorMarks();
    List()->SetValuesOld(DataIF()->GetStaleSince(FreshDataKind::ProcessData).has_value());
}

void CTabIOMntr::RefreshErrorMarks() { List()->SetErrorList(DataIF()->GetErrorList()); }

// Compares the present unit words with those BuildRows used. The same clamp as there makes the
// counts comparable: a count of 20 with 72 bytes read gives 18 on both sides.
bool CTabIOMntr::RowsMatchStation() {
    if (DataIF() == nullptr) return false;
    const int count = DataIF()->GetUnitCount();
    uint8_t words[kUnitWordBytes] = {};
    int length = sizeof(words);
    ReadUnitIdList(words, length);
    const size_t units = static_cast<size_t>(std::clamp(count, 0, length / 4));
    if (units != m_builtFrom.size()) return false;
    // With no units there is nothing to compare, and the empty vector's data() may be null, which
    // memcmp must not be given.
    return units == 0 || std::memcmp(words, m_builtFrom.data(), units * 4) == 0;
}

// Pairs a side's data with its force block, which is split in two at the wOffset found after the
// read.
IoSideSource CTabIOMntr::ReadSide(uint8_t unit, bool input) {
    DataBlock data(nullptr, 0, input ? kUnitInputData : kUnitOutputData, DataBlock::kModePlain, 0,
                   DataBlock::kSelectorPointer);
    DataIF()->GetUnitData(unit, &data);
    DataBlock force(nullptr, kForceBlockBytes, input ? kUnitInputForce : kUnitOutputForce, DataBlock::kModePlain, 0,
                    DataBlock::kSelectorDevice);
    DataIF()->GetUnitData(unit, &force);
    const bool hasForce = force.pData != nullptr && force.wLength >= force.wOffset;
    // Uses only as many bytes as both halves have: offset 100 with length 200 gives 100, with
    // length 150 only 50. A block shorter than its offset counts as no force at all.
    const int half = hasForce ? std::min<int>(force.wOffset, force.wLength - force.wOffset) : 0;
    return IoSideSource(data.pData, data.pData == nullptr ? 0 : data.wLength, hasForce ? force.pData : nullptr,
                        hasForce ? force.pData + force.wOffset : nullptr, half);
}

void CTabIOMntr::StoreRow(const IoListRow& row) {
    // m_wRowCount is the next free row; it must be 0 before the first row of a rebuild.
    List()->SetRow(row, m_wRowCount);
    ++m_wRowCount;
}

void CTabIOMntr::BuildRows() {
    CIOList* list = List();
    const int count = DataIF()->GetUnitCount();
    uint8_t words[kUnitWordBytes] = {};
    int length = sizeof(words);
    ReadUnitIdList(words, length);
    const int units = std::clamp(count, 0, length / 4);
    m_wRowCount = 0;
    m_channels.clear();
    // Taken before any row is built, so the rows and the later comparison rest on the same words.
    m_builtFrom.assign(static_cast<size_t>(units), 0);
    if (units > 0) std::memcpy(m_builtFrom.data(), words, static_cast<size_t>(units) * 4);
    uint8_t byteOrder = 0;
    for (int i = 0; i < units; ++i) {
        const uint8_t unit = static_cast<uint8_t>(i);
        const uint32_t code = m_builtFrom[static_cast<size_t>(i)];
        const uint8_t family = ::UnitIdWord(code).Family();
        IoListRow row;
        row.dwUnitId = code;
        row.byUnitNumber = unit;
        // Input goes to part 0 and output to part 1, but when the input part is unused the output
        // takes part 0 instead, so a unit with outputs only does not begin with a gap.
        int part = 0;
        bool storeOwn = true;
        bool complete = false;
        for (int side = 0; side < 2; ++side) {
            const IoSideSource source = ReadSide(unit, side == kInputSide);
            row.parts[part] =
                source.Part(0, source.DataLength(), side == kInputSide ? kIoPartInputData : kIoPartOutputData);
            if (family == UnitIdWord::kFamilyIolinkMaster) {
                // Once AddIolinkRows returns false the unit is finished and its output side adds
                // no rows.
                if (!complete) complete = !AddIolinkRows(row, unit, side, source);
                row.parts[0].wByteCount = 0;
                // The master's rows are already stored, so the common row after the loop must not
                // be added as well.
                storeOwn = false;
            }
            if (row.parts[part].IsUsed() && part == 0) part = 1;
        }
        if (!row.parts[0].IsUsed()) row.parts[0].nKind = kIoPartEmpty;
        if (storeOwn) StoreRow(row);
        if (family == UnitIdWord::kFamilyAnalog) {
            const std::vector<AnalogChannelInfo> channels = ReadUnitAnalogChannels(*this, unit, code);
            // Channels are gathered over all analog units in station order and handed to the list
            // together after the loop.
            m_channels.insert(m_channels.end(), channels.begin(), channels.end());
        }
        // With more than one terminal unit the last one decides.
        if (family == UnitIdWord::kFamilyTerminal) byteOrder = ReadByteOrder(unit);
    }
    // Removes rows left from an earlier, longer build.
    list->ClearRowsFrom(m_wRowCount);
    // The flag is the reverse of the setting: 0 gives 1 and any other value gives 0. A station
    // without a terminal unit, or a failed read, therefore gives 1.
    list->SetAnalogChannels(m_channels, byteOrder == 0 ? 1 : 0);
    list->SetItemCountTo(std::min<int>(m_wRowCount, CIOList::kMaxRows));
}

// Returns false when the unit needs no further side: it waits for a restart, or its data is too
// short for the status bytes. One row is stored in either case, so the unit still appears in the
// list.
bool CTabIOMntr::AddIolinkRows(IoListRow& row, uint8_t unit, int side, const IoSideSource& source) {
    if (IsWaitingRestart(unit)) {
        // Saved before the part is reset, so the waiting row keeps the byte count BuildRows found.
        const uint16_t bytes = row.parts[0].wByteCount;
        row.parts[0] = IoListPart();
        row.parts[0].wByteCount = bytes;
        row.parts[0].nKind = kIoPartWaitingRestart;
        row.parts[1] = IoListPart();
        StoreRow(row);
        return false;
    }
    const int statusBytes = AddPortStatusRows(row, side, source);
    if (statusBytes == 0) return false;
    AddPortDataRows(row, unit, row.dwUnitId, side, statusBytes, source);
    return true;
}

bool CTabIOMntr::IsWaitingRestart(uint8_t unit) {
    uint16_t word = 0;
    GetUnitStatusWords(unit, &word, nullptr, nullptr);
    return (word & kWaitingRestartBit) != 0;
}

// Puts two status bytes in a row, so 6 input bytes make three rows and 2 output bytes make one.
// Returns the bytes used, which is where the port data starts, or 0 when the side is too short.
int CTabIOMntr::AddPortStatusRows(IoListRow& row, int side, const IoSideSource& source) {
    const int count = side == kInputSide ? kInputStatusBytes : kOutputStatusBytes;
    const int32_t firstKind = side == kInputSide ? kIoPartDi1 : kIoPartDoMode;
    // Status rows belong to no port.
    row.byPortPlusOne = 0;
    if (source.DataLength() < count) {
        row.parts[0] = IoListPart();
        row.parts[0].nKind = kIoPartEmpty;
        StoreRow(row);
        return 0;
    }
    for (int b = 0; b < count; ++b) {
        // The part kinds must be numbered in sequence from firstKind; input byte 3 becomes the
        // second part of the second row with kind kIoPartDi1 + 3.
        row.parts[b % 2] = source.Part(b, 1, firstKind + b);
        if (b % 2 == 1) StoreRow(row);
    }
    return count;
}

// Port data follows the status bytes without gaps, so each port's offset depends on the sizes of
// all ports before it. Input sizes 4, 0 and 2 after 6 status bytes give offsets 6, 10 and 10.
bool CTabIOMntr::AddPortDataRows(IoListRow& row, uint8_t unit, uint32_t code, int side, int statusBytes,
                                 const IoSideSource& source) {
    DataBlock block(nullptr, kSettingsBytes, kUnitSettings, DataBlock::kModePlain, 0, DataBlock::kSelectorDevice);
    DataIF()->GetUnitData(unit, &block);
    uint8_t settings[kSettingsBytes] = {};
    // Never more than the local buffer holds, and 0 when no settings came, which makes every
    // SettingsWord 0 and so every port size 0.
    const uint16_t settingsLength = block.pData == nullptr ? 0 : std::min(block.wLength, kSettingsBytes);
    if (settingsLength > 0) std::memcpy(settings, block.pData, settingsLength);
    const int sizeSetting = side == kInputSide ? kPortInputSizeSetting : kPortOutputSizeSetting;
    const int32_t kind = side == kInputSide ? kIoPartInputData : kIoPartOutputData;
    const int limit = source.DataLength();
    int offset = statusBytes;
    const int ports = GetChannelCount(::UnitIdWord(code));
    for (int port = 0; port < ports; ++port) {
        MemMapItem sizeItem(sizeSetting, 0, 0, 0);
        MemMapItem modeItem(kPortModeSetting, 0, 0, 0);
        const bool sizeFound = DataIF()->RetrieveMemMap(unit, static_cast<uint8_t>(port), &sizeItem);
        const bool modeFound = DataIF()->RetrieveMemMap(unit, static_cast<uint8_t>(port), &modeItem);
        const uint16_t mode = modeFound ? SettingsWord(settings, settingsLength, modeItem) & 7 : 0;
        // Only a port whose low three mode bits equal 1 has data here; any other mode, or a size
        // item not found, counts as 0 bytes.
        const int size = mode == 1 && sizeFound ? SettingsWord(settings, settingsLength, sizeItem) : 0;
        if (size > kPortPartBytes) {
            // A port of 20 bytes gives parts of 16 and 4.
            row.parts[0] = source.Part(offset, kPortPartBytes, kind);
            row.parts[1] = source.Part(offset + kPortPartBytes, size - kPortPartBytes, kind);
        } else {
            row.parts[0] = source.Part(offset, size, kind);
            row.parts[1] = IoListPart();
            row.parts[1].nKind = kIoPartEmpty;
        }
        row.byPortPlusOne = static_cast<uint8_t>(port + 1);
        if (size != 0) {
            // Stops at the first port that reaches past the side's data, since the offsets of
            // later ports build on it; rows already stored stay.
            if (offset + size > limit) return false;
            StoreRow(row);
        }
        offset += size;
    }
    return true;
}

uint8_t CTabIOMntr::ReadByteOrder(uint8_t unit) {
    uint8_t byte = 0;
    uint16_t length = 1;
    ReadMemMapItem(&byte, length, unit, kByteOrderSetting, true);
    // Anything but exactly one byte read counts as 0.
    return length == 1 ? byte : 0;
}
