#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "data/units/MemMapItem.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/units/CUIDataCnv.h"
#include "ui/units/SettingChoiceItem.h"
#include "ui/units/SettingItem.h"
#include "ui/units/SettingRange.h"

class CCloseUpComboBox;
class CEventHook;
class CSetList;
class QEvent;
class QLineEdit;
class QMenu;
class QObject;

// The base of the settings pages (unit, connector or block, channel, point or port). It owns the
// settings list, the in-place editors over its value cells (choice pop-up, number or address box,
// text box), the copy and paste of one setting through the clipboard, the revert snapshot, the
// factory-default reset and the transfer to the station. Every edit changes only the unit's edit
// copy of its settings memory; the transfer sends it. Subclasses make the columns and rows and
// fill the values (UpdateView), and write a whole settings image back (StoreAllItems).
class CListTmpDlg : public CDlgTmpTab {
public:
    enum ControlId {
        kNumberEditor = 1005,
        kTextEditor = 1006,
        kChoiceEditor = 1009,
        kSettingsList = 1014,
        kTransferButton = 1019,
        kFactoryDefaultButton = 1020,
        kRevertButton = 1021,
        kChannelRevertButton = 1025,
        kBatchCheck = 1076,
    };
    enum Command {
        kCopyKey = 1134,
        kPasteKey = 1135,
        kCopyMenu = 32773,
        kPasteMenu = 32774,
    };
    static constexpr int kContextMenuId = 218;
    static constexpr uint8_t kStationUnits = 18;

    CListTmpDlg(int templateId, CTmplDlg* parent, int pageKind);
    ~CListTmpDlg() override;

    void SetUnit(uint32_t unitIdWord, uint8_t unitNumber) override;
    virtual void BuildSettingRows() = 0;
    // Writes every setting of the page, for every element, from a whole 256-byte settings image.
    virtual void StoreAllItems(const uint8_t* bytes, int length) = 0;

    // Items and values.
    void LoadItemDefs(std::vector<SettingItem>& items, int pageKind);
    bool ResolveItemIndex(int& index, std::vector<SettingItem>& items, int itemNumber);
    uint8_t ElementForItem(int itemPage, int element) const;
    bool FindItemMemMap(const SettingItem& item, int element, MemMapItem& out);
    bool FindRowMemMap(int listRow, MemMapItem& out);
    int FindSettingNoByPos(uint16_t byteOffset, int bitPos);
    // Every setting of the page whose element lies at that position, in the order searched.
    std::vector<int> SettingNosAtPos(uint16_t byteOffset, int bitPos);
    QString GetItemValueText(const SettingItem& item, int element, bool deviceCopy);

    // Editing and writing.
    bool WriteSettingBytes(const uint8_t* bytes, int length, uint8_t unit, const MemMapItem& item, int start,
                           bool snapshotFirst);
    void SaveSnapshot();
    void UpdateApplyButton();
    void CreateCopyPasteKeys();
    bool HasSnapshot() const { return m_snapshot.has_value(); }

    // Handlers.
    void OnListClick(int listRow);
    void OnListRightClick(int listRow, const QPoint& point);
    void OnListBeginScroll();
    void OnNumberEditKillFocus();
    void OnTextEditKillFocus();
    void OnChoiceCloseUp();
    void OnRevert();
    void OnTransfer();
    void OnFactoryDefault();

    // Clipboard.
    void OnCopySettings();
    void OnPasteSettings();
    QString FormatCopyHeader() const;
    bool FormatCopyEntry(int listRow, QString& entry);
    void SetClipboardText(const QString& text);
    bool GetClipboardText(QString& text);
    // The paste steps answer 0 when the text applies, else the text id of the reason it cannot.
    unsigned PasteSettings(const QString& text);
    unsigned CheckCopyInfo(const QString& text);
    bool ParseCopyList(const QString& text, QStringList& entries);
    unsigned ApplyCopyList(const QString& text);
    unsigned ApplyCopyEntry(int listRow, const QString& entry);

    CSetList* List() const;
    QLineEdit* NumberEditor() const;
    QLineEdit* TextEditor() const;
    CCloseUpComboBox* ChoiceEditor() const;
    QMenu* ContextMenu() const { return m_pContextMenu; }
    int PageKind() const { return m_nPageKind; }
    int EditRow() const { return m_nEditRow; }
    int EditColumn() const { return m_nEditColumn; }
    int EditElement() const { return m_nEditElement; }
    int CopyFirst() const { return m_nCopyFirst; }
    int CopyLast() const { return m_nCopyLast; }
    const CUIDataCnv& DataCnv() const { return m_dataCnv; }
    const std::vector<SettingChoiceItem>& Choices() const { return m_choices; }
    // A password of a terminal unit: drawn masked, typed masked, never copied.
    bool IsSecretItem(const SettingItem& item) const;

protected:
    // Makes the list and the editors; the subclass places the list and adds its buttons.
    bool OnInitDialog() override;
    // Runs handler when the registered button is clicked.
    void BindButton(int controlId, std::function<void()> handler);
    bool IsBatchChecked() const;
    // The revert button shows only a picture; a screen reader hears what it does.
    void NameRevertButton();

    uint8_t m_byItemsPerElement = 0;
    int m_nRevertButtonId = kRevertButton;

private:
    bool IsEditOpen() const { return m_nEditRow != -1 || m_nEditColumn != -1 || m_nEditElement != -1; }
    void CloseEdit();
    void HideEditors();
    void NameEditorsAfter(const QString& rowName);
    void OpenChoiceEditor(const QRect& cell, const QString& text);
    void OpenTextBox(QLineEdit* editor, const QRect& cell, const QString& text);
    bool IsEditableNow(const SettingItem& item) const;
    bool IsIolinkMaster() const;
    uint8_t Family() const;
    bool CommitNumber(const QString& text);
    bool CommitAddress(const QString& text);
    bool CheckRange(int64_t value, int settingNo);
    void WriteChoiceValue(uint32_t value, int element, bool snapshotFirst);
    bool IsSecretRow(int listRow);
    bool HandleEvent(QObject* watched, QEvent* event);
    void ShowFailed();

    int m_nEditRow = -1;
    int m_nEditColumn = -1;
    int m_nPageKind;
    std::optional<SettingItem> m_editItem;
    std::vector<SettingChoiceItem> m_choices;
    std::vector<SettingRange> m_ranges;
    std::vector<SettingItem> m_pageItems;
    std::vector<uint32_t> m_shownChoiceValues;
    int m_nShownChoice = -1;  // the entry that names the value the edit opened on; -1 none
    int m_nEditElement = -1;
    int m_nCopyFirst = -1;
    int m_nCopyLast = -1;
    std::optional<QString> m_snapshot;
    CUIDataCnv m_dataCnv;
    QPointer<CEventHook> m_pHook;
    QMenu* m_pContextMenu = nullptr;
    bool m_bCopyPasteKeys = false;
    bool m_bCommitting = false;
    bool m_bClickOnlyCloses = false;
};
