/*
 * Runs a settings page that holds one group of rows per channel. BuildSettingRows lays out the
 * table and UpdateView reloads the items and fills their cells; both take the number of groups
 * from ChannelCount, so a change of unit calls for a rebuild before the values are filled. The
 * button handlers talk to the station through DataIF: a write is queued at the front and the
 * read-back right behind it.
 */
#include "ui/pages/CSetCHDlg.h"

#include <QWidget>

#include "data/CUItoDataIF.h"
#include "data/UnitMailKind.h"
#include "data/UnitMailParams.h"
#include "data/units/UnitIdWord.h"
#include "ui/dialogs/CSelectCHDlg.h"
#include "ui/dialogs/IsControlAmong.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/pages/SettingRows.h"
#include "ui/pages/SettingsPageControls.h"
#include "ui/units/UnitCatalogue.h"

namespace {

enum TextId : unsigned {
    kFactoryDefaultText = 109,
    kApplyText = 110,
    kBatchText = 406,
    kWriteDeviceConfigText = 437,
    kNoCommunicationText = 463,
};

constexpr uint8_t kChannelGroup = 255;
constexpr uint32_t kAllPorts = 255;

}  // namespace

CSetCHDlg::CSetCHDlg(CTmplDlg* parent) : CListTmpDlg(kTemplateId, parent, SettingItem::kChannelPage) {
    // This template gives the revert button its own id, so the member inherited from the base is
    // replaced.
    m_nRevertButtonId = kChannelRevertButton;
}

std::vector<ListColumnDef> CSetCHDlg::Columns() const {
    return SettingRows::Columns(true, GetUnitCatalogueEntry(UnitIdWord()).countUnitText,
                                SettingRows::kChannelSetsText);
}

int CSetCHDlg::ChannelCount() const {
    // The leading colons pick the global class; the plain name is the page's own accessor, which
    // yields the raw word.
    return GetChannelCount(::UnitIdWord(UnitIdWord()));
}

bool CSetCHDlg::OnInitDialog() {
    CListTmpDlg::OnInitDialog();
    // The buttons have to be there before SetTexts names them and BindButton connects them.
    SettingsPageControls{{kTransferButton, kFactoryDefaultButton}, kChannelRevertButton, true,
                         kWriteDeviceConfigButton}
        .Build(*this);
    SettingRows::SetUpColumns(*List(), Columns());
    SetTexts();
    CreateCopyPasteKeys();
    BindButton(kTransferButton, [this] { OnApplySettings(); });
    BindButton(kFactoryDefaultButton, [this] { OnFactoryDefault(); });
    BindButton(kChannelRevertButton, [this] { OnRevert(); });
    BindButton(kWriteDeviceConfigButton, [this] { OnWriteDeviceConfig(); });
    return true;
}

// The list has its final width only once it is shown.
void CSetCHDlg::OnShowWindow(bool shown) {
    CListTmpDlg::OnShowWindow(shown);
    // Being hidden changes no width, so the columns are fitted on showing alone.
    if (shown) ResizeLists();
}

void CSetCHDlg::NotifyState(int kind, int value) {
    if (!HasWindow()) return;
    if (kind == 0) {
        EnableWithTip(kTransferButton, value != 0, kNoCommunicationText);
        EnableWithTip(kWriteDeviceConfigButton, value != 0, kNoCommunicationText);
    }
    CListTmpDlg::NotifyState(kind, value);
}

bool CSetCHDlg::IsOwnControl(QWidget* control) {
    return IsControlAmong(*this, control,
                          {kFactoryDefaultButton, kTransferButton, kWriteDeviceConfigButton, kBatchCheck});
}

void CSetCHDlg::BuildSettingRows() {
    if (!HasWindow()) return;
    const int channels = ChannelCount();
    const int count = SettingRows::LoadItems(*this, m_items, SettingItem::kChannelPage, __LINE__);
    m_byItemsPerElement = static_cast<uint8_t>(count);
    // Each channel takes one row more than its items, for the head of its group: 4 channels with 3
    // items need 4 * 3 + 4 = 16 rows.
    List()->InitTable(channels * count + channels);
    SettingRows::BuildGroups(*List(), channels, count, false);
}

void CSetCHDlg::UpdateView() {
    if (!HasWindow()) return;
    const bool iolinkMaster = ::UnitIdWord(UnitIdWord()).Family() == ::UnitIdWord::kFamilyIolinkMaster;
    // When isHidden() equals iolinkMaster the button is in the wrong state: hidden for a master,
    // or not hidden for another unit. setVisible is called in that case alone, so a routine
    // refresh leaves the button untouched.
    if (QWidget* write = GetDlgItem(kWriteDeviceConfigButton); write != nullptr && write->isHidden() == iolinkMaster)
        write->setVisible(iolinkMaster);
    const int count = SettingRows::LoadItems(*this, m_items, SettingItem::kChannelPage, __LINE__);
    m_byItemsPerElement = static_cast<uint8_t>(count);
    SettingRows::FillValues(*this, m_items, ChannelCount(), true);
    SetTexts();
    UpdateApplyButton();
}

void CSetCHDlg::StoreAllItems(const uint8_t* bytes, int length) {
    // The same items and channel count as in UpdateView, so the bytes are split up the way the
    // rows show them.
    SettingRows::StoreItems(*this, m_items, ChannelCount(), bytes, length);
}

void CSetCHDlg::SetTexts() {
    if (!HasWindow()) return;
    SetItemTextFromId(kFactoryDefaultText, kFactoryDefaultButton, this);
    SetItemTextFromId(kApplyText, kTransferButton, this);
    SetItemTextFromId(kBatchText, kBatchCheck, this);
    SetItemTextFromId(kWriteDeviceConfigText, kWriteDeviceConfigButton, this);
    NameRevertButton();
    // The temporary vector lives until the end of this statement, so the pointer is good for the
    // call but must not be kept.
    List()->SetColumnTitles(Columns().data());
}

void CSetCHDlg::ResizeLists() {
    // Without columns there is nothing to fit, which is the case until OnInitDialog has set them
    // up.
    if (HasWindow() && List()->GetColumnCount() > 0) List()->FitColumnWidths();
}

void CSetCHDlg::OnApplySettings() {
    if (DataIF() == nullptr) return;
    DataIF()->ComSendData({3, 1, 1, 0}, {0, UnitNumber(), 0, 3}, SendQueuePosition::Front);
    DataIF()->ComSendData({3, 0, 1, 0}, {0, UnitNumber(), 0, 0}, SendQueuePosition::BehindFront);
    TellUnsentWrites();
}

void CSetCHDlg::OnFactoryDefault() {
    if (DataIF() == nullptr) return;
    // No message is queued here: the defaults reach the station with the next transfer.
    DataIF()->ResetUnitSettings(UnitNumber(), kChannelGroup);
    UpdateView();
}

// A mail the hub refused is not stored, so E210 would send the unit's previous mail again: only
// the read-back goes then.
void CSetCHDlg::OnWriteDeviceConfig() {
    CSelectCHDlg select(this);
    select.SetUnitId(UnitIdWord());
    if (RunModal(select) != IDOK || DataIF() == nullptr) return;
    UnitMailParams params;
    params.dwValue = select.GetSelectedMask();
    // The flag tells a choice of ports from all of them: a mask of 5 gives 1, a mask of 255 gives
    // 0.
    params.dwFlag = params.dwValue != kAllPorts ? 1 : 0;
    if (DataIF()->SetUnitMail(UnitNumber(), kMailDeviceScan, params) != 0)
        DataIF()->ComSendData({0xE, 2, 1, 0}, {0, UnitNumber(), 0, 1}, SendQueuePosition::Front);
    DataIF()->ComSendData({3, 0, 1, 0}, {0, UnitNumber(), 0, 0}, SendQueuePosition::BehindFront);
}
