/*
 * Shows the variables of one IODD menu as rows and lets the user read, edit and write them as
 * ISDUs. A refresh compares a snapshot of everything the rows depend on with the last one, then
 * rewrites the changed rows or, where the set of rows may differ, all of them. An edit runs from
 * the click through an editor, a check and an encoding into the hub's set value, and goes to the
 * device at once or with the apply-all button. Row states, pending requests and write ids share
 * one key, the variable and its request subindex, so items of a record sent whole act as one.
 * RegisterMenu has to run before ShowMenu, which builds its rows from the menu id stored there.
 * Requests are timed one by one, and their failures are gathered in the row states and told at the
 * end of a refresh.
 */
#include "ui/iolink/menu/CIoddDeviceList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "comm/serial/trace/DebugTrace.h"
#include "data/CUItoDataIF.h"
#include "data/units/IsduParam.h"
#include "iodd/IoddDocument.h"
#include "iodd/datatypes/ValueTextCheck.h"
#include "iodd/menus/ConditionCheck.h"
#include "iodd/menus/IoddCondition.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/reader/CResultForReader.h"
#include "ui/framework/reader/LabelForReader.h"
#include "ui/framework/runs/PostMsgBox.h"
#include "ui/framework/lists/CEventHook.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/base/SizeInfoOf.h"
#include "ui/iolink/menu/IsduErrorText.h"
#include "ui/texts/CLanguage.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/UnitTextRef.h"

namespace {

constexpr unsigned kNameText = 568;
constexpr unsigned kCurrentValueText = 260;
constexpr unsigned kSetValueText = 259;
constexpr unsigned kStatusText = 569;
constexpr unsigned kUnitText = 570;
constexpr unsigned kSequentialText = 171;
constexpr unsigned kReadAllText = 176;
constexpr unsigned kApplyAllText = 110;
constexpr unsigned kNoCommunicationText = 463;
constexpr unsigned kNotWrittenText = 650;
constexpr unsigned kRangeText = 651;
constexpr unsigned kUtf8TextText = 652;
constexpr unsigned kAsciiTextText = 653;
constexpr unsigned kNotTypedText = 654;
constexpr unsigned kOtherValueText = 655;
constexpr unsigned kOctetsText = 656;
constexpr unsigned kTimeText = 657;
constexpr unsigned kNotSentText = 658;
constexpr unsigned kSendingText = 132;
constexpr unsigned kRefusedText = 680;
constexpr unsigned kReadRecordFirstText = 681;
constexpr unsigned kValuesNotSentText = 682;
constexpr unsigned kStationRefusedText = 683;
constexpr unsigned kNoAnswerText = 1990;
constexpr unsigned kWritesUnconfirmedText = 2018;
constexpr unsigned kWritesUnreadableText = 1267;
constexpr unsigned kWritesStationErrorText = 1274;
constexpr unsigned kValueNotSentText = 1266;
constexpr unsigned kNoLinkReasonText = 1198;
constexpr unsigned kNotQueuedReasonText = 1199;
constexpr unsigned kUnknownDatatypeText = 760;
constexpr unsigned kWarningBox = 0x30;
// The hub's kind of query for the outcome of a variable's last write reply.
constexpr int32_t kWriteOutcome = 4;
constexpr int kMargin = 8;
constexpr int kGap = 6;
// Counted from 0 in the order of the titles: name, R/W, current value, set value, status, unit.
constexpr int kStatusColumn = 4;
// A cell's text is drawn inside its left and right insets.
constexpr int kCellTextInsets = 8;
const QString kErrorStatus = QStringLiteral("Error");
const QString kDoneStatus = QStringLiteral("OK");
const QString kNoRequestStatus = QStringLiteral("-");
// Shown for a row whose state is not known as well as for a write that has not been confirmed.
const QString kUnknownStatus = QString(QChar(0xFF1F));

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

// Whether a write's outcome leaves open if it was made, and why; kNone when it does not.
IoddRowState::MaybeMade MaybeMadeBy(const RequestOutcome& outcome) {
    if (outcome.state == RequestOutcome::State::Unreadable) return IoddRowState::MaybeMade::kUnreadable;
    // A refusal without a station error falls through to kNone: the write counts as not made, and
    // nothing is left open.
    if (outcome.state == RequestOutcome::State::Refused && outcome.stationError)
        return IoddRowState::MaybeMade::kStationError;
    return IoddRowState::MaybeMade::kNone;
}

unsigned MaybeMadeTextId(IoddRowState::MaybeMade why) {
    return why == IoddRowState::MaybeMade::kStationError ? kWritesStationErrorText : kWritesUnreadableText;
}

// A value longer than a cell holds shows its beginning and an ellipsis.
QString FitToCell(const QString& text) {
    if (text.size() <= CIoddDeviceList::kCellCharacters) return text;
    // The cut keeps one character less than the cell holds and gives the last place to the
    // ellipsis, so the result has exactly kCellCharacters characters.
    return text.left(CIoddDeviceList::kCellCharacters - 1) + QChar(0x2026);
}

// The status column is never narrower than the widest status in the shown language, which may be
// wider than its heading.
void FitStatusColumn(IoddDeviceCnfListClass& list) {
    const QFontMetrics metrics = list.viewport()->fontMetrics();
    int widest = 0;
    for (const QString& status :
         {kErrorStatus, kDoneStatus, kNoRequestStatus, kUnknownStatus, UnitTextRef::Text(kSendingText)})
        widest = std::max(widest, metrics.horizontalAdvance(status));
    list.SetColumnMinWidth(kStatusColumn, widest + kCellTextInsets);
}

}  // namespace

CIoddDeviceList::CIoddDeviceList(CTmplDlg* parent) : CIolinkDlgTmpTab(kTemplateId, parent) {}

// The window goes while this object is whole: its edit field loses the focus as it is deleted.
CIoddDeviceList::~CIoddDeviceList() {
    // The hook goes first. That ends its watching of events and the connections that have it as
    // their context, so taking down the window calls none of the handlers of this page.
    delete m_pHook.data();
    DestroyWindow();
}

bool CIoddDeviceList::OnInitDialog() {
    CIolinkDlgTmpTab::OnInitDialog();
    auto* check = new QCheckBox(Window());
    auto* readAll = new QPushButton(Window());
    auto* applyAll = new QPushButton(Window());
    auto* list = new IoddDeviceCnfListClass(Window());
    // Both editors are children of the list's viewport, so the rectangle of a cell can be used as
    // their geometry without conversion.
    auto* combo = new CCloseUpComboBox(list->viewport());
    auto* edit = new QLineEdit(list->viewport());
    combo->hide();
    edit->hide();
    RegisterControl(kSequentialCheck, check);
    RegisterControl(kReadAllButton, readAll);
    RegisterControl(kApplyAllButton, applyAll);
    RegisterControl(kParamList, list);
    RegisterControl(kValueCombo, combo);
    RegisterControl(kValueEdit, edit);

    list->InitStyle();
    // The titles stay empty here. SetTexts, called at the end, fills them in and gives the same
    // width shares again.
    std::vector<ListColumnDef> columns{{0.2, QString()}, {0.05, QString()}, {0.3, QString()},
                                       {0.3, QString()}, {0.05, QString()}, {0.05, QString()}};
    list->SetupColumns(columns.data(), kColumnCount);
    list->SetIoddLayout();
    // While checked, an edit is sent as soon as it is made. Unchecked, edits wait in the hub's set
    // values until the apply-all button sends them.
    check->setChecked(true);
    m_nEditRow = -1;
    m_nEditColumn = -1;

    // One hook serves three watched objects: the text field for its loss of focus, the list's
    // viewport for mouse moves and the choice's list for typed digits. HandleEvent tells them
    // apart by the object.
    m_pHook = new CEventHook(Window(), [this](QObject* watched, QEvent* event) { return HandleEvent(watched, event); });
    m_pHook->Watch(edit);
    m_pHook->Watch(list->viewport());
    m_pHook->Watch(combo->view());
    QObject::connect(readAll, &QAbstractButton::clicked, m_pHook, [this] { ReadAll(); });
    QObject::connect(applyAll, &QAbstractButton::clicked, m_pHook, [this] { ApplyAll(); });
    QObject::connect(list, &CListCtrl_Base::itemClicked, m_pHook,
                     [this](int row, int, const QPoint&) { OnListClick(row); });
    QObject::connect(list, &CListCtrl_Base::beginScroll, m_pHook, [this] { CloseEditors(); });
    QObject::connect(list, &CListCtrl_Base::editDiscarded, m_pHook, [this] { ForgetEdit(); });
    QObject::connect(combo, &CCloseUpComboBox::closedUp, m_pHook, [this] { OnValueComboCloseUp(); });
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so m_nChosenItem
    // stays -1 when the choice closes without one, and nothing is written then.
    QObject::connect(combo, &QComboBox::activated, m_pHook, [this](int item) { m_nChosenItem = item; });
    SetTexts();
    return true;
}

IoddDeviceCnfListClass* CIoddDeviceList::List() const {
    return dynamic_cast<IoddDeviceCnfListClass*>(GetDlgItem(kParamList));
}
CCloseUpComboBox* CIoddDeviceList::ValueCombo() const {
    return qobject_cast<CCloseUpComboBox*>(GetDlgItem(kValueCombo));
}
QLineEdit* CIoddDeviceList::ValueEdit() const {
    return qobject_cast<QLineEdit*>(GetDlgItem(kValueEdit));
}
QAbstractButton* CIoddDeviceList::Button(int controlId) const {
    return qobject_cast<QAbstractButton*>(GetDlgItem(controlId));
}
QCheckBox* CIoddDeviceList::SequentialCheck() const {
    return qobject_cast<QCheckBox*>(GetDlgItem(kSequentialCheck));
}

// ---- Tab-page protocol ----

void CIoddDeviceList::NotifyState(int kind, int value) {
    // Kind 0 carries the connection and is passed on to the base class. Kind 1 merely sets the
    // texts anew.
    if (!HasWindow()) return;
    if (kind == 0) {
        for (int id : {kReadAllButton, kApplyAllButton, kSequentialCheck})
            EnableWithTip(id, value != 0, kNoCommunicationText);
        CIolinkDlgTmpTab::NotifyState(kind, value);
    } else if (kind == 1) {
        SetTexts();
    }
}

bool CIoddDeviceList::IsOwnControl(QWidget* control) {
    return control != nullptr && (control == GetDlgItem(kSequentialCheck) || control == GetDlgItem(kReadAllButton) ||
                                  control == GetDlgItem(kApplyAllButton));
}

// The full refresh, and its order matters. Answered requests are dropped first, so that the states
// below see them ended. Rows that have just appeared are asked for before the states are updated
// and written, so the same pass shows their request. The process-data flag and the entries are
// stored before FinishRefresh, because its snapshot depends on the flag and the next partial
// refresh works on the stored entries.
void CIoddDeviceList::UpdateView() {
    // One list of the shown entries serves both halves of the refresh.
    if (m_menuId.empty() || List() == nullptr) return;
    DropAnsweredRequests();
    const std::vector<MenuVariableEntry> shown = ShownEntries();
    ReadRevealedRows(shown);
    UpdateRowStates(shown);
    RefreshRows(shown);
    UpdateApplyAllButton(shown);
    m_bShowsProcessData = ShowsProcessData(shown);
    m_shownEntries = shown;
    FinishRefresh();
}

void CIoddDeviceList::FinishRefresh() {
    // The snapshot is taken before the steps below that may store something in the hub. A change
    // they make there, where the hub counts it, still differs from the snapshot and is shown by
    // the next refresh.
    m_lastRefreshSources = CurrentRefreshSources();
    MarkWritesNotSent();
    bool stationRefused = false;
    bool unanswered = false;
    bool writing = false;
    QStringList writesEnded;
    for (auto& [request, state] : m_rowStates) {
        NoteWriteEnd(request, state, writesEnded);
        if (state.TakeUntoldRefusal()) m_untoldRefusals << RefusalLine(request.first, request.second, state.DeviceError());
        // The call stands to the left of the operator so that it runs for each row. The other way
        // round, the first hit would skip the calls for the rows after it, and their notices would
        // be told again later.
        stationRefused = state.TakeUntoldStationRefusal() || stationRefused;
        unanswered = state.TakeUntoldNoAnswer() || unanswered;
        if (state.TakeUntoldUnconfirmedWrite()) m_untoldUnconfirmedWrites << NameOf(request.first, request.second);
        const IoddRowState::MaybeMade maybeMade = state.TakeUntoldMaybeMadeWrite();
        if (maybeMade != IoddRowState::MaybeMade::kNone)
            m_untoldMaybeMadeWrites[maybeMade] << NameOf(request.first, request.second);
        // A single write still being sent, in whatever row, holds back the boxes for refusals and
        // unconfirmed writes, so that one box can name them together.
        writing = writing || (state.LastRequest() == IoddRowState::Request::kWrite &&
                              state.LastOutcome() == IoddRowState::Outcome::kSending);
    }
    if (!writesEnded.isEmpty()) CResultForReader::Tell(List(), writesEnded.join(QStringLiteral(", ")));
    TellRefusals(writing);
    TellUnconfirmedWrites(writing);
    TellBurstFailure(stationRefused, kStationRefusedText, m_bStationRefusalTold);
    TellBurstFailure(unanswered, kNoAnswerText, m_bNoAnswerTold);
}

// Notes a write while it is being sent and reports its end once. A request seen sending enters
// m_writesInFlight; when it is found in another state, it leaves the set and adds one line for the
// screen reader.
void CIoddDeviceList::NoteWriteEnd(const std::pair<std::string, std::string>& request, const IoddRowState& state,
                                   QStringList& ended) {
    const bool writing = state.LastRequest() == IoddRowState::Request::kWrite;
    if (writing && state.LastOutcome() == IoddRowState::Outcome::kSending) {
        m_writesInFlight.insert(request);
        return;
    }
    // Its answer may still come, and is told then.
    if (state.LastOutcome() == IoddRowState::Outcome::kUnconfirmed) return;
    // The erase comes first in the condition on purpose: a row whose last request has meanwhile
    // become a read leaves the set as well, but nothing is told for it. A result of 0 means the
    // row was not in flight.
    if (m_writesInFlight.erase(request) == 0 || !writing) return;
    const bool done = state.LastOutcome() == IoddRowState::Outcome::kDone;
    ended << NameOf(request.first, request.second) + QStringLiteral(": ") + (done ? kDoneStatus : kErrorStatus);
}

void CIoddDeviceList::TellRefusals(bool writing) {
    // Refusals pile up while a write is being sent and then come out as one box with a line for
    // each.
    if (m_untoldRefusals.isEmpty() || writing) return;
    PostMsgBox(*this, m_untoldRefusals.join(QLatin1Char('\n')), kWarningBox);
    m_untoldRefusals.clear();
}

void CIoddDeviceList::TellUnconfirmedWrites(bool writing) {
    // Nothing is cleared on this way out, so names found so far wait for the refresh that sees the
    // last write end. There both collections are told and emptied together, which keeps a name
    // from being told twice.
    if (writing) return;
    QStringList lines;
    for (const auto& [why, names] : m_untoldMaybeMadeWrites)
        lines << Text(MaybeMadeTextId(why)).arg(names.join(QStringLiteral(", ")));
    if (!m_untoldUnconfirmedWrites.isEmpty())
        lines << Text(kWritesUnconfirmedText).arg(m_untoldUnconfirmedWrites.join(QStringLiteral(", ")));
    if (!lines.isEmpty()) PostMsgBox(*this, lines.join(QLatin1Char('\n')), kWarningBox);
    m_untoldMaybeMadeWrites.clear();
    m_untoldUnconfirmedWrites.clear();
}

// The station refuses a burst one answer at a time, and the page ends one unanswered request per
// time.
void CIoddDeviceList::TellBurstFailure(bool failed, unsigned textId, bool& told) {
    // The flag limits a burst to one box. If five reads are refused one after another, the first
    // opens the box and sets the flag, and the other four find it set. It falls back once no
    // request is pending, so the next burst is told again. A refresh without a failure never sets
    // it, as the exchange is then skipped.
    if (failed && !std::exchange(told, true)) PostMsgBox(*this, Text(textId), kWarningBox);
    if (m_pendingRequests.IsEmpty()) told = false;
}

void CIoddDeviceList::SetTexts() {
    IoddDeviceCnfListClass* list = List();
    if (list == nullptr) return;
    const std::vector<ListColumnDef> columns{{0.2, Text(kNameText)},         {0.05, QStringLiteral("R/W")},
                                             {0.3, Text(kCurrentValueText)}, {0.3, Text(kSetValueText)},
                                             {0.05, Text(kStatusText)},      {0.05, Text(kUnitText)}};
    bool changed = list->SetColumnTitles(columns.data());
    for (const auto& [id, textId] : {std::pair{kReadAllButton, kReadAllText}, std::pair{kApplyAllButton, kApplyAllText},
                                     std::pair{kSequentialCheck, kSequentialText}}) {
        if (Button(id)->text() == Text(textId)) continue;
        Button(id)->setText(Text(textId));
        changed = true;
    }
    // Every refresh sets the texts: only new ones lay the page out again.
    if (!changed) return;
    // The minimum width is set before OnSize, which ends in ResizeLists and fits the columns to
    // it. OnSize is needed at all because the buttons are placed by their size hints, which depend
    // on their texts.
    FitStatusColumn(*list);
    OnSize(Window()->width(), Window()->height());
}

void CIoddDeviceList::ResizeLists() {
    if (IoddDeviceCnfListClass* list = List()) list->FitColumnWidths();
}

// The check box and the two buttons in a row above the list, which takes the rest.
void CIoddDeviceList::OnShowWindow(bool shown) {
    if (shown) ResizeLists();
    CIolinkDlgTmpTab::OnShowWindow(shown);
}

void CIoddDeviceList::OnSize(int width, int height) {
    if (List() == nullptr) return;
    int x = kMargin;
    int rowHeight = 0;
    for (int id : {kSequentialCheck, kReadAllButton, kApplyAllButton}) {
        QWidget* control = GetDlgItem(id);
        const QSize size = control->sizeHint();
        control->setGeometry(x, kMargin, size.width() + (id == kSequentialCheck ? 0 : 2 * kGap), size.height());
        x += control->width() + kGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    const int top = kMargin + rowHeight + kGap;
    // In a window smaller than the margins the differences turn negative: a width of 10 gives 10 -
    // 16 = -6, and the list then gets a width of 0.
    List()->setGeometry(kMargin, top, std::max(0, width - 2 * kMargin), std::max(0, height - top - kMargin));
    ResizeLists();
}

void CIoddDeviceList::OnTimer(int id) {
    if (id == kRefreshTimer || id == kFastTimer) {
        // The fast timer skips the texts, and both timers end without work when the snapshot has
        // not changed.
        RefreshChanges(id == kRefreshTimer);
    } else if (id == kFastEndTimer) {
        // Both timers are stopped before EndOverdueRequest, because that may start them again for
        // the next request; stopping them afterwards would leave that request without a time
        // limit.
        KillTimer(kFastTimer);
        KillTimer(kFastEndTimer);
        EndOverdueRequest();
        UpdateView();
    }
}

// ---- Menu rows ----

void CIoddDeviceList::RegisterMenu(const std::string& menuId) {
    m_menuId = menuId;
    IoddDocument* document = Document(GetPort());
    if (document == nullptr || m_menuId.empty() || DataIF() == nullptr) return;
    std::vector<MenuVariableEntry> entries = GetPageMenuEntries();
    // The variables tested by Conditions are registered with the hub as well, since ConditionHolds
    // queries them even where no row shows them. Those without a known size are passed over.
    for (MenuVariableEntry& variable : ConditionVariables()) entries.push_back(std::move(variable));
    for (const MenuVariableEntry& entry : entries) {
        IsduItemInfo info;
        if (!document->GetVariableSize(entry.id, entry.subindex, info)) continue;
        DatatypeSizeInfo size = SizeInfoOf(info);
        DataIF()->SetIolinkdevice(UnitNumber(), GetPort(), entry.id, &size, 1);
    }
}

// Starts the page anew for a menu. The states, pressed buttons and cached texts of the former menu
// are dropped before the entries are evaluated, so that none of them can be taken for a variable
// of the same id in the new one.
void CIoddDeviceList::ShowMenu(const std::string& menuId) {
    IoddDeviceCnfListClass* list = List();
    if (menuId.empty() || list == nullptr) return;
    m_pendingCommands.clear();
    m_pendingRequests.Clear();
    m_pressedButtons.clear();
    m_rowStates.clear();
    // With this flag false, ReadRevealedRows just notes the rows of its first pass. Opening a menu
    // therefore does not ask for each of its rows; rows that appear later are read.
    m_bRowsMade = false;
    // Without a snapshot the next refresh can neither be skipped nor limited to changed rows, so
    // it is a full one.
    m_lastRefreshSources.reset();
    // The menu may be another file's of the same id: nothing shown for the former one counts.
    m_testedIds.reset();
    m_shownValues.clear();
    const std::vector<MenuVariableEntry> shown = ShownEntries();
    ReadRevealedRows(shown);
    ReadConditionVariables(shown);
    list->InitTable(static_cast<int>(shown.size()));
    SetRowRecords(shown);
}

// Yields the entries of the menu before their Conditions are tested. A process-data variable
// without a subindex is replaced by its items, and other entries stay only if they belong to the
// process data now in use or are accepted by that test for another reason.
std::vector<MenuVariableEntry> CIoddDeviceList::GetPageMenuEntries() {
    std::vector<MenuVariableEntry> entries;
    const IoddDocument* document = Document(GetPort());
    if (document == nullptr || m_menuId.empty()) return entries;
    for (const MenuVariableEntry& entry : document->GetMenuEntries(m_menuId)) {
        IoddTypeCode typeCode = IoddType::kUnknown;
        const bool processData = entry.subindex.empty() && document->GetVariableTypeCode(entry.id, typeCode) &&
                                 (typeCode == IoddType::kProcessDataInUnionT || typeCode == IoddType::kProcessDataOutUnionT);
        if (processData)
            AppendProcessDataItems(entry, typeCode == IoddType::kProcessDataInUnionT, entries);
        else if (IsInCurrentProcessData(entry.id, entry.subindex))
            entries.push_back(entry);
    }
    return entries;
}

// One entry per item of the port's process-data part, the first subindex last.
void CIoddDeviceList::AppendProcessDataItems(const MenuVariableEntry& entry, bool input,
                                             std::vector<MenuVariableEntry>& entries) {
    std::string processDataId;
    std::vector<std::string> subindexes;
    const IoddDocument* document = Document(GetPort());
    // Choosing the entry may queue a read of a Condition's variable.
    const bool chosen = FindProcessDataId(processDataId);
    if (!chosen || !document->GetProcessDataSubindexList(processDataId, input, subindexes) || subindexes.empty()) {
        // A part that is one plain value is shown as the part's display information says.
        MenuVariableEntry whole = entry;
        // When the lookup fails, the copy is made once more from the entry, so that nothing a
        // failed call may have put into the display fields is shown.
        if (!chosen || !document->GetProcessDataRefInfo(processDataId, std::string(), input, whole.gradient,
                                                        whole.offset, whole.unitCode, whole.displayFormat))
            whole = entry;
        entries.push_back(whole);
        return;
    }
    // The list is walked backwards: subindexes 1, 2, 3 become rows 3, 2, 1.
    for (auto subindex = subindexes.rbegin(); subindex != subindexes.rend(); ++subindex) {
        MenuVariableEntry item = entry;
        item.subindex = *subindex;
        document->GetProcessDataRefInfo(processDataId, *subindex, input, item.gradient, item.offset, item.unitCode,
                                        item.displayFormat);
        entries.push_back(item);
    }
}

// An absent Condition holds. One whose variable cannot be queried does not, so a row stays hidden
// until there is a value to decide by.
bool CIoddDeviceList::ConditionHolds(const IoddCondition& condition) {
    if (!condition.IsPresent()) return true;
    std::string variableId;
    std::string subindex;
    condition.GetVariableId(variableId);
    condition.GetSubindex(subindex);
    const IoddDocument* document = Document(GetPort());
    IsduItemInfo info;
    IolinkDeviceQuery query;
    if (document == nullptr || !QueryValue(GetPort(), variableId, subindex, kDeviceValue, info, query)) return false;
    // A value the device never sent decides nothing: its rows wait for the read.
    if (query.pValue == nullptr || query.byLength == 0 || !query.bFromDevice) return false;
    return ConditionCheck(*document).Holds(condition, query.pValue, query.byLength);
}

// Every Condition on the way to the entry must hold: a sub-menu whose Condition fails hides all
// its rows, also those behind a Condition of their own.
bool CIoddDeviceList::ConditionsHold(const MenuVariableEntry& entry) {
    // An entry without Conditions is shown, because all_of over an empty list is true.
    return std::all_of(entry.conditions.begin(), entry.conditions.end(),
                       [this](const IoddCondition* condition) { return ConditionHolds(*condition); });
}

// The position in this list is the row number on the page. The list is worked out anew at each
// call, so a row number kept across a refresh can mean another entry; this is why an open editor
// remembers the id and subindex besides its row.
std::vector<MenuVariableEntry> CIoddDeviceList::ShownEntries() {
    std::vector<MenuVariableEntry> shown;
    for (MenuVariableEntry& entry : GetPageMenuEntries())
        if (ConditionsHold(entry)) shown.push_back(std::move(entry));
    return shown;
}

void CIoddDeviceList::SetRowRecords(const std::vector<MenuVariableEntry>& entries) {
    IoddDeviceCnfListClass* list = List();
    for (int row = 0; row < static_cast<int>(entries.size()); ++row)
        list->SetRowInfo(true, false, entries[row].hasButton, entries[row].isduAccess,
                         IoddDeviceCnfListClass::kButtonNormal, row);
}

// A restriction given by the menu wins over the rights of the variable. Any other text than the
// three known ones is ignored and the document is asked; if that fails too, the empty answer
// equals none of the rights the callers compare with.
std::string CIoddDeviceList::AccessRightsOf(const MenuVariableEntry& entry) const {
    const std::string& known = entry.accessRightRestriction;
    if (known == "wo" || known == "ro" || known == "rw") return known;
    std::string rights;
    const IoddDocument* document = Document(GetPort());
    if (document == nullptr || !document->GetVariableAccessRights(entry.id, entry.subindex, rights)) return {};
    return rights;
}

// Gives a copy of the row's entry with its rights already settled, so that later calls of
// AccessRightsOf can answer from the entry when it holds one of the three known texts.
bool CIoddDeviceList::GetRowEntry(int row, MenuVariableEntry& entry) {
    if (IoddDeviceCnfListClass* list = List()) list->SetIoddLayout();
    std::vector<MenuVariableEntry> shown = ShownEntries();
    if (row < 0 || row >= static_cast<int>(shown.size())) return false;
    entry = shown[row];
    entry.accessRightRestriction = AccessRightsOf(entry);
    return true;
}

QString CIoddDeviceList::ValueText(const MenuVariableEntry& entry, int32_t kind, bool byDisplayFormat,
                                   bool& isProcessData, ShownValue* last) {
    const QString value = GetValueText(GetPort(), entry.id, entry.subindex, kind, isProcessData);
    // The hub's zeros of a value never read are no value of the device; an edit stored meanwhile is.
    if (!isProcessData && IsNeverRead(entry) &&
        (kind == kDeviceValue || IsSetValueUnchanged(GetPort(), entry.id, RequestSubindex(entry))))
        return QString();
    // The cached form is always made without the display format, so byDisplayFormat counts only
    // for calls that pass no cache slot.
    return last != nullptr ? ShownForm(entry, value, *last) : ShownForm(entry, value, byDisplayFormat);
}

// Also true when the hub cannot answer the query, so a value it does not know is treated like one
// that was never read.
bool CIoddDeviceList::IsNeverRead(const MenuVariableEntry& entry) {
    IsduItemInfo info;
    IolinkDeviceQuery query;
    return !QueryValue(GetPort(), entry.id, entry.subindex, kDeviceValue, info, query) || !query.bFromDevice;
}

QString CIoddDeviceList::ShownForm(const MenuVariableEntry& entry, const QString& value, bool byDisplayFormat) {
    const IoddDocument* document = Document(GetPort());
    return document == nullptr ? value : RowValueOf(*document, entry).ShownForm(value, byDisplayFormat);
}

// Converts a value again only when something its form depends on has changed. The document is part
// of that comparison, because another device file may use the same ids for variables of another
// type.
QString CIoddDeviceList::ShownForm(const MenuVariableEntry& entry, const QString& value, ShownValue& last) {
    const IoddDocument* document = Document(GetPort());
    if (last.document == document && last.raw == value && last.id == entry.id && last.subindex == entry.subindex &&
        last.gradient == entry.gradient && last.offset == entry.offset && last.displayFormat == entry.displayFormat)
        return last.shown;
    last = {document, entry.id, entry.subindex, entry.gradient, entry.offset, entry.displayFormat, value,
            ShownForm(entry, value, false)};
    return last.shown;
}

QString CIoddDeviceList::ChoiceText(const MenuVariableEntry& entry, const std::string& value,
                                    const SingleValueEntry& name) const {
    const IoddDocument* document = Document(GetPort());
    return document == nullptr ? QString() : RowValueOf(*document, entry).ChoiceText(value, name);
}

IoddRowValue CIoddDeviceList::RowValueOf(const IoddDocument& document, const MenuVariableEntry& entry) {
    return IoddRowValue(document, entry.id, entry.subindex, {entry.gradient, entry.offset, entry.displayFormat});
}

// The sort is stable, so values with the same order keep the sequence of the map. ShowValueCombo
// fills the box from this list and GetChoiceValue turns an item number back into a key with it, so
// both need the same sequence.
std::vector<std::string> CIoddDeviceList::SortedValueKeys(const SingleValueMap& values) const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values) keys.push_back(key);
    std::stable_sort(keys.begin(), keys.end(), [&values](const std::string& a, const std::string& b) {
        return values.at(a).order < values.at(b).order;
    });
    return keys;
}

// The text for the set-value cell of a button row: the name of the value the button sends, or
// nothing when that value has no entry among the named ones.
QString CIoddDeviceList::GetButtonValueName(const MenuVariableEntry& entry) const {
    const IoddDocument* document = Document(GetPort());
    int32_t kind = 0;
    SingleValueMap values;
    if (document == nullptr || !document->GetVariableSingleValues(entry.id, entry.subindex, kind, values))
        return {};
    const auto found = values.find(entry.buttonValue);
    return found == values.end() ? QString() : ChoiceText(entry, found->first, found->second);
}

// ---- Refresh and requests ----

CIoddDeviceList::RefreshSources CIoddDeviceList::CurrentRefreshSources() {
    // Gathers what the rows depend on besides the menu itself: the device file, the hub's count of
    // ISDU changes, the language and the connection. RefreshChanges skips its work while two such
    // snapshots are equal.
    RefreshSources sources;
    sources.document = Document(GetPort());
    sources.isduChanges = DataIF() == nullptr ? 0 : DataIF()->GetIsduChangeCount(UnitNumber(), GetPort());
    sources.language = GetLanguageHolder().m_languageId;
    sources.connection = ConnectionState();
    // Process data is part of the snapshot only while a row shows it; otherwise each change of the
    // cyclic data would cost a refresh that alters nothing.
    if (m_bShowsProcessData) {
        uint8_t input[kMaxPortData] = {};
        uint8_t output[kMaxPortData] = {};
        uint16_t inputLength = 0;
        uint16_t outputLength = 0;
        GetPortProcessData(input, inputLength, output, outputLength);
        sources.processData.assign(input, input + inputLength);
        sources.processData.insert(sources.processData.end(), output, output + outputLength);
        // The input length is added because the joined bytes do not tell where the input ends.
        // Input 01 02 with output 03 and input 01 with output 02 03 both join to 01 02 03; the
        // appended 2 or 1 keeps them apart.
        sources.processData.push_back(static_cast<uint8_t>(inputLength));
    }
    return sources;
}

// Takes the cheapest way that is enough: nothing for an equal snapshot, single rows when just the
// hub's values differ, and a full refresh in the remaining cases.
void CIoddDeviceList::RefreshChanges(bool withTexts) {
    const RefreshSources sources = CurrentRefreshSources();
    if (m_lastRefreshSources && *m_lastRefreshSources == sources) return;
    std::set<std::string> changed;
    if (GetChangedVariables(sources, changed)) {
        RefreshChangedRows(changed);
        return;
    }
    if (withTexts) SetTexts();
    UpdateView();
}

// Names the variables changed since the last refresh. False means that a list of names is not
// enough and the whole page has to be refreshed.
bool CIoddDeviceList::GetChangedVariables(const RefreshSources& sources, std::set<std::string>& changed) {
    if (!m_lastRefreshSources || DataIF() == nullptr) return false;
    RefreshSources besidesHub = sources;
    // The hub's counter is set to the old one so that the comparison below covers the other
    // sources alone. A new language, link state, file or process value then calls for the full
    // refresh.
    besidesHub.isduChanges = m_lastRefreshSources->isduChanges;
    std::vector<std::string> names;
    if (!(besidesHub == *m_lastRefreshSources) ||
        !DataIF()->GetIsduNamesChangedSince(UnitNumber(), GetPort(), m_lastRefreshSources->isduChanges, names))
        return false;
    const std::set<std::string>& tested = TestedVariableIds();
    // A variable tested by a Condition can add or remove rows when it changes, and the partial
    // refresh, which keeps the rows as they are, could not follow that.
    if (std::any_of(names.begin(), names.end(), [&tested](const std::string& name) { return tested.count(name) != 0; }))
        return false;
    changed.insert(names.begin(), names.end());
    return true;
}

// Works on the entries stored by the last full refresh, whose positions are still the row numbers.
// That holds because a snapshot exists only after such a refresh, and ShowMenu drops it along with
// the rows.
void CIoddDeviceList::RefreshChangedRows(const std::set<std::string>& changed) {
    DropAnsweredRequests(&changed);
    const auto isChanged = [&changed](const MenuVariableEntry& entry) { return changed.count(entry.id) != 0; };
    std::vector<MenuVariableEntry> changedEntries;
    std::copy_if(m_shownEntries.begin(), m_shownEntries.end(), std::back_inserter(changedEntries), isChanged);
    UpdateRowStates(changedEntries);
    for (int row = 0; row < static_cast<int>(m_shownEntries.size()); ++row)
        if (isChanged(m_shownEntries[row])) WriteRow(row, m_shownEntries[row]);
    // Unlike the full refresh, this does not clear the set of changed rows first, so the marks of
    // rows outside the changed entries stay.
    UpdateApplyAllButtonFor(changedEntries);
    FinishRefresh();
}

// Built at the first call and kept until ShowMenu drops it. It also covers the Conditions that
// choose among the process-data entries of the device, since those decide which item rows exist.
const std::set<std::string>& CIoddDeviceList::TestedVariableIds() {
    if (m_testedIds) return *m_testedIds;
    std::set<std::string>& tested = m_testedIds.emplace();
    for (const MenuVariableEntry& variable : ConditionVariables()) tested.insert(variable.id);
    std::map<std::string, const IoddCondition*> processData;
    if (IoddDocument* document = Document(GetPort())) document->GetProcessDataTable(processData);
    for (const auto& [id, condition] : processData) {
        std::string variableId;
        if (condition != nullptr) condition->GetVariableId(variableId);
        tested.insert(variableId);
    }
    return tested;
}

bool CIoddDeviceList::ShowsProcessData(const std::vector<MenuVariableEntry>& shown) const {
    const IoddDocument* document = Document(GetPort());
    return document != nullptr && std::any_of(shown.begin(), shown.end(), [document](const MenuVariableEntry& entry) {
               IoddTypeCode typeCode = IoddType::kUnknown;
               return document->GetVariableTypeCode(entry.id, typeCode) &&
                      (typeCode == IoddType::kProcessDataInUnionT || typeCode == IoddType::kProcessDataOutUnionT);
           });
}

// The rows follow the Conditions: a value read or written that changes which entries hold gives
// the list their rows; an editor whose row now shows another entry closes without writing.
void CIoddDeviceList::RefreshRows(const std::vector<MenuVariableEntry>& shown) {
    IoddDeviceCnfListClass* list = List();
    if (IsEditing() && !ShowsEditedEntry(shown)) DiscardEditors();
    // The table is set up anew only for another number of rows. With the same number the cells are
    // overwritten in place, so a row that now shows another entry gets its texts from WriteRow.
    if (list->GetItemCount() != static_cast<int>(shown.size()))
        list->InitTable(static_cast<int>(shown.size()));
    list->SetIoddLayout();
    SetRowRecords(shown);
    // A changed cell redraws its row alone.
    for (int row = 0; row < static_cast<int>(shown.size()); ++row) WriteRow(row, shown[row]);
}

void CIoddDeviceList::WriteRow(int row, const MenuVariableEntry& entry) {
    QString name;
    if (!GetItemNameText(entry.id, entry.subindex, name)) name.clear();
    const std::string rights = AccessRightsOf(entry);
    bool isProcessData = false;
    // The cache slot belongs to the row and the kind of value. It may still hold another entry's
    // text after the rows have moved, which ShownForm notices by the id and subindex stored with
    // it.
    const QString current = IsReadable(rights)
                                ? ValueText(entry, kDeviceValue, false, isProcessData, &m_shownValues[{row, kDeviceValue}])
                                : QString();
    QString set;
    // A button row shows the name of the value it sends, another writable row the set value held
    // by the hub, and a row that cannot be written an empty cell.
    if (entry.hasButton)
        set = GetButtonValueName(entry);
    else if (IsWritable(rights))
        set = ValueText(entry, kSetValue, false, isProcessData, &m_shownValues[{row, kSetValue}]);
    // Has to follow the calls of ValueText, which set isProcessData. Process data is not asked for
    // by a request, so its status cell stays empty.
    const QString status = isProcessData ? QString() : StatusText(entry);
    QString cells[] = {name, QString::fromStdString(rights), current, set, status};
    // Never a value of it to show, write or ask for: the row says why.
    if (!HasKnownDatatype(entry)) {
        cells[2] = Text(kUnknownDatatypeText);
        cells[3].clear();
        cells[4] = kNoRequestStatus;
    }
    // A reader hears the changed set value as being sent exactly while the status says so, and as
    // written once the status says OK for the page's write of it.
    IoddListRow::Sent sent = IoddListRow::kNotSent;
    if (cells[4] == UnitTextRef::Text(kSendingText))
        sent = IoddListRow::kSending;
    else if (cells[4] == kDoneStatus && RowState(entry).WroteTheSetValue())
        sent = IoddListRow::kWritten;
    List()->SetRowSent(row, sent);
    for (int column = 0; column < 5; ++column) List()->SetCellText(row, column, FitToCell(cells[column]));
}

// An element or item is of its own type, which may be the unknown one where its array or record is
// known.
bool CIoddDeviceList::HasKnownDatatype(const MenuVariableEntry& entry) const {
    const IoddDocument* document = Document(GetPort());
    // Without a device file or an id there is nothing to judge, and the row is not reported as
    // having an unknown datatype.
    if (document == nullptr || entry.id.empty()) return true;
    IoddTypeCode typeCode = IoddType::kUnknown;
    if (!document->GetVariableTypeCode(entry.id, typeCode) || typeCode == IoddType::kUnknown) return false;
    const DatatypeT* valueType = nullptr;
    // Only a subindex inside an array or a record names a part with a type of its own. For other
    // types the code of the variable has settled the matter.
    const bool partOf = !entry.subindex.empty() && (typeCode == IoddType::kArrayT || typeCode == IoddType::kRecordT);
    return !partOf || document->GetVariableValueType(entry.id, entry.subindex, valueType);
}

void CIoddDeviceList::UpdateApplyAllButton() {
    UpdateApplyAllButton(ShownEntries());
}

void CIoddDeviceList::UpdateApplyAllButton(const std::vector<MenuVariableEntry>& shown) {
    // The set is built again from all shown rows, so a row that has disappeared no longer keeps
    // the button enabled.
    m_changedRwRows.clear();
    UpdateApplyAllButtonFor(shown);
}

void CIoddDeviceList::UpdateApplyAllButtonFor(const std::vector<MenuVariableEntry>& entries) {
    for (const MenuVariableEntry& entry : entries) {
        // Rows with the right "wo" are left out because there is no device value to compare them
        // with. Their unsent values are counted through m_pendingCommands below.
        if (!entry.isduAccess || AccessRightsOf(entry) != "rw") continue;
        if (IsSetValueUnchanged(GetPort(), entry.id, entry.subindex))
            m_changedRwRows.erase({entry.id, entry.subindex});
        else
            m_changedRwRows.emplace(entry.id, entry.subindex);
    }
    QAbstractButton* button = Button(kApplyAllButton);
    if (button == nullptr) return;
    // The button needs something to send, either a changed set value or a waiting command, and a
    // link to send it over.
    button->setEnabled((!m_changedRwRows.empty() || !m_pendingCommands.empty()) && ConnectionState() != 0);
}

// An item of a record read and written whole travels as its record.
std::string CIoddDeviceList::RequestSubindex(const MenuVariableEntry& entry) const {
    // Items 1 and 2 of a record transferred whole both give the empty subindex, so they meet in
    // one row state, one pending request and one read. An item that can be transferred alone keeps
    // its own subindex.
    IsduItemInfo info;
    const IoddDocument* document = Document(GetPort());
    if (document != nullptr && document->GetVariableSize(entry.id, entry.subindex, info) && info.isSubElement != 0)
        return {};
    return entry.subindex;
}

// A record read whole is read once for all its item rows. The variables the Conditions test are
// read too, so that the rows they choose follow the device, also where no row shows them.
void CIoddDeviceList::ReadAll() {
    std::set<std::pair<std::string, std::string>> requested;
    for (const MenuVariableEntry& entry : ShownEntries()) QueueRead(entry, requested);
    for (const MenuVariableEntry& variable : ConditionVariables()) QueueRead(variable, requested);
    UpdateView();
    StartFastRefresh();
}

// Answers true just when a new read was queued, so that callers know whether a time limit has to
// be started. The set passed in keeps the same request from being queued twice within one pass.
bool CIoddDeviceList::QueueRead(const MenuVariableEntry& entry, std::set<std::pair<std::string, std::string>>& requested) {
    if (!entry.isduAccess || !IsReadable(AccessRightsOf(entry))) return false;
    const std::string subindex = RequestSubindex(entry);
    if (!requested.emplace(entry.id, subindex).second) return false;
    // The hub's mark is set before the request is made. If the request is not taken, MarkFailed
    // replaces the mark at once, so the row does not stay at sending for an answer that cannot
    // come.
    MarkIsduSending(GetPort(), entry.id, subindex);
    if (!RequestVariableIsdu(GetPort(), entry.id, subindex, true, m_asker)) {
        MarkFailed(entry, subindex);
        return false;
    }
    m_pendingRequests.Queued({entry.id, subindex}, SendQueuePosition::Front);
    RowState(entry).Sent(IoddRowState::Request::kRead);
    return true;
}

// Goes through all entries of the menu and not just the shown ones: a hidden row can appear only
// if the variable that hides it is read. Each pair of id and subindex is listed once.
std::vector<MenuVariableEntry> CIoddDeviceList::ConditionVariables() {
    std::vector<MenuVariableEntry> variables;
    std::set<std::pair<std::string, std::string>> seen;
    for (const MenuVariableEntry& entry : GetPageMenuEntries()) {
        for (const IoddCondition* condition : entry.conditions) {
            MenuVariableEntry variable;
            condition->GetVariableId(variable.id);
            condition->GetSubindex(variable.subindex);
            if (seen.emplace(variable.id, variable.subindex).second) variables.push_back(std::move(variable));
        }
    }
    return variables;
}

void CIoddDeviceList::ReadConditionVariables(const std::vector<MenuVariableEntry>& shown) {
    std::set<std::pair<std::string, std::string>> rowsRead;
    // The shown rows are entered as if they were already requested, so this method reads just
    // those variables of the Conditions that have no row.
    for (const MenuVariableEntry& entry : shown) rowsRead.emplace(entry.id, RequestSubindex(entry));
    bool queued = false;
    // QueueRead stands first, as the operator would otherwise skip it after the first queued read
    // and leave the other variables unread.
    for (const MenuVariableEntry& variable : ConditionVariables()) queued = QueueRead(variable, rowsRead) || queued;
    if (queued) StartFastRefresh();
}

// Sends the changed "rw" values, then the waiting commands. A value that cannot be queued does not
// stop the others; its name is collected for one box at the end.
void CIoddDeviceList::ApplyAll() {
    std::set<std::pair<std::string, std::string>> requested;
    QStringList notSent;
    for (const MenuVariableEntry& entry : ShownEntries()) {
        if (!entry.isduAccess || AccessRightsOf(entry) != "rw") continue;
        const std::string subindex = RequestSubindex(entry);
        // If two items of a record sent whole were changed, the first one enters the record's key
        // and sends both, and the second is skipped here.
        if (IsSetValueUnchanged(GetPort(), entry.id, subindex) || !requested.emplace(entry.id, subindex).second)
            continue;
        if (!SendWrite(entry.id, subindex)) {
            MarkWriteNotSent(entry, subindex);
            notSent << NameOf(entry.id, subindex);
            continue;
        }
        m_pendingRequests.Queued({entry.id, subindex}, SendQueuePosition::Front);
        RowState(entry).Sent(IoddRowState::Request::kWrite);
        // The value is read back after the write. No asker is passed, so WithdrawQueuedReads does
        // not take this read out of the queue when the window closes.
        RequestVariableIsdu(GetPort(), entry.id, subindex, false);
    }
    notSent << SendPendingCommands();
    StartFastRefresh();
    UpdateView();
    // The box comes last, when the rows already show which values failed and the timing of the
    // others has started.
    TellNotSent(notSent);
}

QStringList CIoddDeviceList::SendPendingCommands() {
    QStringList notSent;
    for (const auto& [variableId, subindex] : m_pendingCommands) {
        // An entry with just the id and subindex is enough here: the row state, the failure mark
        // and the name are found by these two.
        MenuVariableEntry entry;
        entry.id = variableId;
        entry.subindex = subindex;
        if (SendWrite(variableId, subindex)) {
            RowState(entry).Sent(IoddRowState::Request::kWrite);
            continue;
        }
        DebugTrace("CIoddDeviceList::SendPendingCommands(%d) %s was not sent\r\n", __LINE__, variableId.c_str());
        MarkWriteNotSent(entry, subindex);
        notSent << NameOf(variableId, subindex);
    }
    // Emptied whether a command went out or not. One that could not be sent is not tried again by
    // the next apply-all unless the user enters it once more.
    m_pendingCommands.clear();
    return notSent;
}

// Queues the write of the set value the hub holds and keeps the request's id under its row, so
// that its outcome can be asked for later. On false the row is still marked as sending, and the
// caller has to follow with MarkWriteNotSent, as all three callers do.
bool CIoddDeviceList::SendWrite(const std::string& variableId, const std::string& subindex) {
    MarkIsduSending(GetPort(), variableId, subindex);
    uint32_t request = 0;
    if (!RequestVariableIsduWrite(GetPort(), variableId, subindex, &request)) return false;
    m_writeRequests.Sent({variableId, subindex}, request);
    return true;
}

WriteRequests::UnsentOf CIoddDeviceList::RequestUnsentOf() {
    return [this](uint32_t request) { return DataIF() != nullptr && DataIF()->IsRequestUnsent(request); };
}

WriteRequests::OutcomeOf CIoddDeviceList::RequestOutcomeOf() {
    return [this](uint32_t request) {
        return DataIF() == nullptr ? RequestOutcome{} : DataIF()->GetRequestOutcome(request);
    };
}

// Only the link's end leaves a write in the queue, and the box that tells it names the write.
void CIoddDeviceList::MarkWritesNotSent() {
    const auto notSent = [](const RequestOutcome& outcome) { return outcome.state == RequestOutcome::State::NotSent; };
    // Sorted out by outcome, so writes that are still waiting or were answered are not touched by
    // the failure mark below.
    for (const auto& [row, outcome] : m_writeRequests.TakeEnded(notSent, RequestOutcomeOf())) {
        MenuVariableEntry entry;
        entry.id = row.first;
        entry.subindex = row.second;
        MarkWriteNotSent(entry, row.second);
    }
}

void CIoddDeviceList::TellNotSent(const QStringList& names) {
    if (!names.isEmpty()) ShowMsgBox(Text(kValuesNotSentText).arg(names.join(QStringLiteral(", "))), kWarningBox);
}

// The failure goes into the page's row state and into the hub. UpdateRowState feeds the hub's
// status into the row state at each refresh, so a hub left at sending could undo the mark.
void CIoddDeviceList::MarkFailed(const MenuVariableEntry& entry, const std::string& requestSubindex) {
    m_rowStates[{entry.id, requestSubindex}].Failed();
    const IsduItemInfo info = SizeOf(GetPort(), entry.id, requestSubindex);
    if (DataIF() != nullptr)
        DataIF()->SetIoinkDeviceIsduStatus(UnitNumber(), GetPort(), entry.id, info.subindex,
                                           IsduParam::kStateFailed, 0, 0);
}

// The value never reached the device: the row shows what the device last sent, not the value
// that was not written.
void CIoddDeviceList::MarkWriteNotSent(const MenuVariableEntry& entry, const std::string& requestSubindex) {
    MarkFailed(entry, requestSubindex);
    IsduItemInfo info;
    IolinkDeviceQuery deviceValue;
    // If the device never sent a value there is nothing to go back to, and the set value stays as
    // it was entered.
    if (!QueryValue(GetPort(), entry.id, requestSubindex, kDeviceValue, info, deviceValue) || !deviceValue.bFromDevice)
        return;
    // The device value is stored as the set value, so the two agree again and the row no longer
    // counts as changed for the apply-all button.
    DatatypeSizeInfo stored = SizeInfoOf(info);
    stored.pValue = deviceValue.pValue;
    stored.byByteLength = deviceValue.byLength;
    DataIF()->SetIolinkdevice(UnitNumber(), GetPort(), entry.id, &stored, kSetValue);
}

// A write with no link, or one the queue did not take, names why.
QString CIoddDeviceList::NotSentText(const MenuVariableEntry& entry) {
    const unsigned reason = ConnectionState() == 0 ? kNoLinkReasonText : kNotQueuedReasonText;
    // Both texts are passed in one call of arg, which fills the places in a single pass. A
    // variable name that contains a percent sign and a digit is then not mistaken for the place of
    // the reason.
    return Text(kValueNotSentText).arg(NameOf(entry.id, entry.subindex), Text(reason));
}

// A request the hub cannot find counts as not pending, so it is dropped and does not wait for its
// time to run out.
bool CIoddDeviceList::IsPending(const PendingRequests::Key& request) {
    IsduItemInfo info;
    IolinkDeviceQuery query;
    return QueryValue(GetPort(), request.first, request.second, kDeviceValue, info, query) &&
           query.nState == IsduParam::kStatePending;
}

// Drops the requests that need no more waiting and answers whether there were any. Writes that may
// have been made end here even if the hub still has them as pending. With a set of changed names,
// requests for other variables count as still pending without asking the hub.
bool CIoddDeviceList::DropAnsweredRequests(const std::set<std::string>* changed) {
    const std::vector<WriteRequests::Key> maybeMade = EndWritesMaybeMade();
    const auto pending = [this, changed, &maybeMade](const PendingRequests::Key& request) {
        if (std::find(maybeMade.begin(), maybeMade.end(), request) != maybeMade.end()) return false;
        return (changed != nullptr && changed->count(request.first) == 0) || IsPending(request);
    };
    if (!m_pendingRequests.DropAnswered(pending)) return false;
    // Each answer starts the time anew, so the limit applies to the request now at the head and
    // not to the burst as a whole.
    StartFastRefresh();
    return true;
}

// A write whose reply came and could not be read, or that the station had an error carrying out,
// has had the only answer it gets: it may have been made, and the wait for it ends at once.
std::vector<WriteRequests::Key> CIoddDeviceList::EndWritesMaybeMade() {
    const auto maybeMade = [](const RequestOutcome& outcome) {
        return MaybeMadeBy(outcome) != IoddRowState::MaybeMade::kNone;
    };
    std::vector<WriteRequests::Key> rows;
    for (const auto& [row, outcome] : m_writeRequests.TakeEnded(maybeMade, RequestOutcomeOf())) {
        const IoddRowState::MaybeMade why = MaybeMadeBy(outcome);
        DebugTrace("CIoddDeviceList::EndWritesMaybeMade(%d) %s[%s]: %s\r\n", __LINE__, row.first.c_str(),
                   row.second.c_str(),
                   why == IoddRowState::MaybeMade::kStationError
                       ? "the KS had an error with the write"
                       : "the reply to the write could not be read");
        // The reason is put into the row state, from where FinishRefresh takes it for the box that
        // names such writes.
        m_rowStates[row].WriteMaybeMade(why);
        rows.push_back(row);
    }
    return rows;
}

// Runs when a time limit has passed. If an answer came in the meantime, DropAnsweredRequests has
// started a new limit and nobody is failed. Otherwise just the head is ended or asked again, and
// the requests behind it get a limit of their own.
void CIoddDeviceList::EndOverdueRequest() {
    if (DropAnsweredRequests()) return;
    PendingRequests::Key overdue;
    if (!m_pendingRequests.TakeHead(overdue)) return;
    // Two things must hold for another try: other mails were answered during the limit, so the
    // unit was busy and not silent, and AskAgain accepts the request. In all other cases the
    // request fails.
    if (!WaitedBehindOthers() || !AskAgain(overdue)) FailUnanswered(overdue);
    if (!m_pendingRequests.IsEmpty()) StartFastRefresh();
}

// The rows in flight end as not confirmed, so that no write of the closed window holds back the
// refusals the page tells later.
void CIoddDeviceList::StopTimingRequests() {
    WithdrawQueuedReads();
    for (auto& [request, state] : m_rowStates) state.Unconfirmed();
    // Stands after the loop because a command sent by SendPendingCommands has a row state but no
    // entry among the pending requests. An empty list does not mean that no write is in flight.
    if (m_pendingRequests.IsEmpty()) return;
    DebugTrace("CIoddDeviceList::StopTimingRequests(%d) the device window closed; its requests are no longer timed\r\n",
               __LINE__);
    KillTimer(kFastTimer);
    KillTimer(kFastEndTimer);
    m_pendingRequests.Clear();
}

// The reads this window asked that wait in the send queue have no window to show them any more; a
// write always leaves, and so does the read-back behind it, which the window asks as the program.
void CIoddDeviceList::WithdrawQueuedReads() {
    if (DataIF() == nullptr) return;
    const size_t withdrawn = DataIF()->WithdrawIsduReads(m_asker);
    DebugTrace("CIoddDeviceList::WithdrawQueuedReads(%d) %zu reads taken back from the send queue\r\n",
               __LINE__, withdrawn);
}

// Compares the unit's reply counts with those noted when the limit started. A difference in either
// count means that answers to something arrived while this request waited.
bool CIoddDeviceList::WaitedBehindOthers() {
    if (DataIF() == nullptr) return false;
    const UnitReplyCounts now = DataIF()->GetReplyCounts(UnitNumber());
    return now.mailAnswers != m_repliesAtTimeStart.mailAnswers ||
           now.settingsReads != m_repliesAtTimeStart.settingsReads;
}

// Only a read: a write asked again could reach the device twice.
bool CIoddDeviceList::AskAgain(const PendingRequests::Key& request) {
    // One repeat is the limit for a request. Without it, a device that never answers would keep
    // its read at the head for as long as other mails are answered.
    if (m_pendingRequests.WasAskedAgain(request) || m_rowStates[request].LastRequest() != IoddRowState::Request::kRead)
        return false;
    if (!RequestVariableIsdu(GetPort(), request.first, request.second, true, m_asker)) return false;
    DebugTrace("CIoddDeviceList::AskAgain(%d) %s[%s] waited behind other mails: asked again\r\n", __LINE__,
               request.first.c_str(), request.second.c_str());
    m_pendingRequests.QueuedAgain(request);
    return true;
}

void CIoddDeviceList::FailUnanswered(const PendingRequests::Key& request) {
    DebugTrace("CIoddDeviceList::FailUnanswered(%d) %s[%s] had no answer in its time\r\n", __LINE__,
               request.first.c_str(), request.second.c_str());
    IoddRowState& state = m_rowStates[request];
    // An unanswered read changed nothing in the device, so it ends here. A write needs the
    // distinctions below.
    if (state.LastRequest() != IoddRowState::Request::kWrite) {
        state.Unanswered();
        return;
    }
    // A write the link ended before it went out is marked as not sent at the refresh.
    if (m_writeRequests.OutcomeIs(request, RequestOutcome::State::NotSent, RequestOutcomeOf())) return;
    // The link still holds it, and it stays the head of the requests that wait behind it: its
    // answer, or the box of the link's end, which names it, tells what became of it. It may have
    // reached the device once it has left the queue.
    if (m_writeRequests.OutcomeIs(request, RequestOutcome::State::Waiting, RequestOutcomeOf())) {
        if (!m_writeRequests.StillQueued(request, RequestUnsentOf())) state.Unconfirmed();
        // EndOverdueRequest has taken the request out as the head, so it has to be put back to be
        // watched further.
        m_pendingRequests.Queued(request, SendQueuePosition::Front);
        return;
    }
    // It may have reached the device: its value is not known until read again. The box of the
    // link's end names a write the link took along unanswered.
    if (m_writeRequests.OutcomeIs(request, RequestOutcome::State::LinkEnded, RequestOutcomeOf()))
        state.Unconfirmed();
    else
        state.WriteUnconfirmed();
    // The write has been given its final state above, so its id is dropped and no later outcome is
    // looked up for it.
    m_writeRequests.Forget(request);
}

// Reads the rows that came into view since the last pass, for instance when a mode variable makes
// a Condition hold. Rows that stay in view are not read again by this.
void CIoddDeviceList::ReadRevealedRows(const std::vector<MenuVariableEntry>& shown) {
    std::set<std::pair<std::string, std::string>> rows;
    for (const MenuVariableEntry& entry : shown) rows.emplace(entry.id, entry.subindex);
    bool requested = false;
    std::set<std::pair<std::string, std::string>> read;
    for (const MenuVariableEntry& entry : shown) {
        // In the first pass after ShowMenu each row would look new; the flag keeps that pass from
        // reading the entire menu.
        if (!m_bRowsMade || m_shownRows.count({entry.id, entry.subindex}) != 0) continue;
        requested = QueueRead(entry, read) || requested;
    }
    // The noted rows are replaced and not added to, so a row that was hidden and appears again is
    // read anew.
    m_shownRows = std::move(rows);
    m_bRowsMade = true;
    if (requested) StartFastRefresh();
}

QString CIoddDeviceList::StatusText(const MenuVariableEntry& entry) {
    // Several buttons can write different values to the same variable and share its state. Only
    // the button whose value was sent last shows the status; the others show that nothing was
    // asked.
    if (entry.hasButton) {
        const auto pressed = m_pressedButtons.find({entry.id, entry.subindex});
        if (pressed == m_pressedButtons.end() || pressed->second != entry.buttonValue)
            return kNoRequestStatus;
    }
    const IoddRowState& state = RowState(entry);
    if (!state.IsKnown()) return kUnknownStatus;
    switch (state.LastOutcome()) {
        case IoddRowState::Outcome::kFailed:
            return kErrorStatus;
        case IoddRowState::Outcome::kDone:
            return kDoneStatus;
        case IoddRowState::Outcome::kSending:
            return UnitTextRef::Text(kSendingText);
        case IoddRowState::Outcome::kUnconfirmed:
            return kUnknownStatus;
        default:
            return kNoRequestStatus;
    }
}

// Looks up by the request subindex, so the items of a record sent whole get the same object. A
// state is created at the first use, so there is always one to return.
IoddRowState& CIoddDeviceList::RowState(const MenuVariableEntry& entry) {
    return m_rowStates[{entry.id, RequestSubindex(entry)}];
}

// The item rows of a record sent whole share their record's state: it is updated once.
void CIoddDeviceList::UpdateRowStates(const std::vector<MenuVariableEntry>& shown) {
    std::set<std::pair<std::string, std::string>> updated;
    for (const MenuVariableEntry& entry : shown)
        if (updated.emplace(entry.id, RequestSubindex(entry)).second) UpdateRowState(entry);
}

// Needs both answers of the hub, the state of the value and the outcome of the last write. If one
// of them is missing, the row state is left as it was.
bool CIoddDeviceList::UpdateRowState(const MenuVariableEntry& entry) {
    IsduItemInfo info;
    IolinkDeviceQuery device;
    IolinkDeviceQuery write;
    if (!QueryValue(GetPort(), entry.id, entry.subindex, kDeviceValue, info, device) ||
        !QueryValue(GetPort(), entry.id, entry.subindex, kWriteOutcome, info, write))
        return false;
    RowState(entry).Update(device, write);
    return true;
}

QString CIoddDeviceList::RefusalLine(const std::string& variableId, const std::string& requestSubindex,
                                     uint16_t deviceError) {
    // The code is padded to four digits, and just the digits are put in upper case so that the
    // prefix keeps its small x: 32794 becomes 0x801A.
    const QString code = QStringLiteral("0x") + QStringLiteral("%1").arg(deviceError, 4, 16, QChar('0')).toUpper();
    return Text(kRefusedText).arg(NameOf(variableId, requestSubindex), code, IsduErrorText(deviceError));
}

// Falls back to the variable's id when the device file gives no name, so that a message can still
// point at the variable.
QString CIoddDeviceList::NameOf(const std::string& variableId, const std::string& subindex) {
    QString name;
    if (!GetItemNameText(variableId, subindex, name) || name.isEmpty()) name = QString::fromStdString(variableId);
    return name;
}

// An item of a record sent whole can be written only together with its neighbours, so their bytes
// must have come from the device first. Entries that travel alone never lack anything, and a hub
// that cannot answer counts as lacking the record.
bool CIoddDeviceList::LacksDeviceRecord(const MenuVariableEntry& entry) {
    if (RequestSubindex(entry) == entry.subindex) return false;
    return !UpdateRowState(entry) || !RowState(entry).HoldsDeviceRecord();
}

void CIoddDeviceList::StartFastRefresh() {
    // The reply counts are noted together with the start of the limit, since WaitedBehindOthers
    // compares with them when it ends. Both timers are stopped and set again, which moves the end
    // to a full period from now.
    if (DataIF() != nullptr) m_repliesAtTimeStart = DataIF()->GetReplyCounts(UnitNumber());
    KillTimer(kFastEndTimer);
    KillTimer(kFastTimer);
    SetTimer(kFastEndTimer);
    SetTimer(kFastTimer);
}

// ---- Editing ----

void CIoddDeviceList::OnListClick(int listRow) {
    // This click took the focus from the text field and has committed it already through
    // HandleEvent. Without the flag it would open the next editor as well.
    if (m_bClickOnlyCloses) {
        m_bClickOnlyCloses = false;
        return;
    }
    // With an editor still open, a click closes it and does nothing else.
    if (m_nEditRow != -1 || m_nEditColumn != -1) {
        CloseEditors();
        return;
    }
    IoddDeviceCnfListClass* list = List();
    int buttonRow = 0;
    int dataRow = -1;
    if (list == nullptr || !list->OnRowClick(listRow, &buttonRow, &dataRow)) return;
    m_nEditRow = dataRow;
    // Of the 6 columns, 6 - 3 = 3 is the set value, counted from 0. The editors are laid over this
    // cell.
    m_nEditColumn = list->ColumnCount() - 3;
    const QRect cell = list->GetCellRect(listRow, m_nEditColumn);
    DebugTrace("x%d :y%d   bbbbbbbb\r\n", cell.top(), cell.right());
    MenuVariableEntry entry;
    if (!GetRowEntry(m_nEditRow, entry) || !entry.isduAccess) {
        EndEdit();
        return;
    }
    // Kept so that the commit can check that the row still shows the variable on which the edit
    // began; a refresh in between may have moved the rows.
    m_editId = entry.id;
    m_editSubindex = entry.subindex;
    if (buttonRow != 0) {
        // A button sends its value without an editor. What went wrong is kept and shown last,
        // after the edit has ended and the list has been painted again.
        const QString notWritten = WriteValue(entry, entry.buttonValue);
        UpdateApplyAllButton();
        EndEdit();
        list->viewport()->repaint();
        if (!notWritten.isEmpty()) ShowMsgBox(notWritten, kWarningBox);
        return;
    }
    if (!IsEntryWritable(entry)) {
        EndEdit();
        return;
    }
    // Asked before an editor opens, so that the user does not type a value that WriteValue would
    // then turn down for the same reason.
    if (LacksDeviceRecord(entry)) {
        EndEdit();
        ShowMsgBox(Text(kReadRecordFirstText).arg(NameOf(entry.id, entry.subindex)), kWarningBox);
        return;
    }
    BeginEditCell(entry, cell);
    list->viewport()->repaint();
}

// A row and column of -1 mean that no edit is under way. This does not hide the editors; it makes
// their later close-up or loss of focus find nothing to write.
void CIoddDeviceList::EndEdit() {
    m_nEditRow = -1;
    m_nEditColumn = -1;
}

// Fails when the row has gone or now shows another variable. The callers then write nothing, so a
// value cannot end up in the wrong variable.
bool CIoddDeviceList::GetEditedEntry(int row, MenuVariableEntry& entry) {
    return GetRowEntry(row, entry) && entry.id == m_editId && entry.subindex == m_editSubindex;
}

bool CIoddDeviceList::ShowsEditedEntry(const std::vector<MenuVariableEntry>& shown) const {
    return m_nEditRow >= 0 && m_nEditRow < static_cast<int>(shown.size()) &&
           shown[m_nEditRow].id == m_editId && shown[m_nEditRow].subindex == m_editSubindex;
}

void CIoddDeviceList::DiscardEditors() {
    List()->DiscardEditors();
    ForgetEdit();
}

// The close-up and the lost focus that closing the editors brings find nothing to write.
void CIoddDeviceList::ForgetEdit() {
    EndEdit();
    m_nChosenItem = -1;
    m_bClickOnlyCloses = false;
}

bool CIoddDeviceList::IsEntryWritable(const MenuVariableEntry& entry) const {
    return !entry.id.empty() && IsWritable(AccessRightsOf(entry));
}

// The text field is committed as if it had lost the focus. For the choice only the list is closed,
// and OnValueComboCloseUp does the rest.
void CIoddDeviceList::CloseEditors() {
    if (ValueEdit() != nullptr && ValueEdit()->isVisible()) OnValueEditKillFocus();
    if (ValueCombo() != nullptr && ValueCombo()->isVisible()) ValueCombo()->hidePopup();
}

// The kind found with the named values chooses the editor: 1 opens the choice and 2 the text
// field. With any other kind, or without a result, the edit ends again.
void CIoddDeviceList::BeginEditCell(const MenuVariableEntry& entry, const QRect& cell) {
    const IoddDocument* document = Document(GetPort());
    int32_t kind = 0;
    SingleValueMap values;
    if (document == nullptr || !document->GetVariableSingleValues(entry.id, entry.subindex, kind, values)) {
        EndEdit();
    } else if (kind == 1) {
        ShowValueCombo(entry, cell, values);
    } else if (kind == 2) {
        ShowValueEdit(entry, cell);
    } else {
        EndEdit();
    }
}

// The choice opens on the value the row shows as set, or on none when that is no named value; a
// variable that also takes a range of values gets a last item that opens the text field.
void CIoddDeviceList::ShowValueCombo(const MenuVariableEntry& entry, const QRect& cell, const SingleValueMap& values) {
    bool isProcessData = false;
    // A "wo" value is a command: the choice opens on none, so that any item chosen is sent.
    const QString current =
        IsReadable(AccessRightsOf(entry)) ? ValueText(entry, kSetValue, true, isProcessData) : QString();
    CCloseUpComboBox* combo = ValueCombo();
    LabelForReader(NameOf(entry.id, entry.subindex), combo);
    combo->clear();
    int selection = -1;
    // The items are added in the sequence of SortedValueKeys, which makes the number of an item
    // the position of its key for GetChoiceValue.
    for (const std::string& key : SortedValueKeys(values)) {
        const QString text = ChoiceText(entry, key, values.at(key));
        // The current value is matched by its shown text, which is why it was asked for in the
        // display format. An empty text, as for a value never read, selects nothing.
        if (!current.isEmpty() && text == current) selection = combo->count();
        combo->addItem(text);
    }
    // The item for another value comes last, so the numbers of the named values before it stay
    // equal to the positions of their keys.
    m_bOtherValueItem = HasValueRange(entry);
    if (m_bOtherValueItem) combo->addItem(Text(kOtherValueText));
    // A value of the range without a name is the other value.
    if (m_bOtherValueItem && selection == -1 && !current.isEmpty()) selection = combo->count() - 1;
    combo->setCurrentIndex(selection);
    // Remembered so that choosing the item already set writes nothing. On a "wo" row it is -1, and
    // every item differs from it.
    m_nStartChoice = selection;
    m_nChosenItem = -1;
    combo->setGeometry(cell);
    combo->show();
    // The box holds the focus while it is open: a reader hears what it edits and its value.
    combo->setFocus(Qt::OtherFocusReason);
    if (!combo->view()->isVisible()) combo->showPopup();
}

// The editor holds the whole set value as the row shows it, also where the cell shows it cut; on a
// "wo" row it opens empty, so that any text entered is sent. Text typed into the value choice goes
// on in the editor.
void CIoddDeviceList::ShowValueEdit(const MenuVariableEntry& entry, const QRect& cell, const QString& typed) {
    bool isProcessData = false;
    QLineEdit* edit = ValueEdit();
    LabelForReader(NameOf(entry.id, entry.subindex), edit);
    m_editStartText =
        IsReadable(AccessRightsOf(entry)) ? ValueText(entry, kSetValue, false, isProcessData) : QString();
    // m_editStartText stays the value of the row even when the field opens with typed text. If the
    // user ends up with that same value, nothing is written.
    edit->setText(typed.isEmpty() ? m_editStartText : typed);
    edit->setGeometry(cell);
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    // A text already begun is not selected, because the next key would replace its first
    // character.
    if (typed.isEmpty()) edit->selectAll();
}

// A number typed while the value choice is open is another value: the choice closes without
// writing and the editor opens holding what was typed.
void CIoddDeviceList::TypeOtherValue(const QString& typed) {
    const QRect cell = ValueCombo()->geometry();
    MenuVariableEntry entry;
    const bool bound = GetEditedEntry(m_nEditRow, entry);
    m_nChosenItem = -1;
    // The box is hidden before its list is closed. OnValueComboCloseUp ignores a hidden box, so
    // this close-up neither writes nor ends the edit that goes on in the text field.
    ValueCombo()->hide();
    ValueCombo()->hidePopup();
    if (!bound) {
        EndEdit();
        return;
    }
    ShowValueEdit(entry, cell, typed);
}

// Only an item the user chose, other than the one the choice opened on, is written, and only to
// the variable the choice was opened on. Hiding the box reports its close-up once more: only a
// shown box's close-up counts, and not while its list is open again.
void CIoddDeviceList::OnValueComboCloseUp() {
    if (!IsEditing() || !ValueCombo()->isVisible() || ValueCombo()->view()->isVisible()) return;
    // The row, the choice and the cell are copied first, because EndEdit and the hiding of the box
    // below make the originals unusable.
    const int row = m_nEditRow;
    const int chosen = m_nChosenItem;
    m_nChosenItem = -1;
    const QRect cell = ValueCombo()->geometry();
    MenuVariableEntry entry;
    const bool bound = GetEditedEntry(row, entry);
    // With three named values and the extra item the box has 4 items, and item 3 leads to the text
    // field, which takes over the same cell.
    const bool other = m_bOtherValueItem && chosen == ValueCombo()->count() - 1;
    if (other && bound) {
        ValueCombo()->hide();
        ShowValueEdit(entry, cell);
        return;
    }
    // Ended before the write and before the box is hidden, so that another close-up report finds
    // no edit and cannot write a second time.
    EndEdit();
    std::string valueText;
    const QString notWritten = bound && chosen >= 0 && chosen != m_nStartChoice && GetChoiceValue(entry, chosen, valueText)
                                   ? WriteValue(entry, valueText)
                                   : QString();
    // The box gives the keys back to the list as it goes.
    if (ValueCombo()->hasFocus()) List()->setFocus(Qt::OtherFocusReason);
    ValueCombo()->hide();
    UpdateApplyAllButton();
    UpdateView();
    if (!notWritten.isEmpty()) ShowMsgBox(notWritten, kWarningBox);
}

bool CIoddDeviceList::HasValueRange(const MenuVariableEntry& entry) const {
    const IoddDocument* document = Document(GetPort());
    const DatatypeT* valueType = nullptr;
    std::vector<ValueRangeBounds> ranges;
    return document != nullptr && document->GetVariableValueType(entry.id, entry.subindex, valueType) &&
           valueType->GetValueRanges(ranges) && !ranges.empty();
}

// Turns an item number back into the raw value. A number past the keys, such as that of the item
// for another value, is refused.
bool CIoddDeviceList::GetChoiceValue(const MenuVariableEntry& entry, int selection, std::string& valueText) {
    const IoddDocument* document = Document(GetPort());
    int32_t kind = 0;
    SingleValueMap values;
    if (document == nullptr || !document->GetVariableSingleValues(entry.id, entry.subindex, kind, values))
        return false;
    const std::vector<std::string> keys = SortedValueKeys(values);
    if (selection < 0 || selection >= static_cast<int>(keys.size())) return false;
    valueText = keys[selection];
    return true;
}

// A text left as the editor opened, or emptied, writes nothing.
void CIoddDeviceList::OnValueEditKillFocus() {
    if (m_nEditRow == -1 && m_nEditColumn == -1) return;
    const int row = m_nEditRow;
    // Editing ends first: hiding the field takes its focus once more.
    EndEdit();
    QLineEdit* edit = ValueEdit();
    // Read before the editor closes, as the text has to be that which the user left in the field.
    const QString text = edit->text();
    List()->CloseEditor(edit);
    MenuVariableEntry entry;
    if (text.isEmpty() || text == m_editStartText || !GetEditedEntry(row, entry)) return;
    CommitTypedValue(entry, text);
}

void CIoddDeviceList::CommitTypedValue(const MenuVariableEntry& entry, const QString& text) {
    const IoddDocument* document = Document(GetPort());
    const DatatypeT* valueType = nullptr;
    int32_t kind = 0;
    SingleValueMap values;
    if (document == nullptr) return;
    if (!document->GetVariableValueType(entry.id, entry.subindex, valueType)) {
        UpdateView();
        ShowMsgBox(Text(kNotTypedText), kWarningBox);
        return;
    }
    // The result is not tested: a variable without named values leaves the map empty, and the
    // check below then goes by the type alone.
    document->GetVariableSingleValues(entry.id, entry.subindex, kind, values);
    std::string raw;
    ValueLimits limits;
    // Turns the text from the form shown in the row into the raw form. The replaced value is
    // passed along for the parts that the typed text does not state.
    const bool readable = RowValueOf(*document, entry).ReadTyped(text.toStdString(), ReplacedRawText(entry), raw);
    // The check stands first so that it also runs for a text that could not be read: it fills in
    // the limits from which the message is made.
    if (!ValueTextCheck::Check(*valueType, values, raw, limits) || !readable) {
        UpdateView();
        ShowMsgBox(limits.kind == ValueLimits::Kind::kNotTyped
                       ? Text(kNotTypedText)
                       : Text(kNotWrittenText).arg(AllowedText(entry, limits, values)),
                   kWarningBox);
        return;
    }
    // An empty answer of WriteValue means that the value was taken. Otherwise the row is refreshed
    // before the box tells the reason.
    if (const QString notWritten = WriteValue(entry, raw); !notWritten.isEmpty()) {
        UpdateView();
        ShowMsgBox(notWritten, kWarningBox);
        return;
    }
    UpdateApplyAllButton();
    UpdateView();
}

// The raw text of the set value a typed one replaces; empty while the device never sent one, so
// that nothing of the hub's zeros (a time of day) goes into the new value.
std::string CIoddDeviceList::ReplacedRawText(const MenuVariableEntry& entry) {
    if (IsNeverRead(entry) && IsSetValueUnchanged(GetPort(), entry.id, RequestSubindex(entry))) return {};
    bool isProcessData = false;
    return GetValueText(GetPort(), entry.id, entry.subindex, kSetValue, isProcessData).toStdString();
}

// The allowed values in the form the row shows them: ranges, named values, or a text's length.
QString CIoddDeviceList::AllowedText(const MenuVariableEntry& entry, const ValueLimits& limits,
                                     const SingleValueMap& values) {
    if (limits.kind == ValueLimits::Kind::kBoolean) return QStringLiteral("true, false");
    if (limits.kind == ValueLimits::Kind::kText)
        return Text(limits.asciiOnly ? kAsciiTextText : kUtf8TextText).arg(limits.maxBytes);
    if (limits.kind == ValueLimits::Kind::kOctets) return Text(kOctetsText).arg(limits.maxBytes);
    if (limits.kind == ValueLimits::Kind::kTime) return Text(kTimeText);
    QStringList allowed;
    for (const auto& [lower, upper] : limits.ranges)
        allowed << Text(kRangeText).arg(ShownForm(entry, QString::fromStdString(lower), false),
                                        ShownForm(entry, QString::fromStdString(upper), false));
    // Each listed value is looked up with at, so it has to be a key of the same map that was given
    // to the check. It is shown as its name followed by the value in brackets.
    for (const std::string& value : limits.values)
        allowed << ChoiceText(entry, value, values.at(value)) + QStringLiteral(" (") +
                       ShownForm(entry, QString::fromStdString(value), false) + QStringLiteral(")");
    return allowed.join(QStringLiteral(", "));
}

// Stores a raw value as the set value and, depending on the check box, sends it. Returns an empty
// text when that worked and otherwise the text to show. The entry is taken by value because its
// subindex is cleared for a record sent whole.
QString CIoddDeviceList::WriteValue(MenuVariableEntry entry, const std::string& valueText) {
    const IoddDocument* document = Document(GetPort());
    if (document == nullptr || DataIF() == nullptr || LacksDeviceRecord(entry)) return Text(kNotSentText);
    // An item of a record sent whole goes into the record's pending set value (the device value
    // when none is pending), so that items edited before and not yet read back go out with it.
    IsduItemInfo whole;
    IolinkDeviceQuery held;
    const int32_t kind = IsSetValueUnchanged(GetPort(), entry.id, entry.subindex) ? kDeviceValue : kSetValue;
    // A failed query is replaced by an empty one, so that the encoding does not start from a
    // result that is half filled.
    if (!QueryValue(GetPort(), entry.id, entry.subindex, kind, whole, held)) held = IolinkDeviceQuery();
    std::vector<uint8_t> bytes;
    IsduItemInfo size;
    const IoddRowValue::Encoding encoding =
        RowValueOf(*document, entry).Encode(valueText, held.pValue, held.byLength, bytes, size);
    if (encoding != IoddRowValue::Encoding::kDone) {
        DebugTrace("CIoddDeviceList::WriteValue(%d) %s[%s] cannot be sent: %s\r\n", __LINE__, entry.id.c_str(),
                   entry.subindex.c_str(), encoding == IoddRowValue::Encoding::kTooLong ? "too long" : "no encoding");
        return Text(kNotSentText);
    }
    // The size record merely points at the bytes, which live until this method returns, so the
    // value has to be stored within it.
    size.data = bytes.data();
    if (size.isSubElement != 0) entry.subindex.clear();
    // Stored before anything is sent, because SendWrite is given just the id and subindex: what
    // goes out is the set value the hub holds by then.
    StoreSetValue(entry.id, size);
    const std::string rights = AccessRightsOf(entry);
    if (entry.hasButton) m_pressedButtons[{entry.id, entry.subindex}] = entry.buttonValue;
    // A button is sent even when edits are otherwise collected for the apply-all button.
    if (SequentialCheck()->isChecked() || entry.hasButton) {
        if (!SendWrite(entry.id, entry.subindex)) {
            MarkWriteNotSent(entry, entry.subindex);
            return NotSentText(entry);
        }
        m_pendingRequests.Queued({entry.id, entry.subindex}, SendQueuePosition::Front);
        m_rowStates[{entry.id, entry.subindex}].Sent(IoddRowState::Request::kWrite);
        // A value that cannot be read gets no read-back; its row ends with the outcome of the
        // write.
        if (IsReadable(rights)) RequestVariableIsdu(GetPort(), entry.id, entry.subindex, false);
        StartFastRefresh();
    } else {
        // The value now waits for the apply-all button. An "rw" value is found there by its
        // difference from the device value; a "wo" value has none to differ from, so its key is
        // put on a list.
        m_rowStates[{entry.id, entry.subindex}].Edited();
        if (rights == "wo") m_pendingCommands.emplace(entry.id, entry.subindex);
    }
    return {};
}

void CIoddDeviceList::StoreSetValue(const std::string& variableId, const IsduItemInfo& size) {
    DatatypeSizeInfo stored = SizeInfoOf(size);
    DataIF()->SetIolinkdevice(UnitNumber(), GetPort(), variableId, &stored, kSetValue);
}

// Answers true for one case alone, a key that the text field has taken over. Everything else is
// passed on, so the widgets still handle their own focus changes and mouse moves.
bool CIoddDeviceList::HandleEvent(QObject* watched, QEvent* event) {
    IoddDeviceCnfListClass* list = List();
    if (list == nullptr) return false;
    // The editor stays open while its window is inactive (a pop-up that just closed, another
    // program): it commits on Enter or a click elsewhere.
    const bool windowFocusOnly = event->type() == QEvent::FocusOut &&
                                 static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
    if (event->type() == QEvent::FocusOut && watched == ValueEdit() && ValueEdit()->isVisible() && !windowFocusOnly) {
        // If a mouse click on the list took the focus, that same click reaches OnListClick next.
        // The flag tells it that the click has done its work by closing the editor.
        m_bClickOnlyCloses = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason &&
                             QApplication::focusWidget() == list;
        OnValueEditKillFocus();
    } else if (event->type() == QEvent::KeyPress && watched == ValueCombo()->view() && m_bOtherValueItem &&
               IsEditing() && ValueCombo()->isVisible()) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // The length is tested as well, because keys such as the arrows bring an empty text, and
        // contains answers true for an empty one.
        if (typed.size() == 1 && QStringLiteral("0123456789-+.").contains(typed)) {
            TypeOtherValue(typed);
            return true;
        }
    } else if (event->type() == QEvent::MouseMove && watched == list->viewport()) {
        if (list->HitTest(static_cast<QMouseEvent*>(event)->position().toPoint()) >= 0)
            list->viewport()->setCursor(Qt::PointingHandCursor);
        else
            list->viewport()->unsetCursor();
    }
    return false;
}
