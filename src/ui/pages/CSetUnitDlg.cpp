/*
 * Runs the page of unit-wide settings as a flat list with one numbered row per item and no groups.
 * LoadItems refreshes m_items, BuildSettingRows makes the rows and UpdateView fills them, each for
 * a single element. The page owns the date and time dialog from construction on and passes state
 * notifications to it. When that dialog ends with OK, the chosen time is handed to DataIF before
 * the message for the station is queued.
 */
#include "ui/pages/CSetUnitDlg.h"

#include <QWidget>

#include "data/CUItoDataIF.h"
#include "data/units/UnitIdWord.h"
#include "ui/dialogs/CSetDateTimeDlg.h"
#include "ui/dialogs/IsControlAmong.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/pages/SettingRows.h"
#include "ui/pages/SettingsPageControls.h"

namespace {

enum TextId : unsigned {
    kFactoryDefaultText = 109,
    kApplyText = 110,
    kSetTimeText = 436,
    kNoCommunicationText = 463,
};

constexpr uint32_t kShownRow = 0x000001;

}  // namespace

CSetUnitDlg::CSetUnitDlg(CTmplDlg* parent)
    : CListTmpDlg(kTemplateId, parent, SettingItem::kUnitPage),
      m_pDateTimeDlg(std::make_unique<CSetDateTimeDlg>(this)) {}

// Defined here, where CSetDateTimeDlg is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CSetUnitDlg::~CSetUnitDlg() = default;

bool CSetUnitDlg::OnInitDialog() {
    CListTmpDlg::OnInitDialog();
    SettingsPageControls{{kTransferButton, kFactoryDefaultButton}, kRevertButton, false, kClockButton}.Build(*this);
    SettingRows::SetUpColumns(*List(), SettingRows::Columns(false, QString(), SettingRows::kUnitSetsText));
    SetTexts();
    CreateCopyPasteKeys();
    BindButton(kTransferButton, [this] { OnTransfer(); });
    BindButton(kFactoryDefaultButton, [this] { OnFactoryDefault(); });
    BindButton(kRevertButton, [this] { OnRevert(); });
    BindButton(kClockButton, [this] { OnSetDateTime(); });
    return true;
}

// The list has its final width only once it is shown.
void CSetUnitDlg::OnShowWindow(bool shown) {
    CListTmpDlg::OnShowWindow(shown);
    if (!shown) return;
    ResizeLists();
    List()->WidenWindowForWholeTexts();
}

void CSetUnitDlg::NotifyState(int kind, int value) {
    if (!HasWindow()) return;
    if (kind == 0) {
        EnableWithTip(kTransferButton, value != 0, kNoCommunicationText);
        EnableWithTip(kClockButton, value != 0, kNoCommunicationText);
    }
    CListTmpDlg::NotifyState(kind, value);
    if (kind == 1) UpdateView();
    // The dialog exists from the constructor on, so it is told even while it is not open.
    m_pDateTimeDlg->NotifyState(kind, value);
}

bool CSetUnitDlg::IsOwnControl(QWidget* control) {
    return IsControlAmong(*this, control, {kFactoryDefaultButton, kTransferButton, kClockButton});
}

void CSetUnitDlg::SetUnit(uint32_t unitIdWord, uint8_t unitNumber) {
    CListTmpDlg::SetUnit(unitIdWord, unitNumber);
    // The button is missing as long as the window has not been built, hence the null check.
    if (QWidget* clock = GetDlgItem(kClockButton))
        clock->setVisible(::UnitIdWord(unitIdWord).Family() == ::UnitIdWord::kFamilyTerminal);
}

void CSetUnitDlg::BuildSettingRows() {
    if (!HasWindow()) return;
    const int count = SettingRows::LoadItems(*this, m_items, SettingItem::kUnitPage, __LINE__);
    // Too many items leave the table and the stored item count as they were.
    if (count > SettingRows::kMaxItems) return;
    m_byItemsPerElement = static_cast<uint8_t>(count);
    List()->InitTable(count);
    for (int row = 0; row < count; ++row) {
        // Rows are numbered from 1 and padded to two places: row 0 shows " 1", row 9 shows "10".
        List()->SetCellText(row, 0, QString::asprintf("%2d", row + 1));
        List()->SetRowAttr(kShownRow, row);
    }
}

void CSetUnitDlg::UpdateView() {
    if (!HasWindow()) return;
    const int count = SettingRows::LoadItems(*this, m_items, SettingItem::kUnitPage, __LINE__);
    m_byItemsPerElement = static_cast<uint8_t>(count);
    const bool changed = SettingRows::FillValues(*this, m_items, 1, false);
    // Widening acts on the window, so it is done only when a cell has changed and the page can be
    // seen; a hidden page catches up in OnShowWindow.
    if (changed && Window()->isVisible()) List()->WidenWindowForWholeTexts();
    UpdateApplyButton();
    SetTexts();
}

void CSetUnitDlg::StoreAllItems(const uint8_t* bytes, int length) {
    // The 1 is the element count: these settings exist once per unit, not per channel.
    SettingRows::StoreItems(*this, m_items, 1, bytes, length);
}

void CSetUnitDlg::SetTexts() {
    if (!HasWindow()) return;
    SetItemTextFromId(kApplyText, kTransferButton, this);
    SetItemTextFromId(kFactoryDefaultText, kFactoryDefaultButton, this);
    SetItemTextFromId(kSetTimeText, kClockButton, this);
    NameRevertButton();
    List()->SetColumnTitles(SettingRows::Columns(false, QString(), SettingRows::kUnitSetsText).data());
}

void CSetUnitDlg::ResizeLists() {
    if (HasWindow() && List()->GetColumnCount() > 0) List()->FitColumnWidths();
}

void CSetUnitDlg::OnSetDateTime() {
    if (RunModal(*m_pDateTimeDlg) != IDOK || DataIF() == nullptr) return;
    int32_t days[2] = {0, 0};
    CSetDateTimeDlg::TimeRecord time;
    m_pDateTimeDlg->GetDateTime(days, time);
    // days[1] is the high half and days[0] the low one: {5, 1} gives 4294967296 + 5 = 4294967301.
    // The low half goes through uint32_t because a negative value would otherwise be sign-extended
    // and overwrite the high half.
    const int64_t dayCount = (static_cast<int64_t>(days[1]) << 32) | static_cast<uint32_t>(days[0]);
    DataIF()->SetDateTime(dayCount, time);
    // The message itself carries no time, so SetDateTime has to come before it.
    DataIF()->ComSendData({0, 1, 0, 0}, {0, 0, 0, 0}, SendQueuePosition::Front);
    TellUnsentWrites();
}
