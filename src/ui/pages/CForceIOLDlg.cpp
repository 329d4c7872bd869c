/*
 * Shows and edits the forced I/O of a unit whose bytes fall into a fixed-size part followed by
 * ports of varying size. The fixed-size part appears one signal byte at a time as clickable bits,
 * a port as rows of value and mask bytes, and both pairs of lists occupy the same place. Edits go
 * to the hub's edit copy and reach the station only through Apply or All Unit Cancel. Bytes typed
 * for a port live in the lists until StorePortForce writes them, so they must be stored before the
 * side, the port range or the list contents change. After a change made directly in the edit copy
 * the lists are refreshed without storing, since their old bytes would overwrite it.
 */
#include "ui/pages/CForceIOLDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <cstring>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "data/units/UnitIdWord.h"
#include "ui/dialogs/IsControlAmong.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/reader/LabelForReader.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/pages/CForceList.h"
#include "ui/pages/CListForceBinary.h"
#include "ui/pages/CPageLayout.h"
#include "ui/units/UnitTextRef.h"

namespace {

constexpr unsigned kTextApply = 112;
constexpr unsigned kTextSetForcedIo = 291;
constexpr unsigned kTextAllUnitCancel = 298;
constexpr unsigned kTextFixedPart = 368;
constexpr unsigned kTextForcedOn = 409;
constexpr unsigned kTextForcedOff = 410;
constexpr unsigned kTextUnitCancel = 411;
constexpr unsigned kTextManualMode = 438;
constexpr unsigned kTextWaitingRestart = 441;
constexpr unsigned kTextNoCommunication = 463;
constexpr unsigned kTextCancelAllForcing = 466;
constexpr unsigned kTextDeviceCaption = 326;
constexpr unsigned kTextEditCaption = 408;
constexpr unsigned kTextForceBytes = 1424;
constexpr unsigned kTextMaskBytes = 1425;
constexpr unsigned kTextAreaBox = 1466;
constexpr unsigned kTextSignalBox = 1467;
// The position in these arrays is the byte's offset within the side's fixed-size part: the signal
// box is filled in this order and SignalByte() uses the chosen index as a byte index. Reordering
// the ids would put the names on the wrong bytes.
constexpr unsigned kInputSignals[] = {358, 359, 367, 360, 361, 362};
constexpr unsigned kOutputSignals[] = {363, 364};

constexpr unsigned kYesNoInformationSecond = 0x144;
// The ports' bytes begin right behind these, unless the side is shorter; GetPortRange counts from
// here.
constexpr uint16_t kFixedInputBytes = 6;
constexpr uint16_t kFixedOutputBytes = 2;
constexpr uint16_t kWaitingRestartBit = 0x100;
constexpr uint16_t kBlockBytes = 512;
constexpr int kBitRowHeight = 72;
constexpr int kByteRows = 2;

}  // namespace

CForceIOLDlg::CForceIOLDlg(CTmplDlg* parent) : CForceDlg(kTemplateId, parent) {}

CListForceBinary* CForceIOLDlg::ForceByteList() const {
    return static_cast<CListForceBinary*>(GetDlgItem(kForceByteList));
}

CListForceBinary* CForceIOLDlg::MaskList() const {
    return static_cast<CListForceBinary*>(GetDlgItem(kMaskList));
}

CCloseUpComboBox* CForceIOLDlg::AreaCombo() const {
    return static_cast<CCloseUpComboBox*>(GetDlgItem(kAreaCombo));
}

CCloseUpComboBox* CForceIOLDlg::SignalCombo() const {
    return static_cast<CCloseUpComboBox*>(GetDlgItem(kSignalCombo));
}

bool CForceIOLDlg::IsInputSide() const {
    return static_cast<QRadioButton*>(GetDlgItem(kInRadio))->isChecked();
}

bool CForceIOLDlg::IsManual() const {
    return static_cast<QCheckBox*>(GetDlgItem(kManualCheck))->isChecked();
}

// 0 is the fixed-size part and a larger value a is port a - 1. A box without a selection reports
// -1, which is read as the fixed-size part.
int CForceIOLDlg::Area() const {
    return std::max(0, AreaCombo()->currentIndex());
}

// An empty signal box also gives 0, so callers still compare the result with the side's length
// before they index with it.
int CForceIOLDlg::SignalByte() const {
    return std::max(0, SignalCombo()->currentIndex());
}

// Asked anew from the unit id on each call, so a changed unit configuration is followed without a
// cached size to invalidate.
uint16_t CForceIOLDlg::SideBytes(bool input) const {
    uint16_t inputs = 0;
    uint16_t outputs = 0;
    GetUnitIoSize(::UnitIdWord(UnitIdWord()), inputs, outputs);
    return input ? inputs : outputs;
}

// Skips CForceDlg's own set-up and calls the grandparent, because this page builds a different set
// of controls. SetTexts comes last: it fills the boxes and names the lists, so they must exist by
// then, and it reads the side from the radio buttons.
bool CForceIOLDlg::OnInitDialog() {
    CDlgTmpTab::OnInitDialog();
    CPageLayout layout(*this, 290, 252);
    auto* in = layout.Add<QRadioButton>(kInRadio, 8, 6, 30, 12);
    auto* out = layout.Add<QRadioButton>(kOutRadio, 42, 6, 34, 12);
    in->setText(QStringLiteral("In"));
    out->setText(QStringLiteral("Out"));
    auto* area = new CCloseUpComboBox(Window());
    layout.Place(kAreaCombo, area, 80, 5, 110, 12);
    auto* signal = new CCloseUpComboBox(Window());
    layout.Place(kSignalCombo, signal, 194, 5, 88, 12);
    auto* manual = layout.Add<QCheckBox>(kManualCheck, 8, 22, 80, 12);
    layout.Place(kDeviceBitList, new CForceList(Window()), 8, 38, 274, 66);
    layout.Place(kEditBitList, new CForceList(Window()), 8, 110, 274, 66);
    // The byte lists lie exactly over the bit lists, FORCE over the device copy and MASK over the
    // edit copy. They stay hidden until a port is chosen.
    for (int id : {kForceByteList, kMaskList}) {
        auto* list = new CListForceBinary(Window());
        layout.Place(id, list, 8, id == kForceByteList ? 38 : 110, 274, 66);
        list->SetRowCount(kByteRows);
        list->InitLayout(0, id == kForceByteList ? QStringLiteral("FORCE") : QStringLiteral("MASK"));
        list->SetReadOnly(false);
        list->hide();
    }
    // Masks can be typed only in manual mode, which starts unchecked.
    MaskList()->setEnabled(false);
    auto* forcedOn = layout.Add<QPushButton>(kForcedOnButton, 8, 190, 64, 15);
    auto* forcedOff = layout.Add<QPushButton>(kForcedOffButton, 76, 190, 64, 15);
    auto* unitCancel = layout.Add<QPushButton>(kUnitCancelButton, 144, 190, 64, 15);
    auto* allCancel = layout.Add<QPushButton>(kAllUnitCancelButton, 8, 212, 90, 15);
    auto* apply = layout.Add<QPushButton>(kApplyButton, 218, 212, 64, 15);
    AnchorControls();
    CreateForceLists(kBitRowHeight, 0.15, 0.84);
    in->setChecked(true);

    QObject::connect(apply, &QPushButton::clicked, [this] { OnApplyForce(); });
    QObject::connect(allCancel, &QPushButton::clicked, [this] { OnAllUnitCancel(); });
    // The lists are refreshed directly instead of through UpdateView, which would first store the
    // port bytes still shown and undo what the button has just written. The same holds for the
    // next two buttons.
    QObject::connect(forcedOn, &QPushButton::clicked, [this] {
        SetAllPortBytes(0xFF, 0xFF);
        RefreshBothViews();
    });
    QObject::connect(forcedOff, &QPushButton::clicked, [this] {
        SetAllPortBytes(0x00, 0xFF);
        RefreshBothViews();
    });
    // Unlike the two buttons before it, which touch only the chosen signal byte or port, this
    // clears values and masks through the base class's unit-wide call.
    QObject::connect(unitCancel, &QPushButton::clicked, [this] {
        SetAllForceBits(0x00, 0x00);
        RefreshBothViews();
    });
    // The clicked signal comes from the user's action and not from setChecked, so the initial
    // selection above does not run the side change.
    QObject::connect(in, &QRadioButton::clicked, [this] { OnSideClicked(true); });
    QObject::connect(out, &QRadioButton::clicked, [this] { OnSideClicked(false); });
    QObject::connect(area, &CCloseUpComboBox::closedUp, [this] { OnAreaCloseUp(); });
    QObject::connect(signal, &CCloseUpComboBox::closedUp, [this] {
        FrameSignalByte();
        RefreshBothViews();
    });
    QObject::connect(manual, &QCheckBox::clicked, [this] { OnManualClicked(); });
    SetTexts();
    return true;
}

void CForceIOLDlg::SetTexts() {
    if (!HasWindow()) return;
    SetItemTextFromId(kTextForcedOn, kForcedOnButton, this);
    SetItemTextFromId(kTextForcedOff, kForcedOffButton, this);
    SetItemTextFromId(kTextUnitCancel, kUnitCancelButton, this);
    SetItemTextFromId(kTextAllUnitCancel, kAllUnitCancelButton, this);
    SetItemTextFromId(kTextApply, kApplyButton, this);
    SetItemTextFromId(kTextManualMode, kManualCheck, this);
    // The two boxes stand under no label: a reader hears each by the label bound to it.
    LabelForReaderFromId(kTextAreaBox, AreaCombo());
    LabelForReaderFromId(kTextSignalBox, SignalCombo());
    // Nor do the four lists, which share one place on the page: each is heard by what it holds.
    const std::pair<int, unsigned> listNames[] = {{kDeviceBitList, kTextDeviceCaption},
                                                  {kEditBitList, kTextEditCaption},
                                                  {kForceByteList, kTextForceBytes},
                                                  {kMaskList, kTextMaskBytes}};
    for (const auto& [id, text] : listNames)
        static_cast<CListCtrl_Base*>(GetDlgItem(id))->SetReaderName(UnitTextRef::Text(text));
    // Refilling returns the area box to the fixed-size part: bytes typed for a port are kept first,
    // and the signal box and the lists then follow the fixed-size part.
    StorePortForce(IsInputSide(), !IsManual());
    FillSignalCombo(IsInputSide());
    FillPortCombo();
    SetupListTitles();
    if (DataIF() != nullptr) ShowChosenArea();
}

// The signal box picks a byte of the fixed-size part, so it is disabled while a port is shown.
void CForceIOLDlg::ShowChosenArea() {
    SignalCombo()->setEnabled(Area() == 0);
    SelectPortRange(IsInputSide(), Area());
}

void CForceIOLDlg::FillSignalCombo(bool input) {
    CCloseUpComboBox* combo = SignalCombo();
    combo->clear();
    // Only the fixed-size bytes the side has.
    const int count =
        std::min<int>(input ? std::size(kInputSignals) : std::size(kOutputSignals), SideBytes(input));
    for (int i = 0; i < count; ++i)
        combo->addItem(UnitTextRef::Text(input ? kInputSignals[i] : kOutputSignals[i]));
    // With no bytes on the side the box is left without a selection. An input side of 4 bytes gets
    // the first four of the six names.
    combo->setCurrentIndex(count > 0 ? 0 : -1);
}

// Rebuilds the box with the fixed-size part at index 0 and port p at index p + 1, then selects
// index 0. The lists do not follow by themselves: callers run ShowChosenArea afterwards.
void CForceIOLDlg::FillPortCombo() {
    CCloseUpComboBox* combo = AreaCombo();
    combo->clear();
    combo->addItem(UnitTextRef::Text(kTextFixedPart));
    const int ports = GetChannelCount(::UnitIdWord(UnitIdWord()));
    for (int port = 0; port < ports; ++port) combo->addItem(QString::asprintf("%2d Port", port));
    combo->setCurrentIndex(0);
    FrameSignalByte();
}

// A reader hears the framed byte by the signal chosen, as the box beside the lists shows it.
void CForceIOLDlg::FrameSignalByte() {
    for (CListForceBinary* list : {ForceByteList(), MaskList()})
        list->FrameByte(SignalByte(), SignalCombo()->currentText());
}

// Each showing rebuilds the port box, as the number of ports depends on the unit, and therefore
// starts at the fixed-size part.
void CForceIOLDlg::OnShowWindow(bool shown) {
    CDlgTmpTab::OnShowWindow(shown);
    if (!shown || DataIF() == nullptr) return;
    FillPortCombo();
    ShowChosenArea();
}

// Kind 0 switches the two buttons that send to the station according to value; kind 1 redraws the
// page. Both need the window's controls, hence the early return.
void CForceIOLDlg::NotifyState(int kind, int value) {
    if (!HasWindow()) return;
    CDlgTmpTab::NotifyState(kind, value);
    if (kind == 0) {
        for (int id : {kApplyButton, kAllUnitCancelButton})
            EnableWithTip(id, value != 0, kTextNoCommunication);
    } else if (kind == 1) {
        UpdateView();
    }
}

bool CForceIOLDlg::IsOwnControl(QWidget* control) {
    return IsControlAmong(
        *this, control,
        {kInRadio, kOutRadio, kForceByteList, kMaskList, kManualCheck, kAreaCombo, kSignalCombo, kApplyButton,
         kAllUnitCancelButton, kForcedOnButton, kForcedOffButton, kUnitCancelButton});
}

// The device and edit lists share the page's height; the buttons keep to its bottom, Apply to
// its corner.
void CForceIOLDlg::AnchorControls() {
    for (const int id : {kDeviceBitList, kForceByteList}) AnchorControl(id, {0, 0, 100, 50});
    for (const int id : {kEditBitList, kMaskList}) AnchorControl(id, {0, 50, 100, 50});
    for (const int id : {kForcedOnButton, kForcedOffButton, kUnitCancelButton, kAllUnitCancelButton})
        AnchorControl(id, Anchor::kBottom);
    AnchorControl(kApplyButton, Anchor::kBottomRight);
}

void CForceIOLDlg::ResizeLists() {
    for (CListForceBinary* list : {ForceByteList(), MaskList()})
        if (list != nullptr) list->FitColumnsToWidth();
}

// Finds where an area lies in the side's block by adding up the ports before it. With 6 fixed
// input bytes and port input sizes 4 and 8, area 2 gives offset 10 and size 8, provided the side
// has at least 18 bytes.
void CForceIOLDlg::GetPortRange(bool input, int area, uint16_t& size, uint16_t& offset) {
    const uint16_t sideBytes = SideBytes(input);
    // A side shorter than its nominal fixed-size part is cut to what it has, so the range stays
    // inside the block.
    const uint16_t fixedBytes = std::min(input ? kFixedInputBytes : kFixedOutputBytes, sideBytes);
    offset = 0;
    size = fixedBytes;
    if (area <= 0) return;
    offset = fixedBytes;
    for (int port = 0; port < area; ++port) {
        uint16_t inputSize = 0;
        uint16_t outputSize = 0;
        GetPortModeAndSizes(static_cast<uint8_t>(port), inputSize, outputSize);
        size = input ? inputSize : outputSize;
        // Sizes waiting for a restart may pass what the unit has now: such a port is empty.
        if (offset + size > sideBytes) size = 0;
        // The offset moves only past ports before the wanted one. An earlier port emptied by the
        // check above adds nothing, so the ports after it start at the same offset.
        if (port + 1 < area) offset = static_cast<uint16_t>(offset + size);
    }
}

// Points both byte lists at the area's bytes and records it as shown. Call StorePortForce first:
// once the range has moved, the old port's bytes can no longer be stored at their own offset. The
// new contents arrive with the next refresh.
void CForceIOLDlg::SelectPortRange(bool input, int area) {
    uint16_t size = 0;
    uint16_t offset = 0;
    GetPortRange(input, area, size, offset);
    m_nShownArea = area;
    // An empty port leaves nothing to type, so both lists are disabled; the mask list also needs
    // manual mode.
    ForceByteList()->setEnabled(size != 0);
    MaskList()->setEnabled(size != 0 && IsManual());
    for (CListForceBinary* list : {ForceByteList(), MaskList()}) list->SetPortRange(size, offset);
    ShowListsForSelection();
}

// Follows m_nShownArea and not the area box, which may already display a choice that has not been
// applied to the lists.
void CForceIOLDlg::ShowListsForSelection() {
    const bool port = m_nShownArea >= 1;
    EditList()->setVisible(!port);
    DeviceList()->setVisible(!port);
    ForceByteList()->setVisible(port);
    MaskList()->setVisible(port);
    GetDlgItem(kManualCheck)->setEnabled(port);
}

// Writes the shown port's bytes from the lists into the edit copy; in the fixed-size part there is
// nothing to store, because clicks there write at once. The caller names the side, since the radio
// buttons may already have changed while the lists still hold the previous side.
void CForceIOLDlg::StorePortForce(bool input, bool notManual) {
    if (m_nShownArea < 1 || DataIF() == nullptr) return;
    std::array<uint8_t, kBlockBytes> values{};
    std::array<uint8_t, kBlockBytes> masks{};
    uint16_t offset = 0;
    const uint16_t n = ForceByteList()->GetData(values.data(), &offset);
    // Outside manual mode the force list carries the masks along with its values; in manual mode
    // they come from the mask list.
    if (notManual) {
        ForceByteList()->GetMasks(masks.data());
    } else {
        MaskList()->GetData(masks.data(), nullptr);
    }
    if (n == 0) return;
    const int32_t kind = input ? kUnitInputForce : kUnitOutputForce;
    // Only the port's own bytes are replaced: 4 bytes at offset 6 cover bytes 6 to 9 of the values
    // and of the masks, and the rest of the side keeps its edits.
    DataIF()->SetUnitForceData(
        UnitNumber(),
        DataBlock(values.data(), n, kind, DataBlock::kModeViewOffset, offset, DataBlock::kSelectorEdit),
        DataBlock(masks.data(), n, kind, DataBlock::kModeViewOffset, offset, DataBlock::kSelectorEdit));
}

// Gives one value and mask to each byte of the current selection: the single signal byte in the
// fixed-size part, or the whole shown port. A mask of 0xFF forces all eight bits, to ON with value
// 0xFF and to OFF with 0x00.
void CForceIOLDlg::SetAllPortBytes(uint8_t value, uint8_t mask) {
    if (DataIF() == nullptr) return;
    const bool input = IsInputSide();
    uint16_t offset = 0;
    uint16_t n = 0;
    if (m_nShownArea < 1) {
        offset = static_cast<uint16_t>(SignalByte());
        // A side without the chosen byte yields a count of 0 and nothing is written.
        n = offset < SideBytes(input) ? 1 : 0;
    } else {
        // The bytes are discarded; the call serves only to learn the port's length and offset from
        // the list.
        std::array<uint8_t, kBlockBytes> ignored{};
        n = ForceByteList()->GetData(ignored.data(), &offset);
    }
    if (n == 0) return;
    std::array<uint8_t, kBlockBytes> values;
    std::array<uint8_t, kBlockBytes> masks;
    values.fill(value);
    masks.fill(mask);
    const int32_t kind = input ? kUnitInputForce : kUnitOutputForce;
    DataIF()->SetUnitForceData(
        UnitNumber(),
        DataBlock(values.data(), n, kind, DataBlock::kModeViewOffset, offset, DataBlock::kSelectorEdit),
        DataBlock(masks.data(), n, kind, DataBlock::kModeViewOffset, offset, DataBlock::kSelectorEdit));
}

void CForceIOLDlg::OnApplyForce() {
    if (ShowMsgBox(UnitTextRef::Text(kTextSetForcedIo), kYesNoInformationSecond) != IDYES) return;
    const bool input = IsInputSide();
    // Brings the bytes last typed into the edit copy before it is sent. Only the side now selected
    // is sent; edits on the other one wait for their own Apply.
    StorePortForce(input, !IsManual());
    SendSideCommands(UnitNumber(), input, SideBytes(input));
    // A write the hub could not send took its edit along: the lists show the station's values
    // again, before a refresh stores what they hold.
    RefreshEditView();
    TellUnsentWrites();
}

void CForceIOLDlg::OnAllUnitCancel() {
    if (ShowMsgBox(UnitTextRef::Text(kTextCancelAllForcing), kYesNoInformationSecond) != IDYES) return;
    ResetAllUnitsForce();
    // The lists must take over the released values at once, or the next UpdateView would store
    // their old bytes back into the edit copy.
    RefreshEditView();
    TellUnsentWrites();
}

void CForceIOLDlg::OnSideClicked(bool input) {
    // The radio button has already switched, so the lists still belong to the opposite side and
    // are stored under it. The area is kept: port 2 stays chosen but is looked up at the new
    // side's offset.
    StorePortForce(!input, !IsManual());
    FillSignalCombo(input);
    SelectPortRange(input, Area());
    RefreshBothViews();
}

void CForceIOLDlg::OnAreaCloseUp() {
    // The box already shows the new area while m_nShownArea and the lists still stand at the old
    // one, which is what gets stored.
    StorePortForce(IsInputSide(), !IsManual());
    ShowChosenArea();
    RefreshBothViews();
}

void CForceIOLDlg::OnManualClicked() {
    StorePortForce(IsInputSide(), !IsManual());
    RefreshEditView();
    MaskList()->setEnabled(IsManual() && ForceByteList()->PortLength() != 0);
}

void CForceIOLDlg::RefreshBothViews() {
    RefreshDeviceView();
    RefreshEditView();
}

// Steps one bit of the chosen signal byte through the force states. It reads the side's whole
// block, changes that bit and writes the block back, so the other points keep their state.
void CForceIOLDlg::OnForceListClick(int x, int y) {
    const std::optional<ForceCellArea> hit = FindEditCell(x, y);
    if (!hit || m_nShownArea >= 1) return;
    const bool input = IsInputSide();
    std::array<uint8_t, kBlockBytes> values{};
    std::array<uint8_t, kBlockBytes> masks{};
    uint16_t length = kBlockBytes;
    ReadUnitForceBlock(values.data(), masks.data(), length, UnitNumber(), false, input);
    const int byte = SignalByte();
    if (byte >= length) return;
    // The list shows a single byte, so the cell index gives only the bit, and the byte comes from
    // the signal box. Cell 3 selects mask 0x08.
    ToggleForcePoint(values[byte], masks[byte], static_cast<uint8_t>(1u << (hit->index % 8)));
    WriteForceBlock(values.data(), masks.data(), input, UnitIdWord(), UnitNumber());
    // The full update is harmless to the new state here, because UpdateView stores list bytes only
    // while a port is shown.
    UpdateView();
}

// Fetches the side's force block from the device or the edit copy. The pointers lead into the
// block's own data and not to a copy, so callers use them right away. On false the outputs are not
// set.
bool CForceIOLDlg::ReadSideBlock(bool input, bool deviceCopy, const uint8_t** values, const uint8_t** masks,
                                 uint16_t& n) {
    DataBlock block(nullptr, kBlockBytes, input ? kUnitInputForce : kUnitOutputForce, DataBlock::kModePlain,
                    0, deviceCopy ? DataBlock::kSelectorDevice : DataBlock::kSelectorEdit);
    if (DataIF() != nullptr) DataIF()->GetUnitData(UnitNumber(), &block);
    // The block holds n values followed by n masks, with n reported in wOffset. For n = 8 the
    // masks start at byte 8 and at least 16 bytes must be there.
    if (block.pData == nullptr || block.wOffset == 0 || block.wLength < 2 * block.wOffset) return false;
    n = block.wOffset;
    *values = block.pData;
    *masks = block.pData + n;
    return true;
}

void CForceIOLDlg::SetFixedPartRow(CForceList* list, const uint8_t* values, const uint8_t* masks,
                                   uint16_t n) {
    IoListRow row;
    row.dwUnitId = UnitIdWord();
    row.byUnitNumber = UnitNumber();
    const int byte = SignalByte();
    // When the side lacks the chosen byte, the row is set without data, which replaces whatever
    // the list showed before.
    if (byte < n) {
        row.parts[0].forceValue[0] = values[byte];
        row.parts[0].forceMask[0] = masks[byte];
        row.parts[0].wByteCount = 1;
        row.parts[0].nKind = IsInputSide() ? kIoPartInputData : kIoPartOutputData;
    }
    list->SetRow(row);
    list->viewport()->update();
}

// Loads the edit copy into the visible kind of list, replacing what was typed there, so unsaved
// port bytes have to be stored first. If the block cannot be read, the lists keep their contents.
void CForceIOLDlg::RefreshEditView() {
    const uint8_t* values = nullptr;
    const uint8_t* masks = nullptr;
    uint16_t n = 0;
    if (!ReadSideBlock(IsInputSide(), false, &values, &masks, n)) return;
    if (m_nShownArea < 1) {
        SetFixedPartRow(EditList(), values, masks, n);
        return;
    }
    const QColor colour = IsInputSide() ? kInputCellColour : kOutputCellColour;
    CListForceBinary* force = ForceByteList();
    force->SetData(values, n);
    MaskList()->SetData(masks, n);
    for (CListForceBinary* list : {force, MaskList()}) list->SetCellBkColor(colour);
    // In manual mode the masks are seen in their own list, so the force list shows plain values;
    // otherwise it takes the masks in as well.
    if (IsManual()) {
        force->SetShowMasks(false);
    } else {
        force->LoadMasks(masks, n);
    }
    force->viewport()->update();
    MaskList()->viewport()->update();
}

void CForceIOLDlg::RefreshDeviceView() {
    const uint8_t* values = nullptr;
    const uint8_t* masks = nullptr;
    uint16_t n = 0;
    if (ReadSideBlock(IsInputSide(), true, &values, &masks, n)) {
        if (m_nShownArea < 1) {
            SetFixedPartRow(DeviceList(), values, masks, n);
        } else {
            const QColor colour = IsInputSide() ? kInputCellColour : kOutputCellColour;
            // The device copy is handed to the byte lists as a reference beside the edited bytes,
            // so a port needs no separate device list.
            ForceByteList()->SetReference(values, masks, n);
            MaskList()->SetReference(masks, nullptr, n);
            for (CListForceBinary* list : {ForceByteList(), MaskList()}) {
                list->SetCellBkColor(colour);
                list->viewport()->update();
            }
        }
    }
    // Runs even when the device block could not be read, so the right pair of lists is visible
    // either way.
    ShowListsForSelection();
}

void CForceIOLDlg::UpdateEnabling() {
    uint16_t status = 0;
    GetUnitStatusWords(UnitNumber(), &status, nullptr, nullptr);
    // The unit must have bytes on at least one side and must not be waiting for a restart.
    const bool usable = (SideBytes(true) > 0 || SideBytes(false) > 0) && (status & kWaitingRestartBit) == 0;
    // On the change to usable the sizes may differ from those the boxes and lists were set up
    // with, so the signals and the port range are worked out again.
    if (usable && m_nLastUsable != 1) {
        FillSignalCombo(IsInputSide());
        SelectPortRange(IsInputSide(), Area());
    }
    for (int id : {kApplyButton, kAllUnitCancelButton, kForcedOnButton, kForcedOffButton, kUnitCancelButton})
        EnableWithTip(id, usable, kTextWaitingRestart);
    // Comes after the loop, which would otherwise enable the two sending buttons again. Without a
    // connection the remaining buttons stay usable, as they change only the edit copy.
    if (ConnectionState() == 0) {
        for (int id : {kApplyButton, kAllUnitCancelButton}) EnableWithTip(id, false, kTextNoCommunication);
    }
    m_nLastUsable = usable ? 1 : 0;
}

void CForceIOLDlg::UpdateView() {
    if (!HasWindow() || DataIF() == nullptr) return;
    // Must precede the rest: UpdateEnabling may move the port range and RefreshEditView reloads
    // the lists, and either would lose bytes typed since the last update.
    if (m_nShownArea >= 1) StorePortForce(IsInputSide(), !IsManual());
    UpdateEnabling();
    RefreshDeviceView();
    RefreshEditView();
}
