#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "iodd/datatypes/IsduItemInfo.h"
#include "iodd/datatypes/SingleValueEntry.h"
#include "iodd/datatypes/ValueLimits.h"
#include "data/UnitReplyCounts.h"
#include "iodd/menus/MenuVariableEntry.h"
#include "ui/iolink/base/CIolinkDlgTmpTab.h"
#include "ui/iolink/menu/PendingRequests.h"
#include "ui/iolink/menu/WriteRequests.h"
#include "ui/iolink/values/IoddRowState.h"
#include "ui/iolink/values/IoddRowValue.h"

class CCloseUpComboBox;
class CEventHook;
class IoddDeviceCnfListClass;
class QAbstractButton;
class QCheckBox;
class QLineEdit;

// The device window's page of one role menu of the port's IODD: one list row per variable,
// record item or process-data item of the menu whose Condition holds, with its name, access
// rights, current value, set value and ISDU status as the hub holds them. "Read all" reads every
// readable row and every variable a Condition of the page tests; a click on a writable set value opens an editor over the cell (the IODD's single
// values, or a text field); the value is stored in the hub and, with "Sequential writing" checked
// or for an IODD button, written at once and read back; "Apply allms" writes every changed "rw"
// value and every "wo" value entered since. An editor belongs to the variable and subindex it was
// opened on: when a refresh puts another entry on its row, it closes without writing. Each
// request starts the fast refresh (timer 100 until timer 6000).
class CIoddDeviceList : public CIolinkDlgTmpTab {
public:
    static constexpr int kTemplateId = 221;
    static constexpr int kSequentialCheck = 1076;
    static constexpr int kReadAllButton = 1019;
    static constexpr int kApplyAllButton = 1020;
    static constexpr int kParamList = 1014;
    static constexpr int kValueCombo = 1009;
    static constexpr int kValueEdit = 1005;
    static constexpr int kFastTimer = 100;
    static constexpr int kFastEndTimer = 6000;
    static constexpr int kColumnCount = 6;
    // Characters a list cell holds; a longer value is cut and ends in an ellipsis.
    static constexpr int kCellCharacters = 127;

    explicit CIoddDeviceList(CTmplDlg* parent);
    ~CIoddDeviceList() override;

    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;
    void UpdateView() override;
    void SetTexts() override;
    void ResizeLists() override;
    void RegisterMenu(const std::string& menuId) override;
    void ShowMenu(const std::string& menuId) override;

    void ReadAll();
    void ApplyAll();
    // Its device window closed: nothing asked is timed any more, told as unanswered or asked
    // again; the rows in flight are not confirmed, and the reads still queued are taken back.
    void StopTimingRequests();
    const std::string& MenuId() const { return m_menuId; }
    int EditRow() const { return m_nEditRow; }
    int EditColumn() const { return m_nEditColumn; }
    IoddDeviceCnfListClass* List() const;
    CCloseUpComboBox* ValueCombo() const;
    QLineEdit* ValueEdit() const;

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    void OnSize(int width, int height) override;
    // Columns laid out while the page was hidden are fitted again once its lists have their size.
    void OnShowWindow(bool shown) override;

private:
    // Menu rows.
    std::vector<MenuVariableEntry> GetPageMenuEntries();
    void AppendProcessDataItems(const MenuVariableEntry& entry, bool input, std::vector<MenuVariableEntry>& entries);
    bool ConditionHolds(const IoddCondition& condition);
    bool ConditionsHold(const MenuVariableEntry& entry);
    std::vector<MenuVariableEntry> ShownEntries();
    void SetRowRecords(const std::vector<MenuVariableEntry>& entries);
    std::string AccessRightsOf(const MenuVariableEntry& entry) const;
    static bool IsReadable(const std::string& rights) { return rights == "ro" || rights == "rw"; }
    static bool IsWritable(const std::string& rights) { return rights == "wo" || rights == "rw"; }
    bool GetRowEntry(int row, MenuVariableEntry& entry);
    // The scaled and formatted value of a kind; byDisplayFormat always formats by the entry's
    // display format, as the value choice does. Empty for a value the device never sent.
    // A row's refresh passes the row's last value of the kind: its text is formatted again only
    // when the hub's raw text or the row's entry changed.
    struct ShownValue;
    QString ValueText(const MenuVariableEntry& entry, int32_t kind, bool byDisplayFormat, bool& isProcessData,
                      ShownValue* last = nullptr);
    // A raw value text as the row shows a value: scaled and formatted.
    QString ShownForm(const MenuVariableEntry& entry, const QString& raw, bool byDisplayFormat);
    QString ShownForm(const MenuVariableEntry& entry, const QString& raw, ShownValue& last);
    // Whether the hub holds no value from the device for the entry (never read, or not known).
    bool IsNeverRead(const MenuVariableEntry& entry);
    QString GetButtonValueName(const MenuVariableEntry& entry) const;
    // The text of a value of the choice: its name, or its value as the row shows it.
    QString ChoiceText(const MenuVariableEntry& entry, const std::string& value, const SingleValueEntry& name) const;
    static IoddRowValue RowValueOf(const IoddDocument& document, const MenuVariableEntry& entry);
    std::vector<std::string> SortedValueKeys(const SingleValueMap& values) const;

    // Refresh and requests.
    // What the rows show besides the page's own requests and edits, which change the hub's values
    // too: a timer tick that finds them as the last refresh left them has nothing to show anew.
    struct RefreshSources {
        const IoddDocument* document = nullptr;
        uint64_t isduChanges = 0;
        int32_t language = 0;
        int connection = 0;
        // The port's process data, for a page with process-data rows only.
        std::vector<uint8_t> processData;
        bool operator==(const RefreshSources&) const = default;
    };
    RefreshSources CurrentRefreshSources();
    // A timer's refresh: nothing while no source changed, the rows of the variables that changed
    // while only they did, else the whole page (with its texts, when asked).
    void RefreshChanges(bool withTexts);
    // False when more than variables changed, or a variable a Condition tests: the rows shown may
    // be others then.
    bool GetChangedVariables(const RefreshSources& sources, std::set<std::string>& changed);
    void RefreshChangedRows(const std::set<std::string>& changed);
    // Records what the refresh showed and tells the refusals the rows' states brought.
    void FinishRefresh();
    // The variables the Conditions of the page's menus and of the ProcessData entries test.
    const std::set<std::string>& TestedVariableIds();
    bool ShowsProcessData(const std::vector<MenuVariableEntry>& shown) const;
    void RefreshRows(const std::vector<MenuVariableEntry>& shown);
    // The row's cells as the hub holds them now; a changed cell redraws the row.
    void WriteRow(int row, const MenuVariableEntry& entry);
    // False for a variable of a datatype the program does not know (a maker's own xsi:type).
    bool HasKnownDatatype(const MenuVariableEntry& entry) const;
    void UpdateApplyAllButton();
    void UpdateApplyAllButton(const std::vector<MenuVariableEntry>& shown);
    // The button as the rows of these entries are now and the other rows were at the last update.
    void UpdateApplyAllButtonFor(const std::vector<MenuVariableEntry>& entries);
    // The names of the rows whose command could not be sent.
    QStringList SendPendingCommands();
    // Marks the row sending and queues the write of its set value; false when it was not made.
    bool SendWrite(const std::string& variableId, const std::string& subindex);
    WriteRequests::OutcomeOf RequestOutcomeOf();
    WriteRequests::UnsentOf RequestUnsentOf();
    // The writes the link ended before they went out were not written: their rows fail, and they
    // are told in one message.
    void MarkWritesNotSent();
    std::string RequestSubindex(const MenuVariableEntry& entry) const;
    void StartFastRefresh();
    // A request that could not be made has failed.
    void MarkFailed(const MenuVariableEntry& entry, const std::string& requestSubindex);
    // A write that could not be made has failed, and its set value is the device's again.
    void MarkWriteNotSent(const MenuVariableEntry& entry, const std::string& requestSubindex);
    QString NotSentText(const MenuVariableEntry& entry);
    // The request at the head of the line had its time without an answer: a read that waited
    // behind others' mails is asked again once, any other request failed unanswered; the next one
    // gets its own time.
    void EndOverdueRequest();
    // The unit answered mails or sent its settings since the page's requests got their time, and
    // none of them was an answer to the page: the line carried others first, such as a Device
    // scan's mail and the settings read it puts ahead of everything.
    bool WaitedBehindOthers();
    bool AskAgain(const PendingRequests::Key& request);
    // The hub's status stays pending: the answer may still come, and a failure without a device
    // error there would read as the station's refusal.
    void FailUnanswered(const PendingRequests::Key& request);
    // An answer to one of the page's requests gives the one now at the head its full time. Only a
    // request of a changed variable, when they are given, can have been answered. True when one
    // was.
    bool DropAnsweredRequests(const std::set<std::string>* changed = nullptr);
    // The rows whose write's reply leaves open whether it was made (unreadable, or the station's
    // error), their rows told so; no longer followed.
    std::vector<WriteRequests::Key> EndWritesMaybeMade();
    bool IsPending(const PendingRequests::Key& request);
    // Rows a Condition showed since the last refresh are read at once.
    void ReadRevealedRows(const std::vector<MenuVariableEntry>& shown);
    // A read of the entry's request, unless it is in requested already or not readable; false
    // when none went out.
    bool QueueRead(const MenuVariableEntry& entry, std::set<std::pair<std::string, std::string>>& requested);
    // The variables (and subindexes) the Conditions of the page's menus test, as entries.
    std::vector<MenuVariableEntry> ConditionVariables();
    // The first opening reads the variables the Conditions test that no shown row reads.
    void ReadConditionVariables(const std::vector<MenuVariableEntry>& shown);
    // The status of a button row: only the button last pressed of its variable shows its request's.
    QString StatusText(const MenuVariableEntry& entry);
    // The state of the request a row travels in (an item of a record sent whole: its record's).
    IoddRowState& RowState(const MenuVariableEntry& entry);
    // The rows' states from the hub; each write the device refused since is told once.
    void UpdateRowStates(const std::vector<MenuVariableEntry>& shown);
    // False when the hub does not know the row's variable.
    bool UpdateRowState(const MenuVariableEntry& entry);
    QString RefusalLine(const std::string& variableId, const std::string& requestSubindex, uint16_t deviceError);
    // The values the device refused, in one message once no write is on its way: the refusals
    // of one "Apply all" together.
    void TellRefusals(bool writing);
    // The writes left unanswered, in one message once no write is on its way.
    void TellUnconfirmedWrites(bool writing);
    void WithdrawQueuedReads();
    // Adds "name: OK" or "name: Error" where the request is a write that was in flight at the
    // last refresh and has ended.
    void NoteWriteEnd(const std::pair<std::string, std::string>& request, const IoddRowState& state,
                      QStringList& ended);
    // Rows whose request could not be made are told in one message.
    void TellNotSent(const QStringList& names);
    // A burst of requests fails one request at a time: each way it fails is told once, when the
    // first failure comes in, and a later burst is told again.
    void TellBurstFailure(bool failed, unsigned textId, bool& told);
    // The name of a row, or of the record its request carries.
    QString NameOf(const std::string& variableId, const std::string& subindex);
    // An item of a record the device sends only whole, whose record the device has not sent (or
    // whose last read failed): an edit would write the hub's zeros as its other items.
    bool LacksDeviceRecord(const MenuVariableEntry& entry);

    // Editing.
    void OnListClick(int listRow);
    void CloseEditors();
    void EndEdit();
    bool IsEditing() const { return m_nEditRow != -1 || m_nEditColumn != -1; }
    // The entry of the row, when it is still the variable and subindex the editor was opened on.
    bool GetEditedEntry(int row, MenuVariableEntry& entry);
    bool ShowsEditedEntry(const std::vector<MenuVariableEntry>& shown) const;
    // The editor's row shows another entry: the editor closes and writes nothing.
    void DiscardEditors();
    // The edit ends unwritten (the window closed or hid, the language or the connection changed).
    void ForgetEdit();
    bool IsEntryWritable(const MenuVariableEntry& entry) const;
    void BeginEditCell(const MenuVariableEntry& entry, const QRect& cell);
    void ShowValueCombo(const MenuVariableEntry& entry, const QRect& cell, const SingleValueMap& values);
    void ShowValueEdit(const MenuVariableEntry& entry, const QRect& cell, const QString& typed = {});
    void TypeOtherValue(const QString& typed);
    void OnValueComboCloseUp();
    void OnValueEditKillFocus();
    // A typed text in the row's shown form: written when it is a value the variable takes, else
    // refused with one message that names what is allowed.
    void CommitTypedValue(const MenuVariableEntry& entry, const QString& text);
    std::string ReplacedRawText(const MenuVariableEntry& entry);
    QString AllowedText(const MenuVariableEntry& entry, const ValueLimits& limits, const SingleValueMap& values);
    // Whether the variable also takes values of a range besides its named ones.
    bool HasValueRange(const MenuVariableEntry& entry) const;
    bool GetChoiceValue(const MenuVariableEntry& entry, int selection, std::string& valueText);
    // Stores the value and sends it as the page sends; the reason it was not written, empty once
    // it is on its way or kept for "Apply all".
    QString WriteValue(MenuVariableEntry entry, const std::string& valueText);
    // Stores the value as the variable's set value in the hub.
    void StoreSetValue(const std::string& variableId, const IsduItemInfo& size);
    bool HandleEvent(QObject* watched, QEvent* event);
    QAbstractButton* Button(int controlId) const;
    QCheckBox* SequentialCheck() const;

    std::string m_menuId;
    int m_nEditRow = -1;
    int m_nEditColumn = -1;
    // The variable and subindex the editor was opened on.
    std::string m_editId;
    std::string m_editSubindex;
    // A click on the list that took the focus from the edit field only closes it.
    bool m_bClickOnlyCloses = false;
    // The editor's text as it opened: leaving it unchanged writes nothing.
    QString m_editStartText;
    // The value choice as it opened, and the item the user chose since (-1 none).
    int m_nStartChoice = -1;
    int m_nChosenItem = -1;
    // The choice's last item opens the edit field for a value of the variable's range.
    bool m_bOtherValueItem = false;
    // A "wo" value is a command: each entry is sent, the same value again included. The variables
    // and subindexes entered with "Sequential writing" clear, until "Apply allms" sends their set
    // values.
    std::set<std::pair<std::string, std::string>> m_pendingCommands;
    PendingRequests m_pendingRequests;
    WriteRequests m_writeRequests;
    // The reads this window asks carry it, so that closed it takes back only its own.
    const uint32_t m_asker = RequestAsker::NewId();
    // The variables and subindexes shown at the last refresh; empty until the rows are made.
    std::set<std::pair<std::string, std::string>> m_shownRows;
    bool m_bRowsMade = false;
    // The station's refusal of the requests still in flight has been told; so has a request left
    // unanswered.
    bool m_bStationRefusalTold = false;
    bool m_bNoAnswerTold = false;
    // The unit's replies when the page's requests last got their time.
    UnitReplyCounts m_repliesAtTimeStart;
    // One line per refused value not told yet.
    QStringList m_untoldRefusals;
    // The names of the rows whose write had no answer, not told yet.
    QStringList m_untoldUnconfirmedWrites;
    // By why, the names of the rows whose write's reply left open whether it was made, not told yet.
    std::map<IoddRowState::MaybeMade, QStringList> m_untoldMaybeMadeWrites;
    // The writes seen in flight at a refresh; each one's end is told to a reader once.
    std::set<std::pair<std::string, std::string>> m_writesInFlight;
    // Per variable and subindex, the value of the button last pressed.
    std::map<std::pair<std::string, std::string>, std::string> m_pressedButtons;
    // Per variable and request subindex.
    std::map<std::pair<std::string, std::string>, IoddRowState> m_rowStates;
    QPointer<CEventHook> m_pHook;
    // Empty until the first refresh of the shown menu.
    std::optional<RefreshSources> m_lastRefreshSources;
    bool m_bShowsProcessData = false;
    // The entries of the list's rows at the last whole refresh.
    std::vector<MenuVariableEntry> m_shownEntries;
    // TestedVariableIds of the menu shown; none until they are asked for after ShowMenu, which
    // comes with every device file loaded for the port.
    std::optional<std::set<std::string>> m_testedIds;
    // The shown "rw" rows whose set value differs from the device's, by variable and subindex.
    std::set<std::pair<std::string, std::string>> m_changedRwRows;

    struct ShownValue {
        const IoddDocument* document = nullptr;
        std::string id;
        std::string subindex;
        std::string gradient;
        std::string offset;
        std::string displayFormat;
        QString raw;
        QString shown;
    };
    // By row and kind, the value text the row showed last.
    std::map<std::pair<int, int32_t>, ShownValue> m_shownValues;
};
