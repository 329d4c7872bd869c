/*
 * Shows a unit table above two process images and reads everything afresh from the data interface
 * on each update. UpdateView fills the images first and then the table, whose rows walk running
 * byte offsets through the collected force masks. A row click goes the other way: it takes the
 * unit's offset from the data interface and its size back out of the table's text, so the table's
 * column layout is part of the click logic. This class has no fields of its own; what is on
 * display is held by the list controls.
 */
#include "ui/pages/CTabIOMem.h"

#include <QLabel>
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "data/units/UnitIdWord.h"
#include "ui/framework/ParseNumberText.h"
#include "ui/framework/reader/SetAccessibleNameFromId.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/pages/CProcessImageList.h"
#include "ui/pages/CManifoldListCtl.h"
#include "ui/pages/CPageLayout.h"
#include "ui/units/UnitCatalogue.h"
#include "ui/units/UnitTextRef.h"

namespace {

// Room for 18 unit words of 4 bytes each.
constexpr int kUnitWordBytes = 72;
constexpr unsigned kInputMemoryText = 1444;
constexpr unsigned kOutputMemoryText = 1445;
constexpr int kImageRows = 32;
// Must match the columns UpdateUnitList writes the byte counts to, because UnitRange parses those
// cells.
constexpr int kInputSizeColumn = 3;
constexpr int kOutputSizeColumn = 4;
// Keeps the upper 16 bits, so 0x12345678 becomes 0x12340000; the catalogue and the title are
// looked up with the low half cleared.
constexpr uint32_t kTypeCodeMask = 0xFFFF0000u;
const QColor kInputTitle(156, 167, 226);
const QColor kOutputTitle(239, 193, 196);

// A count of 0 gives false, which UpdateUnitList relies on for units without bytes on a side.
bool AnySet(const uint8_t* bytes, int count) {
    return std::any_of(bytes, bytes + count, [](uint8_t byte) { return byte != 0; });
}

}  // namespace

CTabIOMem::CTabIOMem(CTmplDlg* parent) : CDlgTmpTab(kTemplateId, parent) {}

// Null when the control does not exist yet or has another type; callers other than ResizeLists do
// not test for it, so they must run after OnInitDialog.
CManifoldListCtl* CTabIOMem::UnitList() const { return dynamic_cast<CManifoldListCtl*>(GetDlgItem(kUnitListId)); }
CProcessImageList* CTabIOMem::ImageList(bool input) const {
    return dynamic_cast<CProcessImageList*>(GetDlgItem(input ? kInputListId : kOutputListId));
}
QLabel* CTabIOMem::CountLabel(bool input) const {
    return dynamic_cast<QLabel*>(GetDlgItem(input ? kInputCountId : kOutputCountId));
}

bool CTabIOMem::OnInitDialog() {
    CDlgTmpTab::OnInitDialog();
    CPageLayout layout(*this, 362, 233);
    auto* units = new CManifoldListCtl(Window());
    layout.Place(kUnitListId, units, 8, 8, 346, 77);
    layout.Add<QLabel>(kInputLabelId, 8, 92, 48, 15);
    layout.Add<QLabel>(kInputCountId, 58, 92, 64, 15);
    layout.Add<QLabel>(kOutputLabelId, 187, 92, 48, 15);
    layout.Add<QLabel>(kOutputCountId, 238, 92, 64, 15);
    // The images share the 362 wide layout evenly: the left one spans 8 to 175, the right one 187
    // to 354, which leaves a margin of 8 on both sides.
    for (const bool input : {true, false}) {
        auto* image = new CProcessImageList(Window());
        layout.Place(input ? kInputListId : kOutputListId, image, input ? 8 : 187, 109, 167, 116);
        image->SetRowCount(kImageRows);
        image->InitLayout(0, input ? QStringLiteral("IN") : QStringLiteral("OUT"));
        image->SetReadOnly(true);
        image->SetCellBkColor(input ? kInputTitle : kOutputTitle);
    }
    AnchorControl(kUnitListId, Anchor::kGrowWidth);
    for (const int id : {kOutputLabelId, kOutputCountId}) AnchorControl(id, {50, 0, 0, 0});
    AnchorControl(kInputListId, {0, 0, 50, 100});
    AnchorControl(kOutputListId, {50, 0, 50, 100});
    units->InitStyle();
    units->SetupColumns(true);
    QObject::connect(units, &CListCtrl_Base::itemClicked, [this](int row, int, const QPoint&) { OnUnitListClick(row); });
    return true;
}

void CTabIOMem::SetTexts() {
    if (!HasWindow()) return;
    UnitList()->SetupColumns(false);
    SetItemTextFromId(288, kInputLabelId, this);
    SetItemTextFromId(289, kOutputLabelId, this);
    // The size labels above the images would name them otherwise.
    SetAccessibleNameFromId(kInputMemoryText, ImageList(true));
    SetAccessibleNameFromId(kOutputMemoryText, ImageList(false));
}

bool CTabIOMem::IsOwnControl(QWidget*) { return false; }

// The null checks let a resize arrive before the controls exist, and a table without columns is
// left alone.
void CTabIOMem::ResizeLists() {
    CManifoldListCtl* units = UnitList();
    if (units == nullptr) return;
    if (units->GetColumnCount() > 0) units->FitColumnWidths();
    for (const bool input : {true, false})
        if (CListBinary* image = ImageList(input)) image->FitColumnsToWidth();
}

// The base class handles the state first; only kind 0 with a nonzero value clears the selection,
// and only once there is a window.
void CTabIOMem::NotifyState(int kind, int value) {
    CDlgTmpTab::NotifyState(kind, value);
    if (HasWindow() && kind == 0 && value != 0) ClearSelection();
}

void CTabIOMem::ClearSelection() {
    UnitList()->SetSelectedRow(CManifoldListCtl::kNoRow);
    // The range -1, -1 stands for no mark, the same pair UnitRange returns for a unit without
    // bytes.
    for (const bool input : {true, false}) ImageList(input)->SetMarkedRange(-1, -1);
}

void CTabIOMem::UpdateView() {
    if (!HasWindow() || DataIF() == nullptr) return;
    UpdateImages();
    UpdateUnitList();
}

void CTabIOMem::UpdateImages() {
    const bool stale = DataIF()->GetStaleSince(FreshDataKind::ProcessData).has_value();
    for (const bool input : {true, false}) {
        uint8_t image[kImageBytes] = {};
        // Goes in as the buffer's capacity and is used afterwards as the number of bytes read,
        // which sets the valid count and the label.
        uint16_t length = kImageBytes;
        ReadProcessImage(image, length, input);
        CProcessImageList* list = ImageList(input);
        list->SetValuesOld(stale);
        list->SetData(image, length);
        list->SetValidCount(length);
        CountLabel(input)->setText(QStringLiteral("%1 byte").arg(length));
        // Paints at once, while the update() calls of a click only queue a paint.
        list->viewport()->repaint();
    }
}

// Units lie one after another in the force data, so each unit's part starts where the sizes of the
// units before it add up to. With input sizes 2, 0 and 4 the parts start at 0, 2 and 2.
void CTabIOMem::UpdateUnitList() {
    const std::vector<UnitErrorEntry> errors = DataIF()->GetErrorList();
    std::vector<uint8_t> inputValues(kImageBytes), inputMasks(kImageBytes);
    std::vector<uint8_t> outputValues(kImageBytes), outputMasks(kImageBytes);
    uint16_t inputTotal = kImageBytes;
    uint16_t outputTotal = kImageBytes;
    CollectForceData(inputValues.data(), inputMasks.data(), inputTotal, outputValues.data(), outputMasks.data(),
                     outputTotal);
    uint8_t words[kUnitWordBytes] = {};
    int length = sizeof(words);
    ReadUnitIdList(words, length);
    // The number of rows comes from the bytes actually read, 4 for each unit.
    const int units = length / 4;
    CManifoldListCtl* list = UnitList();
    // One more row than units, for the totals at the end.
    list->SetItemCountTo(units + 1);
    int inputAt = 0;
    int outputAt = 0;
    for (int i = 0; i < units; ++i) {
        uint32_t code = 0;
        // Copied instead of cast because the byte buffer need not be aligned for a 32-bit read.
        std::memcpy(&code, words + i * 4, sizeof(code));
        const UnitCatalogueEntry entry = GetUnitCatalogueEntry(code & kTypeCodeMask);
        uint16_t inputs = 0;
        uint16_t outputs = 0;
        GetUnitIoSize(::UnitIdWord(code), inputs, outputs);
        const bool inError = std::any_of(errors.begin(), errors.end(),
                                         [i](const UnitErrorEntry& error) { return error.byUnitIndex == i; });
        // Limits the mask check to the bytes collected. With a total of 10, a start of 8 and a
        // size of 4 only 2 bytes are checked; a start beyond the total gives 0.
        const int inputForced = std::clamp(static_cast<int>(inputTotal) - inputAt, 0, static_cast<int>(inputs));
        const int outputForced = std::clamp(static_cast<int>(outputTotal) - outputAt, 0, static_cast<int>(outputs));
        const bool forced =
            AnySet(inputMasks.data() + inputAt, inputForced) || AnySet(outputMasks.data() + outputAt, outputForced);
        // Advance only after the masks were checked. The cap at kImageBytes keeps the start within
        // the buffers, at most one past their last byte, even when the unit sizes add up to more.
        inputAt = std::min(inputAt + inputs, static_cast<int>(kImageBytes));
        outputAt = std::min(outputAt + outputs, static_cast<int>(kImageBytes));
        list->SetItemText(i, 0, QString::asprintf("%02d", i));
        list->SetItemText(i, 1, QString::fromUtf8(entry.model == nullptr ? "" : entry.model));
        list->SetItemText(i, 2, MakeUnitTitle(code & kTypeCodeMask));
        list->SetItemText(i, 3, QString::asprintf("%3d", inputs));
        list->SetItemText(i, 4, QString::asprintf("%3d", outputs));
        list->SetItemText(i, 5, inError ? UnitTextRef::Text(127) : QString());
        list->SetItemText(i, 6, forced ? UnitTextRef::Text(113) : QString());
    }
    // Blanks the whole row first, since after a change in the number of units it may still hold a
    // unit's texts.
    for (int column = 0; column < 7; ++column) list->SetItemText(units, column, QString());
    list->SetItemText(units, 2, UnitTextRef::Text(290));
    list->SetItemText(units, 3, QString::asprintf("%3d", inputTotal));
    list->SetItemText(units, 4, QString::asprintf("%3d", outputTotal));
    list->viewport()->repaint();
}

// Combines the 4-byte start offset from the data interface with the size shown in the table. The
// range includes its last byte: offset 10 and size 4 give 10 to 13. A missing or short block, or a
// size below 1, gives -1, -1.
std::pair<int, int> CTabIOMem::UnitRange(uint8_t unit, bool input, int sizeColumn) {
    DataBlock block(nullptr, 4, input ? kUnitInputOffset : kUnitOutputOffset, DataBlock::kModePlain, 0,
                    DataBlock::kSelectorPointer);
    DataIF()->GetUnitData(unit, &block);
    const int size = ParseNumberText(UnitList()->GetItemText(unit, sizeColumn), false);
    if (block.pData == nullptr || block.wLength < 4 || size < 1) return {-1, -1};
    uint32_t offset = 0;
    std::memcpy(&offset, block.pData, sizeof(offset));
    return {static_cast<int>(offset), static_cast<int>(offset) + size - 1};
}

void CTabIOMem::OnUnitListClick(int row) {
    // Also drops clicks on the totals row, whose index equals the number of units as long as the
    // unit count and the id list agree.
    if (row < 0 || row >= DataIF()->GetUnitCount()) return;
    const uint8_t unit = static_cast<uint8_t>(row);
    UnitList()->SetSelectedRow(unit);
    const std::pair<int, int> inputRange = UnitRange(unit, true, kInputSizeColumn);
    const std::pair<int, int> outputRange = UnitRange(unit, false, kOutputSizeColumn);
    // Both images are set on each click, so a unit with bytes on one side only also removes the
    // previous unit's mark from the other.
    ImageList(true)->SetMarkedRange(inputRange.first, inputRange.second);
    ImageList(false)->SetMarkedRange(outputRange.first, outputRange.second);
    UnitList()->viewport()->update();
    for (const bool input : {true, false}) ImageList(input)->viewport()->update();
}
