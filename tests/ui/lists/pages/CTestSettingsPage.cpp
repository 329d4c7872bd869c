/*
 * Builds a settings page on CListTmpDlg whose buttons, columns and rows depend on the page kind.
 * OnInitDialog creates the controls and columns, BuildSettingRows lays out the table, and
 * UpdateView refills the label and value cells of that layout. Both row functions reload m_items,
 * whose size fixes where each group starts. Two row numberings are in play: DataRowOf computes a
 * row of the whole table, and ListRowOf finds where the list currently shows that row, if it does.
 */
#include "ui/lists/pages/CTestSettingsPage.h"

#include <QCheckBox>
#include <QPushButton>

#include "data/CUItoDataIF.h"
#include "data/units/UnitIdWord.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/UnitIoSizeTable.h"

namespace {

constexpr uint32_t kShown = 0x000001;
constexpr uint32_t kGroupHeader = 0x000100;

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

}  // namespace

CTestSettingsPage::CTestSettingsPage(int pageKind) : CListTmpDlg(0, nullptr, pageKind) {
    // The id has to be replaced before OnInitDialog runs, since the button is registered and bound
    // there under m_nRevertButtonId.
    if (pageKind == SettingItem::kChannelPage) m_nRevertButtonId = kChannelRevertButton;
}

// The base runs first because the window and list are used right after it. Controls are registered
// before SetTexts and BindButton refer to them by id, and the columns are set up before SetTexts
// gives them titles.
bool CTestSettingsPage::OnInitDialog() {
    CListTmpDlg::OnInitDialog();
    Window()->resize(700, 480);
    List()->setGeometry(10, 10, 660, 400);
    auto addButton = [this](int id, int x) {
        auto* button = new QPushButton(Window());
        button->setGeometry(x, 420, 150, 28);
        RegisterControl(id, button);
    };
    addButton(kTransferButton, 10);
    addButton(kFactoryDefaultButton, 170);
    addButton(m_nRevertButtonId, 330);
    if (PageKind() != SettingItem::kUnitPage) {
        auto* batch = new QCheckBox(Window());
        batch->setGeometry(490, 420, 180, 28);
        RegisterControl(kBatchCheck, batch);
    }
    const std::vector<ListColumnDef> columns = Columns();
    List()->SetupColumns(columns.data(), static_cast<int>(columns.size()));
    List()->SetRowHeight(20);
    List()->InitStyle();
    SetTexts();
    CreateCopyPasteKeys();
    BindButton(kTransferButton, [this] { OnTransfer(); });
    BindButton(kFactoryDefaultButton, [this] { OnFactoryDefault(); });
    BindButton(m_nRevertButtonId, [this] { OnRevert(); });
    return true;
}

// The unit page has no element column, so its label is column 1 and the two value columns are 2
// and 3; on the other kinds they are 2, 3 and 4. UpdateView relies on these positions.
std::vector<ListColumnDef> CTestSettingsPage::Columns() const {
    std::vector<ListColumnDef> columns{{0.09, QStringLiteral("NO.")}};
    if (PageKind() == SettingItem::kUnitPage) {
        columns.emplace_back(0.38, Text(270));
    } else {
        columns.emplace_back(0.1,
                             PageKind() == SettingItem::kConnectorPage ? Text(232) : QStringLiteral("CH"));
        columns.emplace_back(0.37, Text(PageKind() == SettingItem::kConnectorPage ? 270 : 271));
    }
    columns.emplace_back(0.2, Text(260));
    columns.emplace_back(0.2, Text(259));
    return columns;
}

bool CTestSettingsPage::IsOwnControl(QWidget* control) {
    return control == GetDlgItem(kTransferButton) || control == GetDlgItem(kFactoryDefaultButton) ||
           control == GetDlgItem(kBatchCheck);
}

int CTestSettingsPage::ElementCount() {
    const ::UnitIdWord word(UnitIdWord());
    if (PageKind() == SettingItem::kUnitPage) return 1;
    if (PageKind() == SettingItem::kChannelPage) return GetChannelCount(word);
    const int total = UnitIoSizeTable(UnitIdWord()).totalPoints;
    if (word.Family() != ::UnitIdWord::kFamilyDigital) return total;
    // Bits 21 to 23 of a digital unit's word choose the share of its points that become elements:
    // 0 gives half, 3 a quarter, other values the total. In 0x2B080100 these bits are 0, so 32
    // points would give 16 elements.
    const uint32_t topClassBits = (UnitIdWord() >> 21) & 7u;
    return topClassBits == 0 ? total / 2 : topClassBits == 3 ? total / 4 : total;
}

// On grouped pages an element takes one header row followed by its items. With 3 items, element 2
// has its header at row 2 * 4 = 8 and its items at rows 9 to 11; the header is thus the row before
// item 0.
int CTestSettingsPage::DataRowOf(int element, int item) const {
    if (PageKind() == SettingItem::kUnitPage) return item;
    return element * (ItemCount() + 1) + 1 + item;
}

void CTestSettingsPage::BuildSettingRows() {
    if (!HasWindow()) return;
    LoadItemDefs(m_items, PageKind());
    // The count is narrowed to a byte, so it holds up to 255 items.
    m_byItemsPerElement = static_cast<uint8_t>(m_items.size());
    const int elements = ElementCount();
    if (PageKind() == SettingItem::kUnitPage) {
        List()->InitTable(ItemCount());
        for (int i = 0; i < ItemCount(); ++i) {
            List()->SetCellText(i, 0, QString::asprintf("%2d", i + 1));
            List()->SetRowAttr(kShown, i);
        }
        return;
    }
    List()->InitTable(elements * (ItemCount() + 1));
    // Item rows get no attribute and wait for their header to be clicked, except on a connector
    // page with a single item per element, where they are marked shown from the start.
    const uint32_t itemAttr = PageKind() == SettingItem::kConnectorPage && ItemCount() == 1 ? kShown : 0;
    for (int element = 0; element < elements; ++element) {
        const int header = DataRowOf(element, 0) - 1;
        List()->SetCellText(header, 1, QString::asprintf("%2d", element));
        List()->SetRowAttr(kGroupHeader, header);
        for (int i = 0; i < ItemCount(); ++i) {
            List()->SetCellText(DataRowOf(element, i), 0, QString::asprintf("%2d", i + 1));
            List()->SetCellText(DataRowOf(element, i), 1, QString::asprintf("%2d", element));
            List()->SetRowAttr(itemAttr, DataRowOf(element, i));
        }
    }
}

// Writes into the rows laid out by BuildSettingRows and adds none itself, so the item count has to
// be the one those rows were built for.
void CTestSettingsPage::UpdateView() {
    if (!HasWindow()) return;
    LoadItemDefs(m_items, PageKind());
    m_byItemsPerElement = static_cast<uint8_t>(m_items.size());
    const int labelColumn = PageKind() == SettingItem::kUnitPage ? 1 : 2;
    bool changed = false;
    for (int element = 0; element < ElementCount(); ++element) {
        for (int i = 0; i < ItemCount(); ++i) {
            const int row = DataRowOf(element, i);
            // With |= each SetCellText call runs even after a change was found; a short-circuiting
            // || would leave later cells stale.
            changed |= List()->SetCellText(row, labelColumn, m_items[i].label);
            // The flag picks the value: true for the current value, false for the set value.
            changed |= List()->SetCellText(row, labelColumn + 1, GetItemValueText(m_items[i], element, true));
            changed |=
                List()->SetCellText(row, labelColumn + 2, GetItemValueText(m_items[i], element, false));
        }
    }
    UpdateApplyButton();
    if (changed) List()->viewport()->update();
}

void CTestSettingsPage::StoreAllItems(const uint8_t* bytes, int length) {
    bool first = true;
    for (int element = 0; element < ElementCount(); ++element) {
        for (const SettingItem& item : m_items) {
            MemMapItem map;
            FindItemMemMap(item, element, map);
            // An item that would reach past the given bytes is skipped: offset 40 and size 4 need
            // a length of at least 44.
            if (map.wByteOffset + map.wByteSize > length) continue;
            WriteSettingBytes(bytes + map.wByteOffset, map.wByteSize, UnitNumber(), map, 0, first);
            // Cleared after a write, not after a skipped item, so exactly the first item really
            // written is passed as the first.
            first = false;
        }
    }
}

void CTestSettingsPage::SetTexts() {
    SetItemTextFromId(110, kTransferButton, this);
    SetItemTextFromId(109, kFactoryDefaultButton, this);
    SetItemTextFromId(406, kBatchCheck, this);
    const std::vector<ListColumnDef> columns = Columns();
    List()->SetColumnTitles(columns.data());
}

void CTestSettingsPage::ResizeLists() {
    // OnInitDialog resizes the window before it sets up the columns, so a call may come while
    // there are none to fit.
    if (HasWindow() && List()->GetColumnCount() > 0) List()->FitColumnWidths();
}

// Clicks the header only if the item is not shown yet. The item gets a list row through that
// click, so it is looked up again instead of reusing the first result.
int CTestSettingsPage::ShowRowOf(int settingNo, int element) {
    const int header = HeaderRowOf(element);
    if (ShownRowOf(settingNo, element) < 0 && header >= 0) {
        int e = 0;
        int i = 0;
        List()->OnRowClick(header, &e, &i);
    }
    return ShownRowOf(settingNo, element);
}

int CTestSettingsPage::ShownRowOf(int settingNo, int element) {
    // The first item with the number wins; running off the end means the page does not have it.
    int item = 0;
    while (item < ItemCount() && m_items[item].settingNo != settingNo) ++item;
    return item == ItemCount() ? -1 : ListRowOf(DataRowOf(element, item));
}

int CTestSettingsPage::HeaderRowOf(int element) {
    return PageKind() == SettingItem::kUnitPage ? -1 : ListRowOf(DataRowOf(element, 0) - 1);
}

// Opening a group moves the rows below it, so the position is searched for on each call. A row in
// a closed group is not among the list's rows and gives -1.
int CTestSettingsPage::ListRowOf(int dataRow) {
    for (int row = 0; row < List()->GetItemCount(); ++row) {
        if (List()->DataRowOf(row) == dataRow) return row;
    }
    return -1;
}
