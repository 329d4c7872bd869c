/*
 * Runs a settings page: a list of setting rows whose values are edited in place, copied, pasted,
 * reverted and sent to a unit. A click resolves the row's item and opens one of three shared
 * editors over the value cell; the editor's close-up or lost focus commits. Commits go through
 * WriteSettingBytes into the edit copy behind DataIF, and OnTransfer queues the commands to the
 * unit. A MemMapItem says where a setting's bits lie, and reading, writing, copying and pasting
 * all work from it. The edit state and m_bCommitting keep one edit from being committed twice.
 */
#include "ui/framework/lists/CListTmpDlg.h"

#include <locale.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "comm/serial/trace/LogManager.h"
#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "data/converters/HexTextToBytes.h"
#include "data/units/UnitIdWord.h"
#include "ui/framework/BytesToHexString.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/CopyBits.h"
#include "ui/framework/ParseIpv4Address.h"
#include "ui/framework/reader/LabelForReader.h"
#include "ui/framework/reader/SetAccessibleNameFromId.h"
#include "ui/framework/lists/CEventHook.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/framework/lists/ExtractBetween.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/SettingValueText.h"
#include "ui/units/UnitCatalogue.h"

namespace {

// Size of the snapshot and of the buffers that values are shown, copied and pasted through.
constexpr int kSettingsBytes = 256;
constexpr int kWorkBytes = 3000;
// The setting whose choices LoadItemDefs adds from the unit's own id list, on top of those the
// converter gives.
constexpr int kUnitChoiceSetting = 46;
constexpr int kNoSetting = MemMapItem::kNotFoundId;
constexpr uint32_t kIolinkMasterKind = 0xD3000000u;
// Settings of a terminal whose text box hides what is typed and whose rows cannot be copied.
constexpr int kSecretSettings[] = {75, 80, 82, 84};
constexpr unsigned kExclamation = 0x30;

// The paste functions return these ids as the reason for a refusal, with 0 (kPasted) meaning none,
// so no id used that way may be 0.
enum TextId : unsigned {
    kEnterNumber = 292,
    kLimitExceeded = 293,
    kFailed = 294,
    kTooManyCharacters = 370,
    kValueInvalid = 484,
    kNoChannelsToPaste = 581,
    kCopyText = 941,
    kPasteText = 942,
    kNoCopiedSettings = 943,
    kAnotherUnitKind = 944,
    kNotASettingRow = 945,
    kAnotherSetting = 946,
    kRevertText = 1952,
};

// A paste that applied.
constexpr unsigned kPasted = 0;

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

void LogLevel2(const char* text) {
    LogManager::GetInstance().WriteLog(2, text);
}

// Bytes beyond the fourth would push the first ones out of the 32 bits, so count must stay at 4 or
// less.
uint32_t BigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

void StoreBigEndian(uint32_t value, uint8_t* out) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The text as a number read in the C locale, the whole text consumed, finite and within 64 bits.
bool ReadWholeNumber(const QString& text, double& value) {
    // The C locale is made once and kept for the life of the program. It fixes the decimal point
    // whatever language the program runs in. strtod also reads hexadecimal, so "0x10" gives 16.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const QByteArray bytes = text.toUtf8();
    char* end = nullptr;
    value = strtod_l(bytes.constData(), &end, cLocale);
    // The end pointer must reach the last byte, which turns down "12abc". Infinity and NaN parse
    // as numbers and need the separate test.
    if (bytes.isEmpty() || end != bytes.constData() + bytes.size() || !std::isfinite(value)) return false;
    // 2^63 is the first value past the signed 64-bit range.
    return value > -9223372036854775808.0 && value < 9223372036854775808.0;
}

// Two digits per byte, least significant byte first, as many bytes as the value needs: the paste
// reads the bit position so, and an item of many elements puts it past one byte.
QString LittleEndianHex(uint32_t value) {
    // The first byte is written unconditionally, so 0 gives "00". 300 is 0x012C and gives "2C01",
    // which ApplyCopyEntry puts together again as 0x2C | 0x01 << 8.
    QString text = QString::asprintf("%02X", value & 0xFFu);
    for (value >>= 8; value != 0; value >>= 8) text += QString::asprintf("%02X", value & 0xFFu);
    return text;
}

QString WithoutBlanks(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (!c.isSpace()) out.append(c);
    return out;
}

// Hexadecimal text converted whole into a zeroed buffer; false for an odd length, a pair that is
// not hexadecimal, or more bytes than the buffer holds.
bool WholeHexToBytes(const QString& text, uint8_t* out, uint32_t capacity, int* count = nullptr) {
    std::memset(out, 0, capacity);
    const QByteArray latin = text.toLatin1();
    const int32_t converted = HexTextToBytes(latin.constData(), out, capacity);
    if (count != nullptr) *count = converted;
    // Each byte takes two digits, so an odd length can never match, and text with nothing
    // converted fails as well. The buffer was zeroed first, so bytes past the converted ones read
    // as 0.
    return converted > 0 && converted * 2 == latin.size();
}

}  // namespace

CListTmpDlg::CListTmpDlg(int templateId, CTmplDlg* parent, int pageKind)
    : CDlgTmpTab(templateId, parent), m_nPageKind(pageKind) {}

// The window goes while this object is whole: its editors lose the focus as it is deleted.
CListTmpDlg::~CListTmpDlg() {
    // The hook is the context object of the signal connections, whose handlers capture this.
    // Deleting it first cuts them and the event filter, so the editors' last signals and focus
    // changes reach no handler while the window is destroyed.
    delete m_pHook.data();
    DestroyWindow();
}

bool CListTmpDlg::OnInitDialog() {
    CDlgTmpTab::OnInitDialog();
    auto* list = new CSetList(Window());
    RegisterControl(kSettingsList, list);
    // The editors are children of the viewport, so a cell's rectangle can be set on them without
    // converting coordinates. They are made once and reused for every row.
    auto* number = new QLineEdit(list->viewport());
    auto* text = new QLineEdit(list->viewport());
    auto* choice = new CCloseUpComboBox(list->viewport());
    for (QWidget* editor : std::initializer_list<QWidget*>{number, text, choice}) editor->hide();
    RegisterControl(kNumberEditor, number);
    RegisterControl(kTextEditor, text);
    RegisterControl(kChoiceEditor, choice);

    // The hook must exist before the connections below and before BindButton, since all of them
    // name it as their context.
    m_pHook = new CEventHook(Window(),
                             [this](QObject* watched, QEvent* event) { return HandleEvent(watched, event); });
    for (QObject* watched :
         std::initializer_list<QObject*>{Window(), list, list->viewport(), number, text, choice})
        m_pHook->Watch(watched);
    QObject::connect(list, &CSetList::itemClicked, m_pHook,
                     [this](int row, int, const QPoint&) { OnListClick(row); });
    QObject::connect(list, &CSetList::itemRightClicked, m_pHook,
                     [this](int row, int, const QPoint& point) { OnListRightClick(row, point); });
    QObject::connect(list, &CSetList::beginScroll, m_pHook, [this] { OnListBeginScroll(); });
    // The close-up and the lost focus that closing the editors brings then find nothing to write.
    QObject::connect(list, &CSetList::editDiscarded, m_pHook, [this] {
        CloseEdit();
        m_bClickOnlyCloses = false;
    });
    QObject::connect(choice, &CCloseUpComboBox::closedUp, m_pHook, [this] { OnChoiceCloseUp(); });
    // The list asks this for a row at a time, so the answer follows the items loaded last and not
    // those present now.
    list->SetMaskedRowQuery([this](int listRow) { return IsSecretRow(listRow); });

    m_pContextMenu = new QMenu(Window());
    m_pContextMenu->setObjectName(QStringLiteral("menu%1").arg(kContextMenuId));
    // OnListRightClick finds the two actions by position, so Copy must stay first and Paste
    // second.
    QAction* copy = m_pContextMenu->addAction(Text(kCopyText));
    QAction* paste = m_pContextMenu->addAction(Text(kPasteText));
    copy->setData(static_cast<int>(kCopyMenu));
    paste->setData(static_cast<int>(kPasteMenu));
    QObject::connect(copy, &QAction::triggered, m_pHook, [this] { OnCopySettings(); });
    QObject::connect(paste, &QAction::triggered, m_pHook, [this] { OnPasteSettings(); });
    return true;
}

void CListTmpDlg::BindButton(int controlId, std::function<void()> handler) {
    // A page without this button is left alone: the cast gives null and nothing is connected.
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(controlId)))
        QObject::connect(button, &QAbstractButton::clicked, m_pHook, std::move(handler));
}

void CListTmpDlg::NameRevertButton() { SetAccessibleNameFromId(kRevertText, GetDlgItem(m_nRevertButtonId)); }

CSetList* CListTmpDlg::List() const {
    return qobject_cast<CSetList*>(GetDlgItem(kSettingsList));
}
QLineEdit* CListTmpDlg::NumberEditor() const {
    return qobject_cast<QLineEdit*>(GetDlgItem(kNumberEditor));
}
QLineEdit* CListTmpDlg::TextEditor() const {
    return qobject_cast<QLineEdit*>(GetDlgItem(kTextEditor));
}
CCloseUpComboBox* CListTmpDlg::ChoiceEditor() const {
    return qobject_cast<CCloseUpComboBox*>(GetDlgItem(kChoiceEditor));
}

uint8_t CListTmpDlg::Family() const {
    return ::UnitIdWord(UnitIdWord()).Family();
}

bool CListTmpDlg::IsBatchChecked() const {
    const auto* batch = qobject_cast<QCheckBox*>(GetDlgItem(kBatchCheck));
    return batch != nullptr && batch->isChecked();
}

void CListTmpDlg::SetUnit(uint32_t unitIdWord, uint8_t unitNumber) {
    CDlgTmpTab::SetUnit(unitIdWord, unitNumber);
    BuildSettingRows();
    if (QWidget* revert = GetDlgItem(m_nRevertButtonId)) revert->setEnabled(false);
    // The snapshot belongs to the unit shown before. Keeping it would let Revert write one unit's
    // settings over another's.
    m_snapshot.reset();
}

// ---- Items and values ----

void CListTmpDlg::LoadItemDefs(std::vector<SettingItem>& items, int pageKind) {
    items.clear();
    m_choices.clear();
    m_ranges.clear();
    m_dataCnv.GetSettingItems(UnitIdWord(), items, pageKind);
    m_dataCnv.GetSettingChoices(UnitIdWord(), m_choices, m_ranges);
    if (Family() == ::UnitIdWord::kFamilyTerminal) {
        std::array<uint8_t, 72> words{};
        int length = static_cast<int>(words.size());
        ReadUnitIdList(words.data(), length);
        // The list is read as 4-byte words in the machine's own byte order, at most 72 / 4 = 18 of
        // them. A remainder of fewer than 4 bytes is ignored.
        for (int at = 0; at + 4 <= length; at += 4) {
            uint32_t word = 0;
            std::memcpy(&word, words.data() + at, sizeof(word));
            const UnitCatalogueEntry entry = GetUnitCatalogueEntry(word);
            m_choices.emplace_back(kUnitChoiceSetting, QString::fromLatin1(entry.model),
                                   static_cast<int32_t>(word), 0, SettingChoiceItem::kEveryChannel);
        }
    }
    // IsSecretRow looks rows up in m_pageItems, so a load for another page kind must not replace
    // them.
    if (pageKind == m_nPageKind) m_pageItems = items;
}

bool CListTmpDlg::ResolveItemIndex(int& index, std::vector<SettingItem>& items, int itemNumber) {
    LoadItemDefs(items, m_nPageKind);
    // Zero items per element means the page has no rows yet, and would also divide by zero below.
    if (m_byItemsPerElement == 0 || itemNumber < 0) return false;
    // Connector rows number their items on through the connectors: with 5 items each, item number
    // 12 is item 2 of its connector.
    index = m_nPageKind == SettingItem::kConnectorPage ? itemNumber % m_byItemsPerElement : itemNumber;
    return index < static_cast<int>(items.size());
}

uint8_t CListTmpDlg::ElementForItem(int itemPage, int element) const {
    switch (itemPage) {
        case SettingItem::kUnitPage:
            return 0;
        // A connector row holds its connector number as its element number, whatever the
        // number of items per connector.
        case SettingItem::kConnectorPage:
        case SettingItem::kChannelPage:
            return static_cast<uint8_t>(element);
        default:
            LogLevel2("設定対象が設定されいない\r\n");
            return 0;
    }
}

bool CListTmpDlg::FindItemMemMap(const SettingItem& item, int element, MemMapItem& out) {
    // The number is the search key, so it is set before the lookup. Unit settings are looked up
    // without an element, the others with one.
    out.nId = item.settingNo;
    if (DataIF() == nullptr) return false;
    if (item.page == SettingItem::kUnitPage) return DataIF()->RetrieveMemMap(UnitNumber(), &out);
    return DataIF()->RetrieveMemMap(UnitNumber(), ElementForItem(item.page, element), &out);
}

bool CListTmpDlg::FindRowMemMap(int listRow, MemMapItem& out) {
    int element = -1;
    int itemIndex = -1;
    // A row without an item, such as a heading, has -1 as its item number and no place in the
    // settings.
    if (List() == nullptr || !List()->GetRowNumbers(listRow, &element, &itemIndex) || itemIndex == -1)
        return false;
    std::vector<SettingItem> items;
    int index = 0;
    if (!ResolveItemIndex(index, items, itemIndex)) return false;
    return FindItemMemMap(items[index], element, out);
}

int CListTmpDlg::FindSettingNoByPos(uint16_t byteOffset, int bitPos) {
    const std::vector<int> found = SettingNosAtPos(byteOffset, bitPos);
    return found.empty() ? kNoSetting : found.front();
}

// Tries every item on every channel, because the same setting lies at another offset for each
// channel. A setting number can occur more than once in the result, and a unit without channels
// gives none.
std::vector<int> CListTmpDlg::SettingNosAtPos(uint16_t byteOffset, int bitPos) {
    std::vector<SettingItem> items;
    LoadItemDefs(items, m_nPageKind);
    std::vector<int> found;
    const int channels = GetChannelCount(::UnitIdWord(UnitIdWord()));
    for (int element = 0; element < channels; ++element) {
        for (const SettingItem& item : items) {
            // The zero width and position are what remains if the lookup fills in nothing.
            MemMapItem map(item.settingNo, 0, 0, 0, 0);
            FindItemMemMap(item, element, map);
            if (map.wByteOffset == byteOffset && map.nBitPos == bitPos) found.push_back(item.settingNo);
        }
    }
    return found;
}

QString CListTmpDlg::GetItemValueText(const SettingItem& item, int element, bool deviceCopy) {
    MemMapItem map(item.settingNo, 0, 0, 0, 0);
    FindItemMemMap(item, element, map);
    std::array<uint8_t, kSettingsBytes> bytes{};
    uint16_t length = kSettingsBytes;
    ReadUnitSettingBytes(bytes.data(), length, UnitNumber(), map, deviceCopy);
    const int size = map.wByteSize;
    const int width = map.wElemWidth;
    // Fields are counted from the item's last byte, where bit position 0 lies. A 16-bit value at
    // bit position 0 of a 4-byte item starts at byte 4 - 16 / 8 = 2.
    const int valueStart = size - (width + map.nBitPos) / 8;
    switch (item.entryKind) {
        case SettingItem::kEntryChoice: {
            std::array<uint8_t, 4> value{};
            // CopyBits is given its offset from the first bit, while nBitPos counts from the last
            // one. For a 2-byte item with 4 bits at position 4 this is 16 - 4 - 4 = 8, the upper
            // half of the second byte.
            const int from = size * 8 - map.nBitPos - width;
            if (from < 0 ||
                !CopyBits(value.data(), 32, 32 - width, bytes.data(), kSettingsBytes * 8, from, width)) {
                LogLevel2("ビット→バイト変換失敗\r\n");
                return {};
            }
            if (m_choices.empty()) return {};
            return GetSettingValueText(m_choices, item.settingNo, element, BigEndian(value.data(), 4));
        }
        case SettingItem::kEntryNumber:
        case SettingItem::kEntryPlainNumber: {
            if (length == 0) return {};
            if (width > 32) return QStringLiteral("----");
            if (valueStart < 0 || valueStart + width / 8 > kSettingsBytes) return {};
            const uint32_t value = BigEndian(bytes.data() + valueStart, width / 8);
            // A value outside one of its setting's ranges is shown as an empty cell. The bounds
            // are compared unsigned, so a max held as -1 counts as 4294967295.
            for (const SettingRange& range : m_ranges) {
                if (range.settingNo != item.settingNo) continue;
                if (value > static_cast<uint32_t>(range.max) || value < static_cast<uint32_t>(range.min))
                    return {};
            }
            return QString::number(static_cast<int32_t>(value));
        }
        case SettingItem::kEntryIpv4:
            if (length == 0 || valueStart < 0 || valueStart + 4 > kSettingsBytes) return {};
            return Ipv4AddressText(bytes.data() + valueStart);
        case SettingItem::kEntryTextOrEmpty:
        case SettingItem::kEntryText: {
            if (length == 0) return {};
            // This kind keeps its text with the bytes in reverse order. OnTextEditKillFocus turns
            // them round in the same way before writing, and the two must stay in step.
            if (IsIolinkMaster()) std::reverse(bytes.begin(), bytes.begin() + size);
            const auto* text = reinterpret_cast<const char*>(bytes.data());
            // A text that fills its item has no terminating zero, so the search for the end is
            // bounded by the length read.
            return QString::fromUtf8(text, static_cast<qsizetype>(strnlen(text, length)));
        }
        default:
            return {};
    }
}

bool CListTmpDlg::IsIolinkMaster() const {
    // The mask leaves out the low 17 bits, so 0xD3000000 and 0xD3010000 both match.
    return Family() == ::UnitIdWord::kFamilyIolinkMaster && (UnitIdWord() & 0xFFFE0000u) == kIolinkMasterKind;
}

bool CListTmpDlg::IsSecretItem(const SettingItem& item) const {
    return Family() == ::UnitIdWord::kFamilyTerminal &&
           std::find(std::begin(kSecretSettings), std::end(kSecretSettings), item.settingNo) !=
               std::end(kSecretSettings);
}

// Called from the list's masked-row query as well, so it works from the items kept by LoadItemDefs
// and does not load them again.
bool CListTmpDlg::IsSecretRow(int listRow) {
    int element = -1;
    int itemIndex = -1;
    if (List() == nullptr || !List()->GetRowNumbers(listRow, &element, &itemIndex)) return false;
    if (itemIndex < 0 || itemIndex >= static_cast<int>(m_pageItems.size())) return false;
    return IsSecretItem(m_pageItems[itemIndex]);
}

// ---- Writing ----

bool CListTmpDlg::WriteSettingBytes(const uint8_t* bytes, int length, uint8_t unit, const MemMapItem& item,
                                    int start, bool snapshotFirst) {
    // The snapshot has to be taken before the write, or Revert would bring back the new value. A
    // batch asks for it on its first element, so that one Revert undoes the whole batch.
    if (snapshotFirst) SaveSnapshot();
    if (DataIF() == nullptr) return false;
    // Callers may pass a whole work buffer: the count is cut to the item's own size. The cut does
    // not take start into account, so a caller with a start must pass a length that fits behind
    // it.
    const int count = std::min<int>(length, item.wByteSize);
    DataBlock block(const_cast<uint8_t*>(bytes), static_cast<uint16_t>(count), kUnitSettings,
                    DataBlock::kModeViewOffset, static_cast<uint16_t>(item.wByteOffset + start),
                    DataBlock::kSelectorEdit);
    return DataIF()->SetUnitData(unit, block);
}

// Keeps the whole settings block as hexadecimal text, which OnRevert converts back. A new snapshot
// replaces the one before, so Revert reaches back one step.
void CListTmpDlg::SaveSnapshot() {
    if (DataIF() == nullptr) return;
    DataBlock block(nullptr, kSettingsBytes, kUnitSettings, DataBlock::kModePlain, 0,
                    DataBlock::kSelectorEdit);
    DataIF()->GetUnitData(UnitNumber(), &block);
    m_snapshot = BytesToHexString(block.pData, block.pData == nullptr ? 0 : block.wLength);
    if (QWidget* revert = GetDlgItem(m_nRevertButtonId)) revert->setEnabled(true);
}

void CListTmpDlg::UpdateApplyButton() {
    if (DataIF() == nullptr) return;
    // Transfer needs both something changed and a connection; state 0 leaves it disabled.
    if (QWidget* transfer = GetDlgItem(kTransferButton))
        transfer->setEnabled(!IsSettingsUnchanged(m_nPageKind, UnitNumber()) && ConnectionState() != 0);
}


void CListTmpDlg::CreateCopyPasteKeys() {
    m_bCopyPasteKeys = true;
}

// ---- Editing ----

void CListTmpDlg::CloseEdit() {
    m_nEditRow = -1;
    m_nEditColumn = -1;
    m_nEditElement = -1;
}

bool CListTmpDlg::IsEditableNow(const SettingItem& item) const {
    // Items of class 1 or 2 can be edited in the connection state of the same number; other
    // classes in any state.
    if (item.itemClass == 1) return ConnectionState() == 1;
    if (item.itemClass == 2) return ConnectionState() == 2;
    return true;
}

void CListTmpDlg::OnListClick(int listRow) {
    CSetList* list = List();
    // The click that ends an edit must not open another. The lost focus may already have closed
    // the editor before this click arrives, in which case m_bClickOnlyCloses remembers it.
    if (IsEditOpen() || m_bClickOnlyCloses) {
        m_bClickOnlyCloses = false;
        HideEditors();
        return;
    }
    int element = -1;
    int itemIndex = -1;
    if (!list->OnRowClick(listRow, &element, &itemIndex)) return;
    // The row and column are set before the item is checked, so each way out below that opens no
    // editor must call CloseEdit, or the next click would be taken as one that ends an edit.
    m_nEditRow = listRow;
    m_nEditColumn = list->ColumnCount() - 1;
    const QRect cell = list->GetCellRect(listRow, m_nEditColumn);
    std::vector<SettingItem> items;
    int index = 0;
    // A row whose item is gone opens nothing rather than the editor of an earlier item.
    if (!ResolveItemIndex(index, items, itemIndex)) {
        CloseEdit();
        return;
    }
    // The item is copied, because the vector it comes from ends with this call while the commit
    // comes later.
    m_editItem = items[index];
    m_nEditElement = element;
    if (!IsEditableNow(*m_editItem)) {
        CloseEdit();
        return;
    }
    const QString text = list->GetCellText(listRow, m_nEditColumn);
    NameEditorsAfter(list->GetCellText(listRow, list->ColumnCount() - 3));
    switch (m_editItem->entryKind) {
        case SettingItem::kEntryChoice:
            OpenChoiceEditor(cell, text);
            break;
        case SettingItem::kEntryNumber:
        case SettingItem::kEntryIpv4:
            OpenTextBox(NumberEditor(), cell, text);
            break;
        case SettingItem::kEntryTextOrEmpty:
        case SettingItem::kEntryText:
            // The text box is shared by all rows, so the echo mode is set both ways: a plain text
            // opened after a password must be readable again.
            TextEditor()->setEchoMode(IsSecretItem(*m_editItem) ? QLineEdit::Password : QLineEdit::Normal);
            OpenTextBox(TextEditor(), cell, text);
            break;
        // kEntryPlainNumber ends here: its value is shown but has no editor.
        default:
            CloseEdit();
            break;
    }
    list->viewport()->update();
}

// An editor over a cell stands under no label: a screen reader names it after the setting of the
// row it edits, the column before the current and set values.
void CListTmpDlg::NameEditorsAfter(const QString& rowName) {
    for (QWidget* editor : std::initializer_list<QWidget*>{NumberEditor(), TextEditor(), ChoiceEditor()})
        LabelForReader(rowName, editor);
}

void CListTmpDlg::OpenChoiceEditor(const QRect& cell, const QString& text) {
    CCloseUpComboBox* combo = ChoiceEditor();
    // Clearing and filling the box changes its current entry, and nothing should take that for a
    // choice of the user.
    combo->blockSignals(true);
    combo->clear();
    // Runs parallel to the entries of the box: entry n of the box writes value n of this list, so
    // both are filled in the same step.
    m_shownChoiceValues.clear();
    m_nShownChoice = -1;
    for (const SettingChoiceItem& choice : m_choices) {
        if (choice.settingNo != m_editItem->settingNo) continue;
        // Choices can belong to one channel; those of other channels are left out, which is why
        // the position in the box is not the position in m_choices.
        if (choice.channel != SettingChoiceItem::kEveryChannel && choice.channel != m_nEditElement) continue;
        if (choice.text == text) m_nShownChoice = static_cast<int>(m_shownChoiceValues.size());
        combo->addItem(choice.text);
        m_shownChoiceValues.push_back(static_cast<uint32_t>(choice.value));
    }
    // A value that no entry names stays as the cell shows it, with no entry chosen, until the
    // user picks one.
    combo->setPlaceholderText(text);
    combo->setCurrentIndex(m_nShownChoice);
    combo->blockSignals(false);
    combo->setGeometry(cell);
    combo->show();
    // The box holds the focus while it is open, and gives it back to the list as it goes.
    combo->setFocus(Qt::OtherFocusReason);
    if (!combo->view()->isVisible()) combo->showPopup();
}

void CListTmpDlg::OpenTextBox(QLineEdit* editor, const QRect& cell, const QString& text) {
    editor->setText(text);
    editor->setGeometry(cell);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();
}

void CListTmpDlg::HideEditors() {
    // Closing runs through the usual commit paths: the number box is committed as if it had lost
    // the focus, and the choice's pop-up reports its closing to OnChoiceCloseUp.
    if (NumberEditor()->isVisible()) OnNumberEditKillFocus();
    if (ChoiceEditor()->isVisible()) ChoiceEditor()->hidePopup();
}

void CListTmpDlg::OnListBeginScroll() {
    HideEditors();
}

void CListTmpDlg::OnChoiceCloseUp() {
    CCloseUpComboBox* combo = ChoiceEditor();
    // Reached for each closing of the pop-up, also after CloseEdit or while a commit is hiding the
    // box; those have nothing to commit.
    if (!IsEditOpen() || m_bCommitting || !m_editItem) return;
    const int selection = combo->currentIndex();
    // Escape, a click beside the pop-up and a pick of the entry already shown leave the value as
    // it is: an entry that names a value "and above" must not overwrite the number sharing its
    // bits.
    if (selection < 0 || selection >= static_cast<int>(m_shownChoiceValues.size()) || selection == m_nShownChoice) {
        // The edit is ended before the focus moves and the box is hidden, so a further close-up
        // finds no edit open.
        CloseEdit();
        if (Window()->focusWidget() == combo) List()->setFocus(Qt::OtherFocusReason);
        combo->hide();
        return;
    }
    // Hiding the box closes its pop-up once more; that closing commits nothing.
    m_bCommitting = true;
    const uint32_t value = m_shownChoiceValues[selection];
    if (IsBatchChecked()) {
        // The value goes to those elements that offer it: with a choice limited to channel 2, the
        // batch writes channel 2 and passes over the rest. The loop runs over m_choices while
        // writing, so nothing called from it may reload the choices.
        for (int element = 0; element < List()->GetElementCount(); ++element) {
            for (const SettingChoiceItem& choice : m_choices) {
                if (choice.settingNo != m_editItem->settingNo || static_cast<uint32_t>(choice.value) != value)
                    continue;
                if (choice.channel != SettingChoiceItem::kEveryChannel && choice.channel != element) continue;
                WriteChoiceValue(value, element, element == 0);
            }
        }
    } else {
        WriteChoiceValue(value, m_nEditElement, true);
    }
    // The keys go on in the list.
    if (combo->hasFocus() || Window()->focusWidget() == combo) List()->setFocus(Qt::OtherFocusReason);
    combo->hide();
    UpdateApplyButton();
    UpdateView();
    // The edit stays open until here because WriteChoiceValue and the batch work from its item and
    // element.
    CloseEdit();
    m_bCommitting = false;
}

// The choice's value replaces the item's element bits, whatever the item's length; the whole item
// is written back, so the other fields that share its bytes keep their edit-copy values.
void CListTmpDlg::WriteChoiceValue(uint32_t value, int element, bool snapshotFirst) {
    MemMapItem map(m_editItem->settingNo, 0, 0, 0, 0);
    FindItemMemMap(*m_editItem, element, map);
    const int width = map.wElemWidth;
    const int target = map.wByteSize * 8 - map.nBitPos - width;
    // An item the hub does not know has no bits to write.
    if (width == 0) return;
    if (width > 32 || target < 0) {
        LogLevel2("ビット→バイト変換失敗\r\n");
        return;
    }
    // Reads the item from the edit copy, changes its own bits and writes it back. For a 2-byte
    // item holding 12 5A, with 4 bits at position 4, target is 8 and the value 3 gives 12 3A.
    std::array<uint8_t, kWorkBytes> image{};
    uint16_t length = kWorkBytes;
    ReadUnitSettingBytes(image.data(), length, UnitNumber(), map, false);
    std::array<uint8_t, 4> word{};
    StoreBigEndian(value, word.data());
    // The value's bits are the last ones of the big-endian word, hence the source offset of 32 -
    // width.
    if (!CopyBits(image.data(), kWorkBytes * 8, static_cast<uint32_t>(target), word.data(), 32,
                  static_cast<uint32_t>(32 - width), static_cast<uint32_t>(width))) {
        LogLevel2("ビット→バイト変換失敗\r\n");
        return;
    }
    WriteSettingBytes(image.data(), kWorkBytes, UnitNumber(), map, 0, snapshotFirst);
}

void CListTmpDlg::OnNumberEditKillFocus() {
    if (!IsEditOpen() || m_bCommitting || !m_editItem) return;
    // Message boxes and hiding the editor can take the focus away again and lead back here. The
    // flag makes such a nested call return at once.
    m_bCommitting = true;
    QLineEdit* editor = NumberEditor();
    bool committed = false;
    // An emptied box counts as giving up the edit: nothing is written and the old value stays.
    if (!editor->text().isEmpty()) {
        if (m_editItem->entryKind == SettingItem::kEntryNumber) committed = CommitNumber(editor->text());
        if (m_editItem->entryKind == SettingItem::kEntryIpv4) committed = CommitAddress(editor->text());
    }
    if (committed) {
        UpdateApplyButton();
        UpdateView();
    } else {
        // A refused input also ends the edit, so the typed text is dropped and the cell shows the
        // stored value.
        CloseEdit();
        editor->hide();
    }
    m_bCommitting = false;
}

// Returns true once the input was taken, which tells OnNumberEditKillFocus to refresh the view.
// m_nEditElement is cleared last, because the write for a single row still needs it.
bool CListTmpDlg::CommitNumber(const QString& text) {
    double number = 0;
    if (!ReadWholeNumber(text, number)) {
        ShowMsgBoxOk(Text(kEnterNumber));
        return false;
    }
    // ReadWholeNumber has already kept the number within 64 bits, without which this conversion
    // would be undefined.
    const auto whole = static_cast<int64_t>(number);
    const auto value = static_cast<uint32_t>(whole);
    m_nEditRow = -1;
    m_nEditColumn = -1;
    NumberEditor()->hide();
    // The check gets the 64-bit number, not the 32-bit one: -1 would otherwise pass as 4294967295
    // where the range reaches that far.
    if (!CheckRange(whole, m_editItem->settingNo)) {
        m_nEditElement = -1;
        return false;
    }
    std::array<uint8_t, 4> word{};
    StoreBigEndian(value, word.data());
    const int elements = IsBatchChecked() ? List()->GetElementCount() : 1;
    for (int i = 0; i < elements; ++i) {
        const int element = IsBatchChecked() ? i : m_nEditElement;
        MemMapItem map(m_editItem->settingNo, 0, 0, 0, 0);
        FindItemMemMap(*m_editItem, element, map);
        // The width decides how many of the word's low bytes are written. For a 16-bit setting
        // that is 2 bytes from word + 2, so 500 goes out as 01 F4. Widths that give no byte or
        // more than 4 are passed over.
        const int valueBytes = map.wElemWidth / 8;
        if (valueBytes < 1 || valueBytes > 4) continue;
        WriteSettingBytes(word.data() + 4 - valueBytes, valueBytes, UnitNumber(), map,
                          map.wByteSize - (map.wElemWidth + map.nBitPos) / 8, i == 0);
    }
    m_nEditElement = -1;
    return true;
}

// The typed number whole: one below zero or past 32 bits is outside every range, never taken for
// the value its low 32 bits would make.
bool CListTmpDlg::CheckRange(int64_t value, int settingNo) {
    // A setting without a range keeps 0 to 0, and then 0 alone passes. If several ranges carry its
    // number, the last one counts.
    SettingRange range(settingNo, 0, 0);
    for (const SettingRange& candidate : m_ranges)
        if (candidate.settingNo == settingNo) range = candidate;
    const auto min = static_cast<uint32_t>(range.min);
    const auto max = static_cast<uint32_t>(range.max);
    if (value <= static_cast<int64_t>(max) && value >= static_cast<int64_t>(min)) return true;
    ShowMsgBoxOk(Text(kLimitExceeded) + QStringLiteral("\r\n") +
                 QString::asprintf("%d(0x%08X) ～ %d(0x%08X)", range.min, min, range.max, max));
    return false;
}

// Takes the address for the clicked element alone; the batch box has no effect here. Text that
// does not parse leaves the stored address as it was.
bool CListTmpDlg::CommitAddress(const QString& text) {
    std::array<uint8_t, 4> address{};
    if (!ParseIpv4Address(text, address.data(), static_cast<uint8_t>(address.size()))) {
        ShowMsgBoxOk(Text(kValueInvalid));
        return false;
    }
    m_nEditRow = -1;
    m_nEditColumn = -1;
    NumberEditor()->hide();
    MemMapItem map(m_editItem->settingNo, 0, 0, 0, 0);
    FindItemMemMap(*m_editItem, m_nEditElement, map);
    WriteSettingBytes(address.data(), static_cast<int>(address.size()), UnitNumber(), map, map.nBitPos / 8,
                      true);
    m_nEditElement = -1;
    return true;
}

void CListTmpDlg::OnTextEditKillFocus() {
    if (!IsEditOpen() || m_bCommitting || !m_editItem) return;
    m_bCommitting = true;
    m_nEditRow = -1;
    m_nEditColumn = -1;
    QLineEdit* editor = TextEditor();
    const QByteArray text = editor->text().toUtf8();
    // An emptied box means different things: kEntryText stores the empty text as zeros, while
    // kEntryTextOrEmpty leaves the stored value untouched.
    if (m_editItem->entryKind == SettingItem::kEntryText || !text.isEmpty()) {
        MemMapItem map(m_editItem->settingNo, 0, 0, 0, 0);
        FindItemMemMap(*m_editItem, m_nEditElement, map);
        m_nEditElement = -1;
        editor->hide();
        // Written and shown as UTF-8; the item holds bytes, so the bytes must fit.
        if (text.size() > map.wByteSize) {
            ShowMsgBoxOk(Text(kTooManyCharacters));
        } else {
            std::array<uint8_t, kWorkBytes> bytes{};
            // The rest of the buffer is zero and the full item size is written, so a shorter text
            // leaves nothing of the longer one before it.
            std::memcpy(bytes.data(), text.constData(), text.size());
            // The whole item is turned round, padding included, so the zeros come first and the
            // text ends the item backwards. GetItemValueText undoes this.
            if (IsIolinkMaster()) std::reverse(bytes.begin(), bytes.begin() + map.wByteSize);
            WriteSettingBytes(bytes.data(), map.wByteSize, UnitNumber(), map, map.nBitPos / 8, true);
            UpdateApplyButton();
        }
    } else {
        editor->hide();
        m_nEditElement = -1;
    }
    m_bCommitting = false;
}

// ---- Buttons ----

void CListTmpDlg::OnRevert() {
    if (!m_snapshot) return;
    std::array<uint8_t, kSettingsBytes> image{};
    HexTextToBytes(m_snapshot->toLatin1().constData(), image.data(), kSettingsBytes);
    // Writes the stored block back over all items. The snapshot is kept, so a second Revert gives
    // the same result.
    StoreAllItems(image.data(), kSettingsBytes);
    UpdateView();
}

void CListTmpDlg::OnTransfer() {
    if (DataIF() == nullptr) return;
    std::vector<MemMapItem> changed;
    DataIF()->GetChangedItems(UnitNumber(), changed);
    // Several changed settings can share one note; each different text is shown once, before
    // anything is queued.
    QStringList notes;
    for (const MemMapItem& item : changed) {
        QString note;
        if (m_dataCnv.GetSettingNote(UnitIdWord(), item.nId, note) && !note.isEmpty() &&
            !notes.contains(note))
            notes.append(note);
    }
    for (const QString& note : notes) ShowMsgBoxOk(note);
    // The first command goes to the front of the queue and the second directly behind it, so the
    // two stay together and in this order ahead of what was already waiting.
    DataIF()->ComSendData({3, 1, 1, 0}, {0, UnitNumber(), 0, 3}, SendQueuePosition::Front);
    DataIF()->ComSendData({3, 0, 1, 0}, {0, UnitNumber(), 0, 0}, SendQueuePosition::BehindFront);
    TellUnsentWrites();
}

void CListTmpDlg::OnFactoryDefault() {
    if (DataIF() == nullptr) return;
    // Taken before the reset, so Revert can bring back the settings the defaults replace.
    SaveSnapshot();
    if (m_nPageKind == SettingItem::kUnitPage) {
        DataIF()->ResetUnitSettings(UnitNumber(), 255);
        if (ConnectionState() == 1) DataIF()->ResetUnitSettings(UnitNumber(), 254);
    } else if (m_nPageKind == SettingItem::kConnectorPage) {
        DataIF()->ResetUnitSettings(UnitNumber(), 1);
    }
    UpdateView();
}

// The context menu's Copy and Paste act on the row the user right-clicked, whatever value was
// edited before; Ctrl+C and Ctrl+V act on the list's current row. The menu speaks the language chosen now, and offers Copy only on a row that has a value to copy
// (not on a heading row, nor on a password).
void CListTmpDlg::OnListRightClick(int listRow, const QPoint& point) {
    m_bClickOnlyCloses = false;
    // Both ends are set to the clicked row, so the menu's Copy and Paste work on this one row.
    m_nCopyFirst = m_nCopyLast = listRow;
    const QList<QAction*> actions = m_pContextMenu->actions();
    MemMapItem map;
    actions[0]->setText(Text(kCopyText));
    // Paste stays enabled whatever the row is, because PasteSettings gives the reason when it
    // cannot apply.
    actions[0]->setEnabled(FindRowMemMap(listRow, map) && !IsSecretRow(listRow));
    actions[1]->setText(Text(kPasteText));
    m_pContextMenu->popup(List()->viewport()->mapToGlobal(point));
}

// ---- Events ----

bool CListTmpDlg::HandleEvent(QObject* watched, QEvent* event) {
    CSetList* list = List();
    if (list == nullptr) return false;
    switch (event->type()) {
        // Accepting the ShortcutOverride makes Qt deliver the key as a KeyPress instead of running
        // a shortcut bound to it. The action waits for that KeyPress, so it runs once per stroke.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool control = key->modifiers() == Qt::ControlModifier;
            if (!m_bCopyPasteKeys || !control || (key->key() != Qt::Key_C && key->key() != Qt::Key_V)) break;
            // An open number or text box keeps the keys for its own text, as any text box does.
            if (NumberEditor()->isVisible() || TextEditor()->isVisible()) break;
            if (event->type() == QEvent::KeyPress) {
                // The keys act on the row chosen with the keys or the last click, whichever row
                // was right-clicked before.
                m_nCopyFirst = m_nCopyLast = list->CurrentRow();
                if (key->key() == Qt::Key_C)
                    OnCopySettings();
                else
                    OnPasteSettings();
            }
            event->accept();
            return true;
        }
        case QEvent::FocusOut: {
            // A click on the list that takes the focus from an editor only closes it. A window
            // that only loses its activation (another program, its own closing) commits nothing:
            // the box stays open for Enter or a click elsewhere, or ends unwritten with its window.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason) break;
            const bool toList = reason == Qt::MouseFocusReason && QApplication::focusWidget() == list;
            if (watched == NumberEditor() && NumberEditor()->isVisible()) {
                // Set before the commit: the mouse press moves the focus first, and the click on
                // the list follows when the editor is already closed. OnListClick then uses the
                // flag up and opens nothing.
                m_bClickOnlyCloses = toList;
                OnNumberEditKillFocus();
            } else if (watched == TextEditor() && TextEditor()->isVisible()) {
                m_bClickOnlyCloses = toList;
                OnTextEditKillFocus();
            }
            break;
        }
        case QEvent::MouseMove:
            // Shows the hand over rows and gives the normal cursor back over the empty part of the
            // list.
            if (watched == list->viewport()) {
                const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
                if (list->HitTest(point) >= 0)
                    list->viewport()->setCursor(Qt::PointingHandCursor);
                else
                    list->viewport()->unsetCursor();
            }
            break;
        default:
            break;
    }
    if (event->type() == QEvent::KeyPress && (watched == NumberEditor() || watched == TextEditor())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter ends the input: the box gives up the focus, which commits once.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Moving the focus sends the box a FocusOut, and its handler above does the commit. A
            // direct call here as well would be a second way to commit.
            list->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Escape leaves the box and writes nothing.
        if (key == Qt::Key_Escape) {
            // The edit must end before the focus moves, or the FocusOut it causes would commit the
            // text that Escape is meant to drop.
            CloseEdit();
            list->setFocus(Qt::OtherFocusReason);
            static_cast<QWidget*>(watched)->hide();
            return true;
        }
    }
    return false;
}

// ---- Clipboard ----

void CListTmpDlg::ShowFailed() {
    ShowMsgBox(Text(kFailed), kExclamation);
}

void CListTmpDlg::OnCopySettings() {
    // A first row of -1 means that no row is chosen.
    if (m_nCopyFirst < 0) return;
    QString text = FormatCopyHeader() + QStringLiteral("\"copy_list\": [");
    for (int row = m_nCopyFirst; row <= m_nCopyLast; ++row) {
        QString entry;
        // One row that cannot be copied ends the copy before the clipboard is touched, so what it
        // held before stays.
        if (!FormatCopyEntry(row, entry)) return;
        text += entry;
    }
    // Each entry ends with a comma, so one stands before the closing bracket. ParseCopyList looks
    // for the braces and is not disturbed by it.
    text += QStringLiteral("]}");
    SetClipboardText(text);
    m_nCopyFirst = m_nCopyLast = -1;
}

QString CListTmpDlg::FormatCopyHeader() const {
    // The spacing varies between the fields; the reading side removes blanks before it searches
    // for its markers.
    return QString::asprintf("{\"copy_info\": {\"unit\": \"%08X\",\"no\" : \"%02X\"},", UnitIdWord(),
                             UnitNumber());
}

bool CListTmpDlg::FormatCopyEntry(int listRow, QString& entry) {
    MemMapItem map;
    if (!FindRowMemMap(listRow, map) || IsSecretRow(listRow)) return false;
    std::array<uint8_t, kSettingsBytes> bytes{};
    uint16_t length = kSettingsBytes;
    ReadUnitSettingBytes(bytes.data(), length, UnitNumber(), map, false);
    std::array<uint8_t, kSettingsBytes> value{};
    // The value's bits are moved to the very start of the buffer. For a 2-byte item with the 4-bit
    // value 3, the copied bytes are 30 00. ApplyCopyEntry takes them from bit 0 again.
    const int from = map.wByteSize * 8 - map.nBitPos - map.wElemWidth;
    if (from < 0 || !CopyBits(value.data(), kSettingsBytes * 8, 0, bytes.data(), kSettingsBytes * 8, from,
                              map.wElemWidth)) {
        LogLevel2("ビット→バイト変換失敗\r\n");
        return false;
    }
    // The byte position is written high byte first and the bit position low byte first;
    // ApplyCopyEntry reads each in its own order.
    entry = QString::asprintf("{\"posbyte\":\"%04X\", \"posbit\": \"", map.wByteOffset) +
            LittleEndianHex(static_cast<uint32_t>(map.nBitPos)) + QStringLiteral("\",\"set\":\"") +
            BytesToHexString(value.data(), map.wByteSize) + QStringLiteral("\"},");
    return true;
}

void CListTmpDlg::SetClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        ShowFailed();
        return;
    }
    clipboard->setText(text);
}

bool CListTmpDlg::GetClipboardText(QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        ShowFailed();
        return false;
    }
    text = clipboard->text();
    return !text.isEmpty();
}

// A paste that cannot apply says why, and changes nothing.
void CListTmpDlg::OnPasteSettings() {
    QString text;
    const bool read = GetClipboardText(text);
    // GetClipboardText also returns false for an empty clipboard, which still needs its message.
    // With no clipboard at all it has already shown one, so the paste is skipped.
    if (read || QGuiApplication::clipboard() != nullptr) {
        const unsigned refusal = PasteSettings(text);
        if (refusal != kPasted) ShowMsgBox(Text(refusal), kExclamation);
    }
    m_nCopyFirst = m_nCopyLast = -1;
}

unsigned CListTmpDlg::PasteSettings(const QString& text) {
    // A value pastes only where its position names a setting of one of the unit's channels.
    if (GetChannelCount(::UnitIdWord(UnitIdWord())) == 0) return kNoChannelsToPaste;
    if (text.isEmpty()) return kNoCopiedSettings;
    const unsigned refusal = CheckCopyInfo(text);
    return refusal != kPasted ? refusal : ApplyCopyList(text);
}

unsigned CListTmpDlg::CheckCopyInfo(const QString& text) {
    // Blanks are removed first because the markers below are compared character by character.
    const QString compact = WithoutBlanks(text);
    QString unitText;
    QString numberText;
    if (ExtractBetween(QStringLiteral("\"unit\":\""), QStringLiteral("\""), compact, unitText) == 0 ||
        ExtractBetween(QStringLiteral("\"no\":\""), QStringLiteral("\""), compact, numberText) == 0)
        return kNoCopiedSettings;
    std::array<uint8_t, 4> unitBytes{};
    std::array<uint8_t, 4> numberBytes{};
    // The unit number must be one a station can have, but need not be this page's: settings may be
    // pasted from one unit to another of the same kind.
    if (!WholeHexToBytes(unitText, unitBytes.data(), 4) ||
        !WholeHexToBytes(numberText, numberBytes.data(), 4) || numberBytes[0] >= kStationUnits)
        return kNoCopiedSettings;
    const uint32_t unit = BigEndian(unitBytes.data(), 4);
    const uint32_t page = UnitIdWord();
    // Each id is cut down by the mask of its own kind, so units that differ in the remaining bits
    // still count as the same kind.
    return (unit & GetUnitKindMask(unit)) == (page & GetUnitKindMask(page)) ? kPasted : kAnotherUnitKind;
}

bool CListTmpDlg::ParseCopyList(const QString& text, QStringList& entries) {
    const QString compact = WithoutBlanks(text);
    entries.clear();
    const QString listMarker = QStringLiteral("\"copy_list\":[");
    const qsizetype at = compact.indexOf(listMarker);
    if (at < 0) return false;
    QString rest = compact.mid(at + listMarker.size());
    for (;;) {
        QString entry;
        // The result is 0 when no further pair of braces is found, and otherwise the place to go
        // on from. The rest is cut there, so each turn works on a shorter text and the loop ends.
        const int next = ExtractBetween(QStringLiteral("{"), QStringLiteral("}"), rest, entry);
        if (next == 0) break;
        entries.append(entry);
        rest = rest.mid(next);
    }
    return !entries.isEmpty();
}

unsigned CListTmpDlg::ApplyCopyList(const QString& text) {
    QStringList entries;
    if (!ParseCopyList(text, entries)) return kNoCopiedSettings;
    // Stops at the shorter of the two: copied entries left over are ignored, and rows without an
    // entry keep their values.
    for (int j = 0; j < entries.size() && m_nCopyFirst + j <= m_nCopyLast; ++j) {
        const unsigned refusal = ApplyCopyEntry(m_nCopyFirst + j, entries[j]);
        if (refusal != kPasted) return refusal;
    }
    return kPasted;
}

unsigned CListTmpDlg::ApplyCopyEntry(int listRow, const QString& entry) {
    const QString compact = WithoutBlanks(entry);
    MemMapItem map;
    if (!FindRowMemMap(listRow, map)) return kNotASettingRow;
    QString byteText;
    QString bitText;
    QString setText;
    // The first two end marks include the comma after the field, so posbyte and posbit must each
    // be followed by another field, as FormatCopyEntry writes them.
    if (ExtractBetween(QStringLiteral("\"posbyte\":\""), QStringLiteral("\","), compact, byteText) == 0 ||
        ExtractBetween(QStringLiteral("\"posbit\":\""), QStringLiteral("\","), compact, bitText) == 0 ||
        ExtractBetween(QStringLiteral("\"set\":\""), QStringLiteral("\""), compact, setText) == 0)
        return kNoCopiedSettings;
    std::array<uint8_t, kSettingsBytes> set{};
    std::array<uint8_t, 4> position{};
    std::array<uint8_t, 4> bit{};
    int setBytes = 0;
    // Every field must convert whole, and the set must hold the setting's bits.
    if (!WholeHexToBytes(setText, set.data(), kSettingsBytes, &setBytes) || setBytes * 8 < map.wElemWidth ||
        !WholeHexToBytes(byteText, position.data(), 4) || !WholeHexToBytes(bitText, bit.data(), 4))
        return kNoCopiedSettings;
    // The four digits FormatCopyEntry writes fill the first two bytes: "0012" gives offset 18.
    const auto byteOffset = static_cast<uint16_t>(BigEndian(position.data(), 2));
    const int bitPos =
        static_cast<int>(bit[0] | bit[1] << 8 | bit[2] << 16 | static_cast<uint32_t>(bit[3]) << 24);
    // Two settings may share their bits (a mode and its manual value): either one's row takes them.
    const std::vector<int> settings = SettingNosAtPos(byteOffset, bitPos);
    // The copied position must belong to the setting of the target row, though the channel may
    // differ. A value copied from channel 1 can thus be pasted into the same setting of channel 3.
    if (std::find(settings.begin(), settings.end(), map.nId) == settings.end()) return kAnotherSetting;
    std::array<uint8_t, kSettingsBytes> bytes{};
    uint16_t length = kSettingsBytes;
    // The row's present bytes are read first and the setting's bits alone replaced, so neighbours
    // within the same item keep their values. The write goes to the row's own place, not to the
    // copied one.
    ReadUnitSettingBytes(bytes.data(), length, UnitNumber(), map, false);
    const int to = map.wByteSize * 8 - map.nBitPos - map.wElemWidth;
    if (to < 0 ||
        !CopyBits(bytes.data(), kSettingsBytes * 8, to, set.data(), kSettingsBytes * 8, 0, map.wElemWidth)) {
        LogLevel2("ビット→バイト変換失敗\r\n");
        return kFailed;
    }
    // Takes a snapshot as an edit does, so Revert undoes the paste.
    WriteSettingBytes(bytes.data(), kSettingsBytes, UnitNumber(), map, 0, true);
    return kPasted;
}
