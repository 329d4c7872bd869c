/*
 * Lets the user prepare forced I/O values for a unit and send them to the station. A click on a
 * point, a typed or dialog value and the on, off and cancel buttons change an edit copy kept
 * behind the data interface; UpdateView then reads the device copy and the edit copy again and
 * redraws both lists. Apply, and the cancel for all units, send the commands. Analog values are
 * typed in one line editor laid over the clicked cell, with m_editTarget as its channel, and an
 * application-wide event filter ends that edit on a press elsewhere.
 */
#include "ui/pages/CForceDlg.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "data/units/UnitIdWord.h"
#include "ui/dialogs/IsControlAmong.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/framework/lists/CEventHook.h"
#include "ui/pages/CForceList.h"
#include "ui/pages/CPageLayout.h"
#include "ui/pages/ForceValueButtonPicture.h"
#include "ui/pages/ReadUnitAnalogChannels.h"
#include "ui/pages/SendCommand.h"
#include "ui/units/UnitIoSizeTable.h"
#include "ui/units/UnitTextRef.h"

namespace {

constexpr unsigned kTextApply = 112;
constexpr unsigned kTextSetForcedIo = 291;
constexpr unsigned kTextNotNumber = 292;
constexpr unsigned kTextAllUnitCancel = 298;
constexpr unsigned kTextUnitCancel = 299;
constexpr unsigned kTextSetValue = 259;
constexpr unsigned kTextCurrentValue = 260;
constexpr unsigned kTextClickToChange = 325;
constexpr unsigned kTextDeviceCaption = 326;
constexpr unsigned kTextNotTwoBytes = 340;
constexpr unsigned kTextEditCaption = 408;
constexpr unsigned kTextForcedOn = 409;
constexpr unsigned kTextForcedOff = 410;
constexpr unsigned kTextCancelForcing = 450;
constexpr unsigned kTextNoCommunication = 463;
constexpr unsigned kTextCancelAllForcing = 466;
constexpr unsigned kTextWaitingRestart = 478;

constexpr unsigned kYesNoInformationSecond = 0x144;
constexpr uint16_t kReadAll = 3000;
constexpr uint16_t kWaitingRestartBit = 0x100;
constexpr int kBigEndianSetting = 33;
constexpr int kRowHeight = 100;
// At 4 bytes a unit word this holds the words of 18 units.
constexpr int kUnitWordBytes = 72;
constexpr int kValueButtonSize = 20;

// The size of one half of a side's force block, which is this many value bytes followed by as many
// mask bytes. 0 means the unit has no such side, and callers then write and send nothing for it.
uint16_t SideBytes(uint32_t unitWord, bool input) {
    uint16_t inputs = 0;
    uint16_t outputs = 0;
    GetUnitIoSize(UnitIdWord(unitWord), inputs, outputs);
    return input ? inputs : outputs;
}

// The first part of the row that is still free gets the side's two halves, as copies.
void AddSidePart(IoListRow& row, const DataBlock& block, bool input) {
    if (block.pData == nullptr || block.wLength == 0 || block.wOffset == 0) return;
    for (IoListPart& part : row.parts) {
        if (part.IsUsed()) continue;
        // The values lie before wOffset and the masks from there on. The shortest of the values,
        // the masks and the part's room is copied: 4 value bytes in a block of 6 give two of each.
        const int n = std::min<int>({block.wOffset, block.wLength - block.wOffset, IoListPart::kCapacity});
        std::memcpy(part.forceValue.data(), block.pData, n);
        std::memcpy(part.forceMask.data(), block.pData + block.wOffset, n);
        part.wByteCount = block.wOffset;
        part.nKind = input ? kIoPartInputData : kIoPartOutputData;
        return;
    }
}

// A whole number in the text (decimal, or hexadecimal after "0x"), the integer part of a
// floating-point value; nothing when the text is not wholly a number or the value is not finite
// or does not fit 64 bits.
std::optional<int64_t> ParseWholeNumber(const std::string& text) {
    // std::from_chars takes no "0x" in its hex format, so the prefix is stepped over by hand. A
    // bare "0x" is not counted as hexadecimal and then fails, as the "x" is left unread.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(first, last, value, hex ? std::chars_format::hex : std::chars_format::general);
    // std::from_chars also reads "inf" and "nan" as numbers, hence the test for a finite value.
    if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // Tested before the cast, because converting a double outside the range of int64_t is
    // undefined. -2^63 itself fits, 2^63 does not.
    if (value >= kLimit || value < -kLimit) return std::nullopt;
    return static_cast<int64_t>(value);
}

}  // namespace

CForceDlg::CForceDlg(CTmplDlg* parent) : CForceDlg(kTemplateId, parent) {}

CForceDlg::CForceDlg(int templateId, CTmplDlg* parent) : CDlgTmpTab(templateId, parent), m_valueDialog(this) {
    RegisterForceValueButtonPicture();
}

// The cast is unchecked, so the id must belong to a CForceList. Code that may run before the lists
// are made has to test for null, as ResizeLists does.
CForceList* CForceDlg::EditList() const {
    return static_cast<CForceList*>(GetDlgItem(GetForceListId()));
}

CForceList* CForceDlg::DeviceList() const {
    return static_cast<CForceList*>(GetDlgItem(GetDeviceListId()));
}

QLineEdit* CForceDlg::Editor() const {
    return static_cast<QLineEdit*>(GetDlgItem(kEditor));
}

QPushButton* CForceDlg::ValueDialogButton() const {
    return static_cast<QPushButton*>(GetDlgItem(kValueDialogButton));
}

bool CForceDlg::IsAnalog() const {
    // ::UnitIdWord is the class that reads the word; the unqualified UnitIdWord() is the member
    // that returns this unit's word.
    return ::UnitIdWord(UnitIdWord()).Family() == ::UnitIdWord::kFamilyAnalog;
}

// On an analog unit the table's points are its channels, and ApplyAnalogForceValue counts them so.
uint8_t CForceDlg::SideChannelCount(bool input) const {
    const UnitIoSizeEntry size = UnitIoSizeTable(UnitIdWord());
    return input ? size.inputPoints : size.outputPoints;
}

void CForceDlg::CreateForceLists(int rowHeight, double ioFraction, double valueFraction) {
    // Kept because SetupListTitles builds the column definitions again whenever the texts are set.
    m_dIoFraction = ioFraction;
    m_dValueFraction = valueFraction;
    for (int id : {GetDeviceListId(), GetForceListId()}) {
        auto* list = static_cast<CForceList*>(GetDlgItem(id));
        list->InitStyle();
        const ListColumnDef columns[] = {
            {ioFraction, QStringLiteral("IO")},
            {valueFraction,
             UnitTextRef::Text(id == GetForceListId() ? kTextClickToChange : kTextCurrentValue)}};
        list->SetupColumns(columns, 2);
        list->SetRowHeight(rowHeight);
        // The whole unit is one tall row; its points or channels are areas inside the value cell,
        // found through GetCellAreas.
        list->SetItemCountTo(1);
        list->SetRowsValidCheck([this] { return IsUnitStillThere(); });
    }
    CForceList* edit = EditList();
    QObject::connect(edit, &CForceList::itemClicked, edit,
                     [this](int, int, const QPoint& point) { OnForceListClick(point.x(), point.y()); });
    // Without tracking, Qt reports mouse moves only while a button is held, and the hot cell and
    // its tip would not follow the pointer.
    edit->viewport()->setMouseTracking(true);
    auto* hook = new CEventHook(edit, [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::MouseMove)
            TrackEditListMouse(static_cast<QMouseEvent*>(event)->position().toPoint());
        // The move is only watched, so it goes on to the list.
        return false;
    });
    hook->Watch(edit->viewport());
}

// The number alone does not identify the unit, as another may have taken its place: the word now
// listed at that number must equal the one this page was opened for.
bool CForceDlg::IsUnitStillThere() {
    if (DataIF() == nullptr || DataIF()->GetUnitCount() <= UnitNumber()) return false;
    std::array<uint8_t, kUnitWordBytes> words{};
    int length = words.size();
    ReadUnitIdList(words.data(), length);
    uint32_t word = 0;
    // Unit numbers count from 0, so unit 3 needs the first 16 bytes of the list.
    if ((UnitNumber() + 1) * 4 > length) return false;
    std::memcpy(&word, words.data() + UnitNumber() * 4, sizeof(word));
    return word == UnitIdWord();
}

void CForceDlg::SetupListTitles() {
    for (int id : {GetDeviceListId(), GetForceListId()}) {
        auto* list = static_cast<CForceList*>(GetDlgItem(id));
        // A list whose two columns are not made yet is passed over; CreateForceLists gives them
        // their titles itself.
        if (list == nullptr || list->GetColumnCount() != 2) continue;
        const ListColumnDef columns[] = {
            {m_dIoFraction, QStringLiteral("IO")},
            {m_dValueFraction,
             UnitTextRef::Text(id == GetForceListId() ? kTextClickToChange : kTextCurrentValue)}};
        list->SetColumnTitles(columns);
    }
    // The values set are clicked to change: their heading says so, a reader hears what they are.
    if (auto* edit = static_cast<CForceList*>(GetDlgItem(GetForceListId())); edit != nullptr && edit->GetColumnCount() == 2)
        edit->SetColumnReaderTitle(1, UnitTextRef::Text(kTextSetValue));
}

// The order matters: the lists must exist before their columns are set up, the editor needs the
// edit list's viewport as its parent, and SetTexts comes last, when every control it names is
// registered.
bool CForceDlg::OnInitDialog() {
    CDlgTmpTab::OnInitDialog();
    CPageLayout layout(*this, 290, 252);
    layout.Add<QLabel>(kDeviceCaption, 8, 4, 200, 10);
    layout.Place(kDeviceList, new CForceList(Window()), 8, 15, 274, 76);
    layout.Add<QLabel>(kEditCaption, 8, 96, 200, 10);
    layout.Place(kEditList, new CForceList(Window()), 8, 107, 274, 76);
    auto* forcedOn = layout.Add<QPushButton>(kForcedOnButton, 8, 190, 64, 15);
    auto* forcedOff = layout.Add<QPushButton>(kForcedOffButton, 76, 190, 64, 15);
    auto* unitCancel = layout.Add<QPushButton>(kUnitCancelButton, 144, 190, 64, 15);
    auto* allCancel = layout.Add<QPushButton>(kAllUnitCancelButton, 8, 212, 90, 15);
    auto* apply = layout.Add<QPushButton>(kApplyButton, 218, 212, 64, 15);
    AnchorControls();
    CreateForceLists(kRowHeight, 0.1, 0.89);

    // As a child of the viewport the editor can take a cell's rectangle as its geometry unchanged.
    // The value button belongs to the page window instead, so its position has to be mapped when
    // it is shown.
    auto* editor = new QLineEdit(EditList()->viewport());
    editor->hide();
    RegisterControl(kEditor, editor);
    auto* valueButton = new QPushButton(Window());
    valueButton->setFixedSize(kValueButtonSize, kValueButtonSize);
    valueButton->setIcon(QPixmap::fromImage(CPictureProvider::Instance().Picture(kButtonPicture)));
    valueButton->hide();
    RegisterControl(kValueDialogButton, valueButton);

    QObject::connect(apply, &QPushButton::clicked, [this] { OnApplyForce(); });
    // Value and mask bytes go to the edit copy alone. A mask of 0 releases the points, a mask of
    // 0xFF forces them to their value bits, so 0xFF with 0xFF is all on and 0x00 with 0xFF all
    // off.
    QObject::connect(unitCancel, &QPushButton::clicked, [this] {
        SetAllForceBits(0x00, 0x00);
        UpdateView();
    });
    QObject::connect(forcedOn, &QPushButton::clicked, [this] {
        SetAllForceBits(0xFF, 0xFF);
        UpdateView();
    });
    QObject::connect(forcedOff, &QPushButton::clicked, [this] {
        SetAllForceBits(0x00, 0xFF);
        UpdateView();
    });
    QObject::connect(allCancel, &QPushButton::clicked, [this] { OnAllUnitCancel(); });
    QObject::connect(valueButton, &QPushButton::clicked, [this] { OnValueDialogButton(); });
    // Made here but not yet watching: OpenAnalogEditor installs it on the application and
    // HideAnalogEditor takes it off. Answering true keeps the event from the object it was meant
    // for.
    m_pOutsidePress = new CEventHook(Window(), [this](QObject* watched, QEvent* event) {
        if (event->type() == QEvent::KeyPress)
            return watched == Editor() && OnEditorKey(static_cast<QKeyEvent*>(event)->key());
        return event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && OnOutsidePress(watched);
    });
    SetTexts();
    return true;
}

void CForceDlg::OnShowWindow(bool shown) {
    CDlgTmpTab::OnShowWindow(shown);
    // An edit still open when the page was hidden is dropped unwritten, and its application filter
    // goes with it. Before OnInitDialog there is no editor to hide.
    if (shown && Editor() != nullptr) HideAnalogEditor();
}

void CForceDlg::NotifyState(int kind, int value) {
    if (!HasWindow()) return;
    CDlgTmpTab::NotifyState(kind, value);
    // These two buttons lead to commands to the station, so they go by the link; the other buttons
    // change only the edit copy and stay usable without it.
    if (kind == 0) {
        for (int id : {kApplyButton, kAllUnitCancelButton})
            EnableWithTip(id, value != 0, kTextNoCommunication);
    }
    m_valueDialog.NotifyState(kind, value);
}

bool CForceDlg::IsOwnControl(QWidget* control) {
    return IsControlAmong(*this, control,
                          {kApplyButton, kUnitCancelButton, kForcedOnButton, kForcedOffButton,
                           kAllUnitCancelButton, kValueDialogButton, kEditor});
}

void CForceDlg::SetTexts() {
    if (!HasWindow()) return;
    SetItemTextFromId(kTextUnitCancel, kUnitCancelButton, this);
    SetItemTextFromId(kTextApply, kApplyButton, this);
    SetItemTextFromId(kTextAllUnitCancel, kAllUnitCancelButton, this);
    SetItemTextFromId(kTextDeviceCaption, kDeviceCaption, this);
    SetItemTextFromId(kTextEditCaption, kEditCaption, this);
    SetItemTextFromId(kTextForcedOn, kForcedOnButton, this);
    SetItemTextFromId(kTextForcedOff, kForcedOffButton, this);
    SetupListTitles();
}

// The two lists share the page's height; the buttons keep to its bottom, Apply to its corner.
void CForceDlg::AnchorControls() {
    AnchorControl(kDeviceList, {0, 0, 100, 50});
    AnchorControl(kEditCaption, {0, 50, 0, 0});
    AnchorControl(kEditList, {0, 50, 100, 50});
    for (const int id : {kForcedOnButton, kForcedOffButton, kUnitCancelButton, kAllUnitCancelButton})
        AnchorControl(id, Anchor::kBottom);
    AnchorControl(kApplyButton, Anchor::kBottomRight);
}

void CForceDlg::ResizeLists() {
    // With no columns made yet there are no widths to fit.
    if (!HasWindow() || EditList() == nullptr || DeviceList() == nullptr || EditList()->GetColumnCount() == 0)
        return;
    EditList()->FitColumnWidths();
    DeviceList()->FitColumnWidths();
}

// Reads both sides of both copies afresh, so it has to follow each change of the edit copy for the
// change to be seen. Row 0 is what the device holds, row 1 what is being edited.
void CForceDlg::UpdateView() {
    if (!HasWindow() || DataIF() == nullptr) return;
    IoListRow rows[2];
    for (int copy = 0; copy < 2; ++copy) {
        rows[copy].dwUnitId = UnitIdWord();
        rows[copy].byUnitNumber = UnitNumber();
        // AddSidePart fills the first free part, so this order puts the inputs ahead of the
        // outputs in the row.
        for (const bool input : {true, false}) {
            DataBlock block(nullptr, kReadAll, input ? kUnitInputForce : kUnitOutputForce,
                            DataBlock::kModePlain, 0,
                            copy == 0 ? DataBlock::kSelectorDevice : DataBlock::kSelectorEdit);
            DataIF()->GetUnitData(UnitNumber(), &block);
            AddSidePart(rows[copy], block, input);
        }
    }
    DeviceList()->SetRow(rows[0]);
    EditList()->SetRow(rows[1]);
    if (IsAnalog()) {
        const std::vector<AnalogChannelInfo> channels = ReadAnalogChannelInfo();
        const uint8_t bigEndian = IsAnalogBigEndian();
        DeviceList()->SetAnalogChannels(channels, bigEndian);
        EditList()->SetAnalogChannels(channels, bigEndian);
    }
    DeviceList()->viewport()->update();
    // While the editor is open the edit list is left unpainted here; whatever closes the editor
    // asks for the repaint afterwards.
    if (!Editor()->isVisible()) EditList()->viewport()->update();
    // On an analog unit a side full of ones would be the value 0xFFFF in each channel and not
    // "on", so these two buttons are for the other families.
    for (int id : {kForcedOffButton, kForcedOnButton})
        if (QWidget* button = GetDlgItem(id)) button->setEnabled(!IsAnalog());
}

std::vector<AnalogChannelInfo> CForceDlg::ReadAnalogChannelInfo() {
    return ReadUnitAnalogChannels(*this, UnitNumber(), UnitIdWord());
}

// A setting of 0 means big endian, which is therefore also the answer when the read leaves the 0
// set here.
uint8_t CForceDlg::IsAnalogBigEndian() {
    uint8_t order = 0;
    uint16_t length = 1;
    ReadMemMapItem(&order, length, UnitNumber(), kBigEndianSetting, true);
    return order == 0 ? 1 : 0;
}

// Lays out the values and then the masks and stores them in the edit copy; nothing is sent. With 4
// bytes a side the values take bytes 0 to 3, the masks 4 to 7, and the block has length 8 and
// offset 4. The unit is a parameter because ResetAllUnitsForce writes other units than the page's
// own. Two halves must fit kBlockCapacity.
void CForceDlg::WriteForceBlock(const uint8_t* values, const uint8_t* masks, bool input, uint32_t unitWord,
                                uint8_t unit) {
    const uint16_t n = SideBytes(unitWord, input);
    std::array<uint8_t, kBlockCapacity> buffer{};
    std::memcpy(buffer.data(), values, n);
    std::memcpy(buffer.data() + n, masks, n);
    if (DataIF() == nullptr) return;
    DataIF()->SetUnitData(unit, DataBlock(buffer.data(), static_cast<uint16_t>(2 * n),
                                          input ? kUnitInputForce : kUnitOutputForce, DataBlock::kModeOffset,
                                          n, DataBlock::kSelectorEdit));
}

// The arrays are filled to their full capacity; WriteForceBlock takes from them just the bytes the
// side has.
void CForceDlg::SetAllForceBits(uint8_t value, uint8_t mask) {
    std::array<uint8_t, kBlockCapacity> values;
    std::array<uint8_t, kBlockCapacity> masks;
    values.fill(value);
    masks.fill(mask);
    for (const bool input : {true, false})
        if (SideBytes(UnitIdWord(), input) > 0)
            WriteForceBlock(values.data(), masks.data(), input, UnitIdWord(), UnitNumber());
}

// Writes one side and reads it back. For a side of 4 bytes wP1 is 8, values and masks together,
// and wP3 is 4, where the masks begin.
void CForceDlg::SendSideCommands(uint8_t unit, bool input, uint16_t sideBytes) {
    SendCmdParams write;
    write.wP1 = static_cast<uint16_t>(2 * sideBytes);
    write.dwP2 = unit;
    write.wP3 = sideBytes;
    write.dwP4 = 3;
    SendCommand(DataIF(), input ? 0x5121 : 0x5122, write, SendQueuePosition::Front);
    SendCmdParams readBack;
    readBack.dwP2 = unit;
    // Queued behind the write, so that what is read back is the state after it.
    SendCommand(DataIF(), input ? 0x5021 : 0x5022, readBack, SendQueuePosition::BehindFront);
}

// The commands carry the unit and the sizes but no values, so the edit copy must have been written
// with WriteForceBlock beforehand.
void CForceDlg::SendForceCommands(uint32_t unitWord, uint8_t unit) {
    for (const bool input : {true, false}) {
        const uint16_t n = SideBytes(unitWord, input);
        if (n > 0) SendSideCommands(unit, input, n);
    }
}

void CForceDlg::OnApplyForce() {
    if (ShowMsgBox(UnitTextRef::Text(kTextSetForcedIo), kYesNoInformationSecond) != IDYES) return;
    SendForceCommands(UnitIdWord(), UnitNumber());
    TellUnsentWrites();
}

void CForceDlg::OnAllUnitCancel() {
    QString text;
    // The notice goes above the question, because ResetAllUnitsForce sends no commands to a unit
    // that is waiting for its restart.
    if (IsAnyUnitWaitingRestart()) text = UnitTextRef::Text(kTextWaitingRestart) + QStringLiteral("\r\n");
    text += UnitTextRef::Text(kTextCancelAllForcing);
    if (ShowMsgBox(text, kYesNoInformationSecond) != IDYES) return;
    ResetAllUnitsForce();
    UpdateView();
    TellUnsentWrites();
}

// Only an IO-Link master can be waiting; for other families the status is not read at all. The
// status starts at 0, so a read that fills nothing counts as not waiting.
bool CForceDlg::IsUnitWaitingRestart(uint8_t unit, uint32_t unitWord) {
    if (::UnitIdWord(unitWord).Family() != ::UnitIdWord::kFamilyIolinkMaster) return false;
    uint16_t status = 0;
    GetUnitStatusWords(unit, &status, nullptr, nullptr);
    return (status & kWaitingRestartBit) != 0;
}

bool CForceDlg::IsAnyUnitWaitingRestart() {
    if (DataIF() == nullptr || DataIF()->GetUnitCount() <= 0) return false;
    std::array<uint8_t, kUnitWordBytes> words{};
    int length = words.size();
    ReadUnitIdList(words.data(), length);
    for (int unit = 0; unit < DataIF()->GetUnitCount() && (unit + 1) * 4 <= length; ++unit) {
        uint32_t word = 0;
        std::memcpy(&word, words.data() + unit * 4, sizeof(word));
        if (IsUnitWaitingRestart(static_cast<uint8_t>(unit), word)) return true;
    }
    return false;
}

// Clears the edit copy of each listed unit outside the terminal family, then sends it. The loop
// stops at the unit count or at the last whole word of the list, whichever comes first.
void CForceDlg::ResetAllUnitsForce() {
    if (DataIF() == nullptr) return;
    const int count = DataIF()->GetUnitCount();
    if (count <= 0) return;
    std::array<uint8_t, kUnitWordBytes> words{};
    int length = words.size();
    ReadUnitIdList(words.data(), length);
    const std::array<uint8_t, kBlockCapacity> zeros{};
    for (int unit = 0; unit < count && (unit + 1) * 4 <= length; ++unit) {
        uint32_t word = 0;
        std::memcpy(&word, words.data() + unit * 4, sizeof(word));
        if (::UnitIdWord(word).Family() == ::UnitIdWord::kFamilyTerminal) continue;
        const auto index = static_cast<uint8_t>(unit);
        for (const bool input : {true, false})
            if (SideBytes(word, input) > 0) WriteForceBlock(zeros.data(), zeros.data(), input, word, index);
        // A unit waiting for its restart has its edit copy cleared all the same, but is sent
        // nothing.
        if (!IsUnitWaitingRestart(index, word)) SendForceCommands(word, index);
    }
}

// Steps a point from free to forced off, forced on and free again. The state is 2 for the mask bit
// plus 1 for the value bit, so with bit 0x04 the clicks lead 0, 2, 3, 0: first the mask is set,
// then the value too, then both are cleared. A value bit without its mask, state 1, counts as free
// and goes to 2.
void CForceDlg::ToggleForcePoint(uint8_t& value, uint8_t& mask, uint8_t bit) {
    static constexpr int kNext[] = {2, 2, 3, 0};
    const int state = ((mask & bit) ? 2 : 0) + ((value & bit) ? 1 : 0);
    const int next = kNext[state];
    mask = static_cast<uint8_t>(next >= 2 ? mask | bit : mask & ~bit);
    value = static_cast<uint8_t>((next & 1) ? value | bit : value & ~bit);
}

// Answers a copy of the area, which stays good when the list lays out its cells again. A point
// outside the cells finds none.
std::optional<ForceCellArea> CForceDlg::FindEditCell(int x, int y) const {
    for (const ForceCellArea& area : EditList()->GetCellAreas())
        if (area.rect.contains(x, y)) return area;
    return std::nullopt;
}

void CForceDlg::OnForceListClick(int x, int y) {
    const std::optional<ForceCellArea> hit = FindEditCell(x, y);
    if (!hit) return;
    if (IsAnalog()) {
        // Nothing is written yet: the value follows when the editor or the value dialog is
        // confirmed.
        OpenAnalogEditor(*hit);
    } else {
        const bool input = hit->isInput != 0;
        std::array<uint8_t, kBlockCapacity> values{};
        std::array<uint8_t, kBlockCapacity> masks{};
        uint16_t length = kBlockCapacity;
        // The whole side is read, changed in one bit and written back, so that the other points
        // keep their forcing.
        ReadUnitForceBlock(values.data(), masks.data(), length, UnitNumber(), false, input);
        // Point 0 lies in the last byte of the side. With 4 bytes, point 10 is in byte 4 - 1 - 1 =
        // 2, and its bit there is 1 << 2 = 0x04.
        const int byte = SideBytes(UnitIdWord(), input) - 1 - static_cast<int>(hit->index / 8);
        if (byte < 0 || byte >= length) return;
        ToggleForcePoint(values[byte], masks[byte], static_cast<uint8_t>(1u << (hit->index % 8)));
        WriteForceBlock(values.data(), masks.data(), input, UnitIdWord(), UnitNumber());
    }
    UpdateView();
}

void CForceDlg::OpenAnalogEditor(const ForceCellArea& target) {
    m_editTarget = target;
    const bool input = target.isInput != 0;
    DataBlock block(nullptr, kReadAll, input ? kUnitInputForce : kUnitOutputForce, DataBlock::kModePlain, 0,
                    DataBlock::kSelectorEdit);
    DataIF()->GetUnitData(UnitNumber(), &block);
    // Two bytes a channel, the high byte first: channel 3 is bytes 6 and 7. WriteAnalogForceValue
    // uses the same order.
    const uint32_t at = 2 * target.index;
    uint16_t word = 0;
    // Both bytes must lie in the value half, before the masks begin, and inside the block;
    // otherwise the editor opens with 0x0000.
    if (block.pData != nullptr && at + 1 < block.wOffset && at + 1 < block.wLength)
        word = static_cast<uint16_t>(block.pData[at] << 8 | block.pData[at + 1]);
    QLineEdit* editor = Editor();
    editor->setGeometry(target.rect);
    // Always six characters, the form ParseForceValueText accepts, so an unchanged text can be
    // confirmed as it is.
    editor->setText(QString::asprintf("0x%04X", word));
    editor->show();
    QPushButton* button = ValueDialogButton();
    // The cell's rectangle is in viewport coordinates, while the button is a child of the page
    // window.
    button->move(EditList()->viewport()->mapTo(Window(), QPoint(target.rect.right() + 1, target.rect.top())));
    button->show();
    // The button lies over the list, its sibling, and would otherwise be covered by it.
    button->raise();
    editor->setFocus();
    // A new edit has had no refusal reported yet.
    m_bValueRefused = false;
    qApp->installEventFilter(m_pOutsidePress);
    // Asked for here, as UpdateView leaves the edit list alone while the editor is visible.
    EditList()->viewport()->update();
}

// A press elsewhere ends the edit. A value is written and the press goes on to what it hit; a
// text that is no value is written nowhere, reported unless Enter already reported it, and the
// press only ends the edit, so that a button under it does not act on a half-made change.
bool CForceDlg::OnOutsidePress(QObject* watched) {
    // An application filter also sees presses sent to objects that are no widgets, such as Qt's
    // window objects; these are let through.
    auto* widget = qobject_cast<QWidget*>(watched);
    QLineEdit* editor = Editor();
    // Presses made while a value is being written or reported do not end the edit, nor do presses
    // in another top-level window.
    if (m_bCommitting || widget == nullptr || !editor->isVisible() || widget->window() != Window()->window())
        return false;
    if (widget == editor || editor->isAncestorOf(widget) || widget == ValueDialogButton()) return false;
    uint16_t value = 0;
    const ParseResult result = ParseForceValueText(editor->text(), value);
    if (result == ParseResult::kValue) {
        CommitAnalogEdit();
        // The press goes on, so a click on another cell writes this value and opens that cell in
        // one step.
        return false;
    }
    if (!m_bValueRefused) ReportRefusedValue(result);
    CancelAnalogEdit();
    return true;
}

// Enter writes the value, Escape leaves the editor with the channel's value as it was; either key
// ends there, so that the list, which has the focus again, does not take it for its own.
bool CForceDlg::OnEditorKey(int key) {
    if (m_bCommitting || !Editor()->isVisible()) return false;
    if (key == Qt::Key_Escape) {
        CancelAnalogEdit();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CommitAnalogEdit();
        return true;
    }
    return false;
}

// Four characters are taken as hexadecimal digits: "1000" is 0x1000, which is 4096. Six characters
// are read as they stand, "0x0FA0" as hexadecimal and "004000" as decimal, both 4000. Any other
// length is refused before the text is read as a number.
CForceDlg::ParseResult CForceDlg::ParseForceValueText(const QString& text, uint16_t& value) {
    const QString full = text.size() == 4 ? QStringLiteral("0x") + text : text;
    if (full.size() != 6) return ParseResult::kNotTwoBytes;
    const std::optional<int64_t> number = ParseWholeNumber(full.toStdString());
    if (!number) return ParseResult::kNotNumber;
    // The low 16 bits in two's complement, so "-00001" becomes 0xFFFF.
    value = static_cast<uint16_t>(static_cast<uint64_t>(*number) & 0xFFFF);
    return ParseResult::kValue;
}

// A text that is no value is reported and stays in the editor for correction.
void CForceDlg::CommitAnalogEdit() {
    if (m_bCommitting || !Editor()->isVisible()) return;
    ValueDialogButton()->hide();
    uint16_t value = 0;
    const ParseResult result = ParseForceValueText(Editor()->text(), value);
    if (result != ParseResult::kValue) {
        ReportRefusedValue(result);
        // The message box took the focus, which the editor needs back for the correction.
        Editor()->setFocus();
        return;
    }
    // Hiding the editor and redrawing can raise further events; while the flag is set they cannot
    // start a second commit.
    m_bCommitting = true;
    WriteAnalogForceValue(value, static_cast<uint8_t>(m_editTarget.index), m_editTarget.isInput != 0);
    // Comes before UpdateView, which repaints the edit list only once the editor is hidden.
    HideAnalogEditor();
    UpdateView();
    m_bCommitting = false;
}

void CForceDlg::ReportRefusedValue(ParseResult result) {
    // The application filter stays installed while the box is up. The flag keeps presses and keys
    // meant for the box from being taken as the end of the edit.
    m_bCommitting = true;
    // Stays set until the next editor opens, so that a press elsewhere after a refused Enter ends
    // the edit without a second box.
    m_bValueRefused = true;
    ShowMsgBoxOk(UnitTextRef::Text(result == ParseResult::kNotTwoBytes ? kTextNotTwoBytes : kTextNotNumber));
    m_bCommitting = false;
}

// The edit copy was not touched while typing, so a repaint is enough to show the old value again.
void CForceDlg::CancelAnalogEdit() {
    HideAnalogEditor();
    EditList()->viewport()->update();
}

// The common end of an edit, whether written or dropped. It writes nothing itself, and taking off
// a filter that is not installed does no harm.
void CForceDlg::HideAnalogEditor() {
    qApp->removeEventFilter(m_pOutsidePress);
    EditList()->CloseEditor(Editor());
    ValueDialogButton()->hide();
}

void CForceDlg::WriteAnalogForceValue(uint16_t value, uint8_t channel, bool input) {
    std::array<uint8_t, kBlockCapacity> values{};
    std::array<uint8_t, kBlockCapacity> masks{};
    uint16_t length = SideBytes(UnitIdWord(), input);
    // The rest of the side is read first, as WriteForceBlock replaces all of it and the other
    // channels must keep their values and masks.
    ReadUnitForceBlock(values.data(), masks.data(), length, UnitNumber(), false, input);
    const int at = 2 * channel;
    // A channel beyond the side's bytes is dropped without a write.
    if (at + 1 >= SideBytes(UnitIdWord(), input)) return;
    // Channel 3 with 0x0FA0 puts 0x0F in byte 6 and 0xA0 in byte 7. Both mask bytes are set, as a
    // channel is forced as a whole word.
    values[at] = static_cast<uint8_t>(value >> 8);
    values[at + 1] = static_cast<uint8_t>(value);
    masks[at] = 0xFF;
    masks[at + 1] = 0xFF;
    WriteForceBlock(values.data(), masks.data(), input, UnitIdWord(), UnitNumber());
}

void CForceDlg::ApplyAnalogForceValue(uint16_t value, bool all) {
    const bool input = m_editTarget.isInput != 0;
    // "All" covers the channels of the edited side only, inputs or outputs. Each pass reads back
    // what the one before wrote, so the values add up to the full side.
    if (all) {
        for (uint8_t channel = 0; channel < SideChannelCount(input); ++channel)
            WriteAnalogForceValue(value, channel, input);
    } else {
        WriteAnalogForceValue(value, static_cast<uint8_t>(m_editTarget.index), input);
    }
    HideAnalogEditor();
    UpdateView();
}

void CForceDlg::OnValueDialogButton() {
    DataBlock settings(nullptr, kReadAll, kUnitSettings, DataBlock::kModePlain, 0,
                       DataBlock::kSelectorDevice);
    DataIF()->GetUnitData(UnitNumber(), &settings);
    const bool input = m_editTarget.isInput != 0;
    // The dialog counts channels over the whole unit, inputs first.
    const auto channel = static_cast<uint8_t>(m_editTarget.index + (input ? 0 : SideChannelCount(true)));
    m_valueDialog.SetUnitSettings(settings.pData, settings.pData == nullptr ? 0 : settings.wLength, DataIF(),
                                  UnitNumber(), channel, UnitIoSizeTable(UnitIdWord()).totalPoints);
    // The dialog gets its presses and keys without this page's filter looking at them. When it is
    // left without OK the filter goes back on, and the edit continues as it was.
    qApp->removeEventFilter(m_pOutsidePress);
    if (RunModal(m_valueDialog) != IDOK) {
        qApp->installEventFilter(m_pOutsidePress);
        return;
    }
    ApplyAnalogForceValue(m_valueDialog.GetForceValue(), m_valueDialog.IsSetAll());
}

// A forced analog cell gets the forced-on text whatever its value, while for the other known
// families the on style decides. A family not listed gets an empty text and so no tip.
QString CForceDlg::GetCellStateText(const ForceCellArea& area) const {
    if (area.forced == 0) return UnitTextRef::Text(kTextCancelForcing);
    switch (::UnitIdWord(UnitIdWord()).Family()) {
        case ::UnitIdWord::kFamilyAnalog:
            return UnitTextRef::Text(kTextForcedOn);
        case ::UnitIdWord::kFamilyDigital:
        case ::UnitIdWord::kFamilyValveIF:
        case ::UnitIdWord::kFamilyIolinkMaster:
            return UnitTextRef::Text((area.style & CForceList::kStyleOn) ? kTextForcedOn : kTextForcedOff);
        default:
            return QString();
    }
}

void CForceDlg::ShowCellTip(const QPoint& point) {
    for (const ForceCellArea& area : EditList()->GetCellAreas())
        if (area.rect.contains(point)) EditList()->setToolTip(GetCellStateText(area));
}

void CForceDlg::TrackEditListMouse(const QPoint& point) {
    QLineEdit* editor = Editor();
    // While a value is being edited, the hot cell, the cursor and the tip stay as they are.
    if (editor != nullptr && editor->isVisible()) return;
    CForceList* list = EditList();
    uint8_t hot = CForceList::kNoHotCell;
    for (const ForceCellArea& area : list->GetCellAreas()) {
        if (area.rect.contains(point)) {
            hot = static_cast<uint8_t>(area.index);
            break;
        }
    }
    if (hot != CForceList::kNoHotCell)
        list->viewport()->setCursor(Qt::PointingHandCursor);
    else
        list->viewport()->unsetCursor();
    // Moves come in far more often than the cell changes, so the list is repainted only on a
    // change.
    if (hot != list->HotCell()) {
        list->SetHotCell(hot);
        list->viewport()->update();
    }
    ShowCellTip(point);
}
