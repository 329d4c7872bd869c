/*
 * Shows two lists read from the station, its current errors and its error log, with a detail field
 * for the remedy of the selected error. UpdateView is the central path: it reads the log, then the
 * current errors, then decides on the off-line note and restores the selection kept in
 * m_nSelectedRow. WriteErrorLogHeader and WriteErrorLog serve both the list and the CSV file, so
 * the two have the same columns. OnInitDialog must have built the controls and columns first,
 * since later calls merely re-title and refill them.
 */
#include "ui/pages/CTabErr.h"

#include <QLabel>
#include <QPushButton>
#include <cstring>
#include <vector>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "data/ErrorLogRecord.h"
#include "platform/Clock.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/reader/SetAccessibleNameFromId.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/pages/CErrDrow.h"
#include "ui/pages/CsvFileWriter.h"
#include "ui/pages/ErrorDetailList.h"
#include "ui/pages/FileFailureMessage.h"
#include "ui/pages/ErrorLogTexts.h"
#include "ui/pages/SetListTextIfChanged.h"
#include "ui/units/UnitCatalogue.h"
#include "ui/units/UnitTextRef.h"

namespace {

// The template's size in dialog units.
constexpr int kTemplateWidth = 362;
constexpr int kTemplateHeight = 233;

// The most log bytes asked for in one read; the number of records shown follows from the length
// that comes back.
constexpr uint16_t kErrorLogBytes = 4080;
constexpr int kDetailRowHeight = 40;
constexpr unsigned kMsgOkCancelExclamation = 0x01 | 0x30;
constexpr unsigned kMsgOk = 0x00;
constexpr int kMsgResultOk = 1;

constexpr unsigned kClearText = 120;
constexpr unsigned kSaveText = 121;
constexpr unsigned kUnitFeaturesText = 231;
constexpr unsigned kDateText = 235;
constexpr unsigned kTimesText = 236;
constexpr unsigned kErrorCodeText = 237;
constexpr unsigned kErrorText = 238;
constexpr unsigned kRiskLevelText = 239;
constexpr unsigned kCodeText = 241;
constexpr unsigned kDetailsText = 242;
constexpr unsigned kCouldNotOpenText = 252;
constexpr unsigned kClearQuestionText = 253;
constexpr unsigned kCreateFailedText = 296;
constexpr unsigned kPointsText = 386;
constexpr unsigned kErrorLogText = 393;
constexpr unsigned kNoCommunicationText = 463;
constexpr unsigned kSavingText = 474;
constexpr unsigned kOfflineRowsText = 963;

// The widths are shares of the list's width and add up to 0.97. The order must match that of
// ErrorLogTexts, because WriteErrorLog puts text n into column n. The texts are looked up on each
// call, so re-titling picks up changed ones.
std::vector<ListColumnDef> ErrorLogColumns() {
    return {{0.13, UnitTextRef::Text(kDateText)},
            {0.15, UnitTextRef::Text(kTimesText)},
            {0.15, UnitTextRef::Text(kErrorCodeText)},
            {0.20, UnitTextRef::Text(kErrorText)},
            {0.25, UnitTextRef::Text(kUnitFeaturesText)},
            {0.05, QStringLiteral("NO.")},
            {0.04, QStringLiteral("CH")}};
}

// The order must match the texts array in FillCurrentErrors, which fills these six columns by
// index. The shares add up to 0.96.
std::vector<ListColumnDef> CurrentErrorColumns() {
    return {{0.10, UnitTextRef::Text(kRiskLevelText)},
            {0.06, QStringLiteral("NO.")},
            {0.30, UnitTextRef::Text(kUnitFeaturesText)},
            {0.10, QStringLiteral("CH/") + UnitTextRef::Text(kPointsText)},
            {0.10, UnitTextRef::Text(kCodeText)},
            {0.30, UnitTextRef::Text(kDetailsText)}};
}

QStringList Headings(const std::vector<ListColumnDef>& columns) {
    QStringList headings;
    for (const ListColumnDef& column : columns) headings << column.strHeading;
    return headings;
}

// SetupColumns is told the number of columns, SetColumnTitles is not: when re-titling, the vector
// must hold as many entries as the list was built with.
void SetColumns(CListCtrl_Base& list, const std::vector<ListColumnDef>& columns, bool build) {
    if (build)
        list.SetupColumns(columns.data(), static_cast<int>(columns.size()));
    else
        list.SetColumnTitles(columns.data());
}

}  // namespace

CTabErr::CTabErr(CTmplDlg* parent) : CDlgTmpTab(kTemplateId, parent) {}

bool CTabErr::OnInitDialog() {
    CDlgTmpTab::OnInitDialog();
    const CDialogUnits units(Window()->font());
    // The template's size in pixels is the base from which the anchors below work out growth, so
    // it is set before any control is anchored.
    Geometry().Reset(QSize(units.X(kTemplateWidth), units.Y(kTemplateHeight)));
    // Converts dialog units to pixels and registers the control under its id. GetDlgItem, and with
    // it the list and button accessors, finds the control by that id, so place must run before
    // they are used.
    const auto place = [&](int id, QWidget* control, int x, int y, int width, int height) {
        control->setGeometry(units.ToPixels(x, y, width, height));
        RegisterControl(id, control);
    };
    auto* currentErrors = new CErrDrow(Window());
    auto* detail = new ErrorDetailList(Window());
    auto* log = new COwnerDrw_List(Window());
    place(kCurrentErrorList, currentErrors, 8, 8, 346, 61);
    place(kDetailList, detail, 8, 74, 346, 44);
    place(kLogLabel, new QLabel(Window()), 8, 123, 97, 8);
    place(kCountLabel, new QLabel(Window()), 307, 123, 47, 13);
    auto* offline = new QLabel(Window());
    place(kOfflineLabel, offline, 108, 123, 196, 13);
    QPalette palette = offline->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    offline->setPalette(palette);
    // Hidden until ShowOfflineNote finds rows on the page and no connection.
    offline->hide();
    place(kErrorLogList, log, 8, 137, 346, 66);
    place(kClearButton, new QPushButton(Window()), 185, 209, 68, 17);
    place(kSaveButton, new QPushButton(Window()), 257, 209, 97, 17);
    // The four numbers are percentages of the added size, for left, top, width and height. When
    // the page grows by 100 pixels in height, the current errors gain 30, the details move down 30
    // and gain 20, and the log moves down 50 and gains 50. The three height shares must add up to
    // 100, or the lists would overlap or leave a gap.
    AnchorControl(kCurrentErrorList, {0, 0, 100, 30});
    AnchorControl(kDetailList, {0, 30, 100, 20});
    AnchorControl(kLogLabel, {0, 50, 0, 0});
    AnchorControl(kCountLabel, {100, 50, 0, 0});
    AnchorControl(kOfflineLabel, {0, 50, 100, 0});
    AnchorControl(kErrorLogList, {0, 50, 100, 50});
    for (const int id : {kClearButton, kSaveButton}) AnchorControl(id, Anchor::kBottomRight);
    currentErrors->InitStyle();
    log->InitStyle();
    // Columns are built once here; SetTexts later passes false and merely changes the titles.
    WriteErrorLogHeader(nullptr, true);
    SetupCurrentErrorColumns(true);
    SetupDetailList(true);
    log->SetRowHeight(kRowHeight);
    currentErrors->SetRowHeight(kRowHeight);
    // Row -1 stands for no selection, in the list as in m_nSelectedRow.
    currentErrors->SelectRow(-1);
    m_nSelectedRow = -1;
    // The window is the context object of these connections, so they end with it and the captured
    // page is not called for a window that is gone.
    QObject::connect(currentErrors, &CListCtrl_Base::itemClicked, Window(),
                     [this](int row, int, const QPoint&) { OnClickCurrentErrors(row); });
    QObject::connect(ClearButton(), &QPushButton::clicked, Window(), [this] { OnClearLog(); });
    QObject::connect(SaveButton(), &QPushButton::clicked, Window(), [this] { OnSaveLog(); });
    return true;
}

// This and the accessors below give null while the control is not registered or has another type.
// ResizeLists checks for that; the other methods count on OnInitDialog having run.
CErrDrow* CTabErr::CurrentErrorList() const {
    return dynamic_cast<CErrDrow*>(GetDlgItem(kCurrentErrorList));
}
COwnerDrw_List* CTabErr::ErrorLogList() const {
    return dynamic_cast<COwnerDrw_List*>(GetDlgItem(kErrorLogList));
}
ErrorDetailList* CTabErr::DetailList() const {
    return dynamic_cast<ErrorDetailList*>(GetDlgItem(kDetailList));
}
QPushButton* CTabErr::ClearButton() const {
    return qobject_cast<QPushButton*>(GetDlgItem(kClearButton));
}
QPushButton* CTabErr::SaveButton() const {
    return qobject_cast<QPushButton*>(GetDlgItem(kSaveButton));
}
QLabel* CTabErr::CountLabel() const {
    return qobject_cast<QLabel*>(GetDlgItem(kCountLabel));
}
QLabel* CTabErr::OfflineLabel() const {
    return qobject_cast<QLabel*>(GetDlgItem(kOfflineLabel));
}

void CTabErr::NotifyState(int kind, int value) {
    if (!HasWindow() || (kind != 0 && kind != 1)) return;
    if (kind == 0) {
        CDlgTmpTab::NotifyState(kind, value);
        EnableWithTip(kClearButton, value != 0, kNoCommunicationText);
        // On connecting, the selection is dropped, since the rows may now stand for other errors.
        // On losing the link it stays, so that the remedy can still be read.
        if (value != 0) {
            CurrentErrorList()->SelectRow(-1);
            m_nSelectedRow = -1;
            ShowDetail(QString());
        }
    }
    // Both kinds end with fresh texts and a full refill, as the rows contain translated texts too.
    SetTexts();
    UpdateView();
}

bool CTabErr::IsOwnControl(QWidget* control) {
    // Without the null check, a null control would match a button that is not registered.
    return control != nullptr && (control == GetDlgItem(kSaveButton) || control == GetDlgItem(kClearButton));
}

void CTabErr::UpdateView() {
    if (!HasWindow() || DataIF() == nullptr) return;
    WriteErrorLog(nullptr);
    const int rows = FillCurrentErrors();
    // Needs the row counts of both lists, so it comes after they have been filled.
    ShowOfflineNote(rows > 0 || ErrorLogList()->GetItemCount() > 0);
    DetailList()->SetItemCountTo(1);
    QString text;
    // A selection beyond the last row is skipped and the detail field is emptied: with 3 rows, a
    // selected row 4 gives no text. -1 passes the test and keeps the list unselected.
    // m_nSelectedRow itself is not changed, so the selection returns once there are enough rows
    // again.
    if (rows > 0 && m_nSelectedRow < rows) text = CurrentErrorList()->SelectRow(m_nSelectedRow);
    ShowDetail(text);
}

void CTabErr::ShowOfflineNote(bool rowsShown) {
    QLabel& note = *OfflineLabel();
    const bool show = rowsShown && ConnectionState() == 0;
    // isVisibleTo asks whether the note would show if the page did. Plain isVisible would be false
    // on a page that is not in front, and the comparison would then be wrong.
    if (note.isVisibleTo(Window()) != show) note.setVisible(show);
}

void CTabErr::ShowDetail(const QString& text) {
    ErrorDetailList& detail = *DetailList();
    // The page is refreshed often with the same text; leaving early spares the immediate repaint.
    if (detail.DetailText() == text) return;
    detail.SetDetailText(text);
    detail.viewport()->repaint();
}

void CTabErr::SetTexts() {
    if (!HasWindow()) return;
    SetItemTextFromId(kClearText, kClearButton, this);
    SetItemTextFromId(kSaveText, kSaveButton, this);
    SetItemTextFromId(kErrorLogText, kLogLabel, this);
    // The count label stands closer above the log than its title.
    SetAccessibleNameFromId(kErrorLogText, ErrorLogList());
    SetItemTextFromId(kOfflineRowsText, kOfflineLabel, this);
    SetupCurrentErrorColumns(false);
    WriteErrorLogHeader(nullptr, false);
}

void CTabErr::ResizeLists() {
    CErrDrow* currentErrors = CurrentErrorList();
    COwnerDrw_List* log = ErrorLogList();
    ErrorDetailList* detail = DetailList();
    // Can be called before OnInitDialog has made the lists and their columns, in which case there
    // is nothing to fit.
    if (currentErrors == nullptr || log == nullptr || detail == nullptr || log->GetColumnCount() < 1) return;
    log->FitColumnWidths();
    currentErrors->FitColumnWidths();
    detail->FitColumnWidths();
    detail->FitRowHeight();
}

bool CTabErr::WriteErrorLogHeader(CsvFileWriter* file, bool build) {
    const std::vector<ListColumnDef> columns = ErrorLogColumns();
    // With a file the headings go out as one CSV line, and build has no meaning.
    if (file != nullptr) return file->WriteLine(Headings(columns));
    SetColumns(*ErrorLogList(), columns, build);
    return true;
}

bool CTabErr::WriteErrorLog(CsvFileWriter* file) {
    // The block starts without a buffer of its own; GetStationData supplies the pointer and the
    // length. A null pointer afterwards counts as an empty log.
    DataBlock block(nullptr, kErrorLogBytes, kStationErrorLog, DataBlock::kModePlain, 0,
                    DataBlock::kSelectorPointer);
    DataIF()->GetStationData(&block);
    // Whole records only: the division drops an incomplete one at the end.
    const int count = block.pData == nullptr ? 0 : block.wLength / static_cast<int>(ErrorLogRecord::kSize);
    COwnerDrw_List& list = *ErrorLogList();
    list.SetItemCountTo(count);
    const QString label = QString::asprintf("%d ", count) + UnitTextRef::Text(kSavingText);
    // Setting the label only on a change avoids needless redrawing, as SetListTextIfChanged does
    // for the cells.
    if (CountLabel()->text() != label) CountLabel()->setText(label);
    EnableLogButtons(count > 0);
    for (int row = 0; row < count; ++row) {
        ErrorLogRecord record;
        // Copied out rather than cast, because the bytes in the block need not be aligned for the
        // record type.
        std::memcpy(&record, block.pData + row * ErrorLogRecord::kSize, ErrorLogRecord::kSize);
        const ErrorLogTexts texts = MakeErrorLogTexts(record, DataCnv());
        if (file != nullptr) {
            // The first line that fails ends the export, and SaveLogTo tells the user.
            if (!file->WriteLine(QStringList(texts.begin(), texts.end()))) return false;
            continue;
        }
        for (int column = 0; column < static_cast<int>(texts.size()); ++column)
            SetListTextIfChanged(list, row, column, texts[static_cast<size_t>(column)]);
    }
    return true;
}

void CTabErr::EnableLogButtons(bool enable) {
    SaveButton()->setEnabled(enable);
    // Saving works with the rows at hand, so it needs no connection; clearing is done by the
    // station and needs one.
    ClearButton()->setEnabled(enable && ConnectionState() != 0);
}

// Works in two passes, because one entry can carry several error bits and each active one gets its
// own row. The first pass collects the items and counts them: entries with 2, 0 and 1 active items
// make 3 rows. The second fills the rows once the list has its final length. Returns the number of
// rows.
int CTabErr::FillCurrentErrors() {
    CErrDrow& list = *CurrentErrorList();
    const std::vector<UnitErrorEntry> entries = DataIF()->GetErrorList();
    std::vector<std::vector<StatusItem>> itemsPerEntry(entries.size());
    int rows = 0;
    for (size_t e = 0; e < entries.size(); ++e) {
        DataCnv().GetActiveStatusItems(entries[e].dwUnitIdWord, entries[e].wErrorBits, itemsPerEntry[e]);
        rows += static_cast<int>(itemsPerEntry[e].size());
    }
    list.SetItemCountTo(rows);
    // One remedy is appended per row, in row order. Texts left from the last fill would shift them
    // against the rows.
    list.ClearRemedyTexts();
    int row = 0;
    for (size_t e = 0; e < entries.size(); ++e) {
        const UnitErrorEntry& entry = entries[e];
        for (const StatusItem& item : itemsPerEntry[e]) {
            // One text per column, in the order of CurrentErrorColumns. The mask is padded to four
            // hex digits, so 0x20 reads 0x0020.
            const QString texts[] = {QString::number(item.level),
                                     QString::number(entry.byUnitIndex),
                                     MakeUnitTitle(entry.dwUnitIdWord),
                                     QString::number(entry.byChannel),
                                     QString::asprintf("0x%04X", item.mask),
                                     item.text};
            for (int column = 0; column < 6; ++column) SetListTextIfChanged(list, row, column, texts[column]);
            QString remedy;
            list.AddRemedyText(DataCnv().GetStatusRemedyText(remedy, entry.dwUnitIdWord, item.mask));
            ++row;
        }
    }
    return rows;
}

void CTabErr::SetupCurrentErrorColumns(bool build) {
    SetColumns(*CurrentErrorList(), CurrentErrorColumns(), build);
}

void CTabErr::SetupDetailList(bool build) {
    // The list has no visible header, so there is nothing to re-title.
    if (!build) return;
    ErrorDetailList& detail = *DetailList();
    const ListColumnDef columns[] = {{0.10, QString()}, {0.86, QString()}};
    detail.SetupColumns(columns, 2);
    detail.HideHeader();
    detail.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detail.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detail.SetItemCountTo(1);
    detail.SetDetailText(QString());
    detail.SetRowHeight(kDetailRowHeight);
}

void CTabErr::OnClickCurrentErrors(int row) {
    // Remembered so that UpdateView can select the same row again after a refill.
    m_nSelectedRow = row;
    const QString text = CurrentErrorList()->SelectRow(row);
    ErrorDetailList& detail = *DetailList();
    detail.SetItemCountTo(1);
    detail.SetDetailText(text);
    detail.viewport()->repaint();
}

void CTabErr::OnClearLog() {
    if (ShowPlainMsgBox(UnitTextRef::Text(kClearQuestionText), kMsgOkCancelExclamation) != kMsgResultOk)
        return;
    // The clear request goes to the front of the queue and the read right behind it, so the log
    // that comes back is the one after clearing.
    DataIF()->ComSendData({4, 1, 0, 0}, {}, SendQueuePosition::Front);
    DataIF()->ComSendData({4, 0, 0, 0}, {}, SendQueuePosition::BehindFront);
    TellUnsentWrites();
}

void CTabErr::OnSaveLog() {
    // The zero-padded time makes names of equal length that sort in order of time.
    const platform::LocalTime now = platform::Clock::Now();
    // A bare name: the file chooser offers it in the folder last used, at first the documents.
    const QString defaultPath =
        QString::asprintf("%04d%02d%02d_%02d%02d%02d.csv", now.year, now.month, now.day,
                                               now.hour, now.minute, now.second);
    const QString path =
        ChooseSaveFile(defaultPath, QStringLiteral("csv file (*.csv)"), QStringLiteral("csv"));
    // A null path means that no file was chosen.
    if (!path.isNull()) SaveLogTo(path);
}

void CTabErr::SaveLogTo(const QString& path) {
    CsvFileWriter file;
    if (!file.Open(path.toStdString())) {
        ShowPlainMsgBox(FileFailureMessage(kCouldNotOpenText, path, file.LastFailure()), kMsgOk);
        return;
    }
    // The rows are not attempted when the heading line has failed.
    const bool written = WriteErrorLogHeader(&file, false) && WriteErrorLog(&file);
    // Close stands first in the condition, so the file is closed after a failed write as well. A
    // failure that shows up only on closing is reported in the same way.
    if (!file.Close() || !written)
        ShowPlainMsgBox(FileFailureMessage(kCreateFailedText, path, file.LastFailure()), kMsgOk);
}
