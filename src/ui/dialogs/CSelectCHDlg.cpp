/*
 * Lets the user tick channels of a unit and keeps the choice as a mask with one bit per channel.
 * Clicks in the list and the two selection buttons all go through SetSelection, which updates the
 * stored mask and the list together. The channel count and mask can be set before the window
 * exists; OnInitDialog then hands them to the new list.
 */
#include "ui/dialogs/CSelectCHDlg.h"

#include <QPushButton>
#include <algorithm>

#include "data/units/UnitIdWord.h"
#include "ui/dialogs/CSelectCHList.h"
#include "ui/dialogs/CTemplateLayout.h"
#include "ui/dialogs/IsControlAmong.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/texts/LoadStringById.h"

namespace {

constexpr unsigned kTextSelectTarget = 323;

}  // namespace

CSelectCHDlg::CSelectCHDlg(CTmplDlg* parent) : CTmplDlg(kTemplateId, parent) {}

void CSelectCHDlg::SetUnitId(uint32_t unitCode) {
    m_nChannelCount = std::min<int>(GetChannelCount(UnitIdWord(unitCode)), kMaxChannels);
    // Before the window is built there is no list, and storing the count is enough.
    if (CSelectCHList* list = List()) {
        list->SetChannelCount(m_nChannelCount);
        list->SetMask(m_dwMask);
    }
}

bool CSelectCHDlg::OnInitDialog() {
    CTemplateLayout layout(*this, 301, 100, QStringLiteral("Config"));
    auto* selectAll = layout.Add<QPushButton>(kSelectAllId, 6, 8, 50, 14);
    auto* list = new CSelectCHList(Window());
    layout.Place(kListId, list, 60, 8, 233, 65);
    auto* deselect = layout.Add<QPushButton>(kDeselectId, 6, 30, 50, 14);
    auto* ok = layout.Add<QPushButton>(kOkId, 186, 78, 50, 14);
    ok->setText(QStringLiteral("OK"));
    auto* cancel = layout.Add<QPushButton>(kCancelId, 239, 78, 54, 14);

    list->SetChannelCount(m_nChannelCount);
    list->SetMask(m_dwMask);
    // Flips one bit and leaves the others: with mask 0x5, channel 1 gives 0x7 and channel 2 gives
    // 0x1. The remainder keeps the shift below kMaxChannels.
    list->onToggle = [this](int channel) { SetSelection(m_dwMask ^ (1u << (channel % kMaxChannels))); };
    QObject::connect(selectAll, &QPushButton::clicked, [this] {
        // Eight channels give (1 << 8) - 1 = 0xFF. The full count has its own mask, as shifting by
        // the whole width of the word is undefined.
        SetSelection(m_nChannelCount >= kMaxChannels ? 0xFFFFFFFFu : (1u << m_nChannelCount) - 1);
    });
    QObject::connect(deselect, &QPushButton::clicked, [this] { SetSelection(0); });
    QObject::connect(ok, &QPushButton::clicked, [this] { EndDialog(IDOK); });
    QObject::connect(cancel, &QPushButton::clicked, [this] { EndDialog(IDCANCEL); });
    SetTexts();
    return true;
}

void CSelectCHDlg::SetTexts() {
    QString heading;
    List()->SetHeading(LoadStringById(heading, kTextSelectTarget));
    SetItemTextFromId(125, kCancelId, this);
    SetItemTextFromId(322, kDeselectId, this);
    SetItemTextFromId(321, kSelectAllId, this);
}

// Needs the list to exist. The mask changes with each click, before OK or Cancel is pressed, so
// the end code tells the two apart.
void CSelectCHDlg::SetSelection(uint32_t mask) {
    m_dwMask = mask;
    List()->SetMask(mask);
}

void CSelectCHDlg::NotifyState(int kind, int value) {
    // The end of the connection closes an open dialog with the same code as Cancel.
    if (HasWindow() && kind == 0 && value == 0) EndDialog(IDCANCEL);
}

bool CSelectCHDlg::IsOwnControl(QWidget* control) {
    // A null control counts as the dialog's own; the channel list is not among the ids named here.
    return control == nullptr || IsControlAmong(*this, control, {kOkId, kCancelId, kDeselectId, kSelectAllId});
}

CSelectCHList* CSelectCHDlg::List() const { return dynamic_cast<CSelectCHList*>(GetDlgItem(kListId)); }
QPushButton* CSelectCHDlg::Button(int controlId) const { return qobject_cast<QPushButton*>(GetDlgItem(controlId)); }
