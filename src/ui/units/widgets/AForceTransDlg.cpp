/*
 * Runs the modal entry of a forced analog value, from the channel settings to the accepted word.
 * SetUnitSettings has to come before the dialog opens, because OnInitDialog uses those settings
 * for the unit label and to enable the set-all box. OnOK sends the typed text through
 * CheckAnalogEntry, asks about a user limit where one is passed, and only then stores the result
 * and ends the dialog. Nothing else writes the result, so a cancelled run leaves the previous one
 * in place.
 */
#include "ui/units/widgets/AForceTransDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/framework/CDialogUnits.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/widgets/AnalogEntryCheck.h"
#include "ui/units/widgets/ReadAnalogChannelSettings.h"

namespace {

constexpr unsigned kAnalogValueText = 479;
constexpr unsigned kValueText = 480;
constexpr unsigned kFormatText = 481;
constexpr unsigned kSetAllText = 482;
constexpr unsigned kUserLimitQuestion = 483;
// Yes and No, the question icon, No the default.
constexpr unsigned kYesNoQuestionNoDefault = 0x124;

// A target past the channels the dialog holds: no range, so only 0 is accepted.
const AnalogChannelSettings kNoChannel{0xFF, 0, 0, 0, 0, 0};

}  // namespace

AForceTransDlg::AForceTransDlg(CTmplDlg* parent) : CTmplDlg(kTemplateId, parent) {}

void AForceTransDlg::SetUnitSettings(const uint8_t* settingsImage, uint16_t length, CUItoDataIF* hub,
                                     uint8_t unitIndex, uint8_t channel, uint8_t channelCount) {
    if (settingsImage == nullptr || length == 0 || hub == nullptr) return;
    m_byTargetChannel = channel;
    // The count is cut to the size of m_channels, which keeps the loop inside the array. Entries
    // past the count keep what they held, and ChannelsAlike does not look at them.
    m_byChannelCount = std::min<uint8_t>(channelCount, kMaxChannels);
    for (uint8_t index = 0; index < m_byChannelCount; ++index)
        m_channels[index] = ReadAnalogChannelSettings(settingsImage, length, *hub, unitIndex, index);
}

// The reference points into m_channels or at the static kNoChannel, so callers need not check the
// channel number first.
const AnalogChannelSettings& AForceTransDlg::ChannelSettings(int channel) const {
    return channel >= 0 && channel < kMaxChannels ? m_channels[channel] : kNoChannel;
}

bool AForceTransDlg::OnInitDialog() {
    // The controls have to exist first: the steps after this find them by id.
    BuildControls();
    SetTexts();
    UpdateUnitLabel();
    // One raw word goes to every channel when the box is ticked, and it stands for the same value
    // only where range and format agree.
    SetAllCheck()->setEnabled(ChannelsAlike());
    return true;
}

void AForceTransDlg::BuildControls() {
    QWidget* window = Window();
    window->setWindowTitle(QStringLiteral("Config"));
    const CDialogUnits units(window->font());
    window->resize(units.X(257), units.Y(77));
    // Positions are in dialog units and scaled to pixels by the window's font. Registering the id
    // is what lets the accessors at the end find the control.
    const auto place = [&](int id, QWidget* control, int x, int y, int width, int height) {
        control->setGeometry(units.ToPixels(x, y, width, height));
        RegisterControl(id, control);
    };
    auto* formatLabel = new QLabel(window);
    place(kFormatLabel, formatLabel, 7, 17, 83, 10);
    auto* valueLabel = new QLabel(window);
    place(kValueLabel, valueLabel, 111, 17, 70, 10);
    auto* combo = new QComboBox(window);
    place(kModeCombo, combo, 7, 32, 83, 14);
    auto* edit = new QLineEdit(window);
    place(kValueEdit, edit, 111, 32, 41, 14);
    // Bound, so that a screen reader names the box and the field after the labels above them.
    formatLabel->setBuddy(combo);
    valueLabel->setBuddy(edit);
    place(kUnitLabel, new QLabel(window), 157, 32, 24, 15);
    auto* ok = new QPushButton(QStringLiteral("OK"), window);
    place(kOkButton, ok, 191, 32, 59, 15);
    place(kSetAllCheck, new QCheckBox(window), 190, 54, 60, 16);
    QObject::connect(ok, &QPushButton::clicked, window, [this] { OnOK(); });
    QObject::connect(edit, &QLineEdit::returnPressed, window, [this] { OnOK(); });
    // Only the unit label follows a change of mode; the typed text stays and is read in the new
    // mode on OK.
    QObject::connect(combo, &QComboBox::currentIndexChanged, window, [this] { UpdateUnitLabel(); });
}

void AForceTransDlg::SetTexts() {
    QString analogValue;
    // The item's index is passed on as the entry mode, so the order has to be that of
    // AnalogEntryMode: 0 analog value, 1 percent, 2 decimal.
    ModeCombo()->addItems(
        {LoadStringById(analogValue, kAnalogValueText), QStringLiteral("%FS"), QStringLiteral("DEC")});
    ModeCombo()->setCurrentIndex(kEntryAnalogValue);
    SetItemTextFromId(kFormatText, kFormatLabel, this);
    SetItemTextFromId(kValueText, kValueLabel, this);
    SetItemTextFromId(kSetAllText, kSetAllCheck, this);
}

void AForceTransDlg::UpdateUnitLabel() {
    if (!HasWindow()) return;
    UnitLabel()->setText(AnalogEntryUnit(ModeCombo()->currentIndex(), ChannelSettings(m_byTargetChannel)));
}

bool AForceTransDlg::ChannelsAlike() const {
    const AnalogChannelSettings& first = m_channels[0];
    // With a count of 0 or 1 the range is empty and the answer is true; the maximum keeps its end
    // from falling before its start. User limits are not compared, so channels differing only in
    // those are still alike.
    return std::all_of(m_channels.begin() + 1, m_channels.begin() + std::max<int>(m_byChannelCount, 1),
                       [&first](const AnalogChannelSettings& channel) {
                           return channel.rangeCode == first.rangeCode &&
                                  channel.dataFormat == first.dataFormat;
                       });
}

void AForceTransDlg::OnOK() {
    const AnalogChannelSettings& channel = ChannelSettings(m_byTargetChannel);
    const AnalogEntryResult entry =
        CheckAnalogEntry(ValueEdit()->text(), ModeCombo()->currentIndex(), channel, DataCnv());
    if (!entry.accepted) {
        // An unknown mode is refused without a message, and then no box is shown.
        if (!entry.message.isEmpty()) ShowMsgBoxOk(entry.message);
    } else if (ConfirmUserLimit(entry.word)) {
        // The connection may have been lost while the question was open: that end stands.
        if (!Window()->isVisible()) return;
        // Both results are stored before EndDialog, so they are in place when the page's run of
        // the dialog returns.
        m_wForceValue = entry.word;
        m_bSetAll = SetAllCheck()->isChecked();
        EndDialog(IDOK);
        return;
    }
    // Reached after a refusal or a No: the dialog stays open and the field takes the focus for
    // another try. The window is checked again because a message box may have run in between.
    if (HasWindow()) ValueEdit()->setFocus();
}

bool AForceTransDlg::ConfirmUserLimit(uint16_t word) {
    if (!ExceedsUserLimit(word, ChannelSettings(m_byTargetChannel), DataCnv())) return true;
    QString question;
    // Only Yes goes on; whatever else the box returns counts as No.
    return ShowMsgBox(LoadStringById(question, kUserLimitQuestion), kYesNoQuestionNoDefault) == IDYES;
}

void AForceTransDlg::NotifyState(int kind, int value) {
    // The page keeps this dialog while it is closed too, so a notice may arrive when there is no
    // window to end.
    if (HasWindow() && kind == 0 && value == 0) EndDialog(IDCANCEL);
}

bool AForceTransDlg::IsOwnControl(QWidget* control) {
    // Null is ruled out first, since an accessor that finds no control also gives null and would
    // compare equal.
    return control != nullptr && (control == ModeCombo() || control == ValueEdit() ||
                                  control == SetAllCheck() || control == OkButton());
}

QComboBox* AForceTransDlg::ModeCombo() const {
    return qobject_cast<QComboBox*>(GetDlgItem(kModeCombo));
}
QLineEdit* AForceTransDlg::ValueEdit() const {
    return qobject_cast<QLineEdit*>(GetDlgItem(kValueEdit));
}
QLabel* AForceTransDlg::UnitLabel() const {
    return qobject_cast<QLabel*>(GetDlgItem(kUnitLabel));
}
QPushButton* AForceTransDlg::OkButton() const {
    return qobject_cast<QPushButton*>(GetDlgItem(kOkButton));
}
QCheckBox* AForceTransDlg::SetAllCheck() const {
    return qobject_cast<QCheckBox*>(GetDlgItem(kSetAllCheck));
}
