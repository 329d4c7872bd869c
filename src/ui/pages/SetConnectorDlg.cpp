/*
 * Fills a settings tab with one group of rows per connector. BuildSettingRows sizes the table and
 * makes the groups; UpdateView then writes labels and values into those rows. Both work out the
 * connector count afresh from the unit id word and reload m_items, which StoreAllItems uses as
 * last loaded. NotifyState and the methods that build or refresh the list do nothing until there
 * is a window.
 */
#include "ui/pages/SetConnectorDlg.h"

#include <QWidget>

#include "data/units/UnitIdWord.h"
#include "ui/dialogs/IsControlAmong.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/pages/SettingRows.h"
#include "ui/pages/SettingsPageControls.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/UnitIoSizeTable.h"

namespace {

enum TextId : unsigned {
    kFactoryDefaultText = 109,
    kApplyText = 110,
    kConnectorText = 232,
    kBatchText = 406,
    kNoCommunicationText = 463,
};

constexpr uint32_t kTwoPointConnectors = 0;
constexpr uint32_t kFourPointConnectors = 3;

}  // namespace

SetConnectorDlg::SetConnectorDlg(CTmplDlg* parent) : CListTmpDlg(kTemplateId, parent, SettingItem::kConnectorPage) {}

int SetConnectorDlg::ConnectorCount(uint32_t unitIdWord, int totalPoints) {
    if (::UnitIdWord(unitIdWord).Family() != ::UnitIdWord::kFamilyDigital) return totalPoints;
    // Bits 21 to 23 choose the connector size: 16 points make 8 connectors for kind 0, 4 for kind
    // 3 and 16 for the other kinds.
    const uint32_t connectorKind = (unitIdWord >> 21) & 7u;
    if (connectorKind == kTwoPointConnectors) return totalPoints / 2;
    if (connectorKind == kFourPointConnectors) return totalPoints / 4;
    return totalPoints;
}

int SetConnectorDlg::Connectors() const {
    return ConnectorCount(UnitIdWord(), UnitIoSizeTable(UnitIdWord()).totalPoints);
}

std::vector<ListColumnDef> SetConnectorDlg::Columns() {
    QString connector;
    return SettingRows::Columns(true, LoadStringById(connector, kConnectorText), SettingRows::kUnitSetsText);
}

bool SetConnectorDlg::OnInitDialog() {
    CListTmpDlg::OnInitDialog();
    // Build registers the controls under the ids that the text and binding calls below use, so it
    // has to come before them.
    SettingsPageControls{{kTransferButton, kFactoryDefaultButton}, kRevertButton, true, 0}.Build(*this);
    SettingRows::SetUpColumns(*List(), Columns());
    SetTexts();
    CreateCopyPasteKeys();
    BindButton(kTransferButton, [this] { OnTransfer(); });
    BindButton(kFactoryDefaultButton, [this] { OnFactoryDefault(); });
    BindButton(kRevertButton, [this] { OnRevert(); });
    return true;
}

// The list has its final width only once it is shown.
void SetConnectorDlg::OnShowWindow(bool shown) {
    CListTmpDlg::OnShowWindow(shown);
    if (shown) ResizeLists();
}

void SetConnectorDlg::NotifyState(int kind, int value) {
    if (!HasWindow()) return;
    if (kind == 0) EnableWithTip(kTransferButton, value != 0, kNoCommunicationText);
    CListTmpDlg::NotifyState(kind, value);
    if (kind == 1) UpdateView();
}

bool SetConnectorDlg::IsOwnControl(QWidget* control) {
    return IsControlAmong(*this, control, {kFactoryDefaultButton, kTransferButton, kBatchCheck});
}

void SetConnectorDlg::BuildSettingRows() {
    if (!HasWindow()) return;
    const int connectors = Connectors();
    const int count = SettingRows::LoadItems(*this, m_items, SettingItem::kConnectorPage, __LINE__);
    // A larger count would not fit the uint8_t below, so the table and the stored count stay as
    // they were.
    if (count > SettingRows::kMaxItems) return;
    m_byItemsPerElement = static_cast<uint8_t>(count);
    // Each connector needs a header row besides its items: 4 connectors of 5 items take 4 * 5 + 4
    // = 24 rows. A single item per connector starts shown; with more, the groups start closed.
    List()->InitTable(connectors * count + connectors);
    if (count > 0) SettingRows::BuildGroups(*List(), connectors, count, count == 1);
}

void SetConnectorDlg::UpdateView() {
    if (!HasWindow()) return;
    const int connectors = Connectors();
    const int count = SettingRows::LoadItems(*this, m_items, SettingItem::kConnectorPage, __LINE__);
    m_byItemsPerElement = static_cast<uint8_t>(count);
    // Cells are addressed by row number, so the table must have been built for the same connector
    // and item counts.
    SettingRows::FillValues(*this, m_items, connectors, true);
    UpdateApplyButton();
    SetTexts();
}

void SetConnectorDlg::StoreAllItems(const uint8_t* bytes, int length) {
    // Before BuildSettingRows or UpdateView has loaded m_items it is empty, and nothing is stored.
    SettingRows::StoreItems(*this, m_items, Connectors(), bytes, length);
}

void SetConnectorDlg::SetTexts() {
    if (!HasWindow()) return;
    SetItemTextFromId(kApplyText, kTransferButton, this);
    SetItemTextFromId(kFactoryDefaultText, kFactoryDefaultButton, this);
    SetItemTextFromId(kBatchText, kBatchCheck, this);
    NameRevertButton();
    List()->SetColumnTitles(Columns().data());
}

void SetConnectorDlg::ResizeLists() {
    if (HasWindow() && List()->GetColumnCount() > 0) List()->FitColumnWidths();
}
